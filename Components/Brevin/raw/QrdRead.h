#pragma once
// Reader of the older raw generation (record types 1 to 28): file check, chunked record loop
// with resynchronisation, dispatch, decoding, scan-pass work and delivery to an IQrdReadSink.

#include "Components/Brevin/raw/QrdReadBase.h"
#include "Components/Brevin/raw/QrdReadSink.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class CQrdRead : public CQrdReadBase {
 public:
  static constexpr std::size_t kCounterPairs = 29;
  static constexpr std::uint8_t kHeaderType = 1;

  explicit CQrdRead(IQrdReadSink* sink = nullptr, int countRecords = 0);
  CQrdRead(const CQrdRead& other) = default;
  CQrdRead& operator=(const CQrdRead& other) = default;
  ~CQrdRead() override = default;

  int ChkQrd(const char* path) override;
  int Scan(const char* path) override;
  int Read(const char* path) override;
  void ClearCounter() override;
  int GetRecordStatistic(unsigned long type, unsigned long& good, unsigned long& bad) override;
  int Load(const unsigned char* buffer, std::size_t length) override;
  int Save(unsigned char* buffer) override;
  unsigned long GetSize() override;

  // Codes 1 to 17 of the older antenna table; 0 and an empty name otherwise.
  static int GetAntennaByType(long code, CString& name);

  // Scan-pass handover of a decoded point or temporary point.
  void SetPointValues(const NavraC::_POINT& point, CQrdTrack::RecordSource source, unsigned long ordinal);

  // The dispatcher the loop calls with a record of which available bytes lie in memory.
  int OnReadNewRecord(const unsigned char* record, std::size_t available);

 protected:
  std::uint8_t headerType() const override { return kHeaderType; }
  bool refusedOnMismatch(std::uint8_t type) const override;

 private:
  using Reader = int (CQrdRead::*)(const unsigned char* record, std::uint16_t length);

  int ReadImpl(const char* path);
  int ReadObsFile(long handle, std::int32_t size);
  bool readsInThisPass(std::uint8_t type);
  int readRecord(std::uint8_t type, const unsigned char* record, std::uint16_t length);
  void readDeferredRecord();
  void count(std::uint8_t type, bool good);

  int readHeader(const unsigned char* r, std::uint16_t length);
  int readFixed(const unsigned char* r, std::uint16_t length);
  int readSystem(const unsigned char* r, std::uint16_t length);
  int readAntennaType(const unsigned char* r, std::uint16_t length);
  int readAntennaHeight(const unsigned char* r, std::uint16_t length);
  int readDateTime(const unsigned char* r, std::uint16_t length);
  int readReference(const unsigned char* r, std::uint16_t length);
  int readInitialization(const unsigned char* r, std::uint16_t length);
  int readPoint(const unsigned char* r, std::uint16_t length);
  int readExtSensor(const unsigned char* r, std::uint16_t length);
  int readEventDescr(const unsigned char* r, std::uint16_t length);
  int readEvent(const unsigned char* r, std::uint16_t length);
  int readHiddenPoint(const unsigned char* r, std::uint16_t length);
  int readObservation(const unsigned char* r, std::uint16_t length);
  int readLoggingRate(const unsigned char* r, std::uint16_t length);
  void scanObservationTypes(std::uint8_t type, const QrdImage& decoded);

  IQrdReadSink* sink_ = nullptr;
  CQrdReadBuffer chunk_;
  int dateTimeSeen_ = 1;
  int deferredType_ = 0;
  bool readingDeferred_ = false;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> recordCounts_;
  // Emptied and filled again for each observation record: an epoch allocates nothing.
  NavraC::_OBSERVATION_FULL fullObservation_;
  NavraC::_OBSERVATION_COMP compactObservation_;
};
