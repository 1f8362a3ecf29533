// Serial settings per instrument and per class, the values a class allows, and units.

#include "platform/text/CrtFormat.h"
#include "platform/text/Gbk.h"
#include "platform/text/Numbers.h"
#include "settings/LibraryResources.h"
#include "settings/UlmIni.h"

namespace {

// Codes from kParityNone up to this one have a shown text of their own; GetParities gives the
// others the base text.
constexpr unsigned kParityOdd = 3;
constexpr unsigned kLargestParityCode = 255;  // the record keeps the code in 8 bits

enum UnitKind : unsigned { kUnitAngular = 1, kUnitTemperature = 3, kUnitPressure = 4 };

// Any kind without a case of its own, 0 and 2 included, counts as linear.
unsigned unitKindText(unsigned kind) {
  switch (kind) {
    case kUnitAngular: return kTextAngular;
    case kUnitTemperature: return kTextTemperature;
    case kUnitPressure: return kTextPressure;
    default: return kTextLinear;
  }
}

// The library's text for the kind is part of the section name, so changing that text also changes
// which section is read and written.
std::string unitSection(unsigned kind) { return CUlmIni::UNITS_SECTION + "_" + libraryText(unitKindText(kind)); }

}  // namespace

// Stops at the first missing value; what was read before stays in the record. A parity
// that is missing, 0 or does not fit the record is never handed out: the record keeps its
// own (a valid code).
int CUlmIni::readSettings(const std::string& section, SETTINGS& settings) {
  // A missing value also empties its field, because the default is the empty text. Callers that
  // must keep their record whole pass a copy, as GetPortSettings does.
  if (!getProfileString(section, BAUDRATEKEY, EMPTYSTR, settings.m_csBaudrate)) return 0;
  unsigned parity = 0;
  getProfileInt(section, PARITYKEY, parity);
  // Tested before the cast to 8 bits: 257 would otherwise turn into 1 and pass for a real code.
  if (parity == 0 || parity > kLargestParityCode) {
    // Only a record without any parity gets the code for none; a code it already has stays.
    // StoreSettings refuses 0.
    if (settings.m_byParity == 0) settings.m_byParity = SETTINGS::kParityNone;
    return 0;
  }
  settings.m_byParity = static_cast<std::uint8_t>(parity);
  if (!getProfileString(section, DATABITSKEY, EMPTYSTR, settings.m_csDatabits)) return 0;
  if (!getProfileString(section, ENDMARKKEY, EMPTYSTR, settings.m_csEndmark)) return 0;
  return getProfileString(section, STOPBITSKEY, EMPTYSTR, settings.m_csStopbits);
}

int CUlmIni::GetSettings(const std::string& instrument, SETTINGS& settings) {
  if (!Initialize()) return 0;
  return readSettings(CURRENT_SETTINGS_SECTION + "_" + instrument, settings);
}

int CUlmIni::GetDefaultSettings(const std::string& className, SETTINGS& settings) {
  if (!Initialize()) return 0;
  return readSettings(SETTINGS_SECTION + "_" + className, settings);
}

int CUlmIni::GetPortSettings(const std::string& instrument, SETTINGS& settings) {
  // Works on a copy, since a failed read can leave a record half filled.
  SETTINGS read = settings;
  if (!GetSettings(instrument, read)) {
    // Starts again from the caller's values, so a current baud rate read before the failure cannot
    // mix with the class's defaults.
    read = settings;
    const std::string className = FindClass(instrument);
    // A name that is no known instrument is taken as the class itself; the settings page asks with
    // its class name this way.
    if (!GetDefaultSettings(className.empty() ? instrument : className, read)) return 0;
  }
  settings = read;
  return 1;
}

int CUlmIni::StoreSettings(const std::string& instrument, const SETTINGS& settings) {
  if (!Initialize()) return 0;
  // Checked before the first write, so a record without parity leaves the file untouched.
  if (settings.m_byParity == 0) return 0;
  const std::string section = CURRENT_SETTINGS_SECTION + "_" + instrument;
  return setProfileString(section, BAUDRATEKEY, settings.m_csBaudrate) &&
         setProfileInt(section, PARITYKEY, settings.m_byParity) &&
         setProfileString(section, DATABITSKEY, settings.m_csDatabits) &&
         setProfileString(section, ENDMARKKEY, settings.m_csEndmark) &&
         setProfileString(section, STOPBITSKEY, settings.m_csStopbits);
}

int CUlmIni::readAllowedValues(const std::string& key, const std::string& className, std::vector<std::string>& items) {
  if (!Initialize()) return 0;
  // Each kind of value has its own section per class: Baudrate for class X is the List in
  // "COM_BAUDRATE_X".
  return readList(COM_SECTION + "_" + platform::text::asciiUpper(key) + "_" + className, items);
}

int CUlmIni::GetBaudrates(const std::string& className, std::vector<std::string>& values) {
  return readAllowedValues(BAUDRATEKEY, className, values);
}

int CUlmIni::GetDatabits(const std::string& className, std::vector<std::string>& values) {
  return readAllowedValues(DATABITSKEY, className, values);
}

int CUlmIni::GetEndmarks(const std::string& className, std::vector<std::string>& values) {
  return readAllowedValues(ENDMARKKEY, className, values);
}

int CUlmIni::GetStopBits(const std::string& className, std::vector<std::string>& values) {
  return readAllowedValues(STOPBITSKEY, className, values);
}

int CUlmIni::GetParities(const std::string& className, std::vector<std::string>& values) {
  std::vector<std::string> codes;
  if (!readAllowedValues(PARITYKEY, className, codes)) return 0;
  const LibraryResources resources;
  for (const std::string& item : codes) {
    const long code = platform::text::crtAtol(item);
    const bool known = code >= static_cast<long>(SETTINGS::kParityNone) && code <= static_cast<long>(kParityOdd);
    // Code 2 takes the text at kTextParityBase + 2 and becomes that text with "_2". An unknown
    // code 7 takes the text at the base itself but still ends in "_7", so the stored number is
    // never lost.
    const unsigned textId = kTextParityBase + (known ? static_cast<unsigned>(code) : 0u);
    values.push_back(libraryText(textId) + "_" + platform::text::crtFormat("%ld", code));
  }
  return 1;
}

int CUlmIni::GetUnits(std::vector<std::string>& units, unsigned& selected, unsigned kind) {
  if (!Initialize()) return 0;
  const std::string section = unitSection(kind);
  std::string unit;
  // Units are numbered from 1 and end at the first missing or empty one.
  for (unsigned n = 1; getProfileString(section, UNITKEY + platform::text::crtFormat("%u", n), EMPTYSTR, unit); ++n)
    units.push_back(unit);
  // The answer depends on the selection alone: units may have been appended even when 0 is
  // answered.
  return getProfileInt(section, SELECTKEY, selected);
}

int CUlmIni::StoreUnitSelection(unsigned selected, unsigned kind) {
  if (!Initialize()) return 0;
  return setProfileInt(unitSection(kind), SELECTKEY, selected);
}
