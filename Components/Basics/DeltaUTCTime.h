#pragma once
// The offset of the computer's clock from a reference clock, in seconds, held for the whole
// process (0 at start). Satellite times subtract it from the computer's clock.

#include "Components/Basics/SystemTime.h"

double GetDeltaUTCTime();
// An offset beyond one day either way (more than 86 400 s), or no number, is taken as 0.
void SetDeltaUTCTime(double seconds);
// Offset = the computer's current UTC time - reference.
void SetDeltaUTCTimeFromReference(const CSystemTime& reference);
// Local time minus UTC of the computer, in minutes.
double GetDeltaLocalTimeUTC();
