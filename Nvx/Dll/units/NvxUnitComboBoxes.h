#pragma once
// The unit combo boxes of the unit settings: drop-down combos whose entries are the
// selectable angle (11-18) or distance (21-23) units, the unit number as item datum. The
// settings fill them from the stored choice and save the user's selection, telling every
// window below a notify window when the unit changed.

#include "Nvx/Dll/NvxComboBox.h"
#include "Nvx/Dll/units/NvxUnitSettings.h"

class NVX_API CNvxUnitSettingsAngle::CUnitAngleComboBox : public CNvxComboBox {
  DECLARE_DYNAMIC(CUnitAngleComboBox)

 public:
  explicit CUnitAngleComboBox(CNvxUnitSettingsAngle* owner) : m_pOwner(owner) {}
  CUnitAngleComboBox(const CUnitAngleComboBox&) = delete;
  CUnitAngleComboBox& operator=(const CUnitAngleComboBox&) = delete;
  using CNvxComboBox::operator=;

  // The selected unit when it is one of the angle list, else 11.
  unsigned int GetCurrentSelection() const;
  CNvxUnitSettingsAngle* Owner() const { return m_pOwner; }
  // Made as a drop-down combo without sorting or owner drawing, whatever style is given.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  static DWORD PreCreateStyle(DWORD style);

 private:
  CNvxUnitSettingsAngle* m_pOwner;
};

class NVX_API CNvxUnitSettingsDistance::CUnitDistanceComboBox : public CNvxComboBox {
  DECLARE_DYNAMIC(CUnitDistanceComboBox)

 public:
  CUnitDistanceComboBox() = default;
  CUnitDistanceComboBox(const CUnitDistanceComboBox&) = delete;
  CUnitDistanceComboBox& operator=(const CUnitDistanceComboBox&) = delete;
  using CNvxComboBox::operator=;

  // The selected unit when it is 21, 22 or 23, else 21.
  unsigned int GetCurrentSelection() const;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
};

// Sends message (WPARAM old unit, LPARAM new unit) to every window below notify, at any depth.
NVX_API void NvxSendToDescendants(CWnd* notify, UINT message, WPARAM oldUnit, LPARAM newUnit);
