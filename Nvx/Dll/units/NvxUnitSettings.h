#pragma once
// Unit settings: in which unit, with how many decimals and in which shape one kind of
// quantity is shown (angles, latitudes and longitudes, distances). Each owns a CNvxFormat.
// The process-wide default objects bind every value made without settings of its own; the
// user's choice lives in the library INI file (sections "CNvxUnitSettingsAngle",
// "CNvxUnitSettingsAngleLatLon", "CNvxUnitSettingsDistance") and is picked from the unit
// combo boxes (NvxUnitComboBoxes.h). Used from the user-interface thread only.

#include "Nvx/Dll/units/NvxFormat.h"
#include "platform/ui/winapi/RuntimeClass.h"

class CWnd;

class NVX_API CNvxUnitSettings : public CObject {
  DECLARE_DYNAMIC(CNvxUnitSettings)

 public:
  CNvxUnitSettings();
  CNvxUnitSettings(long unit, const char* format);
  CNvxUnitSettings(const CNvxUnitSettings& other);
  CNvxUnitSettings& operator=(const CNvxUnitSettings& other);
  ~CNvxUnitSettings() override;

  virtual int Unit() const { return static_cast<int>(m_nUnit); }
  // Stores the unit and sets the format's abbreviation from it; returns Status().
  virtual int Unit(long unit);
  virtual void GetUnitAbbreviation(CString& out) const;
  virtual CNvxFormat* Format() const { return m_pFormat; }
  virtual int Format(const char* format) { return Unit(m_nUnit, format); }
  virtual void Precision(int precision) { m_pFormat->Precision(precision); }
  virtual int Precision() { return m_pFormat->Precision(); }
  virtual void TrimTrailingZeros(int on) { m_pFormat->TrimTrailingZeros(on); }
  virtual int TrimTrailingZeros() { return m_pFormat->TrimTrailingZeros(); }
  virtual int Status();

  int IsValid() const { return m_nStatus == 0; }
  // The abbreviation a CNvxFormat(unit, secondsOnly, null) would hold.
  static void UnitAbbreviation(long unit, CString& out, int secondsOnly);

 protected:
  void Status(int status);
  int Unit(long unit, const char* format);

  long m_nUnit = NVX_UNIT_NOT_CHOSEN;
  int m_nStatus = 0;
  CNvxFormat* m_pFormat = nullptr;
};

class NVX_API CNvxUnitSettingsAngle : public CNvxUnitSettings {
  DECLARE_DYNAMIC(CNvxUnitSettingsAngle)

 public:
  class CUnitAngleComboBox;

  CNvxUnitSettingsAngle();
  CNvxUnitSettingsAngle(long unit, const char* format);
  CNvxUnitSettingsAngle(const CNvxUnitSettingsAngle& other);
  CNvxUnitSettingsAngle& operator=(const CNvxUnitSettingsAngle&) = default;

  int UseDmsSymbols() const { return m_pFormat->UseDmsSymbols(); }
  void UseDmsSymbols(int on) { m_pFormat->UseDmsSymbols(on); }
  int UseSecOnly() const { return m_pFormat->UseSecOnly(); }
  void UseSecOnly(int on) { m_pFormat->UseSecOnly(on); }
  int TrimLeadingZeros() const { return m_pFormat->TrimLeadingZeros(); }
  void TrimLeadingZeros(int on) { m_pFormat->TrimLeadingZeros(on); }

  static CNvxUnitSettingsAngle& Default();
  // Makes the stored choice (or, when there is none valid and allowed, unit, which is
  // then stored) the unit of the default angle object. excluded: null, or positive unit
  // numbers ended by a value of 0 or less.
  static void DefaultSettings(long unit, const int* excluded);

  // Fills the combo with the angle units not excluded and selects the stored choice, or
  // the fallback unit (12 for latitudes and longitudes, else 14, else the first allowed).
  void InitializeUnitAngleComboBox(CUnitAngleComboBox& combo, const int* excluded);
  unsigned int GetCurrentSelection(const CUnitAngleComboBox& combo) const;
  // Makes the selection the default object's unit and stores it; when the unit changed,
  // WM_NVX_UNIT_CHANGED_ANGLE (old, new) reaches every window below notify.
  void SaveCurrentSelection(const CUnitAngleComboBox& combo, CWnd* notify);

  const CString& ProfileSection() const { return m_strProfileSection; }
  int FallbackUnit() const { return m_nFallbackUnit; }

 protected:
  CString m_strProfileSection;
  int m_nFallbackUnit = -1;

 private:
  static CNvxUnitSettingsAngle& StaticUnitSettingsAngle();
};

class NVX_API CNvxUnitSettingsAngleLatLon : public CNvxUnitSettingsAngle {
  DECLARE_DYNAMIC(CNvxUnitSettingsAngleLatLon)

 public:
  CNvxUnitSettingsAngleLatLon();
  CNvxUnitSettingsAngleLatLon(const CNvxUnitSettingsAngleLatLon& other);
  CNvxUnitSettingsAngleLatLon& operator=(const CNvxUnitSettingsAngleLatLon&) = default;

  static CNvxUnitSettingsAngleLatLon& Default();
  // Stores unit when the stored choice is missing, invalid or excluded; the default
  // object is left alone (values fetch the stored choice themselves).
  static void DefaultSettings(long unit, const int* excluded);

 private:
  static CNvxUnitSettingsAngleLatLon& StaticUnitSettingsAngleLatLon();
};

class NVX_API CNvxUnitSettingsDistance : public CNvxUnitSettings {
  DECLARE_DYNAMIC(CNvxUnitSettingsDistance)

 public:
  class CUnitDistanceComboBox;

  CNvxUnitSettingsDistance();
  CNvxUnitSettingsDistance(long unit, const char* format);
  CNvxUnitSettingsDistance(const CNvxUnitSettingsDistance& other) = default;
  CNvxUnitSettingsDistance& operator=(const CNvxUnitSettingsDistance&) = default;

  static CNvxUnitSettingsDistance& Default();
  static void DefaultSettings(long unit);
  void InitializeUnitDistanceComboBox(CUnitDistanceComboBox& combo);
  unsigned int GetCurrentSelection(const CUnitDistanceComboBox& combo) const;
  void SaveCurrentSelection(const CUnitDistanceComboBox& combo, CWnd* notify);

 private:
  static CNvxUnitSettingsDistance& StaticUnitSettingsDistance();
};

// The unit stored under the number key of section (-1 when missing).
NVX_API long NvxStoredUnit(const char* section, const char* entry);
// Writes unit and its abbreviation (seconds-only off) under the two keys of section.
NVX_API void NvxStoreUnit(const char* section, const char* numberEntry, const char* stringEntry, long unit);
