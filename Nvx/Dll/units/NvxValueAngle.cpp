/*
 * Turns angle numbers and texts into radians and back, and writes them with a hemisphere letter
 * for latitudes and longitudes. On the way in, the unit is resolved first, then a text is read
 * into a number of that unit, converted to radians and reduced by the virtual SetDouble. On the
 * way out, the radians become a number in the wanted unit, which the format held by the bound
 * settings turns into text. A unit that is not chosen is looked up in the profile and written back
 * into the settings, so everything bound to the same settings object sees it.
 */
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/units/NvxValue.h"
#include "maker/qv32220/Qv32Angles.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Numbers.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

const double kPi = 3.141592653589793;
const double kTwoPi = 2.0 * kPi;

CString LibraryText(unsigned id, const char* fallback) {
  CString text = fallback;
  NvxLoadString(NvxGetNvxResourceHandle(), id, text);
  return text;
}

// The first character of the south and west letters, loaded once.
char SouthLetter() {
  static const CString south = LibraryText(IDS_NVX_HEMISPHERE_SOUTH, "S");
  return south.empty() ? 'S' : south[0];
}

char WestLetter() {
  static const CString west = LibraryText(IDS_NVX_HEMISPHERE_WEST, "W");
  return west.empty() ? 'W' : west[0];
}

// Digits, "-" and "." kept; anything else one blank (none after "-" or "."); blanks
// around cut.
CString CleanedAngleText(const char* text) {
  CString cleaned;
  for (const char* p = text; *p != '\0'; ++p) {
    char c = *p;
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
      // A blank after "-" is dropped because the standard form pads between sign and degrees: "-
      // 10" becomes "-10", which strtol can read.
      cleaned += c;
    } else if (cleaned.empty() || (cleaned.back() != '-' && cleaned.back() != '.')) {
      cleaned += ' ';
    }
  }
  size_t first = cleaned.find_first_not_of(' ');
  // Without this return a text with no usable character would call substr with npos as its start,
  // which throws.
  if (first == CString::npos) return CString();
  return cleaned.substr(first, cleaned.find_last_not_of(' ') - first + 1);
}

int ClampedAbs(long value) {
  // LONG_MIN is tested first because labs of it is undefined. The second test matters where long
  // is wider than int.
  if (value == LONG_MIN || std::labs(value) > INT_MAX) return INT_MAX;
  return static_cast<int>(std::labs(value));
}

// Reads up to three fields as "%d%d%f" would, the seconds as a double; missing fields 0.
double PackedAngleOfText(const char* text, long unit) {
  CString cleaned = CleanedAngleText(text);
  std::string_view rest(cleaned);
  long degrees = 0;
  long minutes = 0;
  double seconds = 0.0;
  size_t used = 0;
  // A field without digits leaves used at 0 and ends the reading, so "12" gives 12, 0, 0.
  degrees = platform::text::crtStrtol(rest, &used);
  if (used != 0) {
    rest.remove_prefix(used);
    minutes = platform::text::crtStrtol(rest, &used);
    if (used != 0) {
      rest.remove_prefix(used);
      seconds = platform::text::crtStrtod(rest, &used);
    }
  }
  // A digit run too long for a double reads as infinity; the seconds then count as 0.
  if (!std::isfinite(seconds)) seconds = 0.0;
  // One sign covers the whole angle and the fields go on as magnitudes: "-10 30 15" passes -1, 10,
  // 30, 15.
  int sign = degrees < 0 || minutes < 0 || seconds < 0.0 ? -1 : 1;
  if (unit == NVX_UNIT_GON_CCC) return Qv32GCCC2GCCC(sign, ClampedAbs(degrees), ClampedAbs(minutes), std::fabs(seconds));
  return Qv32DMS2DMS(sign, ClampedAbs(degrees), ClampedAbs(minutes), std::fabs(seconds));
}

}  // namespace

CNvxValueAngle::CNvxValueAngle() : CNvxValueAngle(&CNvxUnitSettingsAngle::Default(), 0) {}

CNvxValueAngle::CNvxValueAngle(CNvxUnitSettingsAngle* settings) : CNvxValueAngle(settings, 0) {}

CNvxValueAngle::CNvxValueAngle(unsigned short flag) : CNvxValueAngle(&CNvxUnitSettingsAngleLatLon::Default(), flag) {}

CNvxValueAngle::CNvxValueAngle(CNvxUnitSettingsAngle* settings, unsigned short flag)
    : CNvxValue(settings, 0), m_wFlag(flag) {
  long unit = m_pUnitSettings->Unit();
  // Called for its effect on the settings; the local unit is dropped. The flag is already set
  // here, so a latitude or longitude looks in its own profile section.
  CheckUnit(unit);
}

CNvxValueAngle::CNvxValueAngle(double number, long unit, const char* format)
    : CNvxValue(new CNvxUnitSettingsAngle(unit, format), 1) {
  ConvertToStd(number, unit);
}

CNvxValueAngle::CNvxValueAngle(double number, CNvxUnitSettingsAngle* settings) : CNvxValue(settings, 0) {
  ConvertToStd(number, NVX_UNIT_ANGLE_OF_SETTINGS);
}

CNvxValueAngle::CNvxValueAngle(const CString& text, long unit, const char* format)
    : CNvxValue(new CNvxUnitSettingsAngle(unit, format), 1) {
  ConvertToStd(text.c_str(), unit);
}

CNvxValueAngle::CNvxValueAngle(const CString& text, CNvxUnitSettingsAngle* settings) : CNvxValue(settings, 0) {
  ConvertToStd(text.c_str(), NVX_UNIT_ANGLE_OF_SETTINGS);
}

