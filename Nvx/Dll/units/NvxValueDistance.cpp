/*
 * Turns distance numbers and texts into metres and back. Each conversion first resolves the unit,
 * then goes through Convert, and text output ends in the format of the bound settings. Unlike an
 * angle, the result is stored without any reduction to a range. Values made from an explicit unit
 * create their own settings; the others borrow the caller's or the shared default.
 */
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/units/NvxValue.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Numbers.h"

namespace {

CNvxUnitSettingsDistance* OrDefault(CNvxUnitSettingsDistance* settings) {
  return settings != nullptr ? settings : &CNvxUnitSettingsDistance::Default();
}

}  // namespace

CNvxValueDistance::CNvxValueDistance(CNvxUnitSettingsDistance* settings) : CNvxValue(OrDefault(settings), 0) {
  long unit = m_pUnitSettings->Unit();
  // Only the effect on the settings counts: a unit not yet chosen is filled in from the profile.
  CheckUnit(unit);
}

CNvxValueDistance::CNvxValueDistance(const char* text, long unit, const CString& format)
    : CNvxValue(new CNvxUnitSettingsDistance(unit, format.c_str()), 1) {
  ConvertToStd(text, unit);
}

CNvxValueDistance::CNvxValueDistance(const char* text, CNvxUnitSettingsDistance* settings)
    : CNvxValue(OrDefault(settings), 0) {
  ConvertToStd(text, NVX_UNIT_DISTANCE_OF_SETTINGS);
}

CNvxValueDistance::CNvxValueDistance(double number, long unit, const CString& format)
    : CNvxValue(new CNvxUnitSettingsDistance(unit, format.c_str()), 1) {
  ConvertToStd(number, unit);
}

CNvxValueDistance::CNvxValueDistance(double number, CNvxUnitSettingsDistance* settings)
    : CNvxValue(OrDefault(settings), 0) {
  ConvertToStd(number, NVX_UNIT_DISTANCE_OF_SETTINGS);
}

// Returns 1 even when the unit is unsupported; ConvertToStd gives the error.
int CNvxValueDistance::SetString(const char* text) {
  ConvertToStd(text, NVX_UNIT_DISTANCE_OF_SETTINGS);
  return 1;
}

void CNvxValueDistance::GetUnitAbbreviation(CString& out) { m_pUnitSettings->Format()->GetUnitAbbreviation(out); }

void CNvxValueDistance::CheckUnit(long& unit) {
  if (unit != NVX_UNIT_DISTANCE_OF_SETTINGS && unit != NVX_UNIT_NOT_CHOSEN) return;
  unit = m_pUnitSettings->Unit();
  // The settings had no choice either, so the stored unit is taken, or metres if it is not in the
  // distance list. Writing it back spares the next call the lookup.
  if (unit != NVX_UNIT_NOT_CHOSEN) return;
  unit = NvxStoredUnit(CNvxProfileEntries::UnitSettingsDistanceSection(),
                       CNvxProfileEntries::UnitSettingsDistanceEntryFormatNumber());
  if (!NvxIsDistanceListUnit(unit)) unit = NVX_UNIT_METRE;
  m_pUnitSettings->Unit(unit);
}

int CNvxValueDistance::ConvertToStd(const char* text, long unit) {
  size_t used = 0;
  // Reads the leading number and ignores what follows, so "12.5 ft" gives 12.5 in the unit passed
  // in. A null text counts as 0.
  return ConvertToStd(text != nullptr ? platform::text::crtStrtod(text, &used) : 0.0, unit);
}

int CNvxValueDistance::ConvertToStd(double number, long unit) {
  CheckUnit(unit);
  // Writes straight into the stored value, so an unsupported unit leaves 0.0 there.
  Status(Convert(number, unit, m_dValue, NVX_UNIT_METRE, -1));
  return Status();
}

int CNvxValueDistance::ConvertStdTo(double& out, long unit) {
  CheckUnit(unit);
  Status(Convert(m_dValue, NVX_UNIT_METRE, out, unit, -1));
  return Status();
}

int CNvxValueDistance::ConvertStdTo(CString& out, CNvxUnitSettings* other) {
  return ConvertStdTo(out, static_cast<long>(other->Unit()));
}

int CNvxValueDistance::ConvertStdTo(CString& out, long unit) {
  CheckUnit(unit);
  double number = 0.0;
  // On an error out keeps its former text.
  if (int error = ConvertStdTo(number, unit)) return error;
  Status(m_pUnitSettings->Format()->ConvertToString(number, unit, out));
  return Status();
}

void CNvxValueDistance::StdFormat(CString& out) {
  CString text;
  GetString(text);
  CString abbreviation;
  GetUnitAbbreviation(abbreviation);
  out = platform::text::crtFormat("%s %s", text.c_str(), abbreviation.c_str());
}
