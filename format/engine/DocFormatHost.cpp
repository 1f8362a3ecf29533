/*
 * Answers the interpreter's value requests: the reference's code selects a pool variable, whose
 * default text becomes a text or a number. GetValue delivers the type asked for, while
 * GetVariableValue picks a text or a double by the variable's own type. Results are pointers into
 * the host's two buffers, m_text and m_number, so a delivered value lasts only until the next
 * delivery into the same buffer.
 */
#include "format/engine/DocFormatHost.h"

#include "format/engine/FTPoolVariable.h"
#include "format/engine/FormatTemplateManager.h"
#include "format/engine/FrtFormat.h"
#include "format/engine/Utility.h"
#include "platform/text/Gbk.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace format {

// The limits are compared before the cast because converting an out-of-range double to an integer
// is undefined in C++. For a 16-bit unsigned T, -3.0 gives 0, 70000.0 gives 65535 and 12.9 gives
// 12.
template <typename T>
T SaturatedCast(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (value >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

// The template's body stands only in this source file, so other files can link against these four
// types and no others.
template std::uint16_t SaturatedCast<std::uint16_t>(double);
template std::int16_t SaturatedCast<std::int16_t>(double);
template std::uint32_t SaturatedCast<std::uint32_t>(double);
template std::int32_t SaturatedCast<std::int32_t>(double);

namespace {

bool IsNumberType(int type) { return type >= kFrtUInt16 && type <= kFrtLongDouble; }
bool IsFloatType(int type) { return type >= kFrtFloat && type <= kFrtLongDouble; }
bool IsTextType(int type) { return type == kFrtString || type == kFrtChar; }
constexpr int kScaleFlag = 1;

double ScaleOf(const FrtFormat* format, int unitKind) {
  if (!format || unitKind < kFrtAngle || unitKind > kFrtPressure) return 1.0;
  return format->GetScale(unitKind);
}

}  // namespace

const CFTPoolVariable* CDocFormatHost::Find(const FrtVarRef& reference) const {
  return m_pTemplates ? m_pTemplates->FindPoolVariable(reference.code) : nullptr;
}

const void* CDocFormatHost::DeliverText(const CFTPoolVariable& variable, int requestedType) {
  // The limit leaves one byte of the buffer for the terminating null, which the copy below takes
  // along.
  const std::string text = platform::text::gbkLeft(variable.GetDefault(), kTextBufferSize - 1);
  std::memcpy(m_text, text.c_str(), text.size() + 1);
  if (requestedType == kFrtChar) return new (m_number) char(m_text[0]);
  return m_text;
}

const void* CDocFormatHost::DeliverNumber(double number, int requestedType) {
  switch (requestedType) {
    case kFrtUInt16: return new (m_number) std::uint16_t(SaturatedCast<std::uint16_t>(number));
    case kFrtInt16: return new (m_number) std::int16_t(SaturatedCast<std::int16_t>(number));
    case kFrtUInt32:
    case 5: return new (m_number) std::uint32_t(SaturatedCast<std::uint32_t>(number));
    case kFrtInt32:
    case kFrtLong:
    case 7: return new (m_number) std::int32_t(SaturatedCast<std::int32_t>(number));
    // A requested type without a case above gets a full double.
    default: return new (m_number) double(number);
  }
}

int CDocFormatHost::GetValue(FrtVarRef& reference, const void** value, int requestedType) {
  const CFTPoolVariable* variable = Find(reference);
  if (!variable || !value) return kFrtNotFound;
  const int type = variable->GetType();
  if (IsTextType(type) || IsTextType(requestedType)) {
    // A number asked for as text is delivered as its default text, unscaled; only the reverse is
    // refused.
    if (!IsTextType(requestedType)) return kFrtNotFound;
    *value = DeliverText(*variable, requestedType);
    return kFrtOk;
  }
  if (!IsNumberType(type)) return kFrtNotFound;
  double number = CUtility::StringToDouble(variable->GetDefault());
  // Scaling comes before the conversion to the requested type, so saturation applies to the scaled
  // value.
  if (IsFloatType(type) && (reference.flags & kScaleFlag) != 0) number *= ScaleOf(BoundFormat(), reference.unitKind);
  *value = DeliverNumber(number, requestedType);
  return kFrtOk;
}

int CDocFormatHost::GetVariableValue(FrtVarRef& reference, const void** value) {
  const CFTPoolVariable* variable = Find(reference);
  if (!variable || !value) return kFrtNotFound;
  const int type = variable->GetType();
  if (IsTextType(type)) {
    *value = DeliverText(*variable, kFrtString);
    return kFrtOk;
  }
  if (!IsNumberType(type)) return kFrtNotFound;
  double number = CUtility::StringToDouble(variable->GetDefault());
  // Flag and unit kind come from the pool variable here, but from the reference in GetValue, so
  // the two can scale the same variable differently.
  if (IsFloatType(type) && (variable->GetFlags() & kScaleFlag) != 0)
    number *= ScaleOf(BoundFormat(), variable->GetUnitType());
  *value = DeliverNumber(number, kFrtDouble);
  return kFrtOk;
}

}  // namespace format
