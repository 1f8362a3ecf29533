/*
 * Keeps a floating-point value in step with the text of an edit. Typing is read into m_dValue,
 * with m_bValueFit recording whether the text gave a usable number; values set by the program or
 * the spin go through InternalSetDouble, which updates both and then the text. Display uses the
 * display format, or the input format when that is empty. Validation checks the text through the
 * base class first and the number against the range afterwards.
 */
#include "Nvx/Dll/controls/NvxEditFloating.h"

#include "Nvx/Dll/NvxStrings.h"
#include "Nvx/Dll/controls/NvxEditFormats.h"
#include "Nvx/Dll/controls/NvxEditNumberText.h"
#include "Nvx/Dll/controls/NvxEditSpinStep.h"
#include "platform/text/CrtFormat.h"

#include <QLineEdit>

#include <cctype>
#include <cfloat>
#include <cmath>

IMPLEMENT_DYNCREATE(CNvxEditFloating, CNvxEdit)

namespace {

// The largest finite float and double; SetupDefaultRange uses them with both signs.
constexpr double kFloatLimit = 3.4028234663852886e+38;
constexpr double kDoubleLimit = 1.7976931348623157e+308;

// String 26079 of the library.
constexpr UINT kRangeMessageId = 26079;

}  // namespace

CNvxEditFloating::CNvxEditFloating(eType type) : m_eType(type) {
  // The separators must be known before SetupAllowedChars, which builds the set of accepted
  // characters from them.
  DeriveSeparators();
  SetConversion(eConversionLower);
  SetupDefaultInputValueFormat();
  SetupDefaultRange();
  SetupAllowedChars();
}

void CNvxEditFloating::DeriveSeparators() {
  const CString probe = platform::text::crtFormat("%e", 1.1);
  m_strDecimalSeparator = probe.substr(1, 1);
  // Counting five from the end fits an exponent of a sign and three digits: in "1.100000e+000", 13
  // characters long, index 8 is the "e". It is lowered to agree with the lower-case conversion set
  // for the edit.
  m_strExponentChar = CString(1, static_cast<char>(std::tolower(static_cast<unsigned char>(probe[probe.size() - 5]))));
}

int CNvxEditFloating::ResetAttributes() {
  if (!CNvxEdit::ResetAttributes()) return FALSE;
  m_dValue = m_dMin = m_dMax = m_dSpinDeltaFloating = 0.0;
  // The type comes before SetupDefaultRange, which picks its limits by it and replaces the zero
  // bounds set above.
  m_eType = eTypeDouble;
  m_bTrimTrailingZeros = TRUE;
  m_strInputFormat.clear();
  m_vecSpinValues.clear();
  m_bValueFit = TRUE;
  DeriveSeparators();
  SetConversion(eConversionLower);
  SetupDefaultInputValueFormat();
  SetupDefaultRange();
  SetupAllowedChars();
  return TRUE;
}

BOOL CNvxEditFloating::SetDisplayFormat(const CString& format) {
  // An empty display format is accepted and means that the input format is shown instead.
  if (!format.empty() && !NvxEditFormatAccepts(format, NvxEditFormatKind::Floating)) return FALSE;
  return CNvxEdit::SetDisplayFormat(format);
}

BOOL CNvxEditFloating::SetDisplayFormat(UINT decimals) { return CNvxEdit::SetDisplayFormat(NvxEditDecimalsFormat(decimals)); }

BOOL CNvxEditFloating::SetInputFormat(UINT decimals) {
  m_strInputFormat = NvxEditDecimalsFormat(decimals);
  return TRUE;
}

BOOL CNvxEditFloating::SetInputFormat(HINSTANCE module, UINT id) {
  CString format;
  NvxLoadString(module, id, format);
  return SetInputFormat(format);
}

BOOL CNvxEditFloating::SetInputFormat(const CString& format) {
  // Empty text restores "%f", so the input format is never left empty by this call; the overload
  // that loads a string relies on this as well.
  if (format.empty()) {
    SetupDefaultInputValueFormat();
    return TRUE;
  }
  if (!NvxEditFormatAccepts(format, NvxEditFormatKind::Floating)) return FALSE;
  m_strInputFormat = format;
  return TRUE;
}

