/*
 * Turns a number and its unit into text, either in a standard form or through a user's format with
 * placeholders. Format accepts only formats that pass a check, and ConvertToString then chooses
 * the standard, decimal or angle path. The custom paths expand the stored format afresh on each
 * call, so the current abbreviation and custom key apply. Only the decimal path hands user text to
 * the run-time formatter, and it checks the expanded text again first, falling back to the
 * standard form.
 */
#include "Nvx/Dll/units/NvxFormat.h"

#include "maker/qv32220/Qv32Angles.h"
#include "platform/text/CrtFormat.h"

#include <cctype>
#include <cstdarg>
#include <cstring>

using platform::text::crtFormat;

namespace {

// Every occurrence of key in text, left to right, replaced by value; the inserted text
// is not searched again, so a value holding its own key cannot make this run forever.
CString ReplaceAll(const CString& text, const CString& key, const CString& value) {
  // An empty key is found at every position without moving on, so the loop would never end. This
  // is also the normal case when no custom key is set.
  if (key.empty()) return text;
  CString out;
  size_t from = 0;
  for (size_t at = text.find(key); at != CString::npos; at = text.find(key, from)) {
    out.append(text, from, at - from).append(value);
    from = at + key.size();
  }
  return out.append(text, from, CString::npos);
}

// The run-time formatter on a format checked by IsPrintfSafe.
CString FormatChecked(const char* format, ...) {
  va_list args;
  va_start(args, format);
  CString out = platform::text::crtVFormat(format, args);
  va_end(args);
  return out;
}

// Doubled signs come out of the formatter as single ones, so a unit such as "%" is printed and not
// read as a conversion.
CString EscapePercent(const CString& text) { return ReplaceAll(text, "%", "%%"); }

void EraseFirst(CString& text, const char* marker) {
  size_t at = text.find(marker);
  // Erases two characters because the markers passed in are all two long.
  if (at != CString::npos) text.erase(at, 2);
}

// Removes the next "%[" ... "%]" section with the text between the markers.
void EraseSection(CString& text) {
  size_t open = text.find("%[");
  if (open == CString::npos) return;
  size_t close = text.find("%]", open + 2);
  // An opening marker without a closing one after it is left alone.
  if (close == CString::npos) return;
  text.erase(open, close + 2 - open);
}

// Removes every "%?"; the position at which the last one stood, -1 without any.
long EraseQuestionMarks(CString& text) {
  long last = -1;
  for (size_t at = text.find("%?"); at != CString::npos; at = text.find("%?", at)) {
    // The position counts in the text as already shortened: in "ab%?c%?" the marks are found at 2
    // and then at 3, so 3 is returned.
    last = static_cast<long>(at);
    text.erase(at, 2);
  }
  return last;
}

// Upper and lower case are different placeholders: the lower-case form adds the unit symbol.
const char* const kAnglePlaceholders[] = {"%DegOrG", "%degOrG", "%MinOrC", "%minOrC", "%SecOrCC", "%secOrCC"};
const char* const kMarkers[] = {"%U", "%?", "%[", "%]"};

// Length of a conversion at text (which starts with '%') that the formatter may be given
// with a double (and a precision for "*"): flags, width, precision, f e E g G. 0 for anything
// else. variable tells whether the precision is "*".
size_t FloatConversionLength(const char* text, bool& variable) {
  // For "%-8.3f m" the result is 6, and "%.*f" gives 4 with variable set. A "*" as width or a
  // length letter as in "%lf" gives 0.
  const char* p = text + 1;
  while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) ++p;
  while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
  variable = false;
  if (*p == '.') {
    ++p;
    if (*p == '*') {
      variable = true;
      ++p;
    } else {
      while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    }
  }
  // The end of the text needs its own test, since strchr also finds the terminating zero and would
  // accept an unfinished conversion.
  if (*p == '\0' || std::strchr("feEgG", *p) == nullptr) return 0;
  return static_cast<size_t>(p + 1 - text);
}

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The format as given to the formatter: only "%%" and at most one floating conversion.
bool IsPrintfSafe(const CString& format, bool& variable) {
  // A second conversion is refused because the caller passes just one double. A text without any
  // conversion is fine; the formatter ignores the surplus argument.
  int conversions = 0;
  variable = false;
  for (const char* p = format.c_str(); *p != '\0';) {
    if (*p != '%') {
      ++p;
      continue;
    }
    if (p[1] == '%') {
      p += 2;
      continue;
    }
    bool star = false;
    size_t length = FloatConversionLength(p, star);
    if (length == 0 || ++conversions > 1) return false;
    variable = star;
    p += length;
  }
  return true;
}

}  // namespace

