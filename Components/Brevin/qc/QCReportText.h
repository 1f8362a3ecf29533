#pragma once
// The text forms the quality-control report uses in several sections: a template filled with
// the Windows run-time's printf rules, dates, times and durations, joined pairs, status lines
// and satellite lists.

#include "Components/Basics/MjdTime.h"
#include "Components/Basics/WinTypes.h"
#include "maker/stqc100/PqxTypes.h"

#include <set>

namespace qcreport {

// The template as a format string filled with the values (platform/text's printf).
CString Fill(const char* form, ...);

// "YYYY-MM-DD hh:mm:ss.ss", "YYYY-MM-DD", "hh:mm:ss.ss".
CString DateTimeText(const mjd::time& time);
CString DateText(const mjd::time& time);
CString TimeText(const mjd::time& time);
// Hours as "hh:mm:ss.ss" (more hour digits above 99 hours).
CString DurationText(double hours);
// "a / b" when both are set, else the one that is, else nothing.
CString Joined(const CString& a, const CString& b);

// A status period with its start and end brought to 10 ms, and its length in hours.
struct StatusSpan {
  mjd::time start;
  mjd::time end;
  double hours = 0.0;
};
StatusSpan SpanOf(const PQX_STATUS_PERIOD& period);
// "Gss  <start date and time>  <end time>  <duration>" and CR LF.
CString StatusLine(long satellite, const PQX_STATUS_PERIOD& period);

// "%2ld" of the count and " Gss" per satellite in ascending order, a new line indented by 37
// spaces before the 11th, 21st ... satellite.
CString SatelliteListText(const std::set<long>& satellites);

}  // namespace qcreport
