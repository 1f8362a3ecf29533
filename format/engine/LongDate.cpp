/*
 * Breaks a clock time into local calendar fields and joins them with English names from fixed
 * tables.
 */
#include "format/engine/LongDate.h"

#include "platform/text/CrtFormat.h"

#include <ctime>

std::string LongDateText(std::chrono::system_clock::time_point when) {
  static constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                                          "Saturday"};
  static constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_wday counts from Sunday as 0, tm_mon from January as 0 and tm_year from 1900, so 126 prints
  // as 2026. Day 5 prints as "05".
  return platform::text::crtFormat("%s, %s %02d, %d", kDays[local.tm_wday % 7], kMonths[local.tm_mon % 12],
                                   local.tm_mday, local.tm_year + 1900);
}
