// Times as text and back: one strftime front end in the C locale (English month names and
// AM/PM whatever the process locale; "%#x" drops the leading zero of a number), the
// formatting members, and ScanTime.

#include "Components/Basics/AutomationDate.h"
#include "Nvx/Dll/NvxOleDateTime.h"
#include "Nvx/Dll/NvxTime.h"
#include "Nvx/Dll/NvxTimeHelper.h"
#include "Nvx/Dll/NvxTimeSpan.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace {

constexpr size_t kMaxText = 127;  // the 128-character buffer of the platform's formatter

// Made on the first call and kept for the life of the process, so the calls in codeText share one
// handle and must not free it.
locale_t cLocale() {
  static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// The number a "%#x" code shows, without leading zeros; -1 when the code shows no number.
int unpaddedNumber(char code, const std::tm& fields) {
  switch (code) {
    case 'd': return fields.tm_mday;
    case 'm': return fields.tm_mon + 1;
    case 'H': return fields.tm_hour;
    case 'I': return fields.tm_hour % 12 == 0 ? 12 : fields.tm_hour % 12;
    case 'M': return fields.tm_min;
    case 'S': return fields.tm_sec;
    // tm_year counts from 1900, so earlier years leave a negative remainder: 1899 is -1, which
    // becomes 99.
    case 'y': return fields.tm_year % 100 < 0 ? fields.tm_year % 100 + 100 : fields.tm_year % 100;
    case 'j': return fields.tm_yday + 1;
    default: return -1;
  }
}

// The text of one code ("%b", "%#d" ...), empty when strftime gives nothing.
CString codeText(char code, bool noPadding, const std::tm& fields) {
  if (noPadding) {
    // Codes that show no number, such as 'b', come back as -1 and go on to strftime without the
    // '#'.
    const int number = unpaddedNumber(code, fields);
    if (number >= 0) return std::to_string(number);
  }
  const char pattern[3] = {'%', code, '\0'};
  char buffer[kMaxText + 1];
  // The text is built from the returned length because strftime leaves the buffer undefined when
  // it answers 0.
  const size_t n = ::strftime_l(buffer, sizeof buffer, pattern, &fields, cLocale());
  return CString(buffer, n);
}

// The fields in the format; empty when the text would pass kMaxText characters.
CString formatFields(const std::tm& fields, const CString& format) {
  CString text;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%' || i + 1 >= format.size()) {
      text += format[i];
    } else {
      bool noPadding = false;
      if (format[i + 1] == '#' && i + 2 < format.size()) {
        noPadding = true;
        ++i;
      }
      text += codeText(format[++i], noPadding, fields);
    }
    // Tested after each piece: 127 characters pass, one more empties the whole text instead of
    // cutting it short.
    if (text.size() > kMaxText) return {};
  }
  return text;
}

CString formatTime(const CTime& time, const CString& format) {
  std::tm fields{};
  if (!time.GetLocalTm(fields)) return {};
  return formatFields(fields, format);
}

// The format with the codes below the rounding unit cut; removed tells whether one was.
CString reducedFormat(const CString& format, int unit, bool& removed) {
  CString reduced = format;
  removed = false;
  if (unit > 0) {
    // Looked up before the cut, while the code is still there to find.
    removed = reduced.find("%S") != CString::npos;
    CNvxTimeHelper::CutString("%S", reduced);
  }
  if (unit > 1) {
    removed = removed || reduced.find("%M") != CString::npos;
    CNvxTimeHelper::CutString("%M", reduced);
  }
  return reduced;
}

template <typename T>
CString formatRounded(const T& value, const CString& format, CNvxTimeHelper::eRoundFlag round) {
  if (format.empty()) return {};
  T copy(value);
  // Works on a copy, so the caller's value stays as it is, and rounds before formatting so that
  // any carry into the minutes or hours shows in the text.
  CNvxTimeHelper::Round(copy, round);
  if (!(round & CNvxTimeHelper::eRoundDropCodes)) return formatTime(CTime(copy.GetTime()), format);
  bool removed = false;
  const CString reduced = reducedFormat(format, round & 0x7F, removed);
  CString text = formatTime(CTime(copy.GetTime()), reduced);
  // With the seconds cut, a text may end as "10:31:" and loses that colon. When nothing was cut, a
  // colon that ends the caller's own format stays.
  if (removed && !text.empty() && text.back() == ':') text.pop_back();
  return text;
}

CNvxTimeHelper::eRoundFlag roundFlag(int round) { return static_cast<CNvxTimeHelper::eRoundFlag>(round); }

}  // namespace

