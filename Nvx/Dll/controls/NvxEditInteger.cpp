/*
 * Keeps a whole number as 32 raw bits and reads them as signed or unsigned by the edit's type.
 * Typed text enters through OnEditChanged, which sets the value and m_bValueFit together; values
 * from the program and the spin control enter through InternalSetLong, which also renews the shown
 * text. Neither path checks the bounds: OnValidate does, after the base class has checked the
 * text. The type decides the input format, the default range and the allowed characters, so these
 * are set up again, in that order, whenever the type changes.
 */
#include "Nvx/Dll/controls/NvxEditInteger.h"

#include "Nvx/Dll/controls/NvxEditFormats.h"
#include "Nvx/Dll/controls/NvxEditNumberText.h"
#include "Nvx/Dll/controls/NvxEditSpinStep.h"

#include <limits>

IMPLEMENT_DYNCREATE(CNvxEditInteger, CNvxEdit)

namespace {

constexpr UINT kRangeMessageId = 26079;

}  // namespace

CNvxEditInteger::CNvxEditInteger(eType type, BOOL supportNegativeZero)
    : m_eType(type), m_bSupportNegativeZero(supportNegativeZero) {
  // The range must be set before the allowed characters, because SetupAllowedChars reads the
  // bounds to decide which signs may be typed.
  if (IsUnsignedType()) m_bSupportNegativeZero = FALSE;
  SetupInputValueFormat();
  SetupDefaultRange();
  SetupAllowedChars();
}

bool CNvxEditInteger::IsUnsignedType() const { return NvxEditIntegerTypeOf(m_eType).isUnsigned; }

// With a 64-bit long, bits 0xFFFFFFFF become 4294967295 for an unsigned type and -1 for a signed
// one.
long CNvxEditInteger::AsLong(std::uint32_t bits) const {
  return IsUnsignedType() ? static_cast<long>(bits) : static_cast<long>(static_cast<std::int32_t>(bits));
}

// Bounds and values must be compared through this, not with a plain '<': 0x80000000 is above 1 as
// unsigned but is the lowest value as signed.
bool CNvxEditInteger::Less(std::uint32_t a, std::uint32_t b) const {
  return IsUnsignedType() ? a < b : static_cast<std::int32_t>(a) < static_cast<std::int32_t>(b);
}

int CNvxEditInteger::ResetAttributes() {
  // When the base class fails, the fields of this class stay as they were.
  if (!CNvxEdit::ResetAttributes()) return FALSE;
  m_eType = eTypeLong;
  m_bSupportNegativeZero = m_bNegativeZero = FALSE;
  m_lValue = m_lMin = m_lMax = 0;
  m_strInputFormat.clear();
  m_vecSpinValues.clear();
  m_bValueFit = TRUE;
  SetupInputValueFormat();
  SetupDefaultRange();
  SetupAllowedChars();
  return TRUE;
}

BOOL CNvxEditInteger::GetIsNegativeZero() const { return m_bSupportNegativeZero && m_lValue == 0 && m_bNegativeZero; }

BOOL CNvxEditInteger::SetIsNegativeZero() {
  InternalSetLong(0, TRUE);
  return TRUE;
}

// Refuses the call without storing anything unless both bounds pass every check; equal bounds are
// accepted.
BOOL CNvxEditInteger::SetRange(long minimum, long maximum) {
  if (!NvxEditIntegerTypeKnown(m_eType)) return FALSE;
  const NvxEditIntegerTypeInfo& type = NvxEditIntegerTypeOf(m_eType);
  // A bound is a 32-bit value; unsigned types also take a negative long as its 32 bits.
  auto fits = [&](long v) {
    if (type.isUnsigned) return v >= std::numeric_limits<std::int32_t>::min() && v <= 4294967295L;
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
  };
  if (!fits(minimum) || !fits(maximum)) return FALSE;
  const auto low = static_cast<std::uint32_t>(minimum);
  const auto high = static_cast<std::uint32_t>(maximum);
  // Checks the bits as the type reads them. A bound of -1 becomes 4294967295, which fits a 32-bit
  // unsigned type but is refused for eTypeUshort, whose maximum is 65535.
  auto inType = [&](std::uint32_t v) {
    const std::int64_t value = type.isUnsigned ? static_cast<std::int64_t>(v) : static_cast<std::int32_t>(v);
    return type.minimum <= value && value <= type.maximum;
  };
  if (!inType(low) || !inType(high)) return FALSE;
  if (Less(high, low)) return FALSE;
  m_lMin = low;
  m_lMax = high;
  // The new bounds can change which signs may be typed.
  SetupAllowedChars();
  return TRUE;
}

