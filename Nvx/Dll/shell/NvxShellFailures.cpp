/*
 * Turns the failures gathered during one command into the text of one prompt. The adding methods
 * all end in addText, which keeps name and reason side by side and advances the total; show then
 * reads both, so it has to come after the last add. The free functions fetch a text by id and fill
 * its "%s" places, and serve show as well as other callers.
 */
#include "Nvx/Dll/shell/NvxShellFailures.h"

#include "platform/prompt/Prompt.h"
#include "platform/strings/StringTable.h"
#include "platform/text/Codepage.h"
#include "platform/text/ShownName.h"
#include "platform/ui/PlatformReasons.h"
#include "platform/ui/ProgramLook.h"

#include <QDialog>

#include <cstring>

namespace {

// The one limit behind namesNext and the adding methods; they must compare with the same number,
// or a caller would make paths for items that are then only counted.
constexpr std::size_t kNamedAtMost = 10;

}  // namespace

// The resource text arrives in GBK and is converted before use. Where the Chinese table has no
// text for id, the English one stands in for it, so a missing translation never gives an empty
// message.
std::string NvxShellText(UINT id) {
  std::string english;
  NvxLoadString(NvxGetNvxResourceHandle(), id, english);
  english = platform::text::gbkToUtf8(english);
  // A Chinese program reads the message around a reason in Chinese, as it reads the reason.
  const std::string chinese = platform::strings::loadString("Nvx220Chinese", id);
  return platform::ui::InProgramLanguage(english.c_str(), chinese.empty() ? english.c_str() : chinese.c_str());
}

std::string NvxShellGbkText(UINT id) { return platform::text::utf8ToGbk(NvxShellText(id)); }

// Values beyond the last "%s" are dropped, and a "%s" without a value stays in the text as it is.
std::string NvxShellFilledText(UINT id, std::initializer_list<std::string> values) {
  std::string text = NvxShellText(id);
  std::size_t from = 0;
  for (const std::string& value : values) {
    const std::size_t at = text.find("%s", from);
    if (at == std::string::npos) break;
    text.replace(at, 2, value);
    // The search goes on behind the value just put in, so a "%s" inside a file name is not filled
    // by the next value. In "%s: %s" a first value "a%s" moves from to 3, and the reason lands in
    // the second place.
    from = at + value.size();
  }
  return text;
}

std::string NvxShellGroupedCount(std::size_t count) {
  std::string digits = std::to_string(count);
  // Works from the right, so the places still to come do not shift: 1234567 becomes 1234,567 at 7
  // and 1,234,567 at 4, then stops at 1.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

bool NvxShellFailures::namesNext() const { return named_.size() < kNamedAtMost; }

void NvxShellFailures::addText(const std::string& path, const std::string& reason) {
  if (named_.size() < kNamedAtMost) named_.emplace_back(platform::text::shownName(path), reason);
  ++count_;
}

// The reason is looked up only for an item that will be named; past the limit addText drops the
// empty text and just counts.
void NvxShellFailures::addError(const std::string& path, int error) {
  // The system's text as the program's other messages show it (in Chinese where its resources are).
  addText(path, named_.size() < kNamedAtMost ? platform::ui::shownReason(std::strerror(error)) : std::string());
}

void NvxShellFailures::addReason(const std::string& path, UINT reasonId) {
  addText(path, named_.size() < kNamedAtMost ? NvxShellText(reasonId) : std::string());
}

void NvxShellFailures::show(const NvxShellFailureTexts& texts, const QWidget* from) const {
  if (count_ == 0) return;
  const auto* dialog = from ? qobject_cast<const QDialog*>(from->window()) : nullptr;
  platform::prompt::Message message;
  if (dialog) message.caption = dialog->windowTitle().toStdString();
  message.icon = dialog ? platform::prompt::Icon::Warning : platform::prompt::Icon::Error;
  // named_ holds exactly one pair here, because addText advances both it and count_ from nothing,
  // so front() is there to read.
  if (count_ == 1) {
    message.stringId = texts.one;
    message.text = NvxShellFilledText(texts.one, {named_.front().first, named_.front().second});
  } else {
    message.stringId = texts.many;
    message.text = NvxShellFilledText(texts.many, {NvxShellGroupedCount(count_)});
    for (const auto& [name, reason] : named_)
      message.text += "\n" + NvxShellFilledText(IDS_NVX_SHELL_ITEM_FAILED, {name, reason});
    // With 12 failures, 10 lines are named and the last line counts 2 more.
    if (count_ > named_.size())
      message.text +=
          "\n" + NvxShellFilledText(IDS_NVX_SHELL_AND_MORE, {NvxShellGroupedCount(count_ - named_.size())});
  }
  platform::prompt::show(message);
}
