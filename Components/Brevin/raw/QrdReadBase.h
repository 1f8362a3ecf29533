#pragma once
// What both raw readers share: the reader interface, the cancel and pass flags, the record
// versions the reader understands and those the file's header declares, and the version check.

#include "Components/Brevin/raw/QrdScan.h"
#include "Components/Brevin/raw/QrdTrackTarget.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <set>

class IQrdRead {
 public:
  virtual ~IQrdRead() {}
  virtual int ChkQrd(const char* path) = 0;
  virtual int Read(const char* path) = 0;
  virtual void CancelRead() = 0;
  virtual void SkipObservations() = 0;
  virtual int IsReadCanceled() = 0;
  virtual void ClearCounter() = 0;
  virtual int GetRecordStatistic(unsigned long type, unsigned long& good, unsigned long& bad) = 0;
  // Restores the counters from an image of length bytes; 0 for a null, short or bad image.
  virtual int Load(const unsigned char* buffer, std::size_t length) = 0;
  virtual int Save(unsigned char* buffer) = 0;
  virtual unsigned long GetSize() = 0;
};

// The memory a reader reads its file into, kept for all its passes: fresh memory costs a page
// fault for each of its pages on every pass. A copy of a reader starts without one.
class CQrdReadBuffer {
 public:
  CQrdReadBuffer() = default;
  CQrdReadBuffer(const CQrdReadBuffer&) {}
  CQrdReadBuffer& operator=(const CQrdReadBuffer&) { return *this; }
  // At least size bytes, their content undefined; null when the memory cannot be had.
  unsigned char* take(std::size_t size) {
    if (size > size_) {
      bytes_.reset(new (std::nothrow) unsigned char[size]);
      size_ = bytes_ ? size : 0;
    }
    return bytes_.get();
  }

 private:
  std::unique_ptr<unsigned char[]> bytes_;
  std::size_t size_ = 0;
};

class CQrdReadBase : public CQrdScan, public IQrdRead {
 public:
  explicit CQrdReadBase(int countRecords);
  CQrdReadBase(const CQrdReadBase& other) = default;
  CQrdReadBase& operator=(const CQrdReadBase& other) = default;
  ~CQrdReadBase() override = default;

  void CancelRead() override { readCanceled_ = 1; }
  void SkipObservations() override { skipObservations_ = 1; }
  int IsReadCanceled() override { return readCanceled_; }

  // The converter that takes the tracks of the conversion pass (null: nobody).
  void SetTrackTarget(IQrdTrackTarget* target) { trackTarget_ = target; }

  // 1 when a record of type in the given version may be read.
  int CheckVersion(unsigned char type, unsigned char version) const;

  // Key of supportedVersions: type in the low byte, version in the high byte.
  static std::uint16_t versionKey(std::uint8_t type, std::uint8_t version) {
    return static_cast<std::uint16_t>(type | (version << 8));
  }

 protected:
  virtual std::uint8_t headerType() const = 0;
  // Types refused when their version is neither supported nor of a supported main version.
  virtual bool refusedOnMismatch(std::uint8_t type) const = 0;
  // Common dispatch step: for any type but the header, a header must have been read and the
  // declared version (0 for an undeclared type, which is then entered) must pass the check.
  bool versionAccepted(std::uint8_t type);
  bool stopRequested() const { return readCanceled_ != 0 || scanCanceled_ != 0; }
  // Conversion pass, a settings record that can start a track: the track it started in the
  // scan (null when none), handed to the track target first.
  CQrdTrack* RouteTrack(unsigned char type, unsigned long ordinal) {
    CQrdTrack* track = tracks_.GetTrack(type, ordinal);
    if (track && trackTarget_) trackTarget_->WriteTrack(track);
    return track;
  }

  int readCanceled_ = 0;
  int skipObservations_ = 0;
  int conversionPass_ = 0;
  int countRecords_ = 0;
  std::set<std::uint16_t> supportedVersions_;
  std::map<std::uint8_t, std::uint8_t> declaredVersions_;
  IQrdTrackTarget* trackTarget_ = nullptr;
};
