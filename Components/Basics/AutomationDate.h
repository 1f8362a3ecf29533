#pragma once
// Automation dates (days since 30 December 1899, the time of day as the fraction; before
// that day the fraction counts forward from the negative whole day) and the civil calendar
// helpers the time classes share.

#include "Components/Basics/WinTypes.h"

#include <chrono>
#include <ctime>

namespace basics {

// Days since 1970-01-01 of a proleptic Gregorian date.
long long daysFromCivil(int year, unsigned month, unsigned day);
// 0 for Sunday.
int weekdayOf(int year, unsigned month, unsigned day);

// As SystemTimeToVariantTime: years 100 to 9999 and a real date and time of day, else
// false; milliseconds are ignored.
bool automationDateOf(const SYSTEMTIME& time, double& date);
// As VariantTimeToSystemTime, to the nearest second; false outside years 100 to 9999.
bool systemTimeOfAutomationDate(double date, SYSTEMTIME& time);

// Calendar fields of an instant: UTC, or local time after the TZ rules of the process.
SYSTEMTIME utcFieldsOf(std::chrono::system_clock::time_point instant);
SYSTEMTIME localFieldsOf(std::chrono::system_clock::time_point instant);

// The fields as a broken-down time for strftime (weekday and day of year filled, no
// daylight saving).
std::tm brokenDownOf(const SYSTEMTIME& fields);

}  // namespace basics
