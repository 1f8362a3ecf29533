#pragma once
// CNvxEditValueDistance: the value edit of a distance. The program sets and reads metres;
// the user sees the library-wide default distance unit (metres, US survey or international
// feet) and the edit follows a change of that unit while it is shown. Its spin button steps
// by whole display units.

#include "Nvx/Dll/controls/NvxEditValue.h"

class NVX_API CNvxEditValueDistance : public CNvxEditValue {
  DECLARE_DYNCREATE(CNvxEditValueDistance)

 public:
  CNvxEditValueDistance();
  ~CNvxEditValueDistance() override = default;
  CNvxEditValueDistance(const CNvxEditValueDistance&) = delete;
  CNvxEditValueDistance& operator=(const CNvxEditValueDistance&) = delete;

  CNvxEditValueDistance& operator=(double value) { SetValue(value); return *this; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // WM_NVX_UNIT_CHANGED_DISTANCE: old unit, new unit (the default settings already hold it).
  virtual LRESULT OnUnitChangedDistance(WPARAM oldUnit, LPARAM newUnit);
  void OnSpinDeltapos(BOOL up, int delta) override;

 private:
  CNvxValueDistance m_valueDistance;
};
