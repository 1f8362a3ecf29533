/*
 * Converts a time kept as a day number and milliseconds of that day to and from a byte image,
 * database and system timestamps and text, and compares two times. The conversions out split the
 * value into calendar fields first and work on those. Text output also requires that the fields
 * convert to an automation date.
 */
#include "Components/Basics/TimeBase.h"

#include "Components/Basics/AutomationDate.h"
#include "Components/Basics/LittleEndian.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <locale.h>
#include <vector>

namespace {

constexpr const char* kInvalidDateTime = "Invalid DateTime";

struct DateTimeFields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double seconds = 0.0;
};

DateTimeFields fieldsOf(const mjd::time& t) {
  DateTimeFields f;
  t.GetAsDate(f.year, f.month, f.day, f.hour, f.minute, f.seconds);
  return f;
}

// strftime_l returns 0 both for a buffer that is too small and for an empty result. The buffer
// therefore grows from 256 to 65536 bytes in steps of four before the text is taken as empty.
std::string formatBrokenDown(const std::tm& broken, const char* format, locale_t locale) {
  if (!format || !*format) return {};
  for (std::size_t size = 256; size <= 65536; size *= 4) {
    std::vector<char> buffer(size);
    const std::size_t n = ::strftime_l(buffer.data(), buffer.size(), format, &broken, locale);
    if (n > 0) return std::string(buffer.data(), n);
  }
  return {};
}

// Created once and kept for the life of the program, so that Format gives the same names whatever
// the user's language.
locale_t classicLocale() {
  static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// Takes the time settings from the environment at first use; later changes to the environment have
// no effect. Falls back to the "C" locale when the environment names one that cannot be loaded.
locale_t userLocale() {
  static const locale_t locale = [] {
    const locale_t user = ::newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    return user ? user : ::newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
  }();
  return locale;
}

// Drops the fraction instead of rounding, so 59.9 seconds stay 59 and never become 60. Callers
// check fitsSystemTime first.
SYSTEMTIME wholeSecondsOf(const DateTimeFields& f) {
  SYSTEMTIME t;
  t.wYear = static_cast<std::uint16_t>(f.year);
  t.wMonth = static_cast<std::uint16_t>(f.month);
  t.wDay = static_cast<std::uint16_t>(f.day);
  t.wHour = static_cast<std::uint16_t>(f.hour);
  t.wMinute = static_cast<std::uint16_t>(f.minute);
  t.wSecond = static_cast<std::uint16_t>(static_cast<int>(f.seconds));
  return t;
}

// Guards the casts to 16 bits: a year of -1 would otherwise turn into 65535 and look like a real
// one.
bool fitsSystemTime(const DateTimeFields& f) {
  return f.year >= 0 && f.year <= 65535 && f.month >= 0 && f.day >= 0 && f.hour >= 0 && f.minute >= 0 &&
         f.seconds >= 0.0 && f.seconds < 65536.0;
}

int compareValues(double a, double b) { return a > b ? 1 : (a < b ? -1 : 0); }

}  // namespace

CTimeBase::CTimeBase(const DBTIMESTAMP& stamp) {
  // The fraction counts billionths of a second, so 500000000 adds 0.5.
  SetAsDate(stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute,
            stamp.second + stamp.fraction / 1000000000.0);
}

// The image holds a 32-bit day number at offset 0 and a double at offset 4, both little-endian. A
// null or short buffer leaves the time unchanged.
bool CTimeBase::LoadData(const BYTE* buffer, std::size_t length) {
  if (!buffer || length < static_cast<std::size_t>(kImageSize)) return false;
  SetAsMjd(basics::le::getI32(buffer), basics::le::getDouble(buffer + 4));
  return true;
}

// Writes 12 bytes in the layout LoadData reads. No length is passed, so the caller must provide
// the room.
void CTimeBase::SaveData(BYTE* buffer) {
  if (!buffer) return;
  basics::le::putI32(buffer, static_cast<std::int32_t>(GetMjdDay()));
  basics::le::putDouble(buffer + 4, GetMjdFractMilliseconds());
}

// Milliseconds since the minute began, cut to whole ones: 125.5 seconds give 5.5 and so 5500.
unsigned long CTimeBase::GetFractionOfMinutes() const {
  return static_cast<unsigned long>(std::fmod(GetGpsSeconds(), 60.0) * 1000.0);
}

