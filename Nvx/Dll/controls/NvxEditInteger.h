#pragma once
// CNvxEditInteger: the validated edit of a whole number of one of six integer types. The
// value and the bounds are 32 bits (read as unsigned for the unsigned types) on every
// platform; typed text beyond 32 bits saturates and is invalid (state 2), as is text that
// is no number as a whole. It can hold a negative zero, shown "-0".

#include "Nvx/Dll/controls/NvxEdit.h"

#include <cstdint>
#include <vector>

class NVX_API CNvxEditInteger : public CNvxEdit {
  DECLARE_DYNCREATE(CNvxEditInteger)

 public:
  enum eType : long { eTypeShort = 0, eTypeUshort = 1, eTypeLong = 2, eTypeUlong = 3, eTypeInt = 4, eTypeUint = 5 };

  explicit CNvxEditInteger(eType type = eTypeLong, BOOL supportNegativeZero = FALSE);
  ~CNvxEditInteger() override = default;
  CNvxEditInteger(const CNvxEditInteger&) = delete;
  CNvxEditInteger& operator=(const CNvxEditInteger&) = delete;

  virtual BOOL CreateSpinButton(const std::vector<long>& values);
  BOOL CreateSpinButton() override { return CNvxEdit::CreateSpinButton(); }
  BOOL DeleteSpinButton() override { return CNvxEdit::DeleteSpinButton(); }
  virtual long GetRawValue() { return AsLong(InternalGetLong()); }
  virtual BOOL GetIsNegativeZero() const;
  virtual BOOL SetIsNegativeZero();
  // The 16-bit types take bounds within their type only; min must not exceed max in the
  // type's order. Bounds are 32-bit values (unsigned types: 0 to 4294967295).
  virtual BOOL SetRange(long minimum, long maximum);
  virtual void GetRange(long& minimum, long& maximum) const;
  virtual void SetType(long type);
  virtual long GetType() const { return m_eType; }
  virtual void SetSupportNegativeZero(BOOL support);
  virtual BOOL GetSupportNegativeZero() const { return m_bSupportNegativeZero; }
  virtual BOOL IsValidSpinButtonValue(int value) const;
  virtual long OnSpinStepToNextValue(BOOL up, long current);
  // A caller's format is taken only with exactly one integer conversion.
  BOOL SetDisplayFormat(const CString& format) override;
  using CNvxEdit::SetDisplayFormat;

  void Empty() override;
  int ResetAttributes() override;
  short GetShort() override { return static_cast<short>(InternalGetLong()); }
  int SetShort(short value) override;
  unsigned short GetUshort() override { return static_cast<unsigned short>(InternalGetLong()); }
  int SetUshort(unsigned short value) override;
  long GetLong() override { return static_cast<std::int32_t>(InternalGetLong()); }
  int SetLong(long value) override;
  unsigned long GetUlong() override { return InternalGetLong(); }
  int SetUlong(unsigned long value) override;
  int GetInt() override { return static_cast<std::int32_t>(InternalGetLong()); }
  int SetInt(int value) override;
  unsigned int GetUint() override { return InternalGetLong(); }
  int SetUint(unsigned int value) override;
  eState OnValidate(CString* message) override;

  bool IsUnsignedType() const;

 protected:
  void OnEditChanged(UINT id) override;
  void OnSpinDeltapos(BOOL up, int delta) override;
  BOOL ConvertDisplayToInputPos(int& pos) override;
  void ShowDisplayValue() override;
  void ShowInputValue() override;
  virtual eState InternalValidate(std::uint32_t value, CString* message);
  using CNvxEdit::InternalValidate;
  virtual std::uint32_t InternalGetLong();
  virtual void InternalSetLong(std::uint32_t value, BOOL negativeZero);
  virtual void SetupDefaultRange();
  virtual void SetupInputValueFormat();
  virtual void SetupAllowedChars();

  // The text of the value through a format ("-0" for a negative zero).
  CString ValueText(const CString& format) const;
  // The 32 bits as the type reads them.
  long AsLong(std::uint32_t bits) const;
  bool Less(std::uint32_t a, std::uint32_t b) const;

  long m_eType;
  BOOL m_bSupportNegativeZero = FALSE;
  BOOL m_bNegativeZero = FALSE;
  std::uint32_t m_lValue = 0;
  std::uint32_t m_lMin = 0;
  std::uint32_t m_lMax = 0;
  CString m_strInputFormat;
  std::vector<std::int32_t> m_vecSpinValues;
  // The typed text is one number within 32 bits.
  BOOL m_bValueFit = TRUE;
};
