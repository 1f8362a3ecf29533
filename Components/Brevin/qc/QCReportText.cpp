/*
 * Turns times, durations, pairs and satellite sets into the fixed-width text of the report.
 * StatusLine takes a rounded span from SpanOf and passes its parts to the date, time and duration
 * forms, so the figures printed in one line agree with each other. The functions keep no state
 * between calls.
 */
#include "Components/Brevin/qc/QCReportText.h"

#include "platform/text/CrtFormat.h"

#include <cmath>
#include <cstdarg>

namespace qcreport {

// The values pass through C varargs unchecked: each must have the type its placeholder names, and
// a CString goes in as c_str().
CString Fill(const char* form, ...) {
  va_list args;
  va_start(args, form);
  CString text = platform::text::crtVFormat(form, args);
  va_end(args);
  return text;
}

CString DateTimeText(const mjd::time& time) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double seconds = 0.0;
  time.GetAsDate(year, month, day, hour, minute, seconds);
  return platform::text::crtFormat("%4.4ld-%2.2ld-%2.2ld %2.2ld:%2.2ld:%05.2f", static_cast<long>(year),
                                   static_cast<long>(month), static_cast<long>(day), static_cast<long>(hour),
                                   static_cast<long>(minute), seconds);
}

CString DateText(const mjd::time& time) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double seconds = 0.0;
  time.GetAsDate(year, month, day, hour, minute, seconds);
  return platform::text::crtFormat("%4.4ld-%2.2ld-%2.2ld", static_cast<long>(year), static_cast<long>(month),
                                   static_cast<long>(day));
}

CString TimeText(const mjd::time& time) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double seconds = 0.0;
  time.GetAsDate(year, month, day, hour, minute, seconds);
  return platform::text::crtFormat("%2.2ld:%2.2ld:%05.2f", static_cast<long>(hour), static_cast<long>(minute), seconds);
}

CString DurationText(double hours) {
  // For 1.5125 hours: whole is 1, minutes is 30 (from 30.75) and seconds is 1845 - 1800 = 45,
  // giving "01:30:45.00".
  const double whole = std::trunc(hours);
  const double minutes = std::trunc((hours - whole) * 60.0);
  const double seconds = (hours - whole) * 3600.0 - minutes * 60.0;
  return platform::text::crtFormat("%2.2ld:%2.2ld:%05.2f", static_cast<long>(whole), static_cast<long>(minutes),
                                   seconds);
}

CString Joined(const CString& a, const CString& b) {
  if (!a.empty() && !b.empty()) return a + " / " + b;
  return a.empty() ? b : a;
}

StatusSpan SpanOf(const PQX_STATUS_PERIOD& period) {
  StatusSpan span;
  span.start = mjd::time(period.start);
  span.end = mjd::time(period.end);
  span.start.RoundTo(mjd::time::e10ms);
  span.end.RoundTo(mjd::time::e10ms);
  // The ends are rounded before this, so the length matches the times printed. A span over
  // midnight works because the day counts too: 23:00 to 01:00 gives 24 - 22 = 2 hours.
  span.hours = (span.end.GetMjdDay() - span.start.GetMjdDay()) * 24.0 +
               (span.end.GetMjdFractMilliseconds() - span.start.GetMjdFractMilliseconds()) / 3600000.0;
  return span;
}

CString StatusLine(long satellite, const PQX_STATUS_PERIOD& period) {
  const StatusSpan span = SpanOf(period);
  return platform::text::crtFormat("G%2.2ld  %s  %s  %s\r\n", satellite, DateTimeText(span.start).c_str(),
                                   TimeText(span.end).c_str(), DurationText(span.hours).c_str());
}

CString SatelliteListText(const std::set<long>& satellites) {
  CString list;
  std::size_t index = 0;
  for (const long satellite : satellites) {
    // Tested before the satellite is added, so index 10 opens the second line with the 11th. An
    // empty set leaves just the count, " 0 ".
    if (index > 0 && index % 10 == 0) list += "\r\n" + CString(37, ' ');
    list += platform::text::crtFormat(" G%2.2ld", satellite);
    ++index;
  }
  return platform::text::crtFormat("%2ld %s", static_cast<long>(satellites.size()), list.c_str());
}

}  // namespace qcreport
