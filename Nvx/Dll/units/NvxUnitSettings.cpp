/*
 * Holds the unit, the pending status and the owned format of each kind of quantity, and keeps the
 * process-wide defaults in step with the profile. A change of unit goes through Unit, which also
 * updates the format's abbreviation. DefaultSettings reads the stored number, accepts it if it is
 * valid for that kind, and otherwise stores the caller's unit. The plain angle and distance
 * versions then apply the result to their default object, while the latitude and longitude version
 * only settles the profile.
 */
#include "Nvx/Dll/units/NvxUnitSettings.h"

#include "Nvx/Dll/NvxProfileEntries.h"

// The combo code relies on this chain: IsKindOf tells latitude and longitude settings from plain
// angle settings. As the former derive from the latter, the test must ask for the more derived
// class.
IMPLEMENT_DYNAMIC(CNvxUnitSettings, CObject)
IMPLEMENT_DYNAMIC(CNvxUnitSettingsAngle, CNvxUnitSettings)
IMPLEMENT_DYNAMIC(CNvxUnitSettingsAngleLatLon, CNvxUnitSettingsAngle)
IMPLEMENT_DYNAMIC(CNvxUnitSettingsDistance, CNvxUnitSettings)

long NvxStoredUnit(const char* section, const char* entry) {
  // A missing entry gives -1, which both list checks reject, so callers need no separate test for
  // it.
  return static_cast<int>(CNvxProfileEntries::ReadNvxProfileInt(section, entry, -1));
}

// Two entries are written, but the unit is read back from the number alone.
void NvxStoreUnit(const char* section, const char* numberEntry, const char* stringEntry, long unit) {
  CString abbreviation;
  CNvxUnitSettings::UnitAbbreviation(unit, abbreviation, 0);
  CNvxProfileEntries::WriteNvxProfileInt(section, numberEntry, static_cast<int>(unit));
  CNvxProfileEntries::WriteNvxProfileString(section, stringEntry, abbreviation);
}

CNvxUnitSettings::CNvxUnitSettings() : m_pFormat(new CNvxFormat(NVX_UNIT_NOT_CHOSEN, 0, nullptr)) {}

CNvxUnitSettings::CNvxUnitSettings(long unit, const char* format)
    : m_nUnit(unit), m_pFormat(new CNvxFormat(unit, 0, format)) {}

// Gives the copy a format of its own, because each object deletes its format in the destructor. A
// pending status is copied too.
CNvxUnitSettings::CNvxUnitSettings(const CNvxUnitSettings& other)
    : CObject(), m_nUnit(other.m_nUnit), m_nStatus(other.m_nStatus), m_pFormat(new CNvxFormat(*other.m_pFormat)) {}

CNvxUnitSettings& CNvxUnitSettings::operator=(const CNvxUnitSettings& other) {
  // Without this test, self-assignment would delete the very format it is about to copy.
  if (this == &other) return *this;
  delete m_pFormat;
  m_nUnit = other.m_nUnit;
  m_nStatus = other.m_nStatus;
  m_pFormat = other.m_pFormat != nullptr ? new CNvxFormat(*other.m_pFormat) : new CNvxFormat();
  return *this;
}

CNvxUnitSettings::~CNvxUnitSettings() { delete m_pFormat; }

// Hands back the pending status and clears it, so a caller that ignores the result also discards
// an earlier error.
int CNvxUnitSettings::Unit(long unit) {
  m_nUnit = unit;
  m_pFormat->SetUnitAbbreviation(unit);
  return Status();
}

// Sets the abbreviation before the format text. The public Format(format) comes here with the
// current unit.
int CNvxUnitSettings::Unit(long unit, const char* format) {
  m_nUnit = unit;
  m_pFormat->SetUnitAbbreviation(unit);
  m_pFormat->Format(format);
  return Status();
}

// Derived afresh from the unit number, so an abbreviation set as text on the format does not show
// up here.
void CNvxUnitSettings::GetUnitAbbreviation(CString& out) const {
  UnitAbbreviation(m_nUnit, out, m_pFormat->UseSecOnly());
}

// Reading resets the status; IsValid looks at it without doing so.
int CNvxUnitSettings::Status() {
  int status = m_nStatus;
  m_nStatus = 0;
  return status;
}

// Keeps the first non-zero status until it is read: after Status(3) and Status(5), Status()
// returns 3 and then 0.
void CNvxUnitSettings::Status(int status) {
  if (m_nStatus == 0) m_nStatus = status;
}

void CNvxUnitSettings::UnitAbbreviation(long unit, CString& out, int secondsOnly) {
  CNvxFormat(unit, secondsOnly, nullptr).GetUnitAbbreviation(out);
}

CNvxUnitSettingsAngle::CNvxUnitSettingsAngle() : m_strProfileSection(CNvxProfileEntries::UnitSettingsAngleSection()) {
  Precision(5);
}

CNvxUnitSettingsAngle::CNvxUnitSettingsAngle(long unit, const char* format) : CNvxUnitSettings(unit, format) {}