CString CNvxTimeHelper::Format(const CTime& value, const CString& format, eRoundFlag round) {
  return formatRounded(value, format, round);
}

CString CNvxTimeHelper::Format(const CNvxTime& value, const CString& format, eRoundFlag round) {
  return formatRounded(value, format, round);
}

CString CNvxTimeHelper::Format(const CNvxTime& value, eRoundFlag round) {
  return Format(value, CNvxTime::CurrentTimeFormat(), round);
}

CString CNvxTimeHelper::FormatDate(const CNvxTime& value, eRoundFlag round) {
  return Format(value, DatePartOf(CNvxTime::CurrentTimeFormat()), round);
}

CString CNvxTimeHelper::FormatTime(const CNvxTime& value, eRoundFlag round) {
  return Format(value, TimePartOf(CNvxTime::CurrentTimeFormat()), round);
}

namespace {

constexpr const char* kInvalidDateTime = "Invalid DateTime";

}  // namespace

// A null value gives empty text, and one without system-time fields gives the fixed message. The
// fields go to the text directly, with no CTime between, so the local-time conversion of
// formatTime does not apply here.
CString CNvxTimeHelper::Format(const COleDateTime& value, const CString& format, eRoundFlag round) {
  if (format.empty() || value.GetStatus() == COleDateTime::null) return {};
  COleDateTime copy(value);
  Round(copy, round);
  SYSTEMTIME fields;
  if (!copy.GetAsSystemTime(fields)) return kInvalidDateTime;
  bool removed = false;
  const CString used = (round & eRoundDropCodes) ? reducedFormat(format, round & 0x7F, removed) : format;
  CString text = formatFields(basics::brokenDownOf(fields), used);
  if (removed && !text.empty() && text.back() == ':') text.pop_back();
  return text;
}

CString CNvxTimeHelper::Format(const COleDateTime& value, eRoundFlag round) {
  return Format(value, CNvxTime::CurrentTimeFormat(), round);
}

CString CNvxTimeHelper::FormatDate(const COleDateTime& value, eRoundFlag round) {
  return Format(value, DatePartOf(CNvxTime::CurrentTimeFormat()), round);
}

CString CNvxTimeHelper::FormatTime(const COleDateTime& value, eRoundFlag round) {
  return Format(value, TimePartOf(CNvxTime::CurrentTimeFormat()), round);
}

CString CNvxTime::Format(int round) const { return CNvxTimeHelper::Format(*this, roundFlag(round)); }

CString CNvxTime::Format(const CString& format, int round) const {
  return CNvxTimeHelper::Format(*this, format, roundFlag(round));
}

CString CNvxTime::Format(eTimeFormat format, int round) const {
  // As unsigned, a negative format becomes a huge index, so one comparison sends both ends of the
  // range to the current format.
  const unsigned int index = static_cast<unsigned int>(format);
  return Format(index < eTimeFormatCount ? TimeFormatText(index) : CurrentTimeFormat(), round);
}

CString CNvxTime::Format(HINSTANCE module, UINT formatId, int round) const {
  CString format;
  NvxLoadString(module, formatId, format);
  // The drop-codes flag is masked out, so a resource text keeps its codes whatever the rounding
  // unit.
  return Format(format, round & ~CNvxTimeHelper::eRoundDropCodes);
}

CString CNvxTime::FormatDate(int round) const { return CNvxTimeHelper::FormatDate(*this, roundFlag(round)); }

CString CNvxTime::FormatTime(int round) const { return CNvxTimeHelper::FormatTime(*this, roundFlag(round)); }

namespace {

// Takes zone hours off as a fraction of a day: with zone 2 the value moves back by 2/24, from
// 14:00 to 12:00. The result carries the value's own Timezone even when another zone is asked for.
CNvxTime utcOf(const CNvxTime& value, double zone) {
  CNvxTime utc(int64_t{0});
  utc.Timezone(value.Timezone());
  utc.Mjd(value.Mjd() - zone / 24.0);
  return utc;
}

}  // namespace

CString CNvxTime::FormatUTC(const CString& format, int round) const { return utcOf(*this, zone_).Format(format, round); }
CString CNvxTime::FormatUTC(double zone, int round) const { return utcOf(*this, zone).Format(round); }
CString CNvxTime::FormatDateUTC(double zone, int round) const { return utcOf(*this, zone).FormatDate(round); }
CString CNvxTime::FormatTimeUTC(double zone, int round) const { return utcOf(*this, zone).FormatTime(round); }
CString CNvxTime::FormatUTC(int round) const { return FormatUTC(zone_, round); }
CString CNvxTime::FormatDateUTC(int round) const { return FormatDateUTC(zone_, round); }
CString CNvxTime::FormatTimeUTC(int round) const { return FormatTimeUTC(zone_, round); }

