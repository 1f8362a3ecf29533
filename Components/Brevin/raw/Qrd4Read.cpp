// The newer reader's file check and dataset information, mapping, record loop, dispatch and
// record counters.

#include "Components/Brevin/raw/Qrd4Read.h"

#include "Components/Basics/LittleEndian.h"
#include "Components/Brevin/raw/QrdFrame.h"
#include "Components/Brevin/raw/QrdLibraryText.h"
#include "maker/qv32220/Qv32220.h"
#include "platform/text/NameSeparators.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint8_t kFirstNewerType = 101;
constexpr std::uint8_t kLastNewerType = 142;
constexpr std::uint8_t kSurveyType = 130;
// The file is read through a window of this size, whatever its length: memory stays flat.
constexpr std::size_t kWindowBytes = std::size_t{1} << 20;
// A record with its checksum spans at most 65 537 bytes (a 16-bit length and the sync word).
constexpr std::size_t kLongestRecord = 65537;

// Needs five readable bytes at the pointer. It tests the sync word and the type range alone, so a
// chance match inside other data is possible; length, catalogue and version are checked later.
bool newerRecordStart(const unsigned char* at) {
  return qrd::loadU16(at) == kQrdSync && at[4] >= kFirstNewerType && at[4] <= kLastNewerType;
}

// The range 101 to 142 has gaps: 103 or 129 passes newerRecordStart but is turned down here.
bool inCatalogue(std::uint8_t type) {
  switch (type) {
    case 101: case 102: case 104: case 105: case 108: case 109: case 110: case 111: case 112: case 113:
    case 114: case 115: case 116: case 117: case 120: case 121: case 122: case 123: case 124: case 125:
    case 127: case 128: case 130: case 131: case 140: case 141: case 142:
      return true;
    default:
      return false;
  }
}

// The header record's fields, without touching a reader; false when it does not fit its
// length or its checksum fails.
bool parseHeader(const unsigned char* r, std::uint16_t length, NavraG::_HEADER& header) {
  // The fixed part is 14 bytes and its last byte holds the number of two-byte entries, so 10
  // entries need a length of at least 34.
  if (length < 14) return false;
  NavraG::_HEADER parsed;
  parsed.head.put(0, r, 14);
  const std::uint8_t n = r[13];
  if (14u + 2u * n > length) return false;
  for (std::uint8_t i = 0; i < n; ++i) parsed.entries.push_back(qrd::loadU16(r + 14 + 2 * i));
  for (std::size_t at = 14u + 2u * n; at < length && r[at] != 0 && parsed.text.size() < 63; ++at)
    parsed.text.push_back(static_cast<char>(r[at]));
  // The checksum lies in the two bytes just behind the length, so the caller must hold length + 2
  // bytes. header is assigned only after this test, which leaves the caller's value as it was on
  // failure.
  if (RecordChecksum(r + 2, length, qrd::loadU16(r + length)) != 1) return false;
  parsed.checksum = qrd::loadU16(r + length);
  header = std::move(parsed);
  return true;
}

}  // namespace

CQrd4Read::CQrd4Read(IQrd4ReadSink* sink, int countRecords) : CQrdReadBase(countRecords), sink_(sink) { Init(); }

CQrd4Read::CQrd4Read(const CQrd4Read& other) : CQrdReadBase(other) { *this = other; }

// Copies names, counters, status and sink but not the open file: this reader closes its own handle
// and window and has to open the file for itself.
CQrd4Read& CQrd4Read::operator=(const CQrd4Read& other) {
  if (this == &other) return *this;
  CQrdReadBase::operator=(other);
  header_ = other.header_;
  firmwareVersion_ = other.firmwareVersion_;
  status_ = other.status_;
  sink_ = other.sink_;
  recordCounts_ = other.recordCounts_;
  path_ = other.path_;
  datasetName_ = other.datasetName_;
  fileName_ = other.fileName_;
  Close();
  mainVersionRefused_ = other.mainVersionRefused_;
  return *this;
}

CQrd4Read::~CQrd4Read() { Close(); }

void CQrd4Read::Init() {
  status_ = StatusInitial;
  Close();
  if (!supportedVersions_.empty()) return;
  for (std::uint8_t type : {140, 141, 142}) supportedVersions_.insert(versionKey(type, 0x10));
  supportedVersions_.insert(versionKey(0, 0x11));
  for (std::uint8_t type : {101, 102, 104, 105, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 120, 121, 122, 123,
                            124, 125, 127, 128, 130, 131, 140, 141, 142})
    supportedVersions_.insert(versionKey(type, 0x11));
  for (std::uint8_t type : {0, 104, 108, 111, 113, 120}) supportedVersions_.insert(versionKey(type, 0x12));
}

