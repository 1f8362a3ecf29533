/*
 * Fills the angle and distance unit combo boxes, reads the selected entry back as a unit number
 * and saves it. The unit number kept as item data ties together the unit lists, the profile and
 * the default settings objects. A combo is created and initialised first, which selects the stored
 * unit or a fallback, and is later handed to SaveCurrentSelection. Saving updates the process-wide
 * default object, then the profile, and announces the unit to other windows only if it differs
 * from the old one.
 */
#include "Nvx/Dll/units/NvxUnitComboBoxes.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxProfileEntries.h"

#include <QPointer>
#include <QWidget>

using CUnitAngleComboBox = CNvxUnitSettingsAngle::CUnitAngleComboBox;
using CUnitDistanceComboBox = CNvxUnitSettingsDistance::CUnitDistanceComboBox;

// The name string carries the outer class, while the static member is named after the nested class
// alone. The last member links to the record of CNvxComboBox, the base class.
const CRuntimeClass CUnitAngleComboBox::classCUnitAngleComboBox = {
    "CNvxUnitSettingsAngle::CUnitAngleComboBox", static_cast<int>(sizeof(CUnitAngleComboBox)), nullptr,
    RUNTIME_CLASS(CNvxComboBox)};
const CRuntimeClass CUnitDistanceComboBox::classCUnitDistanceComboBox = {
    "CNvxUnitSettingsDistance::CUnitDistanceComboBox", static_cast<int>(sizeof(CUnitDistanceComboBox)), nullptr,
    RUNTIME_CLASS(CNvxComboBox)};

namespace {
// No code refers to these two objects again; they take effect through their construction during
// static initialisation.
const CRuntimeClassRegistration angleComboRegistration{RUNTIME_CLASS(CUnitAngleComboBox)};
const CRuntimeClassRegistration distanceComboRegistration{RUNTIME_CLASS(CUnitDistanceComboBox)};
}  // namespace

const CRuntimeClass* CUnitAngleComboBox::GetRuntimeClass() const { return RUNTIME_CLASS(CUnitAngleComboBox); }
const CRuntimeClass* CUnitDistanceComboBox::GetRuntimeClass() const { return RUNTIME_CLASS(CUnitDistanceComboBox); }

// Clears both combo type bits before setting CBS_DROPDOWN, since a leftover bit would give another
// type: CBS_DROPDOWNLIST (3) with CBS_SORT comes out as CBS_DROPDOWN (2). Without CBS_SORT the
// entries keep the order of the unit list.
DWORD CNvxUnitSettingsAngle::CUnitAngleComboBox::PreCreateStyle(DWORD style) {
  return (style & ~DWORD{0x3 | CBS_SORT | CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE}) | CBS_DROPDOWN;
}

BOOL CNvxUnitSettingsAngle::CUnitAngleComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CNvxComboBox::Create(PreCreateStyle(style), rect, parent, id);
}

// Borrows the static PreCreateStyle of the angle combo, so a change to that mask affects both
// kinds of combo.
BOOL CNvxUnitSettingsDistance::CUnitDistanceComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CNvxComboBox::Create(CNvxUnitSettingsAngle::CUnitAngleComboBox::PreCreateStyle(style), rect, parent, id);
}

// With nothing selected the unit becomes -1, which is in no list, so the same test covers an empty
// selection and foreign item data.
unsigned int CNvxUnitSettingsAngle::CUnitAngleComboBox::GetCurrentSelection() const {
  const int selected = GetCurSel();
  const long unit = selected < 0 ? -1 : static_cast<long>(GetItemData(selected));
  return NvxIsAngleListUnit(unit) ? static_cast<unsigned>(unit) : static_cast<unsigned>(NVX_UNIT_DEGREE);
}

unsigned int CNvxUnitSettingsDistance::CUnitDistanceComboBox::GetCurrentSelection() const {
  const int selected = GetCurSel();
  const long unit = selected < 0 ? -1 : static_cast<long>(GetItemData(selected));
  return NvxIsDistanceListUnit(unit) ? static_cast<unsigned>(unit) : static_cast<unsigned>(NVX_UNIT_METRE);
}

void NvxSendToDescendants(CWnd* notify, UINT message, WPARAM oldUnit, LPARAM newUnit) {
  // The null test has to come first because m_hWnd is read from the object.
  if (notify == nullptr || !platform::ui::IsWindow(notify->m_hWnd)) return;
  QWidget* top = notify->widget();
  if (top == nullptr) return;
  // A receiver may destroy windows: each is looked at only while it still lives.
  QList<QPointer<QWidget>> below;
  // The list is complete before the first message goes out, so windows created by a receiver are
  // not visited. The search is recursive, and notify itself is not part of it.
  for (QWidget* child : top->findChildren<QWidget*>()) below.append(child);
  for (const QPointer<QWidget>& child : below)
    if (child) platform::ui::SendMessage(platform::ui::windowHandle(child), message, oldUnit, newUnit);
}

