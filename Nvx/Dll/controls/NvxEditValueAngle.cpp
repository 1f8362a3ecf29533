/*
 * Edits an angle either as one number or, when child fields exist, as degrees, minutes, seconds
 * and hemisphere over a mask. Whether m_vecChildEdits is empty decides the path in most methods:
 * without fields they defer to the plain value edit, with fields they compose the number from them
 * or split it into them. Conversions depend on the current unit and on seconds-only mode, so a
 * change of either must read value and range first, switch, rebuild the fields and then write them
 * back. Validation checks each field and then the whole angle against the range.
 */
#include "Nvx/Dll/controls/NvxEditValueAngle.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxStrings.h"
#include "Nvx/Dll/controls/NvxEditFormats.h"
#include "Nvx/Dll/controls/NvxEditInteger.h"
#include "Nvx/Dll/controls/NvxEditString.h"

#include <QLineEdit>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CNvxEditValueAngle, CNvxEditValue)

CString CNvxEditValueAngle::m_strUnitAbbrNorth;
CString CNvxEditValueAngle::m_strUnitAbbrSouth;
CString CNvxEditValueAngle::m_strUnitAbbrEast;
CString CNvxEditValueAngle::m_strUnitAbbrWest;
CString CNvxEditValueAngle::m_strUnitAbbrSeconds;
CString CNvxEditValueAngle::m_strUnitAbbrMgons;
CString CNvxEditValueAngle::m_strMaskDMS_PlusMinus;
CString CNvxEditValueAngle::m_strMaskGons_PlusMinus;
CString CNvxEditValueAngle::m_strMaskDMS_NorthSouth_EastWest;
CString CNvxEditValueAngle::m_strMaskGons_NorthSouth_EastWest;

