#pragma once
// One track of a raw file: a stretch of observations with one antenna set-up, one point and
// one interval, and its stored form for the conversion state files.

#include "Components/Basics/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

class CQrdTrack {
 public:
  // Kind of record that set antenna or point values; a higher value ranks higher.
  enum RecordSource : std::int32_t {
    SourceNone = 0,
    SourceAntennaHeight = 1,
    SourceDateTime = 2,
    SourceTemporaryPoint = 3,
    SourcePoint = 4,
  };
  enum ChangeFlag : std::uint32_t { ChangeAntenna = 1, ChangePoint = 2, ChangeInterval = 4 };

  static constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();
  static constexpr std::uint8_t kNoHeightKind = 255;
  // An image shorter than this cannot hold a track.
  static constexpr std::size_t kMinimumImageSize = 76;

  struct AntennaData {
    RecordSource source = SourceNone;
    CString typeName;
    CString serialNumber;
    double verticalOffset = kAbsent;
    double horizontalOffset = kAbsent;
    double heightReading = kAbsent;
    std::uint8_t heightKind = kNoHeightKind;
    bool IsSet() const;
  };

  struct PointData {
    RecordSource source = SourceNone;
    double latitude = kAbsent;
    double longitude = kAbsent;
    double height = kAbsent;
    CString pointId;
    bool IsSet() const;
  };

  struct RecordKey {
    std::uint8_t type = 0;
    std::uint32_t ordinal = 0;
    bool operator==(const RecordKey&) const = default;
  };

  CQrdTrack() = default;
  CQrdTrack(const CQrdTrack&) = default;
  CQrdTrack& operator=(const CQrdTrack&) = default;
  ~CQrdTrack() = default;

  // Equal when the difference is below (eps + the larger magnitude) * eps, eps = 2^-52;
  // signs count, so +x and -x differ.
  static bool AlmostEqual(double a, double b);

  int Save(unsigned char* buffer) const;
  // Reads an image of length bytes; a null buffer or an image that ends before its last field
  // gives 0 and, when error is given, names the offset. The change flags become 0, the key
  // stays.
  int Load(const unsigned char* buffer, std::size_t length, std::string* error = nullptr);
  unsigned long GetSize() const;

  std::uint32_t changeFlags = 0;
  std::int32_t interval = -1;
  std::uint32_t startWeek = 0;
  std::uint32_t startMilliseconds = 0;
  std::int32_t hasObservations = 0;
  AntennaData antenna;
  PointData point;
  RecordKey recordKey;
};
