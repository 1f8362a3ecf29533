#pragma once
// The computer's current time in the forms the library stores and logs. "Now" is the
// process clock of platform/process, so tests pin it.

#include "Components/Basics/WinTypes.h"

#include <string>

namespace TIME {

// UTC; the fraction holds the milliseconds in billionths of a second.
void GetCurrentSystemTime(DBTIMESTAMP& stamp);
void GetCurrentLocalTime(DBTIMESTAMP& stamp);
// Local time as "05.03.2007 14:02:09.123".
std::string GetCurrentDateTime();
// Local time to the second as an automation date; 0.0 when it cannot be converted.
double GetCurrentEpochAsDouble();

}  // namespace TIME