// Takes the section name of plain angles rather than the one in other, and the fallback unit
// starts at -1 again.
CNvxUnitSettingsAngle::CNvxUnitSettingsAngle(const CNvxUnitSettingsAngle& other)
    : CNvxUnitSettings(other), m_strProfileSection(CNvxProfileEntries::UnitSettingsAngleSection()) {}

CNvxUnitSettingsAngle& CNvxUnitSettingsAngle::StaticUnitSettingsAngle() {
  // Constructed on the first call and then shared by all callers.
  static CNvxUnitSettingsAngle settings;
  return settings;
}

CNvxUnitSettingsAngle& CNvxUnitSettingsAngle::Default() { return StaticUnitSettingsAngle(); }

namespace {

// In effect, accepts only the units 11 to 18 that are not excluded; 2 and 10 are not in the angle
// list either.
bool refusedAngleUnit(long unit, const int* excluded) {
  return unit == NVX_UNIT_ANGLE_OF_SETTINGS || unit == NVX_UNIT_NOT_CHOSEN || NvxIsExcludedUnit(unit, excluded) ||
         !NvxIsAngleListUnit(unit);
}

// The stored angle choice of section when it is valid and allowed; otherwise unit, stored.
long chooseAngleUnit(const char* section, long unit, const int* excluded) {
  // An excluded choice counts like a missing one and is overwritten: with 12 stored and excluded,
  // a unit of 14 replaces it.
  long stored = NvxStoredUnit(section, CNvxProfileEntries::UnitSettingsAngleEntryFormatNumber());
  if (NvxIsAngleListUnit(stored) && !NvxIsExcludedUnit(stored, excluded)) return stored;
  NvxStoreUnit(section, CNvxProfileEntries::UnitSettingsAngleEntryFormatNumber(),
               CNvxProfileEntries::UnitSettingsAngleEntryFormatString(), unit);
  return unit;
}

}  // namespace

void CNvxUnitSettingsAngle::DefaultSettings(long unit, const int* excluded) {
  // A refused unit ends the call before the profile is read, so even a valid stored choice is not
  // applied.
  if (refusedAngleUnit(unit, excluded)) return;
  Default().Unit(chooseAngleUnit(CNvxProfileEntries::UnitSettingsAngleSection(), unit, excluded));
}

// The base constructor has already set the plain angle section and 5 decimals; both are replaced
// here.
CNvxUnitSettingsAngleLatLon::CNvxUnitSettingsAngleLatLon() {
  m_strProfileSection = CNvxProfileEntries::UnitSettingsAngleLatLonSection();
  Precision(9);
}

CNvxUnitSettingsAngleLatLon::CNvxUnitSettingsAngleLatLon(const CNvxUnitSettingsAngleLatLon& other)
    : CNvxUnitSettingsAngle(other) {
  // Needed because the base copy constructor sets the plain angle section.
  m_strProfileSection = CNvxProfileEntries::UnitSettingsAngleLatLonSection();
}

CNvxUnitSettingsAngleLatLon& CNvxUnitSettingsAngleLatLon::StaticUnitSettingsAngleLatLon() {
  static CNvxUnitSettingsAngleLatLon settings;
  return settings;
}

CNvxUnitSettingsAngleLatLon& CNvxUnitSettingsAngleLatLon::Default() { return StaticUnitSettingsAngleLatLon(); }

void CNvxUnitSettingsAngleLatLon::DefaultSettings(long unit, const int* excluded) {
  if (refusedAngleUnit(unit, excluded)) return;
  chooseAngleUnit(CNvxProfileEntries::UnitSettingsAngleLatLonSection(), unit, excluded);
}

CNvxUnitSettingsDistance::CNvxUnitSettingsDistance() = default;

CNvxUnitSettingsDistance::CNvxUnitSettingsDistance(long unit, const char* format) : CNvxUnitSettings(unit, format) {}

CNvxUnitSettingsDistance& CNvxUnitSettingsDistance::StaticUnitSettingsDistance() {
  static CNvxUnitSettingsDistance settings;
  return settings;
}

CNvxUnitSettingsDistance& CNvxUnitSettingsDistance::Default() { return StaticUnitSettingsDistance(); }

void CNvxUnitSettingsDistance::DefaultSettings(long unit) {
  // Checked first, so that a unit outside 21 to 23 can never reach the profile.
  if (!NvxIsDistanceListUnit(unit)) return;
  const char* section = CNvxProfileEntries::UnitSettingsDistanceSection();
  long stored = NvxStoredUnit(section, CNvxProfileEntries::UnitSettingsDistanceEntryFormatNumber());
  if (!NvxIsDistanceListUnit(stored)) {
    NvxStoreUnit(section, CNvxProfileEntries::UnitSettingsDistanceEntryFormatNumber(),
                 CNvxProfileEntries::UnitSettingsDistanceEntryFormatString(), unit);
    stored = unit;
  }
  Default().Unit(stored);
}