// Splits an angle into sign, units, minutes and seconds, with the symbols and the field size for
// the seconds. The sign is kept apart because a zero unit could not carry it.
struct CNvxFormat::AngleParts {
  int sign = 1;
  int units = 0;
  int minutes = 0;
  double seconds = 0.0;
  CString signText;
  CString unitSymbol;
  CString minuteSymbol;
  CString secondSymbol;
  int width = 8;     // of the seconds field
  int decimals = 5;  // of the seconds field

  AngleParts(double value, long unit, int precision) {
    int split = precision <= 5 ? 5 : precision - 5;
    if (unit == NVX_UNIT_GON_CCC) {
      Qv32GCCC2GCCC(value, sign, units, minutes, seconds, split);
      unitSymbol = "g";
      minuteSymbol = "c";
      secondSymbol = "cc";
    } else {
      Qv32DMS2DMS(value, sign, units, minutes, seconds, split);
      unitSymbol = NvxDegreeSign();
      minuteSymbol = "'";
      secondSymbol = "\"";
    }
    signText = sign > 0 ? " " : "-";
    // The width is the decimals plus three, for two digits and the point: precision 8 gives width
    // 6 and 3 decimals. Up to 5 the default of 8 and 5 stays.
    if (precision > 5) {
      width = precision - 2;
      decimals = precision - 5;
    }
  }
  // True for any field that differs from the default, including narrower ones; precision 10 gives
  // 8 and 5 again and so counts as default.
  bool wide() const { return width != 8 || decimals != 5; }
};

// The seconds-only flag must be set first, as it takes part in choosing the abbreviation, and the
// abbreviation must be there before Format builds its text.
CNvxFormat::CNvxFormat(long unit, int secondsOnly, const char* format) : m_bUseSecOnly(secondsOnly) {
  SetUnitAbbreviation(unit);
  if (format != nullptr && *format != '\0') Format(format);
}

void CNvxFormat::SetUnitAbbreviation(const char* abbreviation) {
  // Null or empty keeps the abbreviation already set.
  if (abbreviation != nullptr && *abbreviation != '\0') m_strUnitAbbreviation = abbreviation;
}

void CNvxFormat::SetUnitAbbreviation(long unit) {
  m_strUnitAbbreviation = NvxUnitAbbreviation(unit, m_bUseSecOnly);
  // "%U" in the built text has to follow the new unit.
  if (!m_strFormat.empty()) BuildFmtList();
}

void CNvxFormat::GetUnitAbbreviation(CString& out) const { out = m_strUnitAbbreviation; }

CString CNvxFormat::Format() { return m_strBuiltFormat; }

void CNvxFormat::Format(const char* format) {
  // A refused, null or empty format leaves the previous one in force, without any report to the
  // caller.
  if (format == nullptr || *format == '\0' || !IsAcceptableFormat(format)) return;
  m_strFormat = format;
  BuildFmtList();
}

void CNvxFormat::CustomFormat(const char* key, const char* value) {
  // Null becomes an empty key, which switches the replacement off.
  m_strCustomKey = key != nullptr ? key : "";
  m_strCustomValue = value != nullptr ? value : "";
}

void CNvxFormat::Precision(int precision) { m_nPrecision = precision; }
int CNvxFormat::Precision() { return m_nPrecision; }

bool CNvxFormat::IsAcceptableFormat(const char* format) {
  int conversions = 0;
  for (const char* p = format; *p != '\0';) {
    if (*p != '%') {
      ++p;
      continue;
    }
    if (p[1] == '%') {
      p += 2;
      continue;
    }
    size_t token = 0;
    // Placeholders must be recognised before conversions: "%degOrG" begins like the integer
    // conversion "%d" and would otherwise be refused.
    for (const char* placeholder : kAnglePlaceholders)
      if (StartsWith(p, placeholder)) token = std::strlen(placeholder);
    for (const char* marker : kMarkers)
      if (token == 0 && StartsWith(p, marker)) token = 2;
    if (token != 0) {
      p += token;
      continue;
    }
    bool variable = false;
    size_t length = FloatConversionLength(p, variable);
    if (length != 0) {
      if (++conversions > 1) return false;
      p += length;
      continue;
    }
    // "%" before a letter the run-time formatter does not know, as a custom key ("%Q"),
    // is literal text; any other conversion (integers, strings, "%n", a "*" width) is refused.
    if (!std::isalpha(static_cast<unsigned char>(p[1])) || std::strchr("diouxXcCsSpnaAhlLIwZ", p[1]) != nullptr)
      return false;
    // The letter test above guarantees a second character, so this cannot step over the end of the
    // text. A "%Q" that no custom key replaces later sends the decimal path to the standard form.
    p += 2;
  }
  return true;
}

