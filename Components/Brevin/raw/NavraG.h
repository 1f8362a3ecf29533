#pragma once
// Record structures of the newer raw generation (types 101 to 142) as the reader hands them
// to its sink: byte images with the fields at the places the format gives, plus the lists of
// the variable records. A raw record is handed as its own L + 2 bytes.

#include "Components/Brevin/raw/QrdImage.h"

#include <cstdint>
#include <string>
#include <vector>

namespace NavraG {

using _JOB = QrdImage;
using _ssSYSTEM = QrdImage;
using _DIAGNOSTIC = QrdImage;
using _ANTENNA_HEIGHT = QrdImage;
using _DATE_TIME_INITPOS = QrdImage;
using _SURVEY = QrdImage;
using _REFERENCE = QrdImage;
using _INITIALIZATION = QrdImage;
using _EPHEMERIS = QrdImage;
using _GLONASS_EPHEMERIS = QrdImage;
using _SATELLITE_SETTINGS = QrdImage;
using _ALMANAC = QrdImage;
using _GLONASS_ALMANAC = QrdImage;
using _GLONASS_CLOCK_INFO = QrdImage;
using _IONO_UTC = QrdImage;
using _PAGE25 = QrdImage;
using _TIME_ZONE = QrdImage;
using _CANCELED_POINT = QrdImage;
using _LOGGING_RATE = QrdImage;

// Bytes 0 to 13 of the header record, its version entries, its text and checksum.
struct _HEADER {
  QrdImage head{14};
  std::vector<std::uint16_t> entries;
  std::string text;
  std::uint16_t checksum = 0;
  std::uint16_t sync() const { return head.u16(0); }
  std::uint8_t mainVersion() const { return head.u8(11); }
};

struct _DATASET_INFO {
  static constexpr std::size_t kJobSize = 342, kSystemSize = 121;
  _HEADER header;
  QrdImage job{kJobSize};
  QrdImage system{kSystemSize};
};

struct _ANTENNA_TYPE {
  QrdImage head{143};
  std::uint8_t extensionFlags = 0;
  QrdImage block{24};
  std::uint16_t list[3] = {};
  std::vector<std::uint32_t> entries;
  std::uint16_t checksum = 0;
};

struct _POINT : QrdImage {
  static constexpr std::size_t kSize = 186;
  _POINT() : QrdImage(kSize) {}
  std::uint16_t blockFlags() const { return u16(15); }
  std::uint32_t kindFlags() const { return u32(25); }
  bool temporary() const { return (u8(24) & 0x01) != 0; }
  std::vector<QrdImage> entries;  // block 0x008, 6 bytes each
};

struct _EXT_SEN_DATA : QrdImage {
  _EXT_SEN_DATA() : QrdImage(106) {}
};

struct _EVENT_DESCR {
  QrdImage head{7};
  std::vector<QrdImage> descriptions;
  std::uint16_t checksum = 0;
};

struct _INTERVAL : QrdImage {
  _INTERVAL() : QrdImage(27) {}
};

// One epoch: bytes 0 to 15, 16 channel count, 17 frequency mask, 54 channels of 33 bytes
// from 18, checksum at 1800.
struct _OBSERVATION : QrdImage {
  static constexpr std::size_t kChannels = 54, kChannelSize = 33, kFirstChannel = 18, kChecksum = 1800;
  _OBSERVATION() : QrdImage(1802) {}
  std::uint8_t count() const { return u8(16); }
  std::uint8_t frequencyMask() const { return u8(17); }
  std::size_t channel(std::size_t i) const { return kFirstChannel + i * kChannelSize; }
};

}  // namespace NavraG