void CNvxEditInteger::GetRange(long& minimum, long& maximum) const {
  minimum = AsLong(m_lMin);
  maximum = AsLong(m_lMax);
}

// Replaces the range with the type's default, so a caller's SetRange must come after this call.
// The stored bits are kept and read by the new type from then on; an unknown type changes nothing.
void CNvxEditInteger::SetType(long type) {
  if (!NvxEditIntegerTypeKnown(type)) return;
  m_eType = type;
  if (IsUnsignedType()) m_bSupportNegativeZero = FALSE;
  SetupInputValueFormat();
  SetupDefaultRange();
  SetupAllowedChars();
}

void CNvxEditInteger::SetSupportNegativeZero(BOOL support) {
  // Switching off works for every type; switching on is ignored for an unsigned one.
  if (!support || !IsUnsignedType()) m_bSupportNegativeZero = support ? TRUE : FALSE;
}

void CNvxEditInteger::SetupDefaultRange() {
  const NvxEditIntegerTypeInfo& type = NvxEditIntegerTypeOf(m_eType);
  // A negative minimum is stored as its 32 bits: -32768 becomes 0xFFFF8000, which Less turns back
  // into a signed value.
  m_lMin = static_cast<std::uint32_t>(type.minimum);
  m_lMax = static_cast<std::uint32_t>(type.maximum);
}

void CNvxEditInteger::SetupInputValueFormat() { m_strInputFormat = NvxEditIntegerTypeOf(m_eType).inputFormat; }

void CNvxEditInteger::SetupAllowedChars() {
  CString chars = "0123456789";
  // A signed range of 0 to 100 allows '+' but not '-', and -5 to 0 the reverse. Unsigned types
  // take digits only.
  if (!IsUnsignedType()) {
    if (static_cast<std::int32_t>(m_lMax) > 0) chars += "+";
    if (static_cast<std::int32_t>(m_lMin) < 0) chars += "-";
  }
  SetAllowedChars(eAllowedCustom, &chars);
}

BOOL CNvxEditInteger::SetDisplayFormat(const CString& format) {
  // An empty format is accepted and makes ShowDisplayValue use the input format.
  if (!format.empty() && !NvxEditFormatAccepts(format, NvxEditFormatKind::Integer)) return FALSE;
  return CNvxEdit::SetDisplayFormat(format);
}

BOOL CNvxEditInteger::CreateSpinButton(const std::vector<long>& values) {
  m_vecSpinValues.assign(values.begin(), values.end());
  return CreateSpinButton();
}

BOOL CNvxEditInteger::IsValidSpinButtonValue(int value) const {
  // Fewer than two listed values do not count as a list, so every value is valid.
  if (m_vecSpinValues.size() < 2) return TRUE;
  for (std::int32_t listed : m_vecSpinValues)
    if (listed == value) return TRUE;
  return FALSE;
}

long CNvxEditInteger::OnSpinStepToNextValue(BOOL up, long current) {
  return NvxEditNextListedInteger(up != 0, static_cast<std::int32_t>(current), m_vecSpinValues);
}

CString CNvxEditInteger::ValueText(const CString& format) const {
  // Integer bits have no negative zero, so the sign lives in a flag and the text is written
  // directly, whatever the format.
  if (m_lValue == 0 && m_bNegativeZero) return "-0";
  return NvxEditFormatInteger(format, m_lValue, IsUnsignedType());
}

void CNvxEditInteger::ShowDisplayValue() {
  ShowNumberText(TRUE, ValueText(m_strDisplayFormat.empty() ? m_strInputFormat : m_strDisplayFormat));
}

// When the typed text did not fit, the raw string is shown again instead of the value, so the user
// can correct what was typed.
void CNvxEditInteger::ShowInputValue() { ShowNumberText(m_bValueFit, ValueText(m_strInputFormat)); }

void CNvxEditInteger::OnEditChanged(UINT id) {
  CNvxEdit::OnEditChanged(id);
  // Ignored changes must not be read as input: a display text such as "5 km" would leave the value
  // 5 but clear m_bValueFit.
  if (IgnoreEditChanged()) return;
  const NvxEditIntegerText read = NvxEditReadInteger(WindowText(), IsUnsignedType());
  m_lValue = read.bits;
  m_bValueFit = read.fit;
  if (!IsUnsignedType() && m_bSupportNegativeZero) m_bNegativeZero = read.negativeZero;
}