int CNvxFormat::BuildFmtList() {
  m_strBuiltFormat = ReplaceAll(m_strFormat, "%U", m_strUnitAbbreviation);
  m_bVariablePrecision = m_strBuiltFormat.find(".*f") != CString::npos;
  return 0;
}

// The unit goes in before the custom key, so the key is also searched within the abbreviation.
// Escaping is only for text that goes through the formatter; the angle path would show the doubled
// signs.
CString CNvxFormat::Expand(bool forPrintf) const {
  CString abbreviation = forPrintf ? EscapePercent(m_strUnitAbbreviation) : m_strUnitAbbreviation;
  CString value = forPrintf ? EscapePercent(m_strCustomValue) : m_strCustomValue;
  return ReplaceAll(ReplaceAll(m_strFormat, "%U", abbreviation), m_strCustomKey, value);
}

int CNvxFormat::ConvertToString(double value, long unit, CString& out) {
  // The built text is empty until a format has been accepted.
  if (m_strBuiltFormat.empty()) {
    FormatStandard(value, unit, out);
  } else if (unit == NVX_UNIT_DMS || unit == NVX_UNIT_GON_CCC) {
    FormatAngleCustom(value, unit, out);
  } else {
    FormatDecimalCustom(value, unit, out);
  }
  return 0;
}

namespace {

// No "." appends ".0"; else with trim on, final zeros are cut down to one decimal.
void FinishDecimals(CString& text, bool trimTrailingZeros) {
  // Examples: "12" becomes "12.0", and with trimming "1.500" becomes "1.5" and "2.000" becomes
  // "2.0".
  size_t point = text.find('.');
  if (point == CString::npos) {
    text += ".0";
    return;
  }
  if (!trimTrailingZeros) return;
  while (text.size() > point + 2 && text.back() == '0') text.pop_back();
}

}  // namespace

void CNvxFormat::FormatStandard(double value, long unit, CString& out) {
  if (m_bUseSecOnly) {
    if (unit == NVX_UNIT_DEGREE) {
      value *= 3600.0;
    } else if (unit == NVX_UNIT_DMS || unit == NVX_UNIT_DMS_DECIMAL) {
      AngleParts parts(value, NVX_UNIT_DMS, m_nPrecision);
      // The sign multiplies the whole sum, so an angle of minus 5 seconds keeps it. 1 degree 2
      // minutes 3 seconds gives 3600 + 120 + 3 = 3723.
      value = parts.sign * (parts.units * 3600.0 + parts.minutes * 60.0 + parts.seconds);
    } else if (unit >= NVX_UNIT_GRAD && unit <= NVX_UNIT_GON) {
      value *= 10000.0;
    } else {
      // The flag is cleared in the object, so it stays off for later calls too.
      m_bUseSecOnly = 0;
    }
  }
  if ((unit != NVX_UNIT_DMS && unit != NVX_UNIT_GON_CCC) || m_bUseSecOnly) {
    // The blank in the conversion reserves the place of a minus sign, as signText does for angles.
    // A precision of 0 or less means 6 decimals.
    out = crtFormat("% .*f", m_nPrecision > 0 ? m_nPrecision : 6, value);
    FinishDecimals(out, m_bTrimTrailingZeros);
    return;
  }
  AngleParts a(value, unit, m_nPrecision);
  // With leading zeros trimmed, the sign moves to the first field that is still printed. Minus 5
  // minutes 7.5 seconds gives "- 5' 07.50000" before the second symbol; seconds are padded with
  // zeros after another field and with blanks when alone.
  bool trimmed = m_bTrimLeadingZeros && a.units == 0;
  if (m_bUseDmsSymbols) {
    if (trimmed && a.minutes != 0) {
      out = a.wide() ? crtFormat("%s%2d%s %0*.*f", a.signText.c_str(), a.minutes, a.minuteSymbol.c_str(), a.width,
                                 a.decimals, a.seconds)
                     : crtFormat("%s%2d%s %08.5f", a.signText.c_str(), a.minutes, a.minuteSymbol.c_str(), a.seconds);
    } else if (trimmed) {
      out = a.wide() ? crtFormat("%s%*.*f", a.signText.c_str(), a.width, a.decimals, a.seconds)
                     : crtFormat("%s%8.5f", a.signText.c_str(), a.seconds);
    } else {
      out = a.wide() ? crtFormat("%s%3d%s %02d%s %0*.*f", a.signText.c_str(), a.units, a.unitSymbol.c_str(),
                                 a.minutes, a.minuteSymbol.c_str(), a.width, a.decimals, a.seconds)
                     : crtFormat("%s%3d%s %02d%s %08.5f", a.signText.c_str(), a.units, a.unitSymbol.c_str(),
                                 a.minutes, a.minuteSymbol.c_str(), a.seconds);
    }
  } else {
    if (trimmed && a.minutes != 0) {
      out = a.wide() ? crtFormat("%s%2d %0*.*f", a.signText.c_str(), a.minutes, a.width, a.decimals, a.seconds)
                     : crtFormat("%s%2d %08.5f", a.signText.c_str(), a.minutes, a.seconds);
    } else if (trimmed) {
      out = a.wide() ? crtFormat("%s%*.*f", a.signText.c_str(), a.width, a.decimals, a.seconds)
                     : crtFormat("%s%8.5f", a.signText.c_str(), a.seconds);
    } else {
      out = a.wide() ? crtFormat("%s%3d %02d %0*.*f", a.signText.c_str(), a.units, a.minutes, a.width, a.decimals,
                                 a.seconds)
                     : crtFormat("%s%3d %02d %08.5f", a.signText.c_str(), a.units, a.minutes, a.seconds);
    }
  }
  // Must come before the second symbol is added, because trimming looks at the last character.
  FinishDecimals(out, m_bTrimTrailingZeros);
  if (m_bUseDmsSymbols) out += a.secondSymbol;
}

