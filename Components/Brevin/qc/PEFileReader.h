#pragma once
// Reads an SP3 precise orbit file (the SP3-c layout, and the older one in which a blank
// system letter means GPS): the header, every satellite position in metres and clock in
// seconds, and the start and end of the file go to the registered listeners. CR LF and LF
// files read alike; only regular files are read.

#include "Components/Basics/GPSTime.h"
#include "Components/Basics/PrnID.h"
#include "Components/Basics/TimeBase.h"
#include "Components/Brevin/qc/PreciseEphemerisHeader.h"

#include <cstdint>
#include <string_view>
#include <vector>

struct ORBIT_PRECISEDATASET {
  enum { kClockEvent = 1, kManoeuvre = 2 };
  CPrnID prn{0, CPrnID::eGPS};
  double x = 0.0;  // metres
  double y = 0.0;
  double z = 0.0;
  double clock = 0.0;  // seconds
  std::uint8_t flags = 0;
  CTimeBase time;
};

// The reader calls operations 2 to 5 and ignores their results.
class IPENotifications {
 public:
  IPENotifications() = default;
  IPENotifications(const IPENotifications&) = default;
  IPENotifications& operator=(const IPENotifications&) = default;
  virtual ~IPENotifications() = default;
  // Kept for the slot order; the reader never calls it.
  virtual bool OnReserved() { return true; }
  virtual bool OnHeader(CPreciseEphemerisHeader& header) = 0;
  virtual bool OnEpoche(ORBIT_PRECISEDATASET& record) = 0;
  virtual bool OnFileBegin() = 0;
  virtual bool OnFileFinished() = 0;
};

class CPEFileReader {
 public:
  // Interval assumed when the "##" line gives none.
  static constexpr double kDefaultInterval = 900.0;

  CPEFileReader() = default;
  CPEFileReader(const CPEFileReader&) = default;
  CPEFileReader& operator=(const CPEFileReader&) = default;
  virtual ~CPEFileReader() = default;

  virtual bool RegisterNotificationListener(IPENotifications* listener);
  virtual bool Scan(const char* path);
  // The file opens and its first line begins with "#" but not "##".
  bool IsValidFile(const char* path);
  // First and last epoch; the last moved on by the file's epoch interval.
  bool ScanStartEndTime(const char* path, CGPSTime& first, CGPSTime& last);

 private:
  static bool GetLinePart(std::string_view line, std::size_t position, std::size_t length, std::string_view& part);
  static CPrnID::PrnType GetSatSystemByChar(char letter);
  static bool ReadEpoch(std::string_view line, CTimeBase& epoch);
  static bool ReadPosition(std::string_view line, const CTimeBase& epoch, ORBIT_PRECISEDATASET& record);
  static void GetCoordinateSystem(std::string_view line, CPreciseEphemerisHeader& header);
  static void GetSats(std::string_view line, CPreciseEphemerisHeader& header);
  static void GetSatsAccuracy(std::string_view line, CPreciseEphemerisHeader& header, std::size_t& accuracyIndex);
  static void GetTimeSystem(std::string_view line, CPreciseEphemerisHeader& header);
  static double GetEpochInterval(std::string_view line);

  void NotifyListenersOnHeader(CPreciseEphemerisHeader& header);
  void NotifyListenersOnEpoche(ORBIT_PRECISEDATASET& record);
  void NotifyListenersOnFileBegin();
  void NotifyListenersOnFileFinished();

  std::vector<IPENotifications*> listeners_;
};