bool CQrd4Read::refusedOnMismatch(std::uint8_t type) const {
  const bool readAnyway = (type >= 110 && type <= 116) || (type >= 120 && type <= 124) || type == 127 ||
                          type == 140 || type == 141 || type == 142;
  return !readAnyway;
}

// The first failure stays: once status_ is neither valid nor initial, later codes are ignored, and
// Open on the same reader keeps returning that failure until the status is reset.
void CQrd4Read::Status(int code) {
  if (status_ == StatusValid || status_ == StatusInitial) status_ = code;
}

// Returns 1 only if a header, a job and a system record all turn up within the first
// kDatasetSearch bytes.
int CQrd4Read::GetDatasetInfo(const char* path, NavraG::_DATASET_INFO& info) {
  info = NavraG::_DATASET_INFO();
  if (!path || !*path) return 0;
  const long handle = Qv32FileCreate(path, kQv32GenericRead, kQv32OpenExisting, 0x80, 0, nullptr, nullptr, 0);
  if (handle == kQv32InvalidHandle) return 0;
  const std::int32_t size = Qv32FileSize(handle, nullptr, nullptr, 0);
  std::vector<unsigned char> buffer;
  bool ok = size >= kMinimumSize;
  if (ok) {
    buffer.resize(std::min<std::size_t>(static_cast<std::size_t>(size) - 1, kDatasetSearch));
    ok = Qv32FileRead(handle, buffer.data(), buffer.size(), nullptr, nullptr, 0) != 0 &&
         qrd::loadU16(buffer.data()) == kQrdSync;
  }
  Qv32FileClose(handle);
  if (!ok) return 0;
  const std::size_t n = buffer.size();
  bool header = false, job = false, system = false;
  std::size_t p = 0;
  while (p < n && !(header && job && system)) {
    if (p + kQrdFrameSize > n || !newerRecordStart(buffer.data() + p)) {
      ++p;
      continue;
    }
    const QrdFrame frame = QrdFrame::at(buffer.data() + p);
    const unsigned char* r = buffer.data() + p;
    if (frame.type == 101 || frame.type == 102 || frame.type == 104) {
      // One damaged record of these three types fails the whole file, while other types are
      // stepped over by their length without a checksum test.
      if (!QrdRecordIntact(r, n - p)) return 0;
      if (frame.type == 101) {
        if (!parseHeader(r, frame.length, info.header)) return 0;
        header = true;
      } else if (frame.type == 102) {
        info.job.put(0, r, std::min<std::size_t>(frame.length + 2u, NavraG::_DATASET_INFO::kJobSize));
        job = true;
      } else {
        info.system.put(0, r, std::min<std::size_t>(frame.length + 2u, NavraG::_DATASET_INFO::kSystemSize));
        system = true;
      }
    }
    // The length leaves out the two checksum bytes: a record of length 20 takes 22 bytes.
    p += frame.length + 2u;
  }
  return header && job && system ? 1 : 0;
}

int CQrd4Read::ChkQrd(const char* path) {
  NavraG::_DATASET_INFO info;
  return GetDatasetInfo(path, info);
}

// Accepts the path and sets the names but keeps no file open; CreateMmFile does that later. A
// refused path leaves the earlier names in place.
int CQrd4Read::Open(const char* path) {
  if (!path || !*path || !Qv32FileFind(path, nullptr, nullptr, 0) || !static_cast<IQrdRead*>(this)->ChkQrd(path)) {
    Status(StatusOpenFailed);
    return status_;
  }
  ReleaseContents();
  fileName_ = path;
  const std::size_t slash = platform::text::findLastNameSeparator(fileName_);
  path_ = slash == CString::npos ? CString() : fileName_.substr(0, slash + 1);
  datasetName_ = slash == CString::npos ? fileName_ : fileName_.substr(slash + 1);
  if (status_ == StatusValid || status_ == StatusInitial) status_ = StatusValid;
  return status_;
}

CQrd4Read::Source::~Source() { close(); }

// Can be called repeatedly, as -1 marks that there is no handle. The window is merely forgotten
// here because its memory comes from buffer_.
void CQrd4Read::Source::close() {
  if (handle != -1) Qv32FileClose(handle);
  handle = -1;
  size = read = 0;
  window = nullptr;
  capacity = 0;
}