void CNvxFormat::FormatDecimalCustom(double value, long unit, CString& out) {
  CString f = Expand(true);
  long last = EraseQuestionMarks(f);
  // The sections are resolved only if the last "%?" stood at index 3 or later. The first section
  // is then unwrapped and the next one dropped: "%[%.2f m%]%?%[none%]" becomes "%.2f m".
  if (last > 2) {
    EraseFirst(f, "%[");
    EraseFirst(f, "%]");
    EraseSection(f);
  }
  bool variable = false;
  if (!IsPrintfSafe(f, variable)) {
    // Markers left without their "%?" (or a key that made a conversion): the standard form.
    FormatStandard(value, unit, out);
    return;
  }
  if (variable)
    out = FormatChecked(f.c_str(), m_nPrecision > 0 ? m_nPrecision : 0, value);
  else
    out = FormatChecked(f.c_str(), value);
}

void CNvxFormat::FormatAngleCustom(double value, long unit, CString& out) {
  CString f = Expand(false);
  AngleParts a(value, unit, m_nPrecision);
  long last = EraseQuestionMarks(f);
  if (last > 2) {
    // The reverse of the decimal path: the first section is dropped with its text and the next one
    // is unwrapped.
    EraseSection(f);
    EraseFirst(f, "%[");
    EraseFirst(f, "%]");
  }
  bool trimmed = m_bTrimLeadingZeros && a.units == 0;
  // With units and minutes both left out, the seconds have to carry the sign.
  bool signedSeconds = trimmed && a.minutes == 0;
  const char* sign = a.signText.c_str();
  CString seconds = a.wide() ? crtFormat("%*.*f", a.width, a.decimals, a.seconds) : crtFormat("%8.5f", a.seconds);
  if (signedSeconds) seconds = a.signText + seconds;
  struct Placeholder {
    const char* key;
    CString text;
  };
  const Placeholder placeholders[] = {
      {"%DegOrG", trimmed ? "" : crtFormat("%s%3d", sign, a.units)},
      {"%degOrG", trimmed ? "" : crtFormat("%s%3d%s", sign, a.units, a.unitSymbol.c_str())},
      {"%MinOrC", !trimmed ? crtFormat("%2d", a.minutes) : a.minutes == 0 ? "" : crtFormat("%s%2d", sign, a.minutes)},
      {"%minOrC", !trimmed ? crtFormat("%2d%s", a.minutes, a.minuteSymbol.c_str())
                  : a.minutes == 0 ? ""
                                   : crtFormat("%s%2d%s", sign, a.minutes, a.minuteSymbol.c_str())},
      {"%SecOrCC", seconds},
      {"%secOrCC", seconds + a.secondSymbol},
  };
  // For minus 5 minutes 7.5 seconds with trimming, "%degOrG" becomes empty, "%minOrC" becomes "-
  // 5'" and "%SecOrCC" becomes " 7.50000". Final zeros are not trimmed on this path.
  for (const Placeholder& placeholder : placeholders) f = ReplaceAll(f, placeholder.key, placeholder.text);
  out = f;
}
