#pragma once
// CNvxValue: one survey quantity in its standard unit (radians for angles, metres for
// distances), converted from and to numbers and text in any unit through the bound unit
// settings. Convert is the one place where unit conversion happens. CNvxValueAngle reads
// degree-minute-second and gon-c-cc texts and the hemisphere letters of latitudes and
// longitudes; CNvxValueDistance metres and feet. The status keeps the first error (1,
// unsupported unit) until Status() reads it.

#include "Nvx/Dll/units/NvxUnitSettings.h"

class NVX_API CNvxValue {
 public:
  CNvxValue(CNvxUnitSettings* settings, int owns);
  CNvxValue(const CNvxValue&) = delete;
  CNvxValue& operator=(const CNvxValue&) = delete;
  virtual ~CNvxValue();

  virtual void GetString(CString& out) = 0;
  virtual int SetString(const char* text) = 0;
  virtual short GetShort() { return 0; }
  virtual int SetShort(short) { return 0; }
  virtual unsigned short GetUshort() { return 0; }
  virtual int SetUshort(unsigned short) { return 0; }
  virtual long GetLong() { return 0; }
  virtual int SetLong(long) { return 0; }
  virtual unsigned long GetUlong() { return 0; }
  virtual int SetUlong(unsigned long) { return 0; }
  virtual int GetInt() { return 0; }
  virtual int SetInt(int) { return 0; }
  virtual unsigned int GetUint() { return 0; }
  virtual int SetUint(unsigned int) { return 0; }
  virtual float GetFloat() { return 0.0f; }
  virtual int SetFloat(float) { return 0; }
  virtual double GetDouble() { return m_dValue; }
  virtual int SetDouble(double value);
  virtual void StdFormat(CString& out) = 0;
  // Releases the current settings, then binds these (the precision is not refreshed).
  virtual void UnitSettings(CNvxUnitSettings* settings, int owns);
  virtual CNvxUnitSettings* UnitSettings() { return m_pUnitSettings; }
  virtual void GetUnitAbbreviation(CString& out);
  virtual int ConvertToStd(const char* text, long unit) = 0;
  virtual int ConvertToStd(double number, long unit) = 0;
  virtual int ConvertToStd(const char* text);
  virtual int ConvertToStd(double number);
  virtual int ConvertStdTo(CString& out, CNvxUnitSettings* other) = 0;
  virtual int ConvertStdTo(CString& out, long unit) = 0;
  virtual int ConvertStdTo(double& out, long unit) = 0;
  virtual int ConvertStdTo(CString& out);
  virtual int ConvertStdTo(double& out);

  // value in unit from into unit to (decimals for the packed angles); 0, or 1 for a unit
  // without conversion (out then 0.0). Equal units copy the value whatever they are.
  static int Convert(double value, long from, double& out, long to, int decimals);
  int IsValid() const { return m_nStatus == 0; }
  int Status();

  CNvxValue& operator=(int value) { SetInt(value); return *this; }
  CNvxValue& operator=(unsigned int value) { SetUint(value); return *this; }
  CNvxValue& operator=(unsigned long value) { SetUlong(value); return *this; }
  CNvxValue& operator=(double value) { SetDouble(value); return *this; }

 protected:
  void Status(int status);
  void Release();

  double m_dValue = 0.0;
  CNvxUnitSettings* m_pUnitSettings = nullptr;
  int m_bOwnsSettings = 0;
  int m_nPrecision = 6;
  int m_nStatus = 0;
};

class NVX_API CNvxValueAngle : public CNvxValue {
 public:
  enum : unsigned short { eFlagLat = 1, eFlagLon = 2 };

  CNvxValueAngle();
  explicit CNvxValueAngle(CNvxUnitSettingsAngle* settings);
  CNvxValueAngle(double number, long unit, const char* format);
  CNvxValueAngle(double number, CNvxUnitSettingsAngle* settings);
  CNvxValueAngle(const CString& text, long unit, const char* format);
  CNvxValueAngle(const CString& text, CNvxUnitSettingsAngle* settings);

  void GetString(CString& out) override { ConvertStdTo(out, NVX_UNIT_ANGLE_OF_SETTINGS); }
  int SetString(const char* text) override;
  int SetDouble(double value) override;
  void StdFormat(CString& out) override;
  int ConvertToStd(const char* text, long unit) override;
  int ConvertToStd(double number, long unit) override;
  int ConvertStdTo(CString& out, CNvxUnitSettings* other) override;
  int ConvertStdTo(CString& out, long unit) override;
  int ConvertStdTo(double& out, long unit) override;
  using CNvxValue::ConvertStdTo;
  using CNvxValue::ConvertToStd;

  void SetFlag(unsigned short flag) { m_wFlag = flag; }
  unsigned short GetFlag() const { return m_wFlag; }

  // Text into a number in unit (packed for 12 and 15); a hemisphere letter S or W
  // anywhere makes it negative. Public for the unit edits that read texts the same way.
  static double StringToNumber(const char* text, long unit);

 protected:
  explicit CNvxValueAngle(unsigned short flag);
  CNvxValueAngle(CNvxUnitSettingsAngle* settings, unsigned short flag);

  int IsLat() const { return (m_wFlag & eFlagLat) != 0; }
  int IsLon() const { return (m_wFlag & eFlagLon) != 0; }
  int IsLatOrLon() const { return (m_wFlag & (eFlagLat | eFlagLon)) != 0; }

 private:
  void CheckUnit(long& unit);

  unsigned short m_wFlag = 0;
};

class NVX_API CNvxValueAngleLat : public CNvxValueAngle {
 public:
  CNvxValueAngleLat() : CNvxValueAngle(eFlagLat) {}
  explicit CNvxValueAngleLat(CNvxUnitSettingsAngleLatLon* settings) : CNvxValueAngle(settings, eFlagLat) {}
  int SetDouble(double value) override;
};

class NVX_API CNvxValueAngleLon : public CNvxValueAngle {
 public:
  CNvxValueAngleLon() : CNvxValueAngle(eFlagLon) {}
  explicit CNvxValueAngleLon(CNvxUnitSettingsAngleLatLon* settings) : CNvxValueAngle(settings, eFlagLon) {}
  int SetDouble(double value) override;
};

class NVX_API CNvxValueDistance : public CNvxValue {
 public:
  explicit CNvxValueDistance(CNvxUnitSettingsDistance* settings = nullptr);
  CNvxValueDistance(const char* text, long unit, const CString& format);
  CNvxValueDistance(const char* text, CNvxUnitSettingsDistance* settings);
  CNvxValueDistance(double number, long unit, const CString& format);
  CNvxValueDistance(double number, CNvxUnitSettingsDistance* settings);

  void GetString(CString& out) override { ConvertStdTo(out, NVX_UNIT_DISTANCE_OF_SETTINGS); }
  int SetString(const char* text) override;
  void GetUnitAbbreviation(CString& out) override;
  void StdFormat(CString& out) override;
  int ConvertToStd(const char* text, long unit) override;
  int ConvertToStd(double number, long unit) override;
  int ConvertStdTo(CString& out, CNvxUnitSettings* other) override;
  int ConvertStdTo(CString& out, long unit) override;
  int ConvertStdTo(double& out, long unit) override;
  using CNvxValue::ConvertStdTo;
  using CNvxValue::ConvertToStd;

 private:
  void CheckUnit(long& unit);
};
