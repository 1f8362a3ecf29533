// The older reader's file check, chunked record loop, dispatch and record counters.

#include "Components/Brevin/raw/QrdRead.h"

#include "Components/Basics/LittleEndian.h"
#include "Components/Brevin/raw/QrdFrame.h"
#include "Components/Brevin/raw/QrdLibraryText.h"
#include "maker/qv32220/Qv32220.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::uint8_t kLastOlderType = 28;

// Closes a Qv32 handle when the scope ends.
class FileHandle {
 public:
  // Opening may fail, so valid() has to be checked before get() is used.
  explicit FileHandle(const char* path)
      : handle_(Qv32FileCreate(path, kQv32GenericRead, kQv32OpenExisting, 0x80, 0, nullptr, nullptr, 0)) {}
  ~FileHandle() {
    if (handle_ != kQv32InvalidHandle) Qv32FileClose(handle_);
  }
  // A copy would close the same handle a second time.
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  long get() const { return handle_; }
  bool valid() const { return handle_ != kQv32InvalidHandle; }

 private:
  long handle_;
};

// Needs five readable bytes. Testing the type as well as the sync word rejects many chance matches
// inside payload data.
bool olderRecordStart(const unsigned char* at) {
  return qrd::loadU16(at) == kQrdSync && at[4] >= 1 && at[4] <= kLastOlderType;
}

// The next position from from on whose sync word is followed by an older type, or the end of
// the search (the last four bytes of the chunk are not searched).
std::size_t resynchronise(const unsigned char* chunk, std::size_t from, std::size_t size) {
  // The bound keeps all five bytes of a frame readable. Without a match in a 100-byte chunk the
  // result is 96, and callers recognise this by fewer than five bytes being left.
  std::size_t pos = from;
  while (pos + 4 < size && !olderRecordStart(chunk + pos)) ++pos;
  return pos;
}

}  // namespace

CQrdRead::CQrdRead(IQrdReadSink* sink, int countRecords) : CQrdReadBase(countRecords), sink_(sink) {
  // Types 0 to 27 all accept version 0x11. The pairs below add further versions for some of them,
  // and type 28 with its only one.
  for (std::uint8_t type = 0; type <= 27; ++type) supportedVersions_.insert(versionKey(type, 0x11));
  for (auto [type, version] : std::array<std::pair<std::uint8_t, std::uint8_t>, 9>{
           {{4, 0x12}, {0, 0x21}, {11, 0x21}, {13, 0x21}, {18, 0x51}, {18, 0x61}, {19, 0x21}, {20, 0x21}, {28, 0x11}}})
    supportedVersions_.insert(versionKey(type, version));
  if (countRecords_) recordCounts_.assign(kCounterPairs, {0, 0});
}

bool CQrdRead::refusedOnMismatch(std::uint8_t type) const {
  switch (type) {
    case 2: case 4: case 5: case 8: case 9: case 10: case 25: case 28:
      return true;
    default:
      return false;
  }
}

// Accepts a file that starts with a zero byte followed directly by an intact header record. Only
// the start of the file is examined, so damage further on is not noticed here.
int CQrdRead::ChkQrd(const char* path) {
  if (!path || !*path) return 0;
  FileHandle file(path);
  if (!file.valid()) return 0;
  const std::int32_t size = Qv32FileSize(file.get(), nullptr, nullptr, 0);
  if (size < 28) return 0;
  unsigned char first = 0xFF;
  if (!Qv32FileRead(file.get(), &first, 1, nullptr, nullptr, 0) || first != 0) return 0;
  // At most 256 bytes are read, so a header record with a length above 254 fails the check. The
  // size test above keeps the buffer at 27 bytes or more.
  std::vector<unsigned char> buffer(static_cast<std::size_t>(std::min<std::int32_t>(size - 1, 256)));
  if (!Qv32FileRead(file.get(), buffer.data(), buffer.size(), nullptr, nullptr, 0)) return 0;
  if (buffer.size() < kQrdFrameSize || buffer[4] != kHeaderType) return 0;
  return QrdRecordIntact(buffer.data(), buffer.size());
}

// Differs from Read only in the pass flag, which decides which records are read, whether they are
// counted and what happens at the end.
int CQrdRead::Scan(const char* path) {
  conversionPass_ = 0;
  return ReadImpl(path);
}

int CQrdRead::Read(const char* path) {
  conversionPass_ = 1;
  return ReadImpl(path);
}

// An empty path fails without setting an error text. The file is opened again because ChkQrd
// closes its own handle.
int CQrdRead::ReadImpl(const char* path) {
  if (!path || !*path) return 0;
  if (!static_cast<IQrdRead*>(this)->ChkQrd(path)) {
    errorText_ = qrd::invalidSourceText(path);
    return 0;
  }
  FileHandle file(path);
  if (!file.valid()) {
    errorText_ = qrd::invalidSourceText(path);
    return 0;
  }
  dateTimeSeen_ = 0;
  const int result = ReadObsFile(file.get(), Qv32FileSize(file.get(), nullptr, nullptr, 0));
  // Success needs a header record and an accepted type 10 record. In a conversion the sink may
  // already have received OnReadEnd when this fails, so callers have to go by the return value.
  if (!dateTimeSeen_ || !result) {
    errorText_ = qrd::invalidSourceText(path);
    return 0;
  }
  return result;
}

