/*
 * Each call reads the process clock once, splits the moment into UTC or local calendar fields, and
 * turns them into a database time stamp, a log text or an automation date.
 */
#include "Components/Basics/TimeStamp.h"

#include "Components/Basics/AutomationDate.h"
#include "platform/process/Clock.h"
#include "platform/text/CrtFormat.h"

namespace TIME {
namespace {

void fillStamp(const SYSTEMTIME& t, DBTIMESTAMP& stamp) {
  stamp.year = static_cast<std::int16_t>(t.wYear);
  stamp.month = t.wMonth;
  stamp.day = t.wDay;
  stamp.hour = t.wHour;
  stamp.minute = t.wMinute;
  stamp.second = t.wSecond;
  // The fraction counts billionths of a second, so 123 ms becomes 123000000; even 999 ms fits the
  // 32 bits.
  stamp.fraction = static_cast<std::uint32_t>(t.wMilliseconds) * 1000000u;
}

}  // namespace

void GetCurrentSystemTime(DBTIMESTAMP& stamp) {
  fillStamp(basics::utcFieldsOf(platform::process::clock().now()), stamp);
}

void GetCurrentLocalTime(DBTIMESTAMP& stamp) {
  fillStamp(basics::localFieldsOf(platform::process::clock().now()), stamp);
}

std::string GetCurrentDateTime() {
  // One reading supplies all fields, so the text cannot mix two moments around midnight.
  const SYSTEMTIME t = basics::localFieldsOf(platform::process::clock().now());
  return platform::text::crtFormat("%02d.%02d.%04d %02d:%02d:%02d.%03d", t.wDay, t.wMonth, t.wYear, t.wHour,
                                   t.wMinute, t.wSecond, t.wMilliseconds);
}

double GetCurrentEpochAsDouble() {
  double date = 0.0;
  if (!basics::automationDateOf(basics::localFieldsOf(platform::process::clock().now()), date)) return 0.0;
  return date;
}

}  // namespace TIME