int CQrd4Read::CreateMmFile() {
  if (status_ != StatusValid) return status_;
  Close();
  source_.handle = Qv32FileCreate(fileName_.c_str(), kQv32GenericRead, kQv32OpenExisting, 0x80, 0, nullptr, nullptr, 0);
  const std::int32_t size = source_.handle == -1 ? -1 : Qv32FileSize(source_.handle, nullptr, nullptr, 0);
  if (size <= 0) {
    Close();
    Status(StatusOpenFailed);
    return status_;
  }
  source_.size = static_cast<std::uint32_t>(size);
  source_.capacity = std::min<std::size_t>(kWindowBytes, source_.size);
  source_.window = buffer_.take(source_.capacity);
  if (!source_.window) {
    Close();
    Status(StatusOpenFailed);
    return status_;
  }
  view_ = cursor_ = source_.window;
  size_ = 0;
  if (!FillWindow()) {
    Close();
    Status(StatusOpenFailed);
    return status_;
  }
  if (size_ < 2 || qrd::loadU16(view_) != kQrdSync) {
    Close();
    Status(StatusNotRaw);
    return status_;
  }
  return 0;
}

// Keeps the longest possible record ahead of the cursor by moving the unread tail to the front and
// reading behind it. With 60000 bytes left in a 1048576-byte window, those move and up to 988576
// more are read. Pointers into the window no longer hold after that, so a record passed on from it
// must not be kept by address.
bool CQrd4Read::FillWindow() {
  const std::size_t ahead = static_cast<std::size_t>(view_ + size_ - cursor_);
  const std::uint32_t left = source_.size - source_.read;
  if (left == 0 || ahead >= kLongestRecord + kQrdFrameSize) return true;
  unsigned char* front = source_.window;
  std::memmove(front, cursor_, ahead);
  const std::size_t taken = std::min<std::size_t>(left, source_.capacity - ahead);
  if (Qv32FileRead(source_.handle, front + ahead, static_cast<unsigned long>(taken), nullptr, nullptr, 0) == 0)
    return false;
  source_.read += static_cast<std::uint32_t>(taken);
  view_ = cursor_ = front;
  size_ = static_cast<std::uint32_t>(ahead + taken);
  return true;
}

int CQrd4Read::Close() {
  source_.close();
  view_ = cursor_ = nullptr;
  size_ = 0;
  return 0;
}

void CQrd4Read::ReleaseContents() {
  Close();
  path_.clear();
  datasetName_.clear();
  fileName_.clear();
  header_ = NavraG::_HEADER();
  declaredVersions_.clear();
}

int CQrd4Read::ReadImpl() {
  if (status_ != StatusValid) return status_;
  if (CreateMmFile() != 0) return status_;
  if (ReadObsFile()) {
    Close();
    return 0;
  }
  Close();
  // Failure also drops the names, the header and the declared versions of the file, while status_
  // stays to be returned.
  ReleaseContents();
  return status_;
}

// Returns 1 or 0. The general text is set only if mainVersionRefused_ is clear, so a text already
// left with that refusal is not overwritten.
int CQrd4Read::Scan(const char* path) {
  conversionPass_ = 0;
  mainVersionRefused_ = false;
  const bool ok = Open(path) == 0 && ReadImpl() == 0;
  if (!ok && !mainVersionRefused_) errorText_ = qrd::invalidSourceText(path ? path : "");
  return ok ? 1 : 0;
}

int CQrd4Read::Read(const char* path) {
  conversionPass_ = 1;
  mainVersionRefused_ = false;
  const bool ok = Open(path) == 0 && ReadImpl() == 0;
  if (!ok && !mainVersionRefused_) errorText_ = qrd::invalidSourceText(path ? path : "");
  return ok ? 1 : 0;
}

int CQrd4Read::ReadObsFile() {
  if (status_ != StatusValid || !view_ || cursor_ != view_ || size_ < kQrdFrameSize) return 0;
  readCanceled_ = 0;
  skipObservations_ = 0;
  scanCanceled_ = 0;
  int headerSeen = 0;
  while (!stopRequested()) {
    if (!FillWindow()) {
      Status(StatusOpenFailed);
      break;
    }
    // Before the file's last window the end lies a whole record ahead of the cursor.
    const unsigned char* end = view_ + size_ - kQrdFrameSize;
    if (cursor_ >= end) break;
    const std::size_t available = static_cast<std::size_t>(view_ + size_ - cursor_);
    const QrdFrame frame = QrdFrame::at(cursor_);
    if (OnReadNewRecord(cursor_, available)) {
      if (frame.type == kHeaderType) headerSeen = 1;
      // Reached also for records this pass leaves unread, so they are jumped as a whole and not
      // searched for sync words.
      cursor_ += frame.length + 2u;
      continue;
    }
    // A survey record that fails ends the file with an error, where other failed records lead to a
    // search for the next start.
    if (frame.synced() && frame.type == kSurveyType) {
      Status(StatusSurveyFailed);
      break;
    }
    // Moves at least one byte, so that a failed record whose start looks valid cannot hold the
    // loop in place.
    do {
      ++cursor_;
    } while (cursor_ < end && !newerRecordStart(cursor_));
  }
  if (!headerSeen) {
    // Replaces a valid status with the initial one, so a file without an accepted header record
    // gives 0, while a failure met earlier is kept.
    Status(StatusInitial);
  } else if (conversionPass_) {
    if (sink_) sink_->OnReadEnd();
  } else {
    tracks_.FinishTrack();
  }
  return status_ == StatusValid ? 1 : 0;
}

