#pragma once
// CNvxEditFloating: the validated edit of a floating-point number (single or double
// precision). It reads the typed text as a number (the sign may be typed last), shows the
// value through printf formats with trailing zeros trimmed (not for right-aligned edits),
// checks a range and steps with the spin control by a step or through listed values.
// Text that is no number as a whole, or overflows, is invalid (state 2).

#include "Nvx/Dll/controls/NvxEdit.h"

#include <vector>

class NVX_API CNvxEditFloating : public CNvxEdit {
  DECLARE_DYNCREATE(CNvxEditFloating)

 public:
  enum eType : long { eTypeFloat = 0, eTypeDouble = 1 };

  explicit CNvxEditFloating(eType type = eTypeDouble);
  ~CNvxEditFloating() override = default;
  CNvxEditFloating(const CNvxEditFloating&) = delete;
  CNvxEditFloating& operator=(const CNvxEditFloating&) = delete;

  virtual BOOL CreateSpinButton(const std::vector<double>& values);
  BOOL CreateSpinButton() override { return CNvxEdit::CreateSpinButton(); }
  BOOL DeleteSpinButton() override { return CNvxEdit::DeleteSpinButton(); }
  virtual double GetRawValue() { return InternalGetDouble(); }
  // A caller's format is taken only with exactly one floating conversion.
  BOOL SetDisplayFormat(const CString& format) override;
  using CNvxEdit::SetDisplayFormat;
  virtual BOOL SetDisplayFormat(UINT decimals);
  virtual CString GetInputFormat() const { return m_strInputFormat; }
  virtual BOOL SetInputFormat(UINT decimals);
  virtual BOOL SetInputFormat(HINSTANCE module, UINT id);
  virtual BOOL SetInputFormat(const CString& format);
  virtual BOOL SetRange(double minimum, double maximum);
  virtual void GetRange(double& minimum, double& maximum) const;
  virtual void SetType(long type);
  virtual long GetType() const { return m_eType; }
  virtual void SetTrimTrailingZeros(BOOL trim) { m_bTrimTrailingZeros = trim; }
  virtual BOOL GetTrimTrailingZeros() const { return m_bTrimTrailingZeros; }
  virtual void SetSpinDeltaFloating(double step) { m_dSpinDeltaFloating = step; }
  virtual double GetSpinDeltaFloating() const { return m_dSpinDeltaFloating; }
  virtual BOOL IsValidSpinButtonValue(double value) const;
  virtual double OnSpinStepToNextValue(BOOL up, double current);
  virtual void AdvancedFormatDouble(CString& out, const double& value) const;

  void Empty() override;
  int ResetAttributes() override;
  float GetFloat() override { return static_cast<float>(InternalGetDouble()); }
  int SetFloat(float value) override;
  double GetDouble() override { return InternalGetDouble(); }
  int SetDouble(double value) override;
  eState OnValidate(CString* message) override;

  CNvxEditFloating& operator=(double value) { SetDouble(value); return *this; }
  CNvxEditFloating& operator=(float value) { SetFloat(value); return *this; }
  operator double() { return GetDouble(); }
  operator float() { return GetFloat(); }

 protected:
  void OnEditChanged(UINT id) override;
  void OnSpinDeltapos(BOOL up, int delta) override;
  void InitializeEdit() override;
  BOOL ConvertDisplayToInputPos(int& pos) override;
  void ShowDisplayValue() override;
  void ShowInputValue() override;
  virtual eState InternalValidate(double value, CString* message);
  using CNvxEdit::InternalValidate;
  virtual double InternalGetDouble();
  virtual void InternalSetDouble(double value);
  virtual void SetupDefaultRange();
  virtual void SetupDefaultInputValueFormat();
  virtual void SetupAllowedChars();

  // The value through a format, trimmed of trailing zeros when that is on.
  CString ValueText(const CString& format) const;

  long m_eType;
  double m_dValue = 0.0;
  double m_dMin = 0.0;
  double m_dMax = 0.0;
  BOOL m_bTrimTrailingZeros = TRUE;
  CString m_strDecimalSeparator;
  CString m_strExponentChar;
  CString m_strInputFormat;
  double m_dSpinDeltaFloating = 0.0;
  std::vector<double> m_vecSpinValues;
  // The typed text is one finite number as a whole.
  BOOL m_bValueFit = TRUE;

 private:
  void DeriveSeparators();
};
