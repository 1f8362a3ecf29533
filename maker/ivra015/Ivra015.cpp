/*
 * Implements a C-style interface for files made of a header line followed by block and record
 * lines. IVR_Analyse reads a file and passes its records to a callback, IVR_Build asks a callback
 * for records and writes the file, and IVR_SetDataFile, IVR_Write and IVR_CloseDataFile write one
 * step by step. The open file, the number of decimals and the last build failure live in function
 * statics without a lock, so calls must not overlap.
 */
#include "maker/ivra015/Ivra015.h"

#include "maker/ivra015/IvraText.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/FileFromText.h"

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// 67108864 bytes; limits both what is read and the body that IVR_Build collects.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
constexpr std::size_t kMaxErrors = 100;

struct DataFile {
  enum Use { None, Writing, Reading } use = None;
  std::string path;  // native
  ivra::Header header;
  bool haveHeader = false;
  // Kept apart from the header line, which can still change and is made anew at each save.
  std::string blocks;  // block lines written so far, with CR LF
};

DataFile& dataFile() {
  static DataFile file;
  return file;
}

std::string& writeFailure() {
  static std::string failure;
  return failure;
}

int& decimalsSet() {
  static int decimals = 3;
  return decimals;
}

std::string native(const char* path) { return platform::fs::pathOfText(path).native(); }

std::string withHeader(const DataFile& file) {
  ivra::Header header = file.header;
  // The number set by IVR_SetDecimals replaces the one in the header record.
  header.decimals = decimalsSet();
  return ivra::headerLine(header) + "\r\n" + file.blocks;
}

}  // namespace

short IVR_Analyse(const char* path, const char* errorFile, IVR_ANALYSE_CALLBACK callback, short mode, long* records,
                  long* errors) {
  if (!path || !errorFile || !callback || (mode != IVR_MODE_READ && mode != IVR_MODE_CHECK)) return IVR_BAD_CALL;
  std::string text;
  std::vector<ivra::LineError> found;
  long delivered = 0;
  bool stopped = false;
  if (const platform::fs::Result read = platform::fs::readFile(native(path), text, kMaxFileBytes); !read) {
    found.push_back({0, read.error});
  } else {
    const ivra::ReadOutcome outcome =
        ivra::readText(text, mode == IVR_MODE_READ, kMaxErrors, [&](const ivra::Item& item) {
          if (item.kind == ivra::Item::BlockLine) return true;
          // The callback takes a writable pointer, so it gets a copy, valid only until it returns.
          // The record is counted first, so one answered with IVR_STOP is included.
          std::vector<unsigned char> record(item.record.begin(), item.record.end());
          ++delivered;
          return callback(static_cast<short>(item.type), record.data()) != IVR_STOP;
        });
    found = outcome.errors;
    stopped = outcome.stopped;
  }
  if (records) *records = delivered;
  if (errors) *errors = static_cast<long>(found.size());
  // The listing is the user's to read: it names the file by its drive path, never by this
  // machine's, a folder in GBK bytes beside its UTF-8 twin by the twin's mark.
  const std::string file = native(path);
  const std::string shown = platform::fs::shownPathMarked(file);
  std::string listing;
  for (const ivra::LineError& error : found)
    listing += shown + ":" + std::to_string(error.line) + ": " + platform::fs::reasonShowing(error.reason, file, shown) + "\r\n";
  // The listing is saved even when it is empty. A failure here outranks the other results; then
  // come a read failure, listed errors and the stop.
  if (!platform::fs::atomicSave(native(errorFile), listing, platform::fs::intoFolder({native(path)}))) return IVR_CANNOT_WRITE;
  if (!found.empty()) return found.front().line == 0 ? IVR_CANNOT_READ : IVR_ERRORS_LISTED;
  return stopped ? IVR_STOP : IVR_OK;
}

short IVR_SetDataFile(const char* path) {
  if (!path || !*path) return IVR_BAD_CALL;
  DataFile& file = dataFile();
  file = DataFile{};
  file.use = DataFile::Writing;
  file.path = native(path);
  // Saves a file with the header line alone, so an unwritable path shows now and not at the first
  // IVR_Write.
  return platform::fs::atomicSave(file.path, withHeader(file), platform::fs::userDocument(platform::fs::readsNothing())) ? IVR_OK : IVR_CANNOT_WRITE;
}

short IVR_Write(short type, const void* record) {
  DataFile& file = dataFile();
  if (file.use != DataFile::Writing || !record) return IVR_BAD_CALL;
  const auto* bytes = static_cast<const unsigned char*>(record);
  if (type == ivra::kHeaderRecord) {
    const ivra::Header header = ivra::headerFromRecord(bytes);
    // Blocks already written use the old separators, so a header that changes them is refused.
    if (!file.blocks.empty() &&
        (header.separator != file.header.separator || header.recordEnd != file.header.recordEnd))
      return IVR_BAD_RECORD;
    file.header = header;
    file.haveHeader = true;
  } else if (type != ivra::kHeaderBlock) {  // the header line stands for block 1
    std::vector<int> fields;
    std::string line;
    std::string error;
    if (!ivra::fieldListOf(bytes, fields) || !ivra::blockLine(file.header, type, fields, line, error))
      return IVR_BAD_RECORD;
    file.blocks += line + "\r\n";
  }
  // Rewrites the whole file at each call, so after a success the disk holds everything written so
  // far.
  return platform::fs::atomicSave(file.path, withHeader(file), platform::fs::userDocument(platform::fs::readsNothing())) ? IVR_OK : IVR_CANNOT_WRITE;
}