// Reads the observation record that OnReadNewRecord set aside during a scan. Its length was
// checked before it was copied, so the frame can be used directly.
void CQrdRead::readDeferredRecord() {
  if (deferredRecord_.empty()) return;
  // Moving the bytes out and clearing the member leaves nothing pending while the record is read,
  // and the local copy keeps the data alive.
  const std::vector<std::uint8_t> record = std::move(deferredRecord_);
  deferredRecord_.clear();
  readingDeferred_ = true;
  const QrdFrame frame = QrdFrame::at(record.data());
  readObservation(record.data(), frame.length);
  readingDeferred_ = false;
  SetDone(kScanLastObs);
  deferredType_ = 0;
}

// Walks the file chunk by chunk and hands over each complete record. Returns 1 only when a header
// record was accepted, whatever else was read.
int CQrdRead::ReadObsFile(long handle, std::int32_t size) {
  unsigned char first = 0xFF;
  if (size < 1 || !Qv32FileRead(handle, &first, 1, nullptr, nullptr, 0) || first != 0) return 0;
  std::uint32_t remaining = static_cast<std::uint32_t>(size) - 1;
  readCanceled_ = 0;
  skipObservations_ = 0;
  scanCanceled_ = 0;
  int headerSeen = 0;
  // No chunk is larger than the first.
  unsigned char* const chunkBuffer = chunk_.take(std::min(remaining, kQrdChunkSize));
  if (!chunkBuffer) return 0;
  // Position in the file after the bytes read so far. Together with remaining it always adds up to
  // size, which the step back below depends on.
  std::uint32_t fileOffset = 1;

  while (remaining > 0 && !stopRequested()) {
    readDeferredRecord();
    const std::uint32_t chunk = std::min(remaining, kQrdChunkSize);
    if (!Qv32FileRead(handle, chunkBuffer, chunk, nullptr, nullptr, 0)) break;
    remaining -= chunk;
    fileOffset += chunk;
    const unsigned char* data = chunkBuffer;

    std::size_t pos = 0;
    bool haveFrame = chunk >= kQrdFrameSize;
    QrdFrame frame = haveFrame ? QrdFrame::at(data) : QrdFrame{};
    if (haveFrame && !frame.synced()) {
      pos = resynchronise(data, 0, chunk);
      haveFrame = chunk - pos >= kQrdFrameSize;
      if (haveFrame) frame = QrdFrame::at(data + pos);
    }
    while (haveFrame && !stopRequested()) {
      const bool fits = pos + 2 + frame.length <= chunk;
      // A record that runs past the chunk is read again at the start of the next one.
      if (!fits && remaining > 0) break;
      // A length below the frame (a zeroed or damaged length field), and in the last chunk a
      // length past the end of the file, is passed over like any other refused record, so
      // the records after it still arrive.
      const bool ok = fits && frame.length >= kQrdMinimumLength && OnReadNewRecord(data + pos, chunk - pos) != 0;
      // Records that this pass does not need also return 1, so they are stepped over by their
      // length instead of being searched byte by byte.
      if (ok) {
        if (frame.type == kHeaderType) headerSeen = 1;
        pos += frame.length + 2u;
      } else {
        // Starting one byte further on guarantees progress, and finds a real record that lies
        // inside the span of a false one.
        pos = resynchronise(data, pos + 1, chunk);
      }
      if (chunk - pos < kQrdFrameSize) {
        haveFrame = false;
        break;
      }
      frame = QrdFrame::at(data + pos);
      if (!frame.synced()) {
        pos = resynchronise(data, pos, chunk);
        if (chunk - pos < kQrdFrameSize) {
          haveFrame = false;
          break;
        }
        frame = QrdFrame::at(data + pos);
      }
    }
    // True when unread bytes are left at the end: too few for a frame, or a record that reaches
    // the chunk's end.
    const bool recordCut = pos < chunk && (!haveFrame || pos + 2 + frame.length >= chunk);
    if (remaining > 0 && recordCut && !stopRequested()) {
      // Example: a record of length 30 at 524280 in the first chunk leaves 8 bytes, so the offset
      // goes back from 524289 to 524281. A record takes at most 65537 bytes, so a full chunk
      // always moves the reading forward.
      const std::uint32_t back = static_cast<std::uint32_t>(chunk - pos);
      fileOffset -= back;
      if (!Qv32FileSeek(handle, static_cast<std::int32_t>(fileOffset), nullptr, nullptr, 0)) break;
      remaining += back;
    } else {
      readDeferredRecord();
    }
  }
  // Without a header neither the sink nor the track list is told that reading has ended.
  if (headerSeen) {
    if (conversionPass_) {
      if (sink_) sink_->OnReadEnd();
    } else {
      tracks_.FinishTrack();
    }
  }
  return headerSeen;
}

