// ClcExportCodelistIvra and the banner it writes into the interchange header.

#include "codelist/library/conversion/ClcConverter.h"

#include "codelist/library/conversion/ClcSupport.h"
#include "maker/ivra015/Ivra015.h"
#include "maker/tarn025/Tarn025.h"
#include "platform/fs/Path.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkPath.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace clc {
namespace {

constexpr std::size_t kBannerSize = 64;

char* banner() {
  static char text[kBannerSize] = "Ivra Converter, Version 1.0";
  return text;
}

constexpr std::size_t kBlockRecord = 410;
constexpr std::size_t kFieldList = 250;
constexpr std::int32_t kFieldListEnd = 131;

bool writeBlock(short type, std::initializer_list<std::int32_t> fields) {
  unsigned char record[kBlockRecord] = {};
  std::size_t offset = kFieldList;
  for (std::int32_t field : fields) {
    std::memcpy(record + offset, &field, sizeof field);
    offset += sizeof field;
  }
  std::memcpy(record + offset, &kFieldListEnd, sizeof kFieldListEnd);
  return IVR_Write(type, record) == IVR_OK;
}

bool writeHeader() {
  unsigned char record[kBlockRecord] = {};
  const float version = 1.0f;
  std::memcpy(record, &version, sizeof version);
  std::memcpy(record + 4, banner(), strnlen(banner(), kBannerSize - 1));
  return IVR_Write(5, record) == IVR_OK;
}

bool writeDataFile(const std::string& dataFile) {
  return IVR_SetDataFile(dataFile.c_str()) == IVR_OK && writeBlock(1, {1, 2}) && writeHeader() &&
         writeBlock(10, {23, 24}) && writeBlock(12, {26, 27}) && writeBlock(13, {20, 8, 19, 204}) &&
         writeBlock(14, {209, 28, 29, 30, 23, 187}) &&
         writeBlock(15, {31, 32, 209, 28, 26, 33, 34, 35, 36, 207, 208});
}

int writeIvra(const char* crfPath, const char* ivrPath, const std::string& dataFile) {
  short handle = -1;
  if (!writeDataFile(dataFile) || !detail::openCodelistForReading(detail::nativePath(crfPath), handle))
    return ClcFailed;
  const short written = TRI_WriteDBCodelistToIvra(handle, ivrPath, dataFile.c_str());
  const bool closed = TRN_Close(handle) == TRN_OK;
  if (written != TRN_OK) return ClcFailed;
  return closed ? ClcOk : ClcCloseFailed;
}

}  // namespace

int ClcSetBanner(const char* text) {
  if (!text) return ClcMissingArgument;
  const std::string kept = platform::text::gbkLeft(text, kBannerSize - 1);
  std::memset(banner(), 0, kBannerSize);
  std::memcpy(banner(), kept.data(), kept.size());
  return ClcOk;
}

int ClcExportCodelistIvra(const char* crfPath, const char* ivrPath, const char*, int flags) {
  if (!crfPath || !ivrPath) return ClcMissingArgument;
  const std::string dataFile = detail::privateTempFile("CFF");
  if (dataFile.empty()) return ClcFailed;
  int result = flags & ClcCodelist ? writeIvra(crfPath, ivrPath, dataFile) : ClcWrongData;
  const bool dataClosed = IVR_CloseDataFile() == IVR_OK || result == ClcWrongData;
  const bool removed = detail::removeFile(dataFile);
  if (result == ClcOk && (!dataClosed || !removed)) result = ClcCloseFailed;
  return result;
}

}  // namespace clc