namespace {

constexpr UINT kRangeMessageId = 26079;
// Half of kFullTurn, and so just under pi like it.
constexpr double kHalfTurn = 3.1415926535897922;

CString Upper(CString text) {
  // The cast is needed because toupper is undefined for negative char values, which bytes above
  // 127 can be.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

void CNvxEditValueAngle::InitializeStrings() {
  // The strings are static and shared by the angle edits, so they are loaded once, by the first
  // one constructed.
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  const HINSTANCE module = NvxGetNvxResourceHandle();
  const auto load = [module](UINT id, CString& out) { NvxLoadString(module, id, out); };
  load(26009, m_strUnitAbbrNorth);
  load(26010, m_strUnitAbbrSouth);
  load(26011, m_strUnitAbbrEast);
  load(26012, m_strUnitAbbrWest);
  load(IDS_NVX_UNIT_ABBR_SECONDS, m_strUnitAbbrSeconds);
  load(IDS_NVX_UNIT_ABBR_MGONS, m_strUnitAbbrMgons);
  load(IDS_NVX_MASK_DMS_PLUS_MINUS, m_strMaskDMS_PlusMinus);
  load(IDS_NVX_MASK_GONS_PLUS_MINUS, m_strMaskGons_PlusMinus);
  load(IDS_NVX_MASK_DMS_LETTER, m_strMaskDMS_NorthSouth_EastWest);
  load(IDS_NVX_MASK_GONS_LETTER, m_strMaskGons_NorthSouth_EastWest);
  m_strUnitAbbrNorth = Upper(m_strUnitAbbrNorth);
  m_strUnitAbbrSouth = Upper(m_strUnitAbbrSouth);
  m_strUnitAbbrEast = Upper(m_strUnitAbbrEast);
  m_strUnitAbbrWest = Upper(m_strUnitAbbrWest);
}

// The base gets the address of a member that is not yet constructed, which works because it just
// stores the pointer. SetRange converts through that object and so has to wait for the body, when
// the member exists.
CNvxEditValueAngle::CNvxEditValueAngle() : CNvxEditValue(&m_valueAngle), m_pValueAngle(&m_valueAngle) {
  InitializeStrings();
  SetRange(-kFullTurn, kFullTurn);
}

// SetRange must not be called here: it would convert through a value object that the derived class
// has yet to construct.
CNvxEditValueAngle::CNvxEditValueAngle(CNvxValueAngle* value) : CNvxEditValue(value), m_pValueAngle(value) {
  InitializeStrings();
}

// 0 stands for no settings and lies outside the codes 11 to 18.
long CNvxEditValueAngle::Unit() const {
  const CNvxUnitSettings* settings = m_pValueAngle->UnitSettings();
  return settings ? settings->Unit() : 0;
}

// ---- Units and modes

BOOL CNvxEditValueAngle::SetUnit(UINT unit) {
  if (unit < 10 || unit > 18) return FALSE;
  // Read before the settings are replaced, because the number on display is still in this unit.
  const UINT previous = static_cast<UINT>(Unit());
  if (unit == 10) {
    m_pValueAngle->UnitSettings(&CNvxUnitSettingsAngle::Default(), 0);
    m_bDefaultUnitSettings = TRUE;
    // The code 10 is replaced by the default's real unit, since the conversion below needs an
    // actual unit.
    unit = static_cast<UINT>(Unit());
  } else {
    const auto* current = dynamic_cast<CNvxUnitSettingsAngle*>(m_pValueAngle->UnitSettings());
    // A copy keeps the other settings as they were and lets the unit change here without touching
    // the library-wide default. It is made before the old settings are replaced.
    auto* own = current ? new CNvxUnitSettingsAngle(*current) : new CNvxUnitSettingsAngle();
    m_pValueAngle->UnitSettings(own, 1);
    m_bDefaultUnitSettings = FALSE;
    own->Unit(static_cast<long>(unit));
  }
  OnUnitChangedAngleInternal(previous, unit);
  return TRUE;
}

LRESULT CNvxEditValueAngle::OnUnitChangedAngle(WPARAM oldUnit, LPARAM newUnit) {
  // An edit with a unit of its own ignores changes of the default.
  if (!m_bDefaultUnitSettings || m_pValueAngle->UnitSettings() != &CNvxUnitSettingsAngle::Default()) return 0;
  const long current = Unit();
  const long previous = static_cast<long>(oldUnit);
  // The default settings must already hold the new unit when the message arrives. With old 12 and
  // new 15 the edit converts only if the default is now 15; a message with the same old and new
  // unit, or an old one outside 11 to 18, does nothing.
  if (previous == current || previous < 11 || previous > 18 || static_cast<long>(newUnit) != current) return 0;
  CNvxNotifyEmptyChanged notify(this);
  OnUnitChangedAngleInternal(static_cast<UINT>(previous), static_cast<UINT>(current));
  return 0;
}

// Expects the settings to hold the new unit already, while the shown number, the fields and the
// range are still in the old one.
BOOL CNvxEditValueAngle::OnUnitChangedAngleInternal(UINT oldUnit, UINT newUnit) {
  CNvxUnitSettings* settings = m_pValueAngle->UnitSettings();
  if (IsEmpty()) {
    RecreateFields();
    UpdateRange(oldUnit, newUnit, false);
  } else {
    // The number is converted in place only if no field exists and none will be needed: 12 and 15
    // are the compound units. Focus and seconds-only mode also force the longer way through the
    // standard unit.
    const bool direct = !m_bSecOnly && !ControlOrChildHasFocus() && m_vecChildEdits.empty() && newUnit != 12 &&
                        newUnit != 15;
    if (direct) {
      double shown = 0.0;
      CNvxValue::Convert(CNvxEditFloating::GetDouble(), static_cast<long>(oldUnit), shown, static_cast<long>(newUnit), -1);
      SafeSetDouble(shown);
    } else {
      // The old unit is put back briefly so that GetValue reads the present text or fields
      // correctly. The value in radians is then independent of the unit, and is written after the
      // fields have been rebuilt because SafeSetValue fills whichever form exists.
      settings->Unit(static_cast<long>(oldUnit));
      const double value = GetValue();
      settings->Unit(static_cast<long>(newUnit));
      RecreateFields();
      SafeSetValue(value);
    }
    UpdateRange(oldUnit, newUnit, direct);
  }
  // Comes last because the abbreviation depends on whether fields now exist.
  DisplayUnitAbbreviation();
  return TRUE;
}

// Re-expresses the stored display bounds: -360 and 360 degrees become -400 and 400 gon. The direct
// form converts unit to unit; the other reads the bounds as radians under the old unit and sets
// them under the new one.
void CNvxEditValueAngle::UpdateRange(UINT oldUnit, UINT newUnit, bool direct) {
  if (direct) {
    double minimum = 0.0, maximum = 0.0;
    CNvxEditFloating::GetRange(minimum, maximum);
    CNvxValue::Convert(minimum, static_cast<long>(oldUnit), minimum, static_cast<long>(newUnit), -1);
    CNvxValue::Convert(maximum, static_cast<long>(oldUnit), maximum, static_cast<long>(newUnit), -1);
    CNvxEditFloating::SetRange(minimum, maximum);
    return;
  }
  CNvxUnitSettings* settings = m_pValueAngle->UnitSettings();
  settings->Unit(static_cast<long>(oldUnit));
  double minimum = 0.0, maximum = 0.0;
  GetRange(minimum, maximum);
  settings->Unit(static_cast<long>(newUnit));
  SetRange(minimum, maximum);
}

void CNvxEditValueAngle::RecreateFields() {
  DestroyAdditionalEditFields();
  if (!m_bSecOnly && HasWindow()) CreateAdditionalEditFields(static_cast<int>(Unit()));
}

void CNvxEditValueAngle::SetSecOnly(BOOL secOnly) {
  // Compares truth values, so any nonzero argument counts as the same mode.
  if ((secOnly != 0) == (m_bSecOnly != 0)) return;
  if (!HasWindow()) {
    m_bSecOnly = secOnly ? TRUE : FALSE;
    return;
  }
  CNvxNotifyEmptyChanged notify(this);
  double minimum = 0.0, maximum = 0.0;
  // Range and value must be read before m_bSecOnly changes, because the conversions depend on it.
  // An angle of 1 degree 0 minutes 1 second, for instance, is read as radians and comes back as
  // the count 3601.
  GetRange(minimum, maximum);
  if (!IsEmpty()) {
    const double value = GetValue();
    DestroyAdditionalEditFields();
    m_bSecOnly = secOnly ? TRUE : FALSE;
    RecreateFields();
    SafeSetValue(value);
  } else {
    DestroyAdditionalEditFields();
    m_bSecOnly = secOnly ? TRUE : FALSE;
    RecreateFields();
    // With fields the angle is blank when they are; without them the edit's own text has to be
    // cleared.
    if (m_vecChildEdits.empty()) Empty();
  }
  // Converted by the new mode, so the bounds are in the same measure as the number now shown.
  SetRange(minimum, maximum);
  DisplayUnitAbbreviation();
}

void CNvxEditValueAngle::SetSignType(eSignType type) {
  if (type == m_eSignType) return;
  // The value object gets the matching latitude or longitude flag, or 0 for plus and minus.
  const unsigned short flag = type == eSignNorthSouth  ? CNvxValueAngle::eFlagLat
                              : type == eSignEastWest ? CNvxValueAngle::eFlagLon
                                                      : 0;
  if (HasWindow() && !m_vecChildEdits.empty() && !m_bSecOnly) {
    CNvxNotifyEmptyChanged notify(this);
    const double value = GetValue();
    // Remembered because blank fields still compose to a number; writing that back would turn an
    // empty angle into a value. Like the value, it has to be read before the fields are destroyed.
    const bool empty = IsEmpty() != 0;
    DestroyAdditionalEditFields();
    m_eSignType = type;
    m_pValueAngle->SetFlag(flag);
    RecreateFields();
    if (!empty) SafeSetValue(value);
    return;
  }
  m_eSignType = type;
  m_pValueAngle->SetFlag(flag);
}

void CNvxEditValueAngle::OnRangeDegree(eSignType type, int unit, long& minimum, long& maximum) {
  NvxAngleDegreeRange(NvxAngleKind::Angle, type, unit, minimum, maximum);
}

// ---- Formats

BOOL CNvxEditValueAngle::SetDisplayFormat(UINT decimals) {
  // The limit of five decimals applies just while a seconds field exists: 8 becomes 5 with one and
  // stays 8 without. The limited count is also what is remembered and given to the base class.
  if (HasWindow() && m_pEditSeconds) {
    decimals = std::min(decimals, 5u);
    m_pEditSeconds->SetDisplayFormat(decimals);
  }
  m_nSecondsDisplayDecimals = decimals;
  return CNvxEditValue::SetDisplayFormat(decimals);
}

BOOL CNvxEditValueAngle::SetInputFormat(UINT decimals) {
  // The same limit as for the display format.
  if (HasWindow() && m_pEditSeconds) {
    decimals = std::min(decimals, 5u);
    m_pEditSeconds->SetInputFormat(decimals);
  }
  m_nSecondsInputDecimals = decimals;
  return CNvxEditValue::SetInputFormat(decimals);
}

// ---- Conversions, value and range

double CNvxEditValueAngle::ConvertStdTo(double value) {
  double count = 0.0;
  // If the helper has no count for this unit, the normal conversion takes over. When it has one,
  // the value object is not written.
  if (m_bSecOnly && NvxAngleSecondsOnlyCount(static_cast<int>(Unit()), value, count)) return count;
  return CNvxEditValue::ConvertStdTo(value);
}

double CNvxEditValueAngle::ConvertToStd(double value) {
  // Starts as the input, so that outside seconds-only mode the number goes to the base conversion
  // unchanged.
  double number = value;
  if (m_bSecOnly) NvxAngleSecondsOnlyNumber(static_cast<int>(Unit()), value, number);
  return CNvxEditValue::ConvertToStd(number);
}

double CNvxEditValueAngle::GetValue() {
  // With fields the edit's own text is a mask, not a number, so the value is composed from the
  // fields instead.
  if (!HasWindow() || m_vecChildEdits.empty()) return CNvxEditValue::GetValue();
  return ConvertToStd(ComposeDisplayNumber());
}

BOOL CNvxEditValueAngle::SetValue(double value) {
  if (m_vecChildEdits.empty()) return CNvxEditValue::SetValue(value);
  CNvxNotifyEmptyChanged notify(this);
  SplitIntoFields(value);
  // The stored number is kept in step with the fields. Showing it does not overwrite the mask,
  // because ShowDisplayValue and ShowInputValue put the mask text back while fields exist.
  CNvxEditFloating::SetDouble(ConvertStdTo(value));
  return TRUE;
}

void CNvxEditValueAngle::SafeSetValue(double value) {
  if (m_vecChildEdits.empty()) {
    CNvxEditValue::SafeSetValue(value);
    return;
  }
  SplitIntoFields(value);
  SafeSetDouble(ConvertStdTo(value));
}

BOOL CNvxEditValueAngle::SetRange(double minimum, double maximum) {
  // Two zero bounds mean no range was given and select a full turn either way. A range with one
  // zero bound, such as 0 to 1, is kept.
  if (std::fabs(minimum) <= DBL_EPSILON && std::fabs(maximum) <= DBL_EPSILON) {
    minimum = -kFullTurn;
    maximum = kFullTurn;
  }
  return CNvxEditValue::SetRange(minimum, maximum);
}

void CNvxEditValueAngle::GetRange(double& minimum, double& maximum) {
  CNvxEditValue::GetRange(minimum, maximum);
  double low = 0.0, high = 0.0;
  CNvxEditFloating::GetRange(low, high);
  const auto zero = [](double v) { return std::fabs(v) <= DBL_EPSILON; };
  // If both bounds convert to zero although the stored ones are not zero, a full turn is reported:
  // stored -360 and 360 with results 0 and 0 give minus and plus kFullTurn.
  if (zero(minimum) && zero(maximum) && !(zero(low) && zero(high))) {
    minimum = -kFullTurn;
    maximum = kFullTurn;
  }
}

void CNvxEditValueAngle::GetUnitAbbreviationText(CString& text) {
  const long unit = Unit();
  if (m_bSecOnly) {
    if (unit >= 11 && unit <= 13) text = m_strUnitAbbrSeconds;
    else if (unit == 15 || unit == 16) text = m_strUnitAbbrMgons;
    else CNvxEditValue::GetUnitAbbreviationText(text);
    return;
  }
  // The mask already carries the unit symbols, so the label is blank while fields exist.
  if (!m_vecChildEdits.empty()) text.clear();
  else CNvxEditValue::GetUnitAbbreviationText(text);
}

// ---- State of the compound form

int CNvxEditValueAngle::IsEmpty() {
  if (m_vecChildEdits.empty()) return CNvxEditValue::IsEmpty();
  // The hemisphere letter does not count: an angle with just a letter in it is still empty.
  for (CNvxEdit* field : m_vecChildEdits)
    if (field != m_pEditHemisphere && !field->IsEmpty()) return FALSE;
  return TRUE;
}

void CNvxEditValueAngle::Empty() {
  if (m_vecChildEdits.empty()) {
    CNvxEditFloating::Empty();
    return;
  }
  CNvxNotifyEmptyChanged notify(this);
  for (CNvxEdit* field : m_vecChildEdits)
    if (field != m_pEditHemisphere) field->Empty();
  // Keeps the remembered state in step with the fields just cleared.
  m_bWasEmpty = true;
}

int CNvxEditValueAngle::SetEmptyAllowed(int allowed) {
  const int result = CNvxInputControl::SetEmptyAllowed(allowed);
  // Fields may be blank whatever the argument says. Whether the whole angle may be empty is judged
  // in InternalValidate, by the flag stored above.
  for (CNvxEdit* field : m_vecChildEdits) field->SetEmptyAllowed(TRUE);
  return result;
}

int CNvxEditValueAngle::SetReadOnlyMode(int readOnly) {
  const int result = CNvxEditValue::SetReadOnlyMode(readOnly);
  for (CNvxEdit* field : m_vecChildEdits) field->SetReadOnlyMode(readOnly);
  return result;
}

int CNvxEditValueAngle::GetChangedByUser() const {
  if (m_vecChildEdits.empty()) return CNvxEditValue::GetChangedByUser();
  for (CNvxEdit* field : m_vecChildEdits)
    if (field->GetChangedByUser()) return TRUE;
  return FALSE;
}

void CNvxEditValueAngle::ShowDisplayValue() {
  if (!m_vecChildEdits.empty()) SetMaskText();
  else CNvxEditValue::ShowDisplayValue();
}

void CNvxEditValueAngle::ShowInputValue() {
  if (!m_vecChildEdits.empty()) SetMaskText();
  else CNvxEditValue::ShowInputValue();
}

void CNvxEditValueAngle::OnEditChanged(UINT id) {
  // The base treatment of edited text applies to a number, not to a mask.
  if (m_vecChildEdits.empty()) {
    CNvxEditValue::OnEditChanged(id);
    return;
  }
  // The mask stays: text set from outside is put back.
  if (m_bMaskTextLocked && !IgnoreEditChanged() && LineEdit() && LineEdit()->text() != Mask()) SetMaskText();
}

// ---- Validation

CNvxInputControl::eState CNvxEditValueAngle::OnValidate(CString* message) {
  if (m_vecChildEdits.empty()) return CNvxEditValue::OnValidate(message);
  // The 0.0 is a placeholder: with fields, InternalValidate composes the number itself and ignores
  // its argument.
  return InternalValidate(0.0, message);
}

CNvxInputControl::eState CNvxEditValueAngle::InternalValidate(double value, CString* message) {
  if (m_vecChildEdits.empty()) return CNvxEditValue::InternalValidate(value, message);
  // The first invalid field ends the check and its message stands. Other states let the loop go
  // on, and a text they may have left is cleared afterwards.
  for (CNvxEdit* field : m_vecChildEdits) {
    const eState state = field->Validate(message);
    if (state == eStateInvalid) return state;
  }
  if (message) message->clear();
  if (GetEmptyAllowed() && IsEmpty()) return eStateValid;
  // The number goes to radians and back so that it has passed through the same conversion as the
  // stored bounds. Both bounds are allowed; a NaN fails the comparison and counts as invalid.
  const double shown = ConvertStdTo(ConvertToStd(ComposeDisplayNumber()));
  if (m_dMin <= shown && shown <= m_dMax) return eStateValid;
  if (message) {
    CNvxUnitSettings* settings = m_pValueAngle->UnitSettings();
    // Trimming is switched on just for the two bound texts and then restored, because the settings
    // object can be the default shared with other edits. Formatting the bounds overwrites the
    // value object's number.
    const int trim = settings->TrimTrailingZeros();
    settings->TrimTrailingZeros(1);
    CString low, high;
    m_pValueAngle->ConvertToStd(m_dMin);
    m_pValueAngle->GetString(low);
    m_pValueAngle->ConvertToStd(m_dMax);
    m_pValueAngle->GetString(high);
    settings->TrimTrailingZeros(trim);
    CString text;
    NvxLoadString(NvxGetNvxResourceHandle(), kRangeMessageId, text);
    *message = NvxEditRangeMessage(text, low, high);
  }
  return eStateInvalid;
}

// ---- Spin

void CNvxEditValueAngle::OnSpinDeltapos(BOOL up, int delta) {
  // The compound form spins its fields one by one through DispatchSpinDeltapos.
  if (!m_vecChildEdits.empty()) return;
  double step = std::fabs(static_cast<double>(delta));
  // The step is in the display unit and is cut by tens until it is below half a turn: in degrees,
  // 200 becomes 20. The test for a positive half turn prevents an endless loop, since a step of 0
  // would still be at least 0.
  const double halfTurn = std::fabs(ConvertStdTo(kHalfTurn));
  while (halfTurn > 0.0 && step >= halfTurn) step /= 10.0;
  // SpinStandardValue expects radians, so 20 degrees are passed as about 0.349.
  SpinStandardValue(up, std::fabs(ConvertToStd(step)));
}

void CNvxEditValueAngle::DispatchSpinDeltapos(BOOL up, int delta) {
  if (m_vecChildEdits.empty()) {
    CNvxEditValue::DispatchSpinDeltapos(up, delta);
    return;
  }
  CNvxEdit* field = GetChildEditFocus();
  // A spin without keyboard focus in a field is ignored, as there is no field it clearly belongs
  // to.
  if (!field || !field->LineEdit() || !field->LineEdit()->hasFocus()) return;
  // A letter has two states, so direction and size of the step don't matter. The change comes from
  // the program, hence the explicit mark as a user change.
  if (field == m_pEditHemisphere) {
    ToggleSign();
    field->SelectAll();
    field->SetChangedByUser(TRUE);
    return;
  }
  field->DispatchSpinDeltapos(up, delta);
}

// ---- Messages

LRESULT CNvxEditValueAngle::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Zero is excluded so that WM_NULL can't be taken for the unit message if that identifier is
  // zero.
  if (message != 0 && message == WM_NVX_UNIT_CHANGED_ANGLE) return OnUnitChangedAngle(wParam, lParam);
  // The fields are taken down before the base class handles the end of its window.
  if (message == WM_DESTROY) DestroyAdditionalEditFields();
  const LRESULT result = CNvxEditValue::WindowProc(message, wParam, lParam);
  // The layout follows the base handling so that it works with the new size.
  if (message == WM_SIZE) LayoutFields();
  return result;
}
