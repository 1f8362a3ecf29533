#pragma once
// A computer-clock time corrected for the known offset of that clock (GetDeltaUTCTime) and
// marked as UTC or GPS time; in GPS time it is ahead of UTC by the leap seconds in force
// on its date. Copies and assignments keep the mark, so no correction is applied twice.

#include "Components/Basics/SystemTime.h"
#include "Components/Basics/WinTypes.h"

class CSattelliteTime : public CSystemTime {
 public:
  // The current time, corrected; in GPS time when gps is set.
  CSattelliteTime();
  explicit CSattelliteTime(bool gps);
  // The given value, corrected for the clock offset, marked as UTC.
  CSattelliteTime(int gpsWeek, double secondsOfWeek);
  CSattelliteTime(int year, int month, double day);
  CSattelliteTime(int year, int month, int day, int hour, int minute, double seconds);
  CSattelliteTime(double mjd);
  explicit CSattelliteTime(const DBTIMESTAMP& stamp);
  CSattelliteTime(const DBTIMESTAMP& stamp, bool adjust);
  CSattelliteTime(const CSattelliteTime&) = default;
  CSattelliteTime& operator=(const CSattelliteTime&) = default;
  ~CSattelliteTime() override = default;

  bool IsGPS() const { return gps_; }
  void MarkAsGPSTime(bool gps) { gps_ = gps; }
  void AdjustFromGPSToUTCTime();
  void AdjustFromUTCToGPSTime();

  void getSatteliteTime(DBTIMESTAMP& stamp) const;
  // "%H:%M:%S".
  void getSatteliteTime(CString& text) const;
  // Modified Julian Date.
  void getSatteliteTime(double& mjd) const;
  // The computer's current local time corrected for the clock offset; the object's own value
  // is not used.
  void getLocalSatteliteTime(DBTIMESTAMP& stamp) const;
  void getLocalSatteliteTime(CString& text) const;

 private:
  using CSystemTime::SetToCurrentLocalTime;
  using CSystemTime::SetToCurrentUTCTime;
  void AdjustTime();
  static CSattelliteTime currentLocalCorrected();

  bool gps_ = false;
};
