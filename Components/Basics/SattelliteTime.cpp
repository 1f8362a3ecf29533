#include "Components/Basics/SattelliteTime.h"

#include "Components/Basics/DeltaUTCTime.h"
#include "Components/Basics/GPSLeapSeconds.h"

namespace {

constexpr const char* kTimeOfDayFormat = "%H:%M:%S";

// The leap seconds are looked up by the UTC day they are in force on. A GPS time in the first
// seconds of a day on which a leap second took effect still lies on the previous UTC day, so
// the day is taken from the time moved back to UTC first.
long leapSecondsOfGpsTime(const mjd::time& gpsTime) {
  mjd::time utc = gpsTime;
  utc.SubMilliseconds(GetGPSLeapSeconds(gpsTime) * 1000.0);
  return GetGPSLeapSeconds(utc);
}

}  // namespace

CSattelliteTime::CSattelliteTime() : CSattelliteTime(false) {}

CSattelliteTime::CSattelliteTime(bool gps) : gps_(gps) {
  SetToCurrentUTCTime();
  AdjustTime();
}

CSattelliteTime::CSattelliteTime(int gpsWeek, double secondsOfWeek) : CSystemTime(gpsWeek, secondsOfWeek) {
  AdjustTime();
}

CSattelliteTime::CSattelliteTime(int year, int month, double day) : CSystemTime(year, month, day) { AdjustTime(); }

CSattelliteTime::CSattelliteTime(int year, int month, int day, int hour, int minute, double seconds)
    : CSystemTime(year, month, day, hour, minute, seconds) {
  AdjustTime();
}

CSattelliteTime::CSattelliteTime(double mjd) : CSystemTime(mjd) { AdjustTime(); }

CSattelliteTime::CSattelliteTime(const DBTIMESTAMP& stamp) : CSystemTime(stamp) { AdjustTime(); }

CSattelliteTime::CSattelliteTime(const DBTIMESTAMP& stamp, bool adjust) : CSystemTime(stamp) {
  if (adjust) AdjustTime();
}

void CSattelliteTime::AdjustTime() {
  SubMilliseconds(GetDeltaUTCTime() * 1000.0);
  if (gps_) AddMilliseconds(GetGPSLeapSeconds(*this) * 1000.0);
}

void CSattelliteTime::AdjustFromGPSToUTCTime() {
  if (gps_) SubMilliseconds(leapSecondsOfGpsTime(*this) * 1000.0);
  gps_ = false;
}

void CSattelliteTime::AdjustFromUTCToGPSTime() {
  if (!gps_) AddMilliseconds(GetGPSLeapSeconds(*this) * 1000.0);
  gps_ = true;
}

void CSattelliteTime::getSatteliteTime(DBTIMESTAMP& stamp) const { ToDbTimeStamp(stamp); }

void CSattelliteTime::getSatteliteTime(CString& text) const { text = Format(kTimeOfDayFormat); }

void CSattelliteTime::getSatteliteTime(double& mjd) const { mjd = GetAsMjd(); }

CSattelliteTime CSattelliteTime::currentLocalCorrected() {
  CSattelliteTime local(false);
  local.SetToCurrentLocalTime();
  local.AdjustTime();
  return local;
}

void CSattelliteTime::getLocalSatteliteTime(DBTIMESTAMP& stamp) const { currentLocalCorrected().ToDbTimeStamp(stamp); }

void CSattelliteTime::getLocalSatteliteTime(CString& text) const {
  text = currentLocalCorrected().Format(kTimeOfDayFormat);
}