// Returns 1 whatever the conversion reports; ConvertToStd returns the error.
int CNvxValueAngle::SetString(const char* text) {
  ConvertToStd(text, NVX_UNIT_ANGLE_OF_SETTINGS);
  return 1;
}

// fmod keeps the sign, so -0.1 stays -0.1 and the result lies strictly between minus and plus a
// full circle.
int CNvxValueAngle::SetDouble(double value) { return CNvxValue::SetDouble(std::fmod(value, kTwoPi)); }

namespace {

double FoldIntoHalfCircle(double value) {
  // After fmod at most one full turn is left to add or subtract: 270 degrees (4.712) becomes -90
  // degrees (-1.571). Both +pi and -pi stay as they are.
  value = std::fmod(value, kTwoPi);
  while (value > kPi) value -= kTwoPi;
  while (value < -kPi) value += kTwoPi;
  return value;
}

}  // namespace

int CNvxValueAngleLat::SetDouble(double value) { return CNvxValueAngle::SetDouble(FoldIntoHalfCircle(value)); }
int CNvxValueAngleLon::SetDouble(double value) { return CNvxValueAngle::SetDouble(FoldIntoHalfCircle(value)); }

// Replaces the two placeholder units by a real one, trying the settings, then the profile, then
// degrees-minutes-seconds; any other unit passes unchanged.
void CNvxValueAngle::CheckUnit(long& unit) {
  if (unit != NVX_UNIT_ANGLE_OF_SETTINGS && unit != NVX_UNIT_NOT_CHOSEN) return;
  unit = m_pUnitSettings->Unit();
  if (unit != NVX_UNIT_NOT_CHOSEN) return;
  const char* section = IsLatOrLon() ? CNvxProfileEntries::UnitSettingsAngleLatLonSection()
                                     : CNvxProfileEntries::UnitSettingsAngleSection();
  unit = NvxStoredUnit(section, CNvxProfileEntries::UnitSettingsAngleEntryFormatNumber());
  if (!NvxIsAngleListUnit(unit)) unit = NVX_UNIT_DMS;
  m_pUnitSettings->Unit(unit);
}

double CNvxValueAngle::StringToNumber(const char* text, long unit) {
  if (text == nullptr) return 0.0;
  CString whole = text;
  // Searched in the raw text because the cleaning for packed units removes letters. The sign
  // multiplies what the digits give, so "10 30 0 S" becomes -10.3, while a minus together with S
  // cancels out.
  double sign = whole.find(SouthLetter()) != CString::npos || whole.find(WestLetter()) != CString::npos ? -1.0 : 1.0;
  double number = 0.0;
  if (unit == NVX_UNIT_DMS || unit == NVX_UNIT_GON_CCC) {
    number = PackedAngleOfText(text, unit);
  } else {
    size_t used = 0;
    number = platform::text::crtStrtod(whole, &used);
  }
  return number * sign;
}

int CNvxValueAngle::ConvertToStd(const char* text, long unit) {
  // Must come before the text is read, since the unit decides between packed fields and one
  // decimal number.
  CheckUnit(unit);
  return ConvertToStd(StringToNumber(text, unit), unit);
}

int CNvxValueAngle::ConvertToStd(double number, long unit) {
  CheckUnit(unit);
  double value = 0.0;
  Status(Convert(number, unit, value, NVX_UNIT_RADIAN, -1));
  // Goes through the virtual call so that latitudes and longitudes fold their value. With an
  // unsupported unit the value is 0.0 and replaces the old one.
  SetDouble(value);
  return Status();
}

int CNvxValueAngle::ConvertStdTo(double& out, long unit) {
  CheckUnit(unit);
  Status(Convert(m_dValue, NVX_UNIT_RADIAN, out, unit, m_pUnitSettings->Precision()));
  return Status();
}

int CNvxValueAngle::ConvertStdTo(CString& out, CNvxUnitSettings* other) {
  // Only the unit is taken from the other settings; the text still uses this value's own format.
  return ConvertStdTo(out, static_cast<long>(other->Unit()));
}

int CNvxValueAngle::ConvertStdTo(CString& out, long unit) {
  CheckUnit(unit);
  double number = 0.0;
  if (int error = ConvertStdTo(number, unit)) return error;
  CNvxFormat* format = m_pUnitSettings->Format();
  bool standard = format->Format().empty();
  CString letter;
  if (IsLat()) letter = LibraryText(number < 0.0 ? IDS_NVX_HEMISPHERE_SOUTH : IDS_NVX_HEMISPHERE_NORTH, number < 0.0 ? "S" : "N");
  else if (IsLon()) letter = LibraryText(number < 0.0 ? IDS_NVX_HEMISPHERE_WEST : IDS_NVX_HEMISPHERE_EAST, number < 0.0 ? "W" : "E");
  if (!letter.empty()) {
    // The letter carries the sign: a text with both would read back with the signs cancelled.
    number = std::fabs(number);
    if (!standard) format->CustomFormat("%Q", letter.c_str());
  } else if (!standard) {
    // Set on this path too, because the format object stays with the settings and could still hold
    // the letter of an earlier value.
    format->CustomFormat("%Q", nullptr);
  }
  Status(format->ConvertToString(number, unit, out));
  if (standard && !letter.empty()) out += " " + letter;
  return Status();
}

void CNvxValueAngle::StdFormat(CString& out) {
  CString text;
  // Comes before the unit is read below, since it may resolve a unit not yet chosen and store it
  // in the settings.
  GetString(text);
  long unit = m_pUnitSettings->Unit();
  if (unit == NVX_UNIT_DMS || unit == NVX_UNIT_GON_CCC) {
    out = text;
    return;
  }
  CString abbreviation;
  GetUnitAbbreviation(abbreviation);
  out = platform::text::crtFormat("%s [%s]", text.c_str(), abbreviation.c_str());
}