short IVR_CloseDataFile() {
  DataFile& file = dataFile();
  const bool open = file.use != DataFile::None;
  // Nothing needs saving, since each write already did; a second close finds no open file and
  // returns IVR_BAD_CALL.
  file = DataFile{};
  return open ? IVR_OK : IVR_BAD_CALL;
}

short IVR_OpenDataFile(const char* path) {
  if (!path) return IVR_BAD_CALL;
  DataFile& file = dataFile();
  file = DataFile{};
  std::string text;
  if (!platform::fs::readFile(native(path), text, kMaxFileBytes)) return IVR_CANNOT_READ;
  std::optional<ivra::Header> header;
  // Returning false stops at the first item, whose header is all that is wanted.
  const ivra::ReadOutcome outcome = ivra::readText(text, true, 1, [&](const ivra::Item& item) {
    header = item.header;
    return false;
  });
  if (!header) return IVR_ERRORS_LISTED;
  file.use = DataFile::Reading;
  file.path = native(path);
  file.header = *header;
  file.haveHeader = true;
  return IVR_OK;
}

short IVR_GetDecimals(void* decimals) {
  const DataFile& file = dataFile();
  if (!decimals || file.use != DataFile::Reading) return IVR_BAD_CALL;
  // The buffer needs at least two bytes: the number goes into byte 1 and byte 0 stays as it was.
  static_cast<unsigned char*>(decimals)[1] = static_cast<unsigned char>(file.header.decimals);
  return IVR_OK;
}

short IVR_SetDecimals(const void* decimals) {
  if (!decimals) return IVR_BAD_CALL;
  const int value = static_cast<const unsigned char*>(decimals)[1];
  if (value > 9) return IVR_BAD_CALL;
  // Takes effect when a header line is next made, also for a file already open for writing.
  decimalsSet() = value;
  return IVR_OK;
}

short IVR_Build(const char* path, IVR_BUILD_CALLBACK callback) {
  if (!path || !callback) return IVR_BAD_CALL;
  ivra::Header header;
  bool haveHeader = false;
  std::string body;
  std::vector<int> fields;
  int recordType = 0;
  bool inBlock = false;
  // The first call to the callback passes operation 3, the later ones 1.
  short operation = 3;
  while (true) {
    short type = 0;
    void* record = nullptr;
    const short answer = callback(operation, &type, &record);
    operation = 1;
    if (answer == IVR_NO_MORE) break;
    // Any other answer goes back to the caller unchanged, and nothing has been saved by then.
    if (answer != IVR_OK) return answer;
    if (!record) return IVR_BAD_RECORD;
    const auto* bytes = static_cast<const unsigned char*>(record);
    std::string line;
    std::string error;
    if (const std::optional<int> ofBlock = ivra::recordTypeOfBlock(type)) {
      // A block sets the field list and the record type for the lines after it, until the next
      // block.
      if (!ivra::fieldListOf(bytes, fields)) return IVR_BAD_RECORD;
      recordType = *ofBlock;
      inBlock = true;
      if (type == ivra::kHeaderBlock) continue;  // the header line stands for block 1
      if (!ivra::blockLine(header, type, fields, line, error)) return IVR_BAD_RECORD;
    } else if (type == ivra::kHeaderRecord) {
      // The header is accepted once and before any line, because lines are formatted with it as
      // they arrive.
      if (haveHeader || !body.empty()) return IVR_BAD_RECORD;
      header = ivra::headerFromRecord(bytes);
      haveHeader = true;
      continue;
    } else {
      // A record needs a block before it and the type that block announced.
      if (!inBlock || type != recordType) return IVR_BAD_RECORD;
      if (!ivra::recordLine(header, type, fields, bytes, line, error)) return IVR_BAD_RECORD;
    }
    body += line + "\r\n";
    if (body.size() > kMaxFileBytes) return IVR_CANNOT_WRITE;
  }
  header.decimals = decimalsSet();
  const platform::fs::Result saved =
      platform::fs::atomicSave(native(path), ivra::headerLine(header) + "\r\n" + body, platform::fs::userDocument(platform::fs::readsNothing()));
  writeFailure() = saved.error;
  return saved ? IVR_OK : IVR_CANNOT_WRITE;
}

// Hands the reason over once; the exchange leaves an empty text behind for the next call.
std::string IVR_TakeWriteFailure() { return std::exchange(writeFailure(), std::string()); }
