#pragma once
// Record structures of the older raw generation (types 1 to 28) as the reader hands them to
// its sink: byte images with the fields at the places the format gives, plus the lists of the
// variable records. A raw record is handed as its own L + 2 bytes.

#include "Components/Brevin/raw/QrdImage.h"

#include <cstdint>
#include <vector>

namespace NavraC {

// A fixed record as it stands in the file (frame, payload and checksum).
using _RECORD = QrdImage;
using _PROJECT = QrdImage;
using _JOB = QrdImage;
using _DIAGNOSTIC = QrdImage;
using _ERROR_MESSAGE = QrdImage;
using _FIELD_NOTES = QrdImage;
using _ANTENNA_HEIGHT = QrdImage;
using _DATE_TIME_INITPOS = QrdImage;
using _EPHEMERIS = QrdImage;
using _ALMANAC = QrdImage;
using _IONO_UTC = QrdImage;
using _PAGE25 = QrdImage;
using _TIME_ZONE = QrdImage;
using _NOT_USED_POINT = QrdImage;
using _LOGGING_RATE = QrdImage;
using _HIDDEN_POINT = QrdImage;

// The first 26 bytes of the header record and its version entries (type low, version high).
struct _HEADER {
  QrdImage head{26};
  std::vector<std::uint16_t> entries;
  std::uint8_t formatVersion() const { return head.u8(24); }
};

// The main-version-2 form: 84 bytes, then the 34-byte entries; the length field (offset 2)
// is that of this form.
struct _ssSYSTEM {
  QrdImage head{84};
  std::vector<QrdImage> entries;
  std::uint16_t checksum = 0;
};

struct _ANTENNA_TYPE {
  QrdImage head{57};
  QrdImage block{24};
  std::uint16_t listA[3] = {};
  std::uint16_t listB[3] = {};
  std::vector<std::uint32_t> entriesA;
  std::vector<std::uint32_t> entriesB;
  std::uint16_t checksum = 0;
};

struct _REFERENCE : QrdImage {
  _REFERENCE() : QrdImage(101) {}
};
struct _INITIALIZATION : QrdImage {
  _INITIALIZATION() : QrdImage(101) {}
};
struct _POINT : QrdImage {
  static constexpr std::size_t kSize = 134;
  _POINT() : QrdImage(kSize) {}
  std::uint16_t blockFlags() const { return u16(15); }
  std::uint16_t kindFlags() const { return u16(17); }
};
struct _EVENT : QrdImage {
  _EVENT() : QrdImage(143) {}
};
struct _EXT_SEN_DATA : QrdImage {
  _EXT_SEN_DATA() : QrdImage(60) {}
};
struct _EVENT_DESCR {
  QrdImage head{6};
  std::vector<QrdImage> descriptions;
  std::uint16_t checksum = 0;
};
// Compact observation: count at 12, 24 channels of 18 bytes from 13, checksum at 445.
struct _OBSERVATION_COMP : QrdImage {
  static constexpr std::size_t kChannelSize = 18, kFirstChannel = 13, kChecksum = 445;
  _OBSERVATION_COMP() : QrdImage(447) {}
  std::uint8_t count() const { return u8(12); }
  std::size_t channel(std::size_t i) const { return kFirstChannel + i * kChannelSize; }
};
// Full observation: count at 12, frequency mask at 13, 24 channels of 15 bytes from 14.
struct _OBSERVATION_FULL : QrdImage {
  static constexpr std::size_t kChannelSize = 15, kFirstChannel = 14, kChecksum = 374;
  _OBSERVATION_FULL() : QrdImage(376) {}
  std::uint8_t count() const { return u8(12); }
  std::size_t channel(std::size_t i) const { return kFirstChannel + i * kChannelSize; }
};

inline constexpr int kMaxChannels = 24;

}  // namespace NavraC
