// ClcExportCodelistIvra and the banner it writes into the interchange header.

#include "codelist/library/conversion/ClcConverter.h"

#include "codelist/library/conversion/ClcFailure.h"
#include "codelist/library/conversion/ClcSupport.h"
#include "maker/ivra015/Ivra015.h"
#include "maker/tarn025/Tarn025.h"
#include "platform/fs/Path.h"
#include "platform/fs/RemoveFile.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkPath.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace clc {
namespace {

constexpr std::size_t kBannerSize = 64;

// One buffer for the whole process, changed in place by ClcSetBanner. The bytes after the text
// stay zero, which ends it for strnlen.
char* banner() {
  static char text[kBannerSize] = "Ivra Converter, Version 1.0";
  return text;
}

constexpr std::size_t kBlockRecord = 410;
constexpr std::size_t kFieldList = 250;
constexpr std::int32_t kFieldListEnd = 131;

// Lays the field numbers out from byte 250, four bytes each, with the end mark right behind the
// last: {1, 2} puts 1 at 250, 2 at 254 and 131 at 258. The 160 bytes there hold 40 numbers, so a
// block can have at most 39 fields.
short writeBlock(short type, std::initializer_list<std::int32_t> fields) {
  unsigned char record[kBlockRecord] = {};
  std::size_t offset = kFieldList;
  for (std::int32_t field : fields) {
    std::memcpy(record + offset, &field, sizeof field);
    offset += sizeof field;
  }
  std::memcpy(record + offset, &kFieldListEnd, sizeof kFieldListEnd);
  return IVR_Write(type, record);
}

short writeHeader() {
  unsigned char record[kBlockRecord] = {};
  const float version = 1.0f;
  std::memcpy(record, &version, sizeof version);
  // At most 63 bytes are copied into a zeroed record, so the banner is always followed by a zero
  // byte.
  std::memcpy(record + 4, banner(), strnlen(banner(), kBannerSize - 1));
  return IVR_Write(5, record);
}

// The blocks of the export's data file; the first status that failed, else IVR_OK.
short writeDataFile(const std::string& dataFile) {
  short status = IVR_SetDataFile(dataFile.c_str());
  if (status == IVR_OK) status = writeBlock(1, {1, 2});
  if (status == IVR_OK) status = writeHeader();
  if (status == IVR_OK) status = writeBlock(10, {23, 24});
  if (status == IVR_OK) status = writeBlock(12, {26, 27});
  if (status == IVR_OK) status = writeBlock(13, {20, 8, 19, 204});
  if (status == IVR_OK) status = writeBlock(14, {209, 28, 29, 30, 23, 187});
  if (status == IVR_OK) status = writeBlock(15, {31, 32, 209, 28, 26, 33, 34, 35, 36, 207, 208});
  return status;
}

// The database's interchange writer gives no reason why it could not write a file: it
// writes into a private file, which the replacement puts at the target, saying why it
// cannot.
int writeIvra(const char* crfPath, const char* ivrPath, const std::string& dataFile) {
  if (const short status = writeDataFile(dataFile); status != IVR_OK)
    return detail::failWith(ClcFailed, detail::interchangeFailure("write", dataFile, status));
  const std::string crfNative = detail::nativePath(crfPath);
  short handle = -1;
  std::string failure;
  // Declared outside the call that fills it, so that it is still alive when the database is read
  // and closed below.
  detail::PrivateCodelistCopy copy;
  if (!detail::openCodelistForReading(crfNative, handle, failure, copy)) return detail::failWith(ClcFailed, failure);
  const std::string made = detail::privateTempFile("Ivra");
  bool placed = false;
  if (!made.empty()) {
    if (const short written = TRI_WriteDBCodelistToIvra(handle, made.c_str(), dataFile.c_str()); written != TRN_OK)
      detail::noteFailure(detail::databaseFailure("write", ivrPath, written));
    else
      placed = detail::placeFile(made, detail::nativePath(ivrPath), platform::fs::userDocument({crfNative, dataFile}));
    platform::fs::removeFile(made);
  }
  // The database is closed whether or not the output was placed. If it was not, a failed close is
  // not noted, so the reason noted earlier survives.
  const short closed = TRN_Close(handle);
  if (!placed) return ClcFailed;
  return closed == TRN_OK ? ClcOk : detail::failWith(ClcCloseFailed, detail::databaseFailure("close", crfNative, closed));
}

}  // namespace

int ClcSetBanner(const char* text) {
  if (!text) return ClcMissingArgument;
  const std::string kept = platform::text::gbkLeft(text, kBannerSize - 1);
  // The whole buffer is cleared first; otherwise a shorter banner would keep the tail of a longer
  // one.
  std::memset(banner(), 0, kBannerSize);
  std::memcpy(banner(), kept.data(), kept.size());
  return ClcOk;
}

int ClcExportCodelistIvra(const char* crfPath, const char* ivrPath, const char*, int flags) {
  if (!crfPath || !ivrPath) return ClcMissingArgument;
  if (!detail::eachPathNamesOneFile({crfPath, ivrPath})) return ClcFailed;
  const std::string dataFile = detail::privateTempFile("CFF");
  if (dataFile.empty()) return ClcFailed;
  int result = flags & ClcCodelist ? writeIvra(crfPath, ivrPath, dataFile) : ClcWrongData;
  // The close is called on every path that made a data file name, before the file is deleted. With
  // the wrong flags no data file was ever set, so the answer of the close does not count then.
  const bool dataClosed = IVR_CloseDataFile() == IVR_OK || result == ClcWrongData;
  const bool removed = detail::removeFile(dataFile);
  // Trouble in clearing up changes only a success into ClcCloseFailed; an earlier failure keeps
  // its own number and reason. The status of the close was not kept, so IVR_BAD_CALL stands in the
  // reason, worded by its number.
  if (result == ClcOk && !dataClosed)
    return detail::failWith(ClcCloseFailed, detail::interchangeFailure("close", dataFile, IVR_BAD_CALL));
  if (result == ClcOk && !removed) result = ClcCloseFailed;
  return result;
}

}  // namespace clc
