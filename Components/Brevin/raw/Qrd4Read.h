#pragma once
// Reader of the newer raw generation (record types 101 to 142): the whole file mapped, a
// status code, the dataset information of a file's first 2048 bytes, dispatch, decoding,
// scan-pass work and delivery to an IQrd4ReadSink.

#include "Components/Brevin/raw/Qrd4ReadSink.h"
#include "Components/Brevin/raw/QrdReadBase.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "maker/qv32220/Qv32220.h"

class CQrd4Read : public CQrdReadBase {
 public:
  static constexpr std::uint8_t kHeaderType = 101;
  static constexpr std::size_t kDatasetSearch = 2048;
  static constexpr std::int32_t kMinimumSize = 256;
  enum StatusCode : int { StatusValid = 0, StatusOpenFailed = 1, StatusNotRaw = 3, StatusSurveyFailed = 10,
                          StatusInitial = 255 };

  explicit CQrd4Read(IQrd4ReadSink* sink = nullptr, int countRecords = 0);
  CQrd4Read(const CQrd4Read& other);
  CQrd4Read& operator=(const CQrd4Read& other);
  ~CQrd4Read() override;

  int ChkQrd(const char* path) override;
  int Scan(const char* path) override;
  int Read(const char* path) override;
  void ClearCounter() override { recordCounts_.clear(); }
  int GetRecordStatistic(unsigned long type, unsigned long& good, unsigned long& bad) override;
  int Load(const unsigned char* buffer, std::size_t length) override;
  int Save(unsigned char* buffer) override;
  unsigned long GetSize() override;

  // 1 when the file's first 2048 bytes hold intact header, job and system records; fills info.
  static int GetDatasetInfo(const char* path, NavraG::_DATASET_INFO& info);
  static int GetAntennaByType(long code, CString& name);

  int Open(const char* path);
  int ReadImpl();
  int CreateMmFile();
  int Close();
  void ReleaseContents();
  void Init();

  int Status() const { return status_; }
  // Records code only while the status is 0 or 255: the first error wins.
  void Status(int code);
  bool IsValid() const { return status_ == StatusValid; }
  const CString& Path() const { return path_; }
  const CString& DatasetName() const { return datasetName_; }
  const CString& Filename() const { return fileName_; }
  // The cursor's offset in the file (0 outside a pass).
  std::size_t GetFilePosition() const {
    return view_ ? source_.read - size_ + static_cast<std::size_t>(cursor_ - view_) : 0;
  }

  // The dispatcher the loop calls with a record of which available bytes lie in memory.
  int OnReadNewRecord(const unsigned char* record, std::size_t available);

 protected:
  std::uint8_t headerType() const override { return kHeaderType; }
  bool refusedOnMismatch(std::uint8_t type) const override;

 private:
  int ReadObsFile();
  bool readsInThisPass(std::uint8_t type);
  int readRecord(std::uint8_t type, const unsigned char* r, std::uint16_t length);
  int readHeader(const unsigned char* r, std::uint16_t length);
  int readSystem(const unsigned char* r, std::uint16_t length);
  int readAntennaType(const unsigned char* r, std::uint16_t length);
  int readAntennaHeight(const unsigned char* r, std::uint16_t length);
  int readDateTime(const unsigned char* r, std::uint16_t length);
  int readPoint(const unsigned char* r, std::uint16_t length);
  int readLoggingRate(const unsigned char* r, std::uint16_t length);
  int readObservation(const unsigned char* r, std::uint16_t length);
  int readReference(const unsigned char* r, std::uint16_t length);
  int readInitialization(const unsigned char* r, std::uint16_t length);
  int readExtSensor(const unsigned char* r, std::uint16_t length);
  int readEventDescr(const unsigned char* r, std::uint16_t length);
  int readInterval(const unsigned char* r, std::uint16_t length);
  int readGlonassEphemeris(const unsigned char* r, std::uint16_t length);
  int readGlonassClock(const unsigned char* r, std::uint16_t length);
  int readFixed(const unsigned char* r, std::uint16_t length);

  // The file of one reader and one pass, read in windows: a copy starts without one.
  struct Source {
    Source() = default;
    Source(const Source&) {}
    Source& operator=(const Source&) { return *this; }
    ~Source();
    void close();
    Qv32Handle handle = -1;
    std::uint32_t size = 0;  // the file's size
    std::uint32_t read = 0;  // bytes of the file taken into the window so far
    unsigned char* window = nullptr;  // in the reader's buffer
    std::size_t capacity = 0;
  };
  // Keeps every record that starts in the window whole in it: when fewer than the longest
  // record's bytes remain ahead of the cursor, they move to the window's front and the file
  // fills the rest. False when the file cannot be read.
  bool FillWindow();

  NavraG::_HEADER header_;
  std::uint32_t firmwareVersion_ = 0;
  int status_ = StatusInitial;
  IQrd4ReadSink* sink_ = nullptr;
  std::map<std::uint8_t, std::pair<std::uint32_t, std::uint32_t>> recordCounts_;
  CString path_;
  CString datasetName_;
  CString fileName_;
  Source source_;
  CQrdReadBuffer buffer_;
  const unsigned char* view_ = nullptr;
  const unsigned char* cursor_ = nullptr;
  std::uint32_t size_ = 0;
  bool mainVersionRefused_ = false;
  // Emptied and filled again for each observation record: an epoch allocates nothing.
  NavraG::_OBSERVATION observation_;
};