// During a scan only the listed types are read, some of them just when their information was
// requested. Types 19 and 20 are read until the start time is set and everything in their mask was
// found; a conversion applies that limit only while skipObservations_ is set.
bool CQrdRead::readsInThisPass(std::uint8_t type) {
  if (conversionPass_) {
    if ((type == 19 || type == 20) && skipObservations_)
      return !(startTimeSet_ == 1 && allFound(type == 19 ? 0xB61 : 0xFE1));
    return true;
  }
  switch (type) {
    case 1: case 4:
      return true;
    case 8: case 9: case 10: case 28:
      return requested(kScanSettings);
    case 13: case 26:
      return requested(kScanSettings) || (requested(kScanPointName) && !found(kScanPointName));
    case 19: case 20:
      return !(startTimeSet_ == 1 && allFound(type == 19 ? 0xB61 : 0xFE1));
    default:
      return false;
  }
}

void CQrdRead::count(std::uint8_t type, bool good) {
  if (!countRecords_ || type >= recordCounts_.size()) return;
  if (good)
    ++recordCounts_[type].first;
  else
    ++recordCounts_[type].second;
}

// Returns 0 for a refused or unreadable record, which makes the caller search for the next sync
// word.
int CQrdRead::OnReadNewRecord(const unsigned char* record, std::size_t available) {
  if (!record || available < kQrdFrameSize) return 0;
  const QrdFrame frame = QrdFrame::at(record);
  if (!frame.synced() || frame.length < kQrdMinimumLength || frame.length + 2u > available) return 0;
  if (frame.type < 1 || frame.type > kLastOlderType) return 0;
  if (!versionAccepted(frame.type)) return 0;
  // Noted before the pass filter, because ReadImpl needs this mark even in a scan that does not
  // read type 10.
  if (frame.type == 10) dateTimeSeen_ = 1;
  if (!conversionPass_ && (frame.type == 19 || frame.type == 20) && requested(kScanLastObs)) {
    // Each later observation overwrites the copy, so the latest one is kept. The bytes must be
    // copied because the chunk buffer is reused.
    deferredRecord_.assign(record, record + frame.length + 2);
    deferredType_ = frame.type;
  }
  if (!readsInThisPass(frame.type)) return 1;
  const int result = readRecord(frame.type, record, frame.length);
  // Only records that reached readRecord are counted here; those refused above are not.
  if (conversionPass_) count(frame.type, result != 0);
  return result != 0 ? 1 : 0;
}

// With counting off the table ends up empty, so GetSize then returns 8.
void CQrdRead::ClearCounter() {
  recordCounts_.clear();
  if (countRecords_) recordCounts_.assign(kCounterPairs, {0, 0});
}

// The outputs are left untouched when 0 is returned.
int CQrdRead::GetRecordStatistic(unsigned long type, unsigned long& good, unsigned long& bad) {
  if (!countRecords_ || type >= recordCounts_.size()) return 0;
  good = recordCounts_[type].first;
  bad = recordCounts_[type].second;
  return 1;
}

unsigned long CQrdRead::GetSize() { return 8 + 8 * static_cast<unsigned long>(recordCounts_.size()); }

// The buffer must have room for GetSize() bytes, since no length is passed. It receives the word
// 1, the number of pairs, then each good and bad count: three pairs take 32 bytes.
int CQrdRead::Save(unsigned char* buffer) {
  if (!buffer) return 0;
  basics::le::putU32(buffer, 1);
  basics::le::putU32(buffer + 4, static_cast<std::uint32_t>(recordCounts_.size()));
  for (std::size_t i = 0; i < recordCounts_.size(); ++i) {
    basics::le::putU32(buffer + 8 + 8 * i, recordCounts_[i].first);
    basics::le::putU32(buffer + 12 + 8 * i, recordCounts_[i].second);
  }
  return 1;
}

int CQrdRead::Load(const unsigned char* buffer, std::size_t length) {
  if (!buffer || length < 8) return 0;
  if (basics::le::getU32(buffer) > 1) return 0;
  const std::uint32_t n = basics::le::getU32(buffer + 4);
  // The 64-bit product cannot wrap, and length is already known to be at least 8. Three pairs need
  // a length of 32 or more.
  if (n > kCounterPairs || length - 8 < 8ull * n) {
    errorText_ = "record counters: " + std::to_string(n) + " pairs do not fit the " + std::to_string(length) +
                 " bytes from offset 8";
    return 0;
  }
  // The table grows when needed but never shrinks, so counters from n onwards keep their earlier
  // values.
  if (n > recordCounts_.size()) recordCounts_.resize(n, {0, 0});
  for (std::uint32_t i = 0; i < n; ++i)
    recordCounts_[i] = {basics::le::getU32(buffer + 8 + 8 * i), basics::le::getU32(buffer + 12 + 8 * i)};
  return 1;
}