BOOL CNvxEditFloating::SetRange(double minimum, double maximum) {
  if (m_eType != eTypeFloat && m_eType != eTypeDouble) return FALSE;
  if (m_eType == eTypeFloat &&
      (minimum < -kFloatLimit || minimum > kFloatLimit || maximum < -kFloatLimit || maximum > kFloatLimit))
    return FALSE;
  // Written as a negation so that NaN is refused too: any comparison with NaN is false, and
  // "minimum > maximum" would let it through.
  if (!(minimum <= maximum)) return FALSE;
  m_dMin = minimum;
  m_dMax = maximum;
  SetupAllowedChars();
  return TRUE;
}

void CNvxEditFloating::GetRange(double& minimum, double& maximum) const {
  minimum = m_dMin;
  maximum = m_dMax;
}

void CNvxEditFloating::SetType(long type) {
  if (type != eTypeFloat && type != eTypeDouble) return;
  m_eType = type;
  // A change of type discards the input format and the range, so SetInputFormat and SetRange have
  // to be called after SetType.
  SetupDefaultInputValueFormat();
  SetupDefaultRange();
  SetupAllowedChars();
}

void CNvxEditFloating::SetupDefaultRange() {
  const double limit = m_eType == eTypeFloat ? kFloatLimit : kDoubleLimit;
  m_dMin = -limit;
  m_dMax = limit;
}

void CNvxEditFloating::SetupDefaultInputValueFormat() { m_strInputFormat = "%f"; }

void CNvxEditFloating::SetupAllowedChars() {
  CString chars = "0123456789+-" + m_strDecimalSeparator + m_strExponentChar;
  SetAllowedChars(eAllowedCustom, &chars);
}

BOOL CNvxEditFloating::CreateSpinButton(const std::vector<double>& values) {
  m_vecSpinValues = values;
  return CreateSpinButton();
}

BOOL CNvxEditFloating::IsValidSpinButtonValue(double value) const {
  // Fewer than two listed values put no limit on the value.
  if (m_vecSpinValues.size() < 2) return TRUE;
  // The tolerance absorbs tiny rounding errors: 0.1 + 0.2 differs from a listed 0.3 by about
  // 5.6e-17 and still matches, as DBL_EPSILON is about 2.2e-16.
  for (double listed : m_vecSpinValues)
    if (std::fabs(listed - value) < DBL_EPSILON) return TRUE;
  return FALSE;
}

double CNvxEditFloating::OnSpinStepToNextValue(BOOL up, double current) {
  return NvxEditNextListedDouble(up != 0, current, m_vecSpinValues);
}

void CNvxEditFloating::AdvancedFormatDouble(CString& out, const double& value) const { out = NvxAdvancedFormatDouble(value); }

void CNvxEditFloating::InitializeEdit() {
  CNvxEdit::InitializeEdit();
  const bool right = LineEdit() && (LineEdit()->alignment() & Qt::AlignRight);
  // Right-aligned numbers keep their zeros so that decimals line up in a column. This replaces any
  // trimming choice made before the edit was initialized.
  SetTrimTrailingZeros(!right);
}

CString CNvxEditFloating::ValueText(const CString& format) const {
  CString text = NvxEditFormatDouble(format, m_dValue);
  if (GetTrimTrailingZeros()) NvxTrimTrailingZeros(text);
  return text;
}

void CNvxEditFloating::ShowDisplayValue() {
  ShowNumberText(TRUE, ValueText(m_strDisplayFormat.empty() ? m_strInputFormat : m_strDisplayFormat));
}

// Typed text that is no number stays as typed, for the user to mend.
void CNvxEditFloating::ShowInputValue() { ShowNumberText(m_bValueFit, ValueText(m_strInputFormat)); }

void CNvxEditFloating::OnEditChanged(UINT id) {
  CNvxEdit::OnEditChanged(id);
  if (IgnoreEditChanged()) return;
  const NvxEditDoubleText read = NvxEditReadDouble(WindowText());
  // The value is taken over even when the text is no proper number, so m_dValue means little
  // without m_bValueFit.
  m_dValue = read.value;
  m_bValueFit = read.fit;
}

