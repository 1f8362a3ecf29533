#pragma once
// The fixed-layout records the point file exchanges with the interchange library: the
// decimals query, the header (5), units (6), database (8), point (34) and point
// information (36) records, and the block records the export hands out. Fields the point
// file does not use are zero in what it hands out and never read in what it receives.

#include "maker/ivra015/Ivra015.h"

#include <cstddef>
#include <cstdint>

namespace mirel {

inline constexpr short kIvraRecordHeader = 5;
inline constexpr short kIvraRecordUnits = 6;
inline constexpr short kIvraRecordDatabase = 8;
inline constexpr short kIvraRecordPoint = 34;
inline constexpr short kIvraRecordPointInfo = 36;

inline constexpr std::int32_t kIvraUnitMetre = 10;
inline constexpr std::int32_t kIvraUnitInternationalFoot = 11;
inline constexpr std::int32_t kIvraUnitUsSurveyFoot = 12;

inline constexpr std::uint8_t kIvraNoPosition = 0x01;
inline constexpr std::uint8_t kIvraNoHeight = 0x02;
inline constexpr std::int32_t kIvraExportClass = 127;

inline constexpr std::size_t kIvraDatabaseRecordSize = 624;

#pragma pack(push, 1)
struct IvraDecimalsRecord {
  std::uint8_t reserved0;
  std::uint8_t decimals;
  std::uint8_t reserved2;
};

struct IvraHeaderRecord {
  std::uint8_t reserved[4];
  char producer[61];
  char separator;
  char recordEnd;
};

struct IvraUnitsRecord {
  std::uint8_t reserved[12];
  std::int32_t lengthUnit;
  std::uint8_t rest[32];
};

struct IvraDatabaseRecord {
  char name[122];
  _IVR_DATIME built;  // local time
  std::uint8_t rest[kIvraDatabaseRecordSize - 136];
};

struct IvraPointRecord {
  std::int32_t sequence;
  char pointNumber[17];
  std::uint8_t reserved21[3];
  std::int32_t pointClass;
  double y;
  double x;
  double h;
  std::uint8_t reserved52[52];
  char code[16];
  std::uint8_t reserved120[74];
  std::uint8_t flags;
};

struct IvraPointInfoRecord {
  std::int32_t sequence;
  char pointNumber[17];
  char name[35];
  char value[41];
};

// A block: byte 0 zero, the 32-bit codes of its records' fields from byte 250, ended by 131.
struct IvraBlockRecord {
  std::uint8_t head[250];
  std::int32_t codes[40];
};
#pragma pack(pop)

static_assert(sizeof(IvraDecimalsRecord) == 3);
static_assert(sizeof(IvraHeaderRecord) == 67);
static_assert(sizeof(IvraUnitsRecord) == 48);
static_assert(sizeof(IvraDatabaseRecord) == kIvraDatabaseRecordSize);
static_assert(offsetof(IvraPointRecord, y) == 28 && offsetof(IvraPointRecord, code) == 104);
static_assert(sizeof(IvraPointRecord) == 195);
static_assert(offsetof(IvraPointInfoRecord, name) == 21 && offsetof(IvraPointInfoRecord, value) == 56);
static_assert(sizeof(IvraPointInfoRecord) == 97);
static_assert(sizeof(IvraBlockRecord) == 410);

}  // namespace mirel