// The conversion pass reads each type, except that observations, type 120, may be skipped; the
// scan pass reads little beyond what was requested. Type 120 is left out only when the start time
// is set and all the items of the mask are found.
bool CQrd4Read::readsInThisPass(std::uint8_t type) {
  if (type == 120) {
    if (conversionPass_ && !skipObservations_) return true;
    return !(startTimeSet_ == 1 && allFound(0xFE3));
  }
  if (conversionPass_) return true;
  switch (type) {
    case 101: case 104:
      return true;
    case 108: case 109: case 110: case 128:
      return requested(kScanSettings);
    case 113:
      return requested(kScanSettings) || (requested(kScanPointName) && !found(kScanPointName));
    default:
      return false;
  }
}

// Zero sends the caller searching byte by byte, 1 lets it jump the record. The size test comes
// before the body is read and includes the checksum: a length of 100 needs 102 available bytes.
int CQrd4Read::OnReadNewRecord(const unsigned char* record, std::size_t available) {
  if (!record || available < kQrdFrameSize) return 0;
  const QrdFrame frame = QrdFrame::at(record);
  if (!frame.synced() || frame.length < kQrdMinimumLength || frame.length + 2u > available) return 0;
  if (!inCatalogue(frame.type)) return 0;
  if (!versionAccepted(frame.type)) return 0;
  if (!readsInThisPass(frame.type)) return 1;
  const int result = readRecord(frame.type, record, frame.length);
  // Counted in the conversion pass only, so scanning the same file first does not count its
  // records twice.
  if (conversionPass_ && countRecords_) {
    auto& pair = recordCounts_[frame.type];
    if (result)
      ++pair.first;
    else
      ++pair.second;
  }
  return result ? 1 : 0;
}

int CQrd4Read::GetRecordStatistic(unsigned long type, unsigned long& good, unsigned long& bad) {
  if (!countRecords_) return 0;
  good = bad = 0;
  const auto it = type <= 0xFF ? recordCounts_.find(static_cast<std::uint8_t>(type)) : recordCounts_.end();
  if (it == recordCounts_.end()) return 0;
  good = it->second.first;
  bad = it->second.second;
  return 1;
}

// Eight bytes of head and 12 for each type: three types need 44. The buffer given to Save must
// hold this much.
unsigned long CQrd4Read::GetSize() { return 8 + 12 * static_cast<unsigned long>(recordCounts_.size()); }

int CQrd4Read::Save(unsigned char* buffer) {
  if (!buffer) return 0;
  basics::le::putU32(buffer, 2);
  basics::le::putU32(buffer + 4, static_cast<std::uint32_t>(recordCounts_.size()));
  std::size_t at = 8;
  for (const auto& [type, pair] : recordCounts_) {
    basics::le::putU32(buffer + at, type);
    basics::le::putU32(buffer + at + 4, pair.first);
    basics::le::putU32(buffer + at + 8, pair.second);
    at += 12;
  }
  return 1;
}

int CQrd4Read::Load(const unsigned char* buffer, std::size_t length) {
  if (!buffer || length < 8) return 0;
  if (basics::le::getU32(buffer) >= 3) return 0;
  const std::uint32_t n = basics::le::getU32(buffer + 4);
  // The bound of 256 matches the possible type bytes, and 12ull keeps the product in 64 bits. Two
  // entries need 32 bytes in all.
  if (n > 256 || length - 8 < 12ull * n) {
    errorText_ = "record counters: " + std::to_string(n) + " entries do not fit the " + std::to_string(length) +
                 " bytes from offset 8";
    return 0;
  }
  // The types are checked in a loop of their own before the first entry is stored, so a refused
  // buffer leaves the counters unchanged.
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t type = basics::le::getU32(buffer + 8 + 12 * i);
    if (type > 0xFF) {
      errorText_ = "record counters: type " + std::to_string(type) + " at offset " + std::to_string(8 + 12 * i);
      return 0;
    }
  }
  // An entry replaces the counters of its own type; those of types not in the buffer stay, as the
  // map is not cleared.
  for (std::uint32_t i = 0; i < n; ++i) {
    const unsigned char* at = buffer + 8 + 12 * i;
    recordCounts_[static_cast<std::uint8_t>(basics::le::getU32(at))] = {basics::le::getU32(at + 4),
                                                                         basics::le::getU32(at + 8)};
  }
  return 1;
}
