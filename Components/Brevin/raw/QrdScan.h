#pragma once
// The scan pass over a raw file: what a conversion must know in advance (first and last
// epoch, observation types, point name, site code, interval, expected epochs, tracks), with a
// filter that stops the reading as soon as everything asked for is found.

#include "Components/Basics/WinTypes.h"
#include "Components/Brevin/raw/QrdTracks.h"

#include <cstdint>
#include <set>
#include <vector>

class IQrdScan {
 public:
  virtual ~IQrdScan() = default;
  virtual void SetDecimation(unsigned long ms) = 0;
  virtual void SetScanInfo(unsigned long bits) = 0;
  virtual void GetScannedInfo(unsigned long& bits) = 0;
  virtual int Scan(const char* path) = 0;
  virtual void CloseScan() = 0;
  virtual void CancelScan() = 0;
  virtual void ClearScan() = 0;
  virtual int IsScanCanceled() = 0;
  virtual int GetFirstObs(unsigned long& week, unsigned long& ms) = 0;
  virtual int GetLastObs(unsigned long& week, unsigned long& ms) = 0;
  virtual int GetObsTypes(std::vector<long>& types) = 0;
  virtual int GetInterval(unsigned long& ms) = 0;
  virtual int GetPointName(CString& name) = 0;
  virtual unsigned long GetExpectedObsRecords() = 0;
  virtual CQrdTracks& GetQrdTracks() = 0;
  virtual void GetSiteCode(CString& site) = 0;
  virtual void GetError(CString& error) = 0;
  virtual void ClearError() = 0;
};

class IFilterNotification {
 public:
  virtual ~IFilterNotification() = default;
  virtual long AllFilterFlagsDone() = 0;
};

// Scan-information bits.
enum QrdScanBit : unsigned long {
  kScanFirstObs = 0x001,
  kScanLastObs = 0x002,
  kScanNeverFound = 0x004,
  kScanPointName = 0x008,
  kScanSettings = 0x010,
  kScanObsTypes = 0xFE0,
  kScanAll = 0xFFF,
};

class CQrdScan : public IQrdScan, public IFilterNotification {
 public:
  // The six kinds of settings records the readers number.
  enum Counter { AntennaTypeCounter, AntennaHeightCounter, DateTimeCounter, PointCounter, TempPointCounter,
                 LoggingRateCounter, kCounterCount };

  CQrdScan();
  CQrdScan(const CQrdScan& other);
  CQrdScan& operator=(const CQrdScan& other);
  ~CQrdScan() override = default;

  void SetDecimation(unsigned long ms) override;
  void SetScanInfo(unsigned long bits) override;
  void GetScannedInfo(unsigned long& bits) override;
  void CloseScan() override;
  void CancelScan() override { scanCanceled_ = 1; }
  void ClearScan() override;
  int IsScanCanceled() override { return scanCanceled_; }
  int GetFirstObs(unsigned long& week, unsigned long& ms) override;
  int GetLastObs(unsigned long& week, unsigned long& ms) override;
  int GetObsTypes(std::vector<long>& types) override;
  int GetInterval(unsigned long& ms) override;
  int GetPointName(CString& name) override;
  unsigned long GetExpectedObsRecords() override;
  CQrdTracks& GetQrdTracks() override { return tracks_; }
  void GetSiteCode(CString& site) override { site = siteCode_; }
  void GetError(CString& error) override { error = errorText_; }
  void ClearError() override { errorText_.clear(); }

  long AllFilterFlagsDone() override;

  static long GreatestCommonDivisor(long a, long b);
  static long LeastCommonMultiple(long a, long b);
  void SetDone(unsigned long bits);

 protected:
  bool requested(unsigned long bits) const { return (requested_ & bits) != 0; }
  bool found(unsigned long bits) const { return (found_ & bits) == bits; }
  // Every requested bit of mask is found.
  bool allFound(unsigned long mask) const { return (found_ & requested_ & mask) == (requested_ & mask); }
  // Records the observation type while its bit is requested, marking the bit found.
  void recordObsType(long type, unsigned long bit);
  // Scan-pass steps both readers take for an observation epoch (start of the current track
  // unless a kept-back record is read again, first and last observation) and for the
  // settings records, keyed by the record's type and ordinal.
  void noteObservationEpoch(std::uint32_t week, std::uint32_t ms, bool readingBack);
  void scanAntennaType(std::uint8_t type, std::uint32_t ordinal, const CQrdTrack::AntennaData& data);
  void scanAntennaHeight(std::uint8_t type, std::uint32_t ordinal, double reading, std::uint8_t kind);
  void scanDateTime(std::uint8_t type, std::uint32_t ordinal, std::uint32_t week, std::uint32_t ms,
                    const CQrdTrack::PointData& position);
  void scanLoggingRate(std::uint8_t type, std::uint32_t ordinal, long rate);

  int scanCanceled_ = 0;
  int startTimeSet_ = 1;
  std::vector<std::uint8_t> deferredRecord_;
  unsigned long requested_ = kScanAll;
  unsigned long found_ = 0;
  CQrdTracks tracks_;
  std::uint32_t ordinals_[kCounterCount] = {};
  std::uint32_t firstWeek_ = 0, firstMs_ = 0;
  std::uint32_t lastWeek_ = 0, lastMs_ = 0;
  std::uint32_t decimation_ = 1;
  std::uint64_t lastEpochTime_ = 0;
  std::set<long> obsTypes_;
  CString errorText_;
  CString siteCode_;
};

// The receiver name of a raw system record's receiver type code (0 to 38): "UNKNOWN" for 0,
// else "CORVEX " and the model name. 0 and the name unchanged for other codes.
int GetReceiverNameByType(long type, CString& name);
