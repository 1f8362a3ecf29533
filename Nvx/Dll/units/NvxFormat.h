#pragma once
// CNvxFormat: turns one number, already in a given unit, into display text: a plain
// decimal, degrees-minutes-seconds or gon-c-cc text with or without symbols, or the
// caller's own format with placeholders ("%U" the unit abbreviation, a custom key, the
// angle parts "%DegOrG" ... "%secOrCC", the "%?", "%[" and "%]" markers).
//
// A custom format reaches the run-time formatter only as literal text with at most one
// floating conversion (precision "*" allowed); Format refuses any other format, and text
// inserted for "%U" or the custom key is never searched again and has its "%" escaped.

#include "Nvx/Dll/NvxString.h"
#include "Nvx/Dll/units/NvxUnits.h"

class NVX_API CNvxFormat {
 public:
  CNvxFormat() = default;
  CNvxFormat(long unit, int secondsOnly, const char* format);
  CNvxFormat(const CNvxFormat&) = default;
  CNvxFormat& operator=(const CNvxFormat&) = default;
  virtual ~CNvxFormat() = default;

  // Null or empty leaves the abbreviation; the built format is not rebuilt.
  virtual void SetUnitAbbreviation(const char* abbreviation);
  // From the unit table (honouring seconds-only); rebuilds the built format.
  virtual void SetUnitAbbreviation(long unit);
  virtual void GetUnitAbbreviation(CString& out) const;
  virtual CString Format();
  // Null or empty changes nothing; a format that is not literal text with at most one
  // floating conversion besides the placeholders is refused (the old one stays).
  virtual void Format(const char* format);
  virtual void CustomFormat(const char* key, const char* value);
  virtual void Precision(int precision);
  virtual int Precision();
  virtual int ConvertToString(double value, long unit, CString& out);

  int UseDmsSymbols() const { return m_bUseDmsSymbols; }
  void UseDmsSymbols(int on) { m_bUseDmsSymbols = on; }
  int TrimLeadingZeros() const { return m_bTrimLeadingZeros; }
  void TrimLeadingZeros(int on) { m_bTrimLeadingZeros = on; }
  int TrimTrailingZeros() const { return m_bTrimTrailingZeros; }
  void TrimTrailingZeros(int on) { m_bTrimTrailingZeros = on; }
  int UseSecOnly() const { return m_bUseSecOnly; }
  void UseSecOnly(int on) { m_bUseSecOnly = on; }

  // Whether format is text the formatter accepts: placeholders and markers, "%%", and
  // at most one floating conversion (flags, width, "." with digits or "*").
  static bool IsAcceptableFormat(const char* format);

 private:
  struct AngleParts;

  int BuildFmtList();
  void FormatStandard(double value, long unit, CString& out);
  void FormatDecimalCustom(double value, long unit, CString& out);
  void FormatAngleCustom(double value, long unit, CString& out);
  // The format with "%U" and the custom key replaced, each inserted text escaped for the
  // run-time formatter when forPrintf is set; inserted text is never searched again.
  CString Expand(bool forPrintf) const;

  CString m_strUnitAbbreviation;
  CString m_strBuiltFormat;
  CString m_strFormat;
  CString m_strCustomKey;
  CString m_strCustomValue;
  int m_bUseDmsSymbols = 1;
  int m_bTrimLeadingZeros = 0;
  int m_bTrimTrailingZeros = 0;
  int m_bUseSecOnly = 0;
  int m_bVariablePrecision = 0;
  int m_nPrecision = 6;
};
