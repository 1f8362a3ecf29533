#pragma once
// What the ANTEX reader hands its listeners: the header, one antenna at a time with its
// frequency and RMS blocks, the end of the file and error codes.

#include "Components/Basics/WinTypes.h"

#include <cstdint>
#include <vector>

enum eAntexSatelliteSystem : int { eAntexGPS = 0, eAntexGLONASS = 1, eAntexGalileo = 2, eAntexMixed = 3, eAntexOther = 4 };

struct AntexHeader {
  double version = 0.0;
  eAntexSatelliteSystem satelliteSystem = eAntexGLONASS;
  // 0 absolute ("A"), 1 relative ("R"), 2 any other letter.
  std::int32_t pcvType = 0;
  CString referenceAntenna;
};

struct AntexAzimuthRow {
  double azimuth = 0.0;  // degrees
  std::vector<double> values;  // millimetres, from the first zenith angle on
};

struct AntexFrequency {
  double north = 0.0;  // millimetres
  double east = 0.0;
  double up = 0.0;
  std::vector<double> noAzimuth;
  std::vector<AntexAzimuthRow> azimuthRows;
  eAntexSatelliteSystem satelliteSystem = eAntexGPS;
  std::uint32_t frequency = 0;
};

struct AntexData {
  std::uint32_t index = 0;  // running number among the antennas delivered, from 1
  double dazi = 0.0;  // degrees, 0 when the file gives none
  double zen1 = 0.0;
  double zen2 = 0.0;
  double dzen = 0.0;
  std::int32_t frequencyCount = 0;
  std::vector<AntexFrequency> frequencies;
  std::vector<AntexFrequency> frequencyRms;
  CString type;
  CString serialNumber;
  CString method;
  CString agency;
  std::int32_t antennaCount = 0;
  CString date;
  // The whole date and time text of the line (year, month, day, hour, minute, seconds).
  CString validFrom;
  CString validUntil;
  CString sinexCode;
};

// The listeners of CAntexReader. A false result of OnHeader or OnAntenna stops the reading;
// a false result of OnError stops the report to later listeners.
class IAntexComplete {
 public:
  virtual bool OnHeader(AntexHeader header) = 0;
  virtual bool OnAntenna(AntexData* antenna) = 0;
  virtual void OnFileFinished() = 0;
  virtual bool OnError(std::int32_t code) = 0;

 protected:
  IAntexComplete() = default;
  IAntexComplete(const IAntexComplete&) = default;
  IAntexComplete& operator=(const IAntexComplete&) = default;
  ~IAntexComplete() = default;
};
