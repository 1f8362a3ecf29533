/*
 * Converts text between GBK bytes and wide strings by way of UTF-16, and splits a modified Julian
 * date by integer calendar arithmetic. The wide side holds one code point per wchar_t, which needs
 * 32 bits as on Linux, so surrogate pairs are joined on the way in and split on the way out.
 */
#include "maker/gx/Utl.h"

#include "platform/text/Codepage.h"

#include <cmath>

namespace UTL {

std::wstring AsciiToUnicode(std::string_view text) {
  const std::u16string utf16 = platform::text::gbkToUtf16(text);
  std::wstring wide;
  wide.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char32_t unit = utf16[i];
    // Joins a pair into one character: 0xD840 0xDC00 gives 0x10000 + (0x40 << 10) + 0 = 0x20000. A
    // half without its partner is kept as it is.
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000) {
      wide += static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
      ++i;
    } else {
      wide += static_cast<wchar_t>(unit);
    }
  }
  return wide;
}

std::string UnicodeToAscii(std::wstring_view text) {
  std::u16string utf16;
  utf16.reserve(text.size());
  for (const wchar_t c : text) {
    const auto code = static_cast<char32_t>(c);
    if (code >= 0x10000 && code <= 0x10FFFF) {
      utf16 += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      utf16 += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else if (code > 0x10FFFF) {
      utf16 += u'?';
    } else {
      utf16 += static_cast<char16_t>(code);
    }
  }
  return platform::text::utf16ToGbk(utf16);
}

}  // namespace UTL

namespace Unit {

void SetMjd(double mjd, int& year, int& month, int& day, int& hour, int& minute, double& second) {
  // Must run before the casts below, which are undefined for NaN or values too large for the
  // integer.
  if (!std::isfinite(mjd) || mjd <= 0 || mjd > 2973483.0) {  // no date, or beyond the year 9999
    year = month = day = hour = minute = 0;
    second = 0;
    return;
  }
  const double wholeDays = std::floor(mjd);
  // Civil date from days since 1970-01-01 (proleptic Gregorian).
  long long z = static_cast<long long>(wholeDays) - 40587 + 719468;
  // Counts in 400-year eras of 146097 days, with years starting in March so that the leap day
  // comes last. For 51544, z is 730425, era 4, doe 146037, yoe 399, doy 306 and mp 10, giving 1
  // January 2000.
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  double seconds = (mjd - wholeDays) * 86400.0;
  hour = static_cast<int>(seconds / 3600.0);
  seconds -= hour * 3600.0;
  minute = static_cast<int>(seconds / 60.0);
  second = seconds - minute * 60.0;
}

}  // namespace Unit
