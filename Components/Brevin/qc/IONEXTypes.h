#pragma once
// What the IONEX reader hands its listeners: the header and one two-dimensional TEC map
// per epoch.

#include "Components/Basics/MjdTime.h"
#include "Components/Basics/WinTypes.h"

#include <cstdint>
#include <vector>

struct IONEXAuxRecord {
  CString name;  // columns 4-6, such as "G01"
  double bias = -1.0;
  double rms = -1.0;
};

struct _IONEXHeader {
  CString version;
  CString fileType;
  CString satelliteSystem;
  CString program;
  CString runBy;
  CString date;
  mjd::time firstEpoch;
  mjd::time lastEpoch;
  std::int32_t interval = -1;
  std::int32_t mapCount = -1;
  CString mapFunction;
  double elevationCutoff = -1.0;
  CString observablesUsed;
  std::int32_t stationCount = -1;
  std::int32_t satelliteCount = -1;
  double baseRadius = -1.0;
  std::int32_t mapDimension = -1;
  double hgt1 = -1.0;
  double hgt2 = -1.0;
  double dhgt = -1.0;
  double lat1 = -1.0;
  double lat2 = -1.0;
  double dlat = -1.0;
  double lon1 = -1.0;
  double lon2 = -1.0;
  double dlon = -1.0;
  std::int32_t exponent = 0;
  std::vector<IONEXAuxRecord> auxData;
};

// One TEC map: latitudeCount rows of longitudeCount values, in file order, as the file's
// integers (units of 10 to the power exponent TECU, no-data values as they stand).
struct _Epoche {
  static constexpr std::int32_t kMaxCount = 1000;

  // The grid is made only when both counts are 1 to 1000; otherwise both stay -1.
  _Epoche(std::int32_t latitudes, std::int32_t longitudes);

  mjd::time time;
  std::int32_t latitudeCount = -1;
  std::int32_t longitudeCount = -1;
  std::vector<std::vector<std::int32_t>> grid;
};

class IIONEXNotificationComplete {
 public:
  IIONEXNotificationComplete() = default;
  IIONEXNotificationComplete(const IIONEXNotificationComplete&) = default;
  IIONEXNotificationComplete& operator=(const IIONEXNotificationComplete&) = default;
  virtual ~IIONEXNotificationComplete() = default;
  // Kept for the slot order; the reader never calls it.
  virtual bool OnReserved() { return true; }
  virtual bool OnHeader(_IONEXHeader& header) = 0;
  virtual bool OnEpoche(_Epoche& epoch) = 0;
  virtual bool OnFileFinished() = 0;
};
