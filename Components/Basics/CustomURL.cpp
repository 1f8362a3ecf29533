/*
 * Turns a template and a time into a name, and reads such a name back into a time. VerifyCustomURL
 * checks the syntax for both directions. BuildCustomURL then copies literals and has fieldText
 * render each field, while ExtractTimeFromString walks template and text side by side, looks each
 * code up in kExtractFields and applies the value at once through applyField. Because fields take
 * effect in template order, a later one works on the date the earlier ones left.
 */
#include "Components/Basics/CustomURL.h"

#include "platform/text/CrtFormat.h"
#include "platform/text/Numbers.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view kKnownCodes = "DGHMSUWYabdjmwy";

bool isKnownCode(char code) { return code != '\0' && kKnownCodes.find(code) != std::string_view::npos; }

// The zero test is needed because strchr also finds the terminator, which would let a template
// ending in "%" pass.
bool isAllowedCode(char code, const char* extraCodes) {
  return isKnownCode(code) || (code != '\0' && extraCodes && std::strchr(extraCodes, code));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Going through a number drops the leading zeros of the strftime text, so each field can apply its
// own padding.
long numberOf(const CTimeBase& time, const char* strftimeCode) {
  return platform::text::crtAtol(time.Format(strftimeCode));
}

// One field's text; false for a code neither known nor allowed. With a precision the run-time
// ignores the 0 flag, so a width wider than the digits pads with blanks.
bool fieldText(const CTimeBase& time, const char* stationText, const char* extraCodes, char code, bool hasWidth,
               int width, std::string& out) {
  using platform::text::crtFormat;
  switch (code) {
    case 'D':
      // The upper-case codes pad with zeros and the lower-case ones with blanks: for day 7, "%5D"
      // gives "00007" and "%5d" gives three blanks and "07".
      out = hasWidth ? crtFormat("%0*d", width, static_cast<int>(numberOf(time, "%d")))
                     : crtFormat("%d", static_cast<int>(numberOf(time, "%d")));
      return true;
    case 'd':
      out = hasWidth ? crtFormat("%*.2d", width, static_cast<int>(numberOf(time, "%d")))
                     : crtFormat("%.2d", static_cast<int>(numberOf(time, "%d")));
      return true;
    case 'M':
      out = hasWidth ? crtFormat("%0*d", width, static_cast<int>(numberOf(time, "%m")))
                     : crtFormat("%d", static_cast<int>(numberOf(time, "%m")));
      return true;
    case 'm':
      out = hasWidth ? crtFormat("%*.2d", width, static_cast<int>(numberOf(time, "%m")))
                     : crtFormat("%.2d", static_cast<int>(numberOf(time, "%m")));
      return true;
    case 'Y':
      // Width is 0 when the template gave none, so a year has at least four digits: "%2Y" still
      // gives "2024", and "%6Y" gives "002024".
      out = crtFormat("%0*d", width < 5 ? 4 : width, static_cast<int>(numberOf(time, "%Y")));
      return true;
    case 'y':
      out = crtFormat("%0*d", width < 3 ? 2 : width, static_cast<int>(numberOf(time, "%y")));
      return true;
    case 'j':
      out = hasWidth ? crtFormat("%*.3d", width, static_cast<int>(numberOf(time, "%j")))
                     : crtFormat("%.3d", static_cast<int>(numberOf(time, "%j")));
      return true;
    case 'U':
    case 'W': {
      const char strftimeCode[] = {'%', code, '\0'};
      // strftime counts weeks from 0, the result from 1, so days before the first full week fall
      // in week 01.
      const int week = static_cast<int>(numberOf(time, strftimeCode)) + 1;
      out = hasWidth ? crtFormat("%*.2d", width, week) : crtFormat("%.2d", week);
      return true;
    }
    case 'w':
      out = hasWidth ? crtFormat("%*.2d", width, static_cast<int>(numberOf(time, "%w")))
                     : crtFormat("%.1d", static_cast<int>(numberOf(time, "%w")));
      return true;
    case 'G':
      out = hasWidth ? crtFormat("%0*d", width, time.GetGPSWeek()) : crtFormat("%d", time.GetGPSWeek());
      return true;
    case 'H': {
      // Hours 0 to 23 become the letters a to x; 13 gives "n".
      const char session = static_cast<char>('a' + numberOf(time, "%H"));
      out = hasWidth ? crtFormat("%*c", width, session) : crtFormat("%c", session);
      return true;
    }
    case 'a':
    case 'b': {
      const char strftimeCode[] = {'%', code, '\0'};
      const std::string name = time.Format(strftimeCode);
      out = hasWidth ? crtFormat("%*s", width, name.c_str()) : name;
      return true;
    }
    case 'S':
      // Without a station text the field stays as "%S" for the caller to fill.
      out = stationText ? stationText : "%S";
      return true;
    default:
      if (!isAllowedCode(code, extraCodes)) return false;
      // A width is not carried over: with Z allowed, "%5Z" comes out as "%Z".
      out = std::string("%") + code;
      return true;
  }
}

// sscanf "%<maxWidth>d" at text[pos]: blanks skipped, then a sign and digits within the width.
bool scanNumber(std::string_view text, std::size_t pos, std::size_t maxWidth, long& value) {
  while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
  // The width counts from the first non-blank character and includes a sign; 0 leaves it
  // unlimited.
  const std::size_t end = maxWidth == 0 ? text.size() : std::min(text.size(), pos + maxWidth);
  std::size_t consumed = 0;
  value = platform::text::crtStrtol(text.substr(pos, end - pos), &consumed);
  return consumed > 0 && isDigit(text[pos + consumed - 1]);
}

struct DateParts {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double seconds = 0.0;
};

DateParts partsOf(const CTimeBase& time) {
  DateParts p;
  time.GetAsDate(p.year, p.month, p.day, p.hour, p.minute, p.seconds);
  return p;
}

// A new date with the time of day kept.
void setDate(CTimeBase& time, int year, int month, int day) {
  // The time of day is taken before the date changes and put back with the new day, which is built
  // at midnight.
  const double fraction = time.GetMjdFractMilliseconds();
  mjd::time date(year, month, day, 0, 0, 0.0);
  time.SetAsMjd(date.GetMjdDay(), fraction);
}

// Starts at 1 January of the year the time holds and adds days, leaving leap years to the
// calendar: day 60 is an offset of 59, which is 29 February in 2024 but 1 March in 2023.
void setDayOfYearOffset(CTimeBase& time, long daysAfterFirstJanuary) {
  const DateParts p = partsOf(time);
  setDate(time, p.year, 1, 1);
  time.AddDays(daysAfterFirstJanuary);
}

// How one numeric code is read. readWidth limits the digits parsed, whereas advance is the
// distance the text position moves afterwards, however many digits were taken. Values outside
// minimum to maximum, both included, are refused.
struct ExtractField {
  char code;
  std::size_t readWidth;  // 0: as many digits as there are
  std::size_t advance;
  long minimum;
  long maximum;
};

constexpr ExtractField kExtractFields[] = {
    {'Y', 4, 4, 1980, 2100}, {'y', 2, 2, 0, 99},  {'m', 2, 2, 1, 12},   {'M', 0, 2, 1, 12}, {'d', 2, 2, 1, 31},
    {'D', 0, 2, 1, 31},      {'j', 3, 3, 1, 366}, {'U', 2, 2, 1, 52},   {'W', 2, 2, 1, 52}, {'G', 4, 4, 1, 5965},
};

void applyField(CTimeBase& time, char code, long value) {
  const DateParts p = partsOf(time);
  switch (code) {
    case 'Y': setDate(time, static_cast<int>(value), p.month, p.day); break;
    // Two-digit years lie in 2000 to 2099.
    case 'y': setDate(time, static_cast<int>(2000 + value), p.month, p.day); break;
    case 'm':
    case 'M': setDate(time, p.year, static_cast<int>(value), p.day); break;
    case 'd':
    case 'D': setDate(time, p.year, p.month, static_cast<int>(value)); break;
    case 'j': setDayOfYearOffset(time, value - 1); break;
    case 'U':
    case 'W': setDayOfYearOffset(time, 7 * value); break;
    case 'G': {
      // Keeping the second of the week changes only the week, so weekday and time of day stay.
      const double secondsOfWeek = time.GetGPSSecond();
      time.SetAsGpsTime(static_cast<int>(value), secondsOfWeek);
      break;
    }
    default: break;
  }
}

}  // namespace

