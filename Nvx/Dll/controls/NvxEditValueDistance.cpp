/*
 * Keeps a distance edit in step with the library-wide distance unit. A unit notice goes from
 * WindowProc to the handler, which re-expresses number and range in the new unit and then renews
 * the abbreviation. Spin steps arrive in display units and are converted to the standard unit
 * before they are applied.
 */
#include "Nvx/Dll/controls/NvxEditValueDistance.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/units/NvxUnits.h"

#include <cstdlib>

IMPLEMENT_DYNCREATE(CNvxEditValueDistance, CNvxEditValue)

CNvxEditValueDistance::CNvxEditValueDistance() : CNvxEditValue(&m_valueDistance) {}

LRESULT CNvxEditValueDistance::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != 0 && message == WM_NVX_UNIT_CHANGED_DISTANCE) return OnUnitChangedDistance(wParam, lParam);
  return CNvxEditValue::WindowProc(message, wParam, lParam);
}

LRESULT CNvxEditValueDistance::OnUnitChangedDistance(WPARAM oldUnit, LPARAM newUnit) {
  CNvxNotifyEmptyChanged notify(this);
  CNvxUnitSettings* settings = m_valueDistance.UnitSettings();
  const long current = settings ? settings->Unit() : -1;
  const long previous = static_cast<long>(oldUnit);
  if (settings != &CNvxUnitSettingsDistance::Default() || current == previous || previous < 21 || previous > 23 ||
      static_cast<long>(newUnit) != current)
    return 0;
  if (!IsEmpty()) {
    if (ControlOrChildHasFocus()) {
      // The content was entered under the old unit, so that unit is set back while value and range
      // are read in the standard unit; both are written again under the new one.
      settings->Unit(previous);
      const double value = GetValue();
      double minimum = 0.0, maximum = 0.0;
      GetRange(minimum, maximum);
      settings->Unit(current);
      SafeSetValue(value);
      SetRange(minimum, maximum);
    } else {
      double shown = 0.0, minimum = 0.0, maximum = 0.0;
      // Without the focus, the shown number itself is converted directly between the two units.
      CNvxValue::Convert(CNvxEditFloating::GetDouble(), previous, shown, current, -1);
      SafeSetDouble(shown);
      CNvxEditFloating::GetRange(minimum, maximum);
      CNvxValue::Convert(minimum, previous, minimum, current, -1);
      CNvxValue::Convert(maximum, previous, maximum, current, -1);
      CNvxEditFloating::SetRange(minimum, maximum);
    }
  }
  DisplayUnitAbbreviation();
  return 0;
}

void CNvxEditValueDistance::OnSpinDeltapos(BOOL up, int delta) {
  SpinStandardValue(up, ConvertToStd(std::abs(static_cast<double>(delta))));
}
