#include "Components/Basics/ObservationDecimatorPersist.h"

#include "Components/Basics/EventLog.h"
#include "Components/Basics/LittleEndian.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/Path.h"
#include "platform/text/CrtFormat.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/RemoveFile.h"

#include <cstdio>
#include <filesystem>

namespace {

constexpr const char* kComponent = "CObservationDecimatorPersist";
constexpr std::size_t kVersionBytes = 4;
constexpr std::size_t kPeriodAndCountBytes = 8;
constexpr std::size_t kRecordBytes = 3;
// 12 + 3n bytes for n marks: the satellites of every system fill a few kilobytes, so a
// larger file is no state file of ours.
constexpr std::size_t kLargestStateFile = std::size_t{64} << 10;

// The length the records of an image that loaded claim; a satellite listed twice still counts
// twice, so only bytes beyond the records mark a damaged file.
std::size_t declaredImageSize(const BYTE* image) {
  const auto count = static_cast<std::size_t>(basics::le::getI32(image + 4));
  return kPeriodAndCountBytes + kRecordBytes * count;
}

}  // namespace

void CObservationDecimatorPersist::discardFile(const std::string& message) {
  CEventLog(kComponent, message.c_str(), 1, 1);
  DeleteFileA();
}

bool CObservationDecimatorPersist::Load(const CString& fileName) {
  if (fileName.empty()) return false;
  fileName_ = fileName;
  Clear();

  std::string bytes;
  const std::string path = platform::fs::pathOfText(fileName_).native();
  if (const platform::fs::Result read = platform::fs::readFile(path, bytes, kLargestStateFile); !read) {
    // No file is the first run; anything else standing there is reported and left alone.
    std::error_code missing;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, missing)))
      CEventLog(kComponent, ("Read DecimatorFile failed -> " + read.error).c_str(), 1, 1);
    return false;
  }
  if (bytes.empty()) return false;
  const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
  const long version = bytes.size() >= kVersionBytes ? static_cast<long>(basics::le::getU32(data)) : -1;
  if (version != static_cast<long>(kFileVersion)) {
    discardFile(platform::text::crtFormat("Read DecimatorFile, wrong version -> deleted file[%s], version[%ld]",
                                          fileName_.c_str(), version));
    return false;
  }
  const std::size_t imageSize = bytes.size() - kVersionBytes;
  const unsigned long period = GetDecimationPeriod();
  if (!LoadData(data + kVersionBytes, imageSize) || declaredImageSize(data + kVersionBytes) != imageSize) {
    SetDecimationPeriod(period);
    Clear();
    discardFile(platform::text::crtFormat("Read DecimatorFile, damaged -> deleted file[%s], size[%ld]",
                                          fileName_.c_str(), static_cast<long>(bytes.size())));
    return false;
  }
  return true;
}

void CObservationDecimatorPersist::Save() {
  if (fileName_.empty()) return;
  std::string image(kVersionBytes + static_cast<std::size_t>(getSize()), '\0');
  auto* data = reinterpret_cast<BYTE*>(image.data());
  basics::le::putU32(data, kFileVersion);
  SaveData(data + kVersionBytes);

  const std::string path = platform::fs::pathOfText(fileName_).native();
  const std::string folder = platform::fs::directoryOf(path);
  std::error_code ignored;
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
  const platform::fs::Result saved = platform::fs::atomicSave(path, image, platform::fs::intoFolder(platform::fs::readsNothing()));
  if (!saved) {
    const std::string message = "Write DecimatorFile failed -> " + saved.error;
    CEventLog(kComponent, message.c_str(), 1, 1);
  }
}

void CObservationDecimatorPersist::DeleteFileA() {
  if (fileName_.empty()) return;
  // Only a state file (or a link to one) is ours to delete: a device or FIFO named as the
  // state file stays where it is, even for the superuser.
  const std::string path = platform::fs::pathOfText(fileName_).native();
  std::error_code failure;
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, failure);
  if (std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status)) platform::fs::removeFile(path);
}
