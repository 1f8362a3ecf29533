/*
 * Answers the formatter's requests for variables from two maps, one of numbers and one of texts,
 * keyed by variable code. The setters fill them for a record and Clear empties them; a code that
 * was not set gives kFrtNotFound. Values are handed out as pointers into members, so a result must
 * be used before the next request overwrites it.
 */
#include "maker/gx/LmrRecordHost.h"

#include "maker/gx/Utl.h"
#include "platform/text/Numbers.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace LMR {
namespace {

// NaN and infinities become 0. Other values are held to T's range and rounded, halves away from
// zero: for uint16_t, 70000 gives 65535, -3 gives 0 and 2.5 gives 3.
template <typename T>
T clampTo(double value) {
  if (!std::isfinite(value)) return 0;
  const double low = static_cast<double>(std::numeric_limits<T>::min());
  const double high = static_cast<double>(std::numeric_limits<T>::max());
  return static_cast<T>(std::llround(std::fmin(std::fmax(value, low), high)));
}

}  // namespace

void RecordHost::Clear() {
  numbers_.clear();
  texts_.clear();
}

// Call it after Clear, which would wipe both texts. Seconds are cut, not rounded, so 59.7 prints
// as 59.
void RecordHost::SetTime(double mjd) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double second = 0;
  Unit::SetMjd(mjd, year, month, day, hour, minute, second);
  char date[32];
  char time[32];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", hour, minute, static_cast<int>(second));
  texts_[5] = date;
  texts_[6] = time;
}

int RecordHost::GetVariableValue(FrtVarRef& reference, const void** value) {
  return GetValue(reference, value, reference.valueType);
}

int RecordHost::GetValue(FrtVarRef& reference, const void** value, int requestedType) {
  const auto text = texts_.find(reference.code);
  const auto number = numbers_.find(reference.code);
  // A text under the code wins over a number under the same code.
  if (requestedType == kFrtString) {
    if (text != texts_.end()) text_ = text->second;
    else if (number != numbers_.end()) text_ = platform::text::doubleToText(number->second);
    else return kFrtNotFound;
    *value = text_.c_str();
    return kFrtOk;
  }
  // Only a text can serve here, and an empty one counts as not found.
  if (requestedType == kFrtChar) {
    if (text == texts_.end() || text->second.empty()) return kFrtNotFound;
    character_ = text->second.front();
    *value = &character_;
    return kFrtOk;
  }
  if (number == numbers_.end()) return kFrtNotFound;
  switch (requestedType) {
    case kFrtUInt16: u16_ = clampTo<std::uint16_t>(number->second); *value = &u16_; break;
    case kFrtInt16: i16_ = clampTo<std::int16_t>(number->second); *value = &i16_; break;
    case kFrtUInt32: u32_ = clampTo<std::uint32_t>(number->second); *value = &u32_; break;
    case kFrtInt32:
    case kFrtLong: i32_ = clampTo<std::int32_t>(number->second); *value = &i32_; break;
    default: double_ = number->second; *value = &double_; break;
  }
  return kFrtOk;
}

}  // namespace LMR
