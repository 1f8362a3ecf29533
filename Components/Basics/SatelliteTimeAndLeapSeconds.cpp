/*
 * Saves and loads a time with its leap seconds as one image, the leap seconds at byte 12 as a
 * little-endian 32-bit number.
 */
#include "Components/Basics/SatelliteTimeAndLeapSeconds.h"

#include "Components/Basics/GPSLeapSeconds.h"
#include "Components/Basics/LittleEndian.h"

CSatelliteTimeAndLeapSeconds::CSatelliteTimeAndLeapSeconds() : CSatelliteTimeAndLeapSeconds(false) {}

// time_ is declared first, so it is set when the leap-second lookup reads it.
CSatelliteTimeAndLeapSeconds::CSatelliteTimeAndLeapSeconds(bool gps)
    : time_(gps), leapSeconds_(GetGPSLeapSeconds(time_)) {}

bool CSatelliteTimeAndLeapSeconds::LoadData(const BYTE* buffer, std::size_t length) {
  if (!buffer || length < static_cast<std::size_t>(kImageSize) || !time_.LoadData(buffer, length)) return false;
  leapSeconds_ = basics::le::getI32(buffer + CTimeBase::kImageSize);
  return true;
}

void CSatelliteTimeAndLeapSeconds::SaveData(BYTE* buffer) {
  if (!buffer) return;
  time_.SaveData(buffer);
  basics::le::putI32(buffer + CTimeBase::kImageSize, static_cast<std::int32_t>(leapSeconds_));
}