// Besides returning the value, brings the raw string in line with it when the focus is elsewhere.
// During typing, or after text that did not fit, the text is left alone.
std::uint32_t CNvxEditInteger::InternalGetLong() {
  if (ControlOrChildHasFocus() || !m_bValueFit) return m_lValue;
  const CString format = m_strDisplayFormat.empty() ? m_strInputFormat : m_strDisplayFormat;
  FollowNumberText(m_bEmpty ? CString() : ValueText(format));
  return m_lValue;
}

void CNvxEditInteger::InternalSetLong(std::uint32_t value, BOOL negativeZero) {
  CNvxNotifyEmptyChanged notify(this);
  m_lValue = value;
  m_bNegativeZero = negativeZero;
  // Must be set before the value is shown, since ShowInputValue keeps the old raw string while
  // this is FALSE.
  m_bValueFit = TRUE;
  ShowProgramNumber();
}

int CNvxEditInteger::SetShort(short value) {
  InternalSetLong(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)), FALSE);
  return TRUE;
}
int CNvxEditInteger::SetUshort(unsigned short value) {
  InternalSetLong(value, FALSE);
  return TRUE;
}
// Keeps the low 32 bits without a range check; with a 64-bit long, 4294967296 becomes 0.
int CNvxEditInteger::SetLong(long value) {
  InternalSetLong(static_cast<std::uint32_t>(value), FALSE);
  return TRUE;
}
int CNvxEditInteger::SetUlong(unsigned long value) {
  InternalSetLong(static_cast<std::uint32_t>(value), FALSE);
  return TRUE;
}
int CNvxEditInteger::SetInt(int value) {
  InternalSetLong(static_cast<std::uint32_t>(value), FALSE);
  return TRUE;
}
int CNvxEditInteger::SetUint(unsigned int value) {
  InternalSetLong(value, FALSE);
  return TRUE;
}

void CNvxEditInteger::Empty() {
  CNvxNotifyEmptyChanged notify(this);
  m_lValue = 0;
  m_bValueFit = TRUE;
  EmptyNumberText();
}

BOOL CNvxEditInteger::ConvertDisplayToInputPos(int& pos) {
  // An empty display format is refused by NvxEditFormatInteger, which then prints with "%li" or
  // "%lu".
  return NumberDisplayToInputPos(ValueText(m_strDisplayFormat), pos);
}

void CNvxEditInteger::OnSpinDeltapos(BOOL up, int delta) {
  CNvxNotifyEmptyChanged notify(this);
  const std::uint32_t current = InternalGetLong();
  // The negation is done in 64 bits because the lowest int has no positive counterpart in 32 bits;
  // its size, 2147483648, still fits the unsigned step.
  const std::uint32_t step = static_cast<std::uint32_t>(delta < 0 ? -static_cast<std::int64_t>(delta) : delta);
  const NvxEditSpinOutcome<std::uint32_t> next = NvxEditSpinInteger(up != 0, current, m_lMin, m_lMax, step,
                                                                   GetWrapRange() != 0, IsUnsignedType(), m_vecSpinValues);
  if (!next.take) {
    Beep();
    return;
  }
  InternalSetLong(next.value, FALSE);
  SelectAll();
  // Must follow InternalSetLong, which marks the value as not changed by the user through
  // ShowProgramNumber.
  SetChangedByUser(TRUE);
}

CNvxInputControl::eState CNvxEditInteger::OnValidate(CString* message) {
  const BOOL focused = ControlOrChildHasFocus();
  // InternalGetLong may rewrite the shown text, so it runs before NumberTextToValidate reads the
  // window.
  const std::uint32_t value = focused ? m_lValue : InternalGetLong();
  const CString text = NumberTextToValidate(focused, m_bValueFit, ValueText(m_strInputFormat));
  const eState state = CNvxEdit::InternalValidate(text, message);
  if (state != eStateValid) return state;
  return InternalValidate(value, message);
}

CNvxInputControl::eState CNvxEditInteger::InternalValidate(std::uint32_t value, CString* message) {
  if (message) message->clear();
  if (GetEmptyAllowed() && IsEmpty()) return eStateValid;
  // The bounds alone are not enough: 99999999999 typed into a signed 32-bit edit is held as
  // 2147483647, which lies within the default range, and only m_bValueFit shows that it
  // overflowed.
  if (m_bValueFit && !Less(value, m_lMin) && !Less(m_lMax, value)) return eStateValid;
  if (message) {
    CString text;
    NvxLoadString(NvxGetNvxResourceHandle(), kRangeMessageId, text);
    const char* format = IsUnsignedType() ? "%lu" : "%li";
    *message = NvxEditRangeMessage(text, NvxEditFormatInteger(format, m_lMin, IsUnsignedType()),
                                   NvxEditFormatInteger(format, m_lMax, IsUnsignedType()));
  }
  return eStateInvalid;
}
