#pragma once
// The header of an SP3 precise orbit file as the reader hands it on: the satellite list
// with accuracy exponents, the time system and the coordinate frame, with its persisted
// form (packed little-endian):
//   byte 0 time system, 1 coordinate system, 2-5 a 32-bit value, 6-9 satellite count n,
//   then per satellite PRN, system and accuracy (16-bit): 6 + 4 + 4 x n bytes.

#include "Components/Basics/IPersistData.h"
#include "Components/Basics/PrnID.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct CPreciseEphemerisSatellite {
  CPrnID prn{0, CPrnID::eGPS};
  std::uint16_t accuracy = 0;
};

// The satellite list, persisted as its count (32-bit) and 4 bytes per satellite.
class CPreciseEphemerisSatellites : public IPersistData {
 public:
  // More satellites than 255 PRNs of 9 systems cannot be told apart: a larger count in an
  // image is damage.
  static constexpr std::uint32_t kMaxSatellites = 255 * 9;

  // False, list unchanged, for a null buffer or an image that does not fit length bytes.
  bool LoadData(const BYTE* buffer, std::size_t length) override;
  void SaveData(BYTE* buffer) override;
  int getSize() override;

  std::vector<CPreciseEphemerisSatellite> entries;
};

class CPreciseEphemerisHeader : public IPersistData {
 public:
  enum { kTimeGPS = 1, kTimeUTC = 2 };
  enum { kFrameUnknown = 0, kFrameITRF = 1, kFrameIGS = 2 };
  static constexpr int kFixedSize = 6;

  bool LoadData(const BYTE* buffer, std::size_t length) override;
  void SaveData(BYTE* buffer) override;
  int getSize() override;

  CPreciseEphemerisSatellites satellites;
  std::uint8_t timeSystem = kTimeGPS;
  std::uint8_t coordinateSystem = kFrameUnknown;
  // Kept and persisted as it is; the reader never changes it.
  std::int32_t reserved = -1;
};