namespace {

// Appends in list order without emptying the combo first. The list must end with unit -1, the only
// thing that stops the loop.
void addUnits(CNvxComboBox& combo, const NvxUnitListEntry* list, const int* excluded) {
  for (; list->unit != -1; ++list)
    if (!NvxIsExcludedUnit(list->unit, excluded))
      combo.AddString(list->unit, NvxGetNvxResourceHandle(), static_cast<UINT>(list->stringId));
}

}  // namespace

void CNvxUnitSettingsAngle::InitializeUnitAngleComboBox(CUnitAngleComboBox& combo, const int* excluded) {
  // The dynamic type decides, because latitude and longitude settings inherit this method.
  m_nFallbackUnit = IsKindOf(RUNTIME_CLASS(CNvxUnitSettingsAngleLatLon)) ? NVX_UNIT_DMS : NVX_UNIT_GRAD;
  // Takes the first allowed unit in list order: with 14 excluded, plain angles fall back to 11. If
  // the whole list is excluded, the first choice stays.
  if (NvxIsExcludedUnit(m_nFallbackUnit, excluded)) {
    for (const NvxUnitListEntry* entry = NvxAngleUnitList(); entry->unit != -1; ++entry) {
      if (!NvxIsExcludedUnit(entry->unit, excluded)) {
        m_nFallbackUnit = static_cast<int>(entry->unit);
        break;
      }
    }
  }
  // The entries must be in place before the assignment at the end can select one of them.
  addUnits(combo, NvxAngleUnitList(), excluded);
  long stored = NvxStoredUnit(m_strProfileSection.c_str(), CNvxProfileEntries::UnitSettingsAngleEntryFormatNumber());
  // A stored unit the combo does not offer would leave it without a selection.
  if (!NvxIsAngleListUnit(stored) || NvxIsExcludedUnit(stored, excluded)) stored = m_nFallbackUnit;
  combo = static_cast<unsigned int>(stored);
}

unsigned int CNvxUnitSettingsAngle::GetCurrentSelection(const CUnitAngleComboBox& combo) const {
  return combo.GetCurrentSelection();
}

// Changes the default object of the matching kind, not the object it is called on.
void CNvxUnitSettingsAngle::SaveCurrentSelection(const CUnitAngleComboBox& combo, CWnd* notify) {
  const long unit = static_cast<long>(combo.GetCurrentSelection());
  // Default() is static and so cannot dispatch by itself; the cast gives both branches a common
  // reference type.
  CNvxUnitSettings& settings = IsKindOf(RUNTIME_CLASS(CNvxUnitSettingsAngleLatLon))
                                   ? static_cast<CNvxUnitSettings&>(CNvxUnitSettingsAngleLatLon::Default())
                                   : CNvxUnitSettingsAngle::Default();
  // Read before the unit is replaced, for the comparison below. A default object whose unit was
  // never set still holds 2, so its first save counts as a change.
  const long old = settings.Unit();
  settings.Unit(unit);
  NvxStoreUnit(m_strProfileSection.c_str(), CNvxProfileEntries::UnitSettingsAngleEntryFormatNumber(),
               CNvxProfileEntries::UnitSettingsAngleEntryFormatString(), unit);
  // Sent last, so that a receiver finds the new unit in both the default object and the profile.
  if (old != unit) NvxSendToDescendants(notify, WM_NVX_UNIT_CHANGED_ANGLE, static_cast<WPARAM>(old), unit);
}

void CNvxUnitSettingsDistance::InitializeUnitDistanceComboBox(CUnitDistanceComboBox& combo) {
  addUnits(combo, NvxDistanceUnitList(), nullptr);
  long stored = NvxStoredUnit(CNvxProfileEntries::UnitSettingsDistanceSection(),
                              CNvxProfileEntries::UnitSettingsDistanceEntryFormatNumber());
  // Replaces a missing (-1) or foreign number for the selection only; the profile is not written
  // until SaveCurrentSelection.
  if (!NvxIsDistanceListUnit(stored)) stored = NVX_UNIT_METRE;
  combo = static_cast<unsigned int>(stored);
}

unsigned int CNvxUnitSettingsDistance::GetCurrentSelection(const CUnitDistanceComboBox& combo) const {
  return combo.GetCurrentSelection();
}

// Follows the same order as the angle version: old unit read, default object set, profile written,
// windows told.
void CNvxUnitSettingsDistance::SaveCurrentSelection(const CUnitDistanceComboBox& combo, CWnd* notify) {
  const long unit = static_cast<long>(combo.GetCurrentSelection());
  const long old = Default().Unit();
  Default().Unit(unit);
  NvxStoreUnit(CNvxProfileEntries::UnitSettingsDistanceSection(),
               CNvxProfileEntries::UnitSettingsDistanceEntryFormatNumber(),
               CNvxProfileEntries::UnitSettingsDistanceEntryFormatString(), unit);
  if (old != unit) NvxSendToDescendants(notify, WM_NVX_UNIT_CHANGED_DISTANCE, static_cast<WPARAM>(old), unit);
}