// Caps month, day, hour, minute and second at their highest regular value. For 12.25 seconds,
// second becomes 12 and fraction 250000000.
void CTimeBase::ToDbTimeStamp(DBTIMESTAMP& stamp) const {
  const DateTimeFields f = fieldsOf(*this);
  const double wholeSeconds = std::trunc(f.seconds);
  stamp.year = static_cast<std::int16_t>(f.year);
  stamp.month = static_cast<std::uint16_t>(f.month > 12 ? 12 : f.month);
  stamp.day = static_cast<std::uint16_t>(f.day > 31 ? 31 : f.day);
  stamp.hour = static_cast<std::uint16_t>(f.hour > 23 ? 23 : f.hour);
  stamp.minute = static_cast<std::uint16_t>(f.minute > 59 ? 59 : f.minute);
  stamp.second = static_cast<std::uint16_t>(wholeSeconds > 59.0 ? 59 : static_cast<int>(wholeSeconds));
  // Milliseconds of the day carry only about 15 ns of precision at the end of a day, so the
  // billionths are taken to the nearest one; they never reach the next second.
  const double billionths = std::round((f.seconds - wholeSeconds) * 1000000000.0);
  stamp.fraction = static_cast<std::uint32_t>(std::clamp(billionths, 0.0, 999999999.0));
}

void CTimeBase::ToSystemTime(SYSTEMTIME& time) const {
  const DateTimeFields f = fieldsOf(*this);
  const double wholeSeconds = std::trunc(f.seconds);
  time.wYear = static_cast<std::uint16_t>(f.year);
  time.wMonth = static_cast<std::uint16_t>(f.month);
  time.wDay = static_cast<std::uint16_t>(f.day);
  time.wHour = static_cast<std::uint16_t>(f.hour);
  time.wMinute = static_cast<std::uint16_t>(f.minute);
  time.wSecond = static_cast<std::uint16_t>(wholeSeconds);
  time.wMilliseconds = static_cast<std::uint16_t>((f.seconds - wholeSeconds) * 1000.0 + 0.5);
}

// A time that fails one of the conversions gives the fixed invalid text, whatever the format. A
// null or empty format gives an empty string.
CString CTimeBase::Format(const char* format) const {
  const DateTimeFields f = fieldsOf(*this);
  double date = 0.0;
  SYSTEMTIME split;
  if (!fitsSystemTime(f) || !basics::automationDateOf(wholeSecondsOf(f), date) ||
      !basics::systemTimeOfAutomationDate(date, split)) {
    return kInvalidDateTime;
  }
  return formatBrokenDown(basics::brokenDownOf(split), format, classicLocale());
}

// Joins the user's date and time forms with a blank, which is all that remains for a date that
// cannot be converted.
CString CTimeBase::FormatRegional() const {
  const DateTimeFields f = fieldsOf(*this);
  double date = 0.0;
  // A date the platform cannot format leaves both parts empty.
  if (!fitsSystemTime(f) || !basics::automationDateOf(wholeSecondsOf(f), date)) return " ";
  const std::tm broken = basics::brokenDownOf(wholeSecondsOf(f));
  return formatBrokenDown(broken, "%x", userLocale()) + " " + formatBrokenDown(broken, "%X", userLocale());
}

// Gives 1, -1 or 0, decided by the first field that differs, from the largest down. With
// timeOfDayOnly, 08:00 comes before 09:00 whatever their dates; with withoutSeconds, 10:15:59
// equals 10:15:01.
int CTimeBase::Compare(const CTimeBase& other, bool timeOfDayOnly, bool withoutSeconds) const {
  const DateTimeFields a = fieldsOf(*this);
  const DateTimeFields b = fieldsOf(other);
  const int dateFields[][2] = {{a.year, b.year}, {a.month, b.month}, {a.day, b.day}};
  if (!timeOfDayOnly) {
    for (const auto& pair : dateFields) {
      if (const int c = compareValues(pair[0], pair[1])) return c;
    }
  }
  if (const int c = compareValues(a.hour, b.hour)) return c;
  if (const int c = compareValues(a.minute, b.minute)) return c;
  return withoutSeconds ? 0 : compareValues(a.seconds, b.seconds);
}