int CCustomURL::VerifyCustomURL(const char* urlTemplate, const char* extraCodes) {
  if (!urlTemplate) return 0;
  for (const char* p = urlTemplate; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (isDigit(*p)) ++p;
    // A "%" at the end, or followed only by a digit, puts p on the terminator. Returning here
    // keeps the loop's increment from stepping past the end of the string.
    if (!isAllowedCode(*p, extraCodes)) return 0;
  }
  return 1;
}

int CCustomURL::IsCustomFormatAvailable(const char* urlTemplate, char code) {
  if (!urlTemplate) return 0;
  for (const char* p = urlTemplate; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (isDigit(*p)) ++p;
    // Codes allowed only through extraCodes count as malformed here, since this check knows no
    // such list.
    if (!isKnownCode(*p)) return 0;
    if (*p == code) return 1;
  }
  return 0;
}

CString CCustomURL::BuildCustomURL(const CTimeBase& time, const char* stationText, const char* urlTemplate,
                                   const char* extraCodes) {
  if (!VerifyCustomURL(urlTemplate, extraCodes)) return {};
  std::string result;
  for (const char* p = urlTemplate; *p; ++p) {
    if (*p != '%') {
      result += *p;
      continue;
    }
    ++p;
    const bool hasWidth = isDigit(*p);
    // Takes the digit and moves p on to the code in one step.
    const int width = hasWidth ? *p++ - '0' : 0;
    if (*p == '\0') return {};
    std::string field;
    if (!fieldText(time, stationText, extraCodes, *p, hasWidth, width, field)) return {};
    result += field;
  }
  return result;
}