CString CNvxTime::FormatUTC(eTimeFormat format, int round) const {
  const unsigned int index = static_cast<unsigned int>(format);
  return index < eTimeFormatCount ? FormatUTC(TimeFormatText(index), round) : FormatUTC(round);
}

// Returns the fraction from the point on: 0.25 at hundredths prints as "0.25" and comes back as
// ".25". Flags other than tenths and hundredths give three decimals. Rounding goes first because
// "%.1f" by itself would print 0.96 as "1.0" and lose the carry.
CString CNvxTime::FormatFracSec(int round) const {
  CNvxTime copy(*this);
  copy.Round(round);
  const int decimals = round == CNvxTimeHelper::eRoundTenths ? 1 : round == CNvxTimeHelper::eRoundHundredths ? 2 : 3;
  char buffer[64];
  // A NaN would print as letters and lose the first of them to the skipped character below, so it
  // is shown as 0.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, std::isfinite(copy.fraction_) ? copy.fraction_ : 0.0);
  return CString(buffer + 1);
}

namespace {

// Bounds that keep scanned numbers inside what the calendar fields can hold.
constexpr long kFieldLimit = 1000000;
constexpr double kDaysLimit = 1e7;

// "%ld" / "%lf" as sscanf answers them: -1 at the end of the input, 0 when nothing is a
// number, else 1; values beyond the limits count as not read.
const char* afterWhiteSpace(const CString& text) {
  const size_t at = text.find_first_not_of(" \t\n\r\f\v");
  return text.c_str() + (at == CString::npos ? text.size() : at);
}

// Leaves value alone unless it returns 1, so a field in ScanTime keeps what it had. Reading stops
// at the first non-digit: "31.2003" gives 31.
int readLong(const CString& text, long& value) {
  const char* begin = afterWhiteSpace(text);
  if (*begin == '\0') return -1;
  char* end = nullptr;
  // strtol reports overflow through errno and does not clear it on success, so an old ERANGE would
  // reject a good number.
  errno = 0;
  const long read = std::strtol(begin, &end, 10);
  if (end == begin) return 0;
  if (errno == ERANGE || read > kFieldLimit || read < -kFieldLimit) return 0;
  value = read;
  return 1;
}

int readDouble(const CString& text, double& value, double limit) {
  const char* begin = afterWhiteSpace(text);
  if (*begin == '\0') return -1;
  char* end = nullptr;
  const double read = std::strtod(begin, &end);
  if (end == begin) return 0;
  // strtod also accepts "inf" and "nan"; a NaN would pass the limit test, so finiteness is asked
  // first.
  if (!std::isfinite(read) || std::fabs(read) > limit) return 0;
  value = read;
  return 1;
}

// One word of at most two characters after white space.
int readMarker(const CString& text, CString& marker) {
  size_t at = text.find_first_not_of(" \t\n\r\f\v");
  if (at == CString::npos) return -1;
  size_t end = text.find_first_of(" \t\n\r\f\v", at);
  if (end == CString::npos) end = text.size();
  marker = text.substr(at, std::min<size_t>(end - at, 2));
  return 1;
}

// The month of an English month name's first three letters (any case); 0 when none.
int readMonthName(const CString& text, long& month) {
  static const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                        "jul", "aug", "sep", "oct", "nov", "dec"};
  const size_t at = text.find_first_not_of(" \t\n\r\f\v");
  if (at == CString::npos) return -1;
  if (text.size() - at < 3) return 0;
  for (long m = 0; m < 12; ++m) {
    bool same = true;
    // Compares three letters, so "Jun" and "June" both give 6. The cast keeps characters above 127
    // from reaching tolower as negative values, which it does not allow.
    for (size_t k = 0; k < 3; ++k) same = same && std::tolower(static_cast<unsigned char>(text[at + k])) == kMonths[m][k];
    if (same) {
      month = m + 1;
      return 1;
    }
  }
  return 0;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Drops the token a code stands for and the separators after it: digits (with a sign, and
// '.' for the codes of fractional numbers), a word for "%b" and "%p", else one run of
// letters, digits and '.'. Separators are all but letters and digits, '.' included, so
// "12.31.2003" gives three numbers.
void skipToken(CString& text, char code) {
  // In "2003-12-31" the first call takes "2003" and the '-' after it, so the month is next read as
  // 12 and not as -12.
  size_t at = text.find_first_not_of(" \t\n\r\f\v");
  if (at == CString::npos) at = text.size();
  const size_t start = at;
  const bool fractional = code == 's' || code == 'D';
  const bool word = code == 'b' || code == 'p';
  if (!word && at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  while (at < text.size() &&
         (word ? isLetter(text[at]) : isDigit(text[at]) || (fractional && text[at] == '.')))
    ++at;
  // True when nothing was taken, or just a sign without a digit after it. For "%d" on "abc 5" the
  // whole "abc" then goes, so that the next code starts at the 5 and does not meet the same word
  // again.
  if (at == start || (at == start + 1 && !word && !isDigit(text[start]))) {
    at = start;
    while (at < text.size() && (isLetter(text[at]) || isDigit(text[at]) || text[at] == '.')) ++at;
  }
  while (at < text.size() && !isLetter(text[at]) && !isDigit(text[at])) ++at;
  text.erase(0, at);
}

void trimLeft(CString& text) { text.erase(0, std::min(text.find_first_not_of(' '), text.size())); }

}  // namespace

// Walks the format code by code while eating the text from the front, so both arguments are
// changed: text keeps what was not consumed, and format loses the '%' of each code visited.
// Literal characters in the format are not compared with the text; the order of the codes decides
// which token goes where.
double CNvxTime::ScanTime(CString& text, CString& format) {
  trimLeft(text);
  trimLeft(format);
  long year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  double secondsWithFraction = 0.0, daysWithFraction = 0.0, fraction = 0.0;
  bool haveSeconds = false, haveDays = false, fourDigitYear = false;
  CString marker = "  ";
  for (size_t percent = format.find('%'); percent != CString::npos; percent = format.find('%')) {
    size_t codeAt = percent + 1;
    if (codeAt < format.size() && format[codeAt] == '#') ++codeAt;
    const char code = codeAt < format.size() ? format[codeAt] : '\0';
    // Blanked so that the next find moves on; otherwise the loop would meet the same code forever.
    format[percent] = ' ';
    int result = 0;
    switch (code) {
      case 'y':
      case 'Y':
        result = readLong(text, year);
        fourDigitYear = code == 'Y';
        break;
      case 'm': result = readLong(text, month); break;
      case 'd':
      case 'j': result = readLong(text, day); break;
      case 'H':
      case 'I': result = readLong(text, hour); break;
      case 'M': result = readLong(text, minute); break;
      case 'S': result = readLong(text, second); break;
      case 's':
        result = readDouble(text, secondsWithFraction, kFieldLimit);
        haveSeconds = haveSeconds || result == 1;
        break;
      case 'D':
        result = readDouble(text, daysWithFraction, kDaysLimit);
        haveDays = haveDays || result == 1;
        break;
      case 'p': result = readMarker(text, marker); break;
      case 'b': result = readMonthName(text, month); break;
      default: break;
    }
    // The end of the text stops the scan and leaves the later fields as they are. A token that
    // merely failed to read (0) is skipped, and the scan goes on.
    if (result == -1) break;
    skipToken(text, code);
  }
  // A year of 70 becomes 2070 and 71 becomes 1971; a format without a year leaves 0, which becomes
  // 2000.
  if (!fourDigitYear) year += year <= 70 ? 2000 : 1900;
  if (marker == "PM" && hour < 12) hour += 12;
  // 12 AM is midnight, so that the library's own 12-hour texts read back.
  if (marker == "AM" && hour == 12) hour = 0;
  // A day count replaces the day and the time of day: 1.5 gives day 1, 12:00:00. The "%s" seconds
  // come after it so that they win when both are present.
  if (haveDays) CNvxTimeSpanHelper::Mjd2Hms(daysWithFraction, day, hour, minute, second, fraction);
  if (haveSeconds) {
    double whole = 0.0;
    fraction = std::modf(secondsWithFraction, &whole);
    second = static_cast<long>(whole);
  }
  // Fields never read go in as 0 and mktime normalises them: with "%H" alone, month 0 and day 0 of
  // 2000 end as 30 November 1999. The fraction is stored apart because CTime holds whole seconds.
  time_ = CTime(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day), static_cast<int>(hour),
                static_cast<int>(minute), static_cast<int>(second), -1);
  fraction_ = fraction;
  return Mjd();
}
