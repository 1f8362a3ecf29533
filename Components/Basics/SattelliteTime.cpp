#include "Components/Basics/SattelliteTime.h"

#include "Components/Basics/DeltaUTCTime.h"
#include "Components/Basics/GPSLeapSeconds.h"

namespace {
constexpr const char* kTimeOfDayFormat = "%H:%M:%S";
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
  if (gps_) SubMilliseconds(GetGPSLeapSeconds(*this) * 1000.0);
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