// Example: template "log%y%j" with text "log24060" skips three characters, reads 24 as 2024, moves
// to position 5, reads 060 as day 60 and sets 29 February 2024. Text left over after the template
// ends is ignored.
bool CCustomURL::ExtractTimeFromString(CTimeBase& time, const char* urlTemplate, const char* text) {
  if (!urlTemplate || !text || !VerifyCustomURL(urlTemplate, nullptr)) return false;
  const std::string_view input(text);
  std::size_t pos = 0;
  for (const char* p = urlTemplate; *p; ++p) {
    // Each template element needs at least one character of text left, which also keeps input[pos]
    // below within range.
    if (pos >= input.size()) return false;
    if (*p != '%') {
      ++pos;
      continue;
    }
    const char code = *++p;
    if (isDigit(code)) return false;
    if (code == 'H') {
      const char session = input[pos];
      // The letter is the hour counted from a; minutes and seconds are kept.
      if (session < 'a' || session > 'x') return false;
      const DateParts parts = partsOf(time);
      time.SetAsDate(parts.year, parts.month, parts.day, session - 'a', parts.minute, parts.seconds);
      pos += 1;
      continue;
    }
    const ExtractField* field = nullptr;
    for (const ExtractField& candidate : kExtractFields) {
      if (candidate.code == code) field = &candidate;
    }
    // S, a, b and w verify but have no entry in the table, so a template holding one of them
    // cannot be read back.
    if (!field) return false;
    long value = 0;
    if (!scanNumber(input, pos, field->readWidth, value)) return false;
    if (value < field->minimum || value > field->maximum) return false;
    applyField(time, code, value);
    // Clamped so that a field shorter than its advance leaves the position at the end of the text,
    // never beyond it.
    pos = std::min(input.size(), pos + field->advance);
  }
  return true;
}