double CNvxEditFloating::InternalGetDouble() {
  // While the user types, OnEditChanged already keeps the value current. An unfit value is also
  // returned as it stands, and the typed text is left alone. Otherwise FollowNumberText gets the
  // text the value would show, and m_dValue is read only after that call.
  if (ControlOrChildHasFocus()) return m_dValue;
  if (!m_bValueFit) return m_dValue;
  const CString format = m_strDisplayFormat.empty() ? m_strInputFormat : m_strDisplayFormat;
  FollowNumberText(m_bEmpty ? CString() : ValueText(format));
  return m_dValue;
}

void CNvxEditFloating::InternalSetDouble(double value) {
  CNvxNotifyEmptyChanged notify(this);
  m_dValue = value;
  // Infinity and NaN are stored but marked unfit, so the range check refuses them.
  m_bValueFit = std::isfinite(value);
  ShowProgramNumber();
}

int CNvxEditFloating::SetDouble(double value) {
  InternalSetDouble(value);
  return TRUE;
}

int CNvxEditFloating::SetFloat(float value) {
  InternalSetDouble(value);
  return TRUE;
}

void CNvxEditFloating::Empty() {
  CNvxNotifyEmptyChanged notify(this);
  m_dValue = 0.0;
  // An emptied edit is fit again, whatever was typed before; its value is 0.
  m_bValueFit = TRUE;
  EmptyNumberText();
}

BOOL CNvxEditFloating::ConvertDisplayToInputPos(int& pos) {
  return NumberDisplayToInputPos(NvxEditFormatDouble(m_strDisplayFormat, m_dValue), pos);
}

void CNvxEditFloating::OnSpinDeltapos(BOOL up, int delta) {
  CNvxNotifyEmptyChanged notify(this);
  const double current = InternalGetDouble();
  double minimum = 0.0, maximum = 0.0;
  GetRange(minimum, maximum);
  const double step = NvxEditFloatingStep(m_dSpinDeltaFloating, delta, minimum, maximum);
  const NvxEditSpinOutcome<double> next =
      NvxEditSpinDouble(up != 0, current, minimum, maximum, step, GetWrapRange() != 0, m_vecSpinValues);
  // When no step can be taken the value and the text stay unchanged and the user hears a beep.
  if (!next.take) {
    Beep();
    return;
  }
  InternalSetDouble(next.value);
  SelectAll();
  // The new value went in by the same path as SetDouble, so it has to be marked as the user's
  // change explicitly.
  SetChangedByUser(TRUE);
}

CNvxInputControl::eState CNvxEditFloating::OnValidate(CString* message) {
  const BOOL focused = ControlOrChildHasFocus();
  const double value = focused ? m_dValue : InternalGetDouble();
  const CString text = NumberTextToValidate(focused, m_bValueFit, ValueText(m_strInputFormat));
  // The base judges the text first, and its verdict stands if it is anything but valid; the range
  // is looked at only after that.
  const eState state = CNvxEdit::InternalValidate(text, message);
  if (state != eStateValid) return state;
  return InternalValidate(value, message);
}

CNvxInputControl::eState CNvxEditFloating::InternalValidate(double value, CString* message) {
  if (message) message->clear();
  // This must precede the range test: an emptied edit holds 0, which a range of 5 to 10 would
  // refuse although empty is allowed.
  if (GetEmptyAllowed() && IsEmpty()) return eStateValid;
  // Both bounds are included. The fit flag is tested as well because unusable text may leave a
  // number that happens to lie in range.
  if (m_bValueFit && m_dMin <= value && value <= m_dMax) return eStateValid;
  if (message) {
    CString text;
    NvxLoadString(NvxGetNvxResourceHandle(), kRangeMessageId, text);
    // The bounds are written in the format the edit displays, so the message matches what the user
    // sees.
    const CString format = m_strDisplayFormat.empty() ? m_strInputFormat : m_strDisplayFormat;
    *message = NvxEditRangeMessage(text, NvxEditFormatDouble(format, m_dMin), NvxEditFormatDouble(format, m_dMax));
  }
  return eStateInvalid;
}
