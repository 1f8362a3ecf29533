/*
 * Holds the text of one format string with its variables, applications and descriptions, and cuts
 * incoming texts to their byte limits. Variables keep the order in which they were added, which is
 * the order the formatter gives them to the conversions.
 */
#include "format/engine/FrtFormatString.h"

#include "format/engine/FrtCodes.h"
#include "platform/text/Gbk.h"

#include <algorithm>

// The answered pointer leads into variables_ and may become invalid when AddVariable makes the
// vector grow.
int FrtFormatString::SelectVariable(std::size_t index, FrtVarRef** reference) {
  if (index >= variables_.size()) {
    currentVariable_ = 0;
    if (reference) *reference = nullptr;
    return kFrtNotFound;
  }
  currentVariable_ = index;
  if (reference) *reference = &variables_[index];
  return kFrtOk;
}

int FrtFormatString::AddVariable(const FrtVarRef& reference) {
  variables_.push_back(reference);
  return kFrtOk;
}

std::uint16_t FrtFormatString::ApplicationAt(std::size_t index) const {
  return index < applications_.size() ? applications_[index] : kNoApplication;
}

int FrtFormatString::AddApplication(std::uint16_t number) {
  if (std::find(applications_.begin(), applications_.end(), number) != applications_.end())
    return kFrtDuplicate;
  applications_.push_back(number);
  return kFrtOk;
}

bool FrtFormatString::HasApplication(std::uint16_t number) const {
  // 0 asks about the whole list: with 3 and 7 stored the answer is false, with nothing stored it
  // is true.
  if (number == 0) return applications_.empty();
  return std::find(applications_.begin(), applications_.end(), number) != applications_.end();
}

// Key, block id and descriptions stay.
void FrtFormatString::Clear() {
  variables_.clear();
  applications_.clear();
  text_.clear();
  currentVariable_ = 0;
}

void FrtFormatString::SetText(std::string_view text) {
  text_ = platform::text::gbkLeft(text, kMaxTextLength);
}

void FrtFormatString::ClearDescriptions() {
  for (auto& description : descriptions_) description.clear();
}

void FrtFormatString::SetDescriptions(const Descriptions& descriptions) {
  for (std::size_t i = 0; i < kDescriptionCount; ++i)
    descriptions_[i] = platform::text::gbkLeft(descriptions[i], kMaxDescriptionLength);
}

void FrtFormatString::SetFirstDescription(std::string_view text) {
  descriptions_[0] = platform::text::gbkLeft(text, kMaxDescriptionLength);
}
