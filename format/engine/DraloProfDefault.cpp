/*
 * Loads and saves what a new format definition starts with, using one CIniFile shared with eight
 * conversion objects. Load reads the scale factors and default values first, then has each
 * conversion object load itself, and stops at the first failure. Save checks the scale factors and
 * then writes them together with the default values; it leaves the conversion objects alone.
 */
#include "format/engine/DraloProfDefault.h"

#include "format/engine/ErrorMessage.h"
#include "format/engine/FormatFileKeys.h"
#include "platform/text/Numbers.h"

namespace format {

using namespace keys;

// The members take the parameter ini, not m_ini: m_ini is declared after them and so is not bound
// yet while they are built.
CDraloProfDefault::CDraloProfDefault(CIniFile& ini)
    : m_printFStrings(ini),
      m_printFInteger(ini),
      m_printFFloat(ini),
      m_printFChar(ini),
      m_scanFStrings(ini),
      m_scanFInteger(ini),
      m_scanFFloat(ini),
      m_scanFChar(ini),
      m_ini(ini) {}

CDraloProfDefault::~CDraloProfDefault() = default;

bool CDraloProfDefault::Load() {
  if (!ReadEntries()) return false;
  CFTBase::Load();
  CFTBase* const inOrder[] = {&m_printFStrings, &m_printFInteger, &m_printFFloat, &m_printFChar,
                              &m_scanFStrings,  &m_scanFInteger,  &m_scanFFloat,  &m_scanFChar};
  // Objects after the failing one are not loaded and keep the values they had.
  for (CFTBase* defaults : inOrder)
    if (!defaults->Load()) return false;
  return true;
}

bool CDraloProfDefault::ReadEntries() {
  CFTBase::ReadEntries();
  m_csAngularScale = GetDoubleEntry(m_ini, kProfileFileKind, kScalingsSection, kScalingAngular);
  m_csLinearScale = GetDoubleEntry(m_ini, kProfileFileKind, kScalingsSection, kScalingLinear);
  m_csTemperatureScale = GetDoubleEntry(m_ini, kProfileFileKind, kScalingsSection, kScalingTemperature);
  m_csPressureScale = GetDoubleEntry(m_ini, kProfileFileKind, kScalingsSection, kScalingPressure);
  m_csFloatDefault =
      GetStringEntry(m_ini, kProfileFileKind, kDefaultValuesSection, kDefaultFloatValue, "", "", true, 0);
  m_csIntegerDefault =
      GetStringEntry(m_ini, kProfileFileKind, kDefaultValuesSection, kDefaultIntegerValue, "", "", true, 0);
  m_csStringDefault =
      GetStringEntry(m_ini, kProfileFileKind, kDefaultValuesSection, kDefaultStringValue, "", "", true, 0);
  ReportError();
  return IsValid();
}

bool CDraloProfDefault::Save() {
  CFTBase::WriteEntries();
  // Plain & instead of && runs all four checks, so one refused save leaves a note for every bad
  // factor, not just the first.
  const bool writable = CheckWritableScale(kScalingAngular, m_csAngularScale) &
                        CheckWritableScale(kScalingLinear, m_csLinearScale) &
                        CheckWritableScale(kScalingTemperature, m_csTemperatureScale) &
                        CheckWritableScale(kScalingPressure, m_csPressureScale);
  if (writable)
    WriteEntriesAtOnce([this] {
      WriteEntry(kScalingsSection, kScalingAngular, m_csAngularScale);
      WriteEntry(kScalingsSection, kScalingLinear, m_csLinearScale);
      WriteEntry(kScalingsSection, kScalingTemperature, m_csTemperatureScale);
      WriteEntry(kScalingsSection, kScalingPressure, m_csPressureScale);
      WriteEntry(kDefaultValuesSection, kDefaultFloatValue, m_csFloatDefault);
      WriteEntry(kDefaultValuesSection, kDefaultIntegerValue, m_csIntegerDefault);
      WriteEntry(kDefaultValuesSection, kDefaultStringValue, m_csStringDefault);
    });
  ReportSaveError();
  return IsValid();
}

// Empty text skips the parse, leaving consumed at 0, and is refused. One parsed character is
// enough to pass: "2.5" consumes 3, "abc" consumes 0 and leaves a note naming the key.
bool CDraloProfDefault::CheckWritableScale(const char* key, const std::string& text) {
  std::size_t consumed = 0;
  if (!text.empty()) platform::text::crtStrtod(text, &consumed);
  if (consumed > 0) return true;
  AppendNote(CErrorMessage::MissingKeyText(kScalingsSection, key));
  return false;
}

}  // namespace format
