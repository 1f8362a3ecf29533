#pragma once
// CNvxEditValue: the floating-point edit bound to a value object (CNvxValue) that knows a
// quantity's unit settings. The user types and sees the number in the unit the settings
// select (feet, degrees-minutes-seconds, ...); the program sets and reads it in the
// quantity's standard unit (metres, radians). The unit's abbreviation is shown in a sibling
// static control, hidden and shown with the edit, and is added to the range message. The
// edit's own value, range and text stay in the display unit; the value object is the
// converter (its stored value is overwritten by each conversion). The value object must
// outlive the edit.

#include "Nvx/Dll/controls/NvxEditFloating.h"
#include "Nvx/Dll/units/NvxValue.h"

class NVX_API CNvxEditValue : public CNvxEditFloating {
  DECLARE_DYNAMIC(CNvxEditValue)

 public:
  explicit CNvxEditValue(CNvxValue* value);
  ~CNvxEditValue() override = default;
  CNvxEditValue(const CNvxEditValue&) = delete;
  CNvxEditValue& operator=(const CNvxEditValue&) = delete;

  // The shown value in the standard unit, and setting it from the standard unit.
  virtual double GetValue();
  virtual BOOL SetValue(double value);
  // The sibling control nID of the edit's parent shows the abbreviation; FALSE when there
  // is none.
  virtual BOOL UnitAbbreviation(UINT id);
  // The bounds in the standard unit (the constant form gives the display-unit bounds).
  virtual void GetRange(double& minimum, double& maximum);
  using CNvxEditFloating::GetRange;
  virtual BOOL DisplayUnitAbbreviation();
  virtual void GetUnitAbbreviationText(CString& text);
  // The value in the display unit, shown without touching the empty and changed-by-user
  // state or sending an empty notice (re-expressing after a unit change).
  virtual void SafeSetDouble(double value);
  virtual void SafeSetValue(double value);
  virtual double ConvertStdTo(double value);
  virtual double ConvertToStd(double value);

  // Bounds in the standard unit.
  BOOL SetRange(double minimum, double maximum) override;
  float GetFloat() override { return static_cast<float>(GetValue()); }
  int SetFloat(float value) override { return SetValue(value); }
  double GetDouble() override { return GetValue(); }
  int SetDouble(double value) override { return SetValue(value); }

  CNvxEditValue& operator=(double value) { SetValue(value); return *this; }
  CNvxEditValue& operator=(float value) { SetValue(value); return *this; }
  operator double() { return GetValue(); }
  operator float() { return static_cast<float>(GetValue()); }

  HWND UnitAbbreviationWindow() const { return m_hWndUnitAbbreviation; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  eState InternalValidate(double value, CString* message) override;
  using CNvxEditFloating::InternalValidate;
  CNvxValue* NvxValue() const { return m_pValue; }
  // One spin step of step standard units from the shown value, divided while the range
  // holds fewer than ten; taken, wrapped, clamped or refused with a beep as the floating
  // edit's steps are.
  void SpinStandardValue(BOOL up, double step);
  // A number in the display format (the input format when there is none).
  CString DisplayText(double value) const;

 private:
  CNvxValue* m_pValue;
  HWND m_hWndUnitAbbreviation = nullptr;
};
