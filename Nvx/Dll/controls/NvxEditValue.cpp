/*
 * Shows a quantity in the user's unit while the program works in the standard unit. A set value
 * passes through ConvertStdTo into the floating edit, and a read takes the floating edit's number
 * back through ConvertToStd. Both conversions use the one value object as scratch space, so its
 * content is just the last number converted. Bounds are stored in the display unit too and are
 * therefore tied to the unit in force when they were set.
 */
#include "Nvx/Dll/controls/NvxEditValue.h"

#include "Nvx/Dll/NvxStrings.h"
#include "Nvx/Dll/controls/NvxEditFormats.h"
#include "Nvx/Dll/controls/NvxEditSpinStep.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/ControlMap.h"

#include <QWidget>

#include <cmath>

IMPLEMENT_DYNAMIC(CNvxEditValue, CNvxEditFloating)

namespace {

constexpr UINT kRangeMessageId = 26079;

}  // namespace

CNvxEditValue::CNvxEditValue(CNvxValue* value) : CNvxEditFloating(eTypeDouble), m_pValue(value) {}

// The value object takes the standard number and gives it back in the display unit: with feet,
// 0.3048 metres becomes 1.
double CNvxEditValue::ConvertStdTo(double value) {
  m_pValue->SetDouble(value);
  double out = 0.0;
  m_pValue->ConvertStdTo(out);
  return out;
}

double CNvxEditValue::ConvertToStd(double value) {
  m_pValue->ConvertToStd(value);
  return m_pValue->GetDouble();
}

// The base class is named explicitly because this class's GetDouble calls GetValue; an unqualified
// call would recurse without end.
double CNvxEditValue::GetValue() { return ConvertToStd(CNvxEditFloating::GetDouble()); }

BOOL CNvxEditValue::SetValue(double value) {
  CNvxEditFloating::SetDouble(ConvertStdTo(value));
  return TRUE;
}

BOOL CNvxEditValue::SetRange(double minimum, double maximum) {
  const double low = ConvertStdTo(minimum);
  const double high = ConvertStdTo(maximum);
  return CNvxEditFloating::SetRange(low, high);
}

void CNvxEditValue::GetRange(double& minimum, double& maximum) {
  double low = 0.0, high = 0.0;
  CNvxEditFloating::GetRange(low, high);
  minimum = ConvertToStd(low);
  maximum = ConvertToStd(high);
}

// Writes the number straight into the field instead of going through SetDouble, which keeps the
// notices out. The text is shown before the undo item is refilled, so that the item captures the
// new text. The older undo states are dropped because their texts may be in a unit no longer
// shown.
void CNvxEditValue::SafeSetDouble(double value) {
  m_dValue = value;
  m_bValueFit = std::isfinite(value);
  ShowValue();
  FillUndoRedoItemWithCurrent(m_pCurrentUndoRedoItem);
  m_undoRedo.Empty();
}

void CNvxEditValue::SafeSetValue(double value) { SafeSetDouble(ConvertStdTo(value)); }

void CNvxEditValue::GetUnitAbbreviationText(CString& text) { m_pValue->GetUnitAbbreviation(text); }

BOOL CNvxEditValue::UnitAbbreviation(UINT id) {
  m_hWndUnitAbbreviation = platform::ui::GetDlgItem(GetParentHwnd(), static_cast<int>(id));
  return DisplayUnitAbbreviation();
}

BOOL CNvxEditValue::DisplayUnitAbbreviation() {
  QWidget* label = platform::ui::widgetFromHandle(m_hWndUnitAbbreviation);
  if (!label) return FALSE;
  CString text;
  GetUnitAbbreviationText(text);
  // The abbreviation is held as GBK bytes and has to be decoded for the Qt label.
  platform::ui::ControlMap::setTextOf(label, platform::text::fromGbk(text));
  return TRUE;
}

CString CNvxEditValue::DisplayText(double value) const {
  return NvxEditFormatDouble(m_strDisplayFormat.empty() ? m_strInputFormat : m_strDisplayFormat, value);
}

CNvxInputControl::eState CNvxEditValue::InternalValidate(double value, CString* message) {
  const eState state = CNvxEditFloating::InternalValidate(value, message);
  if (state != eStateInvalid || !message) return state;
  // The floating edit's message again, each bound followed by the unit's abbreviation.
  CString text;
  NvxLoadString(NvxGetNvxResourceHandle(), kRangeMessageId, text);
  CString unit;
  GetUnitAbbreviationText(unit);
  *message = NvxEditRangeMessage(text, DisplayText(m_dMin) + " " + unit, DisplayText(m_dMax) + " " + unit);
  return eStateInvalid;
}

void CNvxEditValue::SpinStandardValue(BOOL up, double step) {
  CNvxNotifyEmptyChanged notify(this);
  // Value, bounds and step are all in the standard unit here, so they can be compared whatever
  // unit is shown.
  const double current = GetValue();
  double minimum = 0.0, maximum = 0.0;
  GetRange(minimum, maximum);
  step = NvxEditFloatingStep(step, 0, minimum, maximum);
  const NvxEditSpinOutcome<double> next =
      NvxEditSpinDouble(up != 0, current, minimum, maximum, step, GetWrapRange() != 0, {});
  if (!next.take) {
    Beep();
    return;
  }
  SetValue(next.value);
  SelectAll();
  // Set after SetValue, since setting a value from the program may itself alter this flag. A
  // refused step returns earlier and leaves it alone.
  SetChangedByUser(TRUE);
}

LRESULT CNvxEditValue::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The label is a sibling, not a child, so it does not follow the edit's visibility by itself.
  const LRESULT result = CNvxEditFloating::WindowProc(message, wParam, lParam);
  if (message == WM_SHOWWINDOW)
    if (QWidget* label = platform::ui::widgetFromHandle(m_hWndUnitAbbreviation)) label->setVisible(wParam != 0);
  return result;
}
