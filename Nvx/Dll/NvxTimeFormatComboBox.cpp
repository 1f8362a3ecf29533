/*
 * Lets the user choose the library time format from a list in which the position of an entry is
 * its format index. CNvxTime fills the list and selects the current format, later reads the
 * selection back, stores it and reports a change to the windows below the notify window.
 */
#include "Nvx/Dll/NvxTimeFormatComboBox.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/units/NvxUnitComboBoxes.h"

using CTimeFormatComboBox = CNvxTime::CTimeFormatComboBox;

const CRuntimeClass CTimeFormatComboBox::classCTimeFormatComboBox = {
    "CNvxTime::CTimeFormatComboBox", static_cast<int>(sizeof(CTimeFormatComboBox)), nullptr,
    RUNTIME_CLASS(CComboBox)};

namespace {
const CRuntimeClassRegistration timeFormatComboRegistration{RUNTIME_CLASS(CTimeFormatComboBox)};
}  // namespace

const CRuntimeClass* CTimeFormatComboBox::GetRuntimeClass() const { return RUNTIME_CLASS(CTimeFormatComboBox); }

DWORD CTimeFormatComboBox::PreCreateStyle(DWORD style) {
  // Sorting has to go, since it would part the list positions from the format indexes.
  return (style & ~DWORD{CBS_DROPDOWNLIST | CBS_SORT | CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE}) |
         CBS_DROPDOWNLIST;
}

BOOL CTimeFormatComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CComboBox::Create(PreCreateStyle(style), rect, parent, id);
}

void CNvxTime::InitializeTimeFormatComboBox(CTimeFormatComboBox& combo) const {
  const CNvxTime now;
  // The combo must be empty here, because entries are appended and their positions are read back
  // as indexes.
  for (unsigned int index = 0; index < eTimeFormatCount; ++index)
    combo.AddString(now.Format(static_cast<eTimeFormat>(index), 0));
  LoadCurrentTimeFormat();
  combo.SetCurSel(static_cast<int>(CurrentTimeFormatIndex()));
}

unsigned int CNvxTime::GetCurrentSelection(const CTimeFormatComboBox& combo) const {
  const int selected = combo.GetCurSel();
  // No selection is a negative value and counts as format 0.
  return selected >= 0 && selected < eTimeFormatCount ? static_cast<unsigned int>(selected) : 0;
}

void CNvxTime::SaveCurrentSelection(const CTimeFormatComboBox& combo, CWnd* pWndNotify) const {
  const unsigned int chosen = GetCurrentSelection(combo);
  const unsigned int old = SaveTimeFormat(chosen);
  if (old != chosen) NvxSendToDescendants(pWndNotify, WM_NVX_FORMAT_CHANGED_TIME, old, chosen);
}
