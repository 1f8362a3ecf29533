#include "codelist/library/conversion/ClcSupport.h"

#include "codelist/library/conversion/ClcConverter.h"
#include "maker/tarn025/Tarn025.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/Path.h"
#include "platform/fs/TempFolder.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Gbk.h"
#include "platform/text/GbkPath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace clc::detail {

std::string nativePath(const char* path) { return platform::fs::driveToNative(path); }

namespace {
std::string lastFailure;
}  // namespace

bool noteFailure(std::string reason) {
  lastFailure = std::move(reason);
  return false;
}

std::string privateTempFile(const char* prefix) {
  const std::string& folder = platform::fs::processTempFolder();
  if (folder.empty()) return {};
  return platform::fs::makeUniqueFile(folder, prefix);
}

bool removeFile(const std::string& nativeFile) { return ::unlink(nativeFile.c_str()) == 0 || errno == ENOENT; }

std::string codeWord(unsigned index, std::string_view value) {
  return platform::text::crtFormat("4%u....+%8.*s ", index, static_cast<int>(value.size()), value.data());
}

std::string wordValue(std::string_view value, bool isText, bool& cut) {
  if (value.size() <= 8) return std::string(value);
  cut = true;
  return isText ? platform::text::gbkLeft(value, 7) + "~" : std::string();
}

std::vector<std::string_view> textLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = end == std::string_view::npos ? text.size() : end + 1;
  }
  return lines;
}

bool openCodelistForReading(const std::string& crfNative, short& handle) {
  const std::optional<std::string> fileName = platform::text::gbkFromDiskName(platform::fs::fileName(crfNative));
  const std::string folder = platform::fs::directoryOf(crfNative);
  _TRN_CODELIST list{};
  if (!fileName || fileName->size() >= sizeof list.fileName) return false;
  std::memcpy(list.fileName, fileName->data(), fileName->size());
  if (TRN_SetWorkDB(folder.empty() ? "." : folder.c_str()) != TRN_OK) return false;
  const short opened = TRN_Open(&list, &handle, TRN_MODE_SHOW);
  return opened == TRN_OK || opened == TRN_OLDER_RELEASE;
}

NewCodelistFile::NewCodelistFile(const std::string& crfNative, const platform::fs::SourceFiles& sources)
    : replacement_(crfNative, platform::fs::intoFolder(sources)), target_(crfNative) {
  TRN_TakeSystemError();
}

NewCodelistFile::~NewCodelistFile() {
  if (open_) TRN_Close(handle_);
}

bool NewCodelistFile::open(int templateId) {
  if (!replacement_.refusal().empty()) return noteFailure(replacement_.refusal());
  const std::optional<std::string> title =
      platform::text::gbkFromDiskName(platform::fs::withoutExtension(platform::fs::fileName(target_)));
  const std::optional<std::string> fileName = platform::text::gbkFromDiskName(platform::fs::fileName(replacement_.name()));
  _TRN_CODELIST record{};
  if (!title || !fileName || title->empty() || title->size() >= sizeof record.name ||
      fileName->size() >= sizeof record.fileName)
    return false;
  title_ = *title;
  std::memcpy(record.name, title->data(), title->size());
  std::memcpy(record.fileName, fileName->data(), fileName->size());
  record.date = ClcCurrentMjd();
  record.templateId = static_cast<std::uint16_t>(templateId);
  const std::string folder = platform::fs::directoryOf(replacement_.name());
  if (TRN_SetWorkDB(folder.empty() ? "." : folder.c_str()) != TRN_OK || TRN_Create(&record) != TRN_OK) {
    noteWriteFailure();
    return false;
  }
  const short opened = TRN_Open(&record, &handle_, TRN_MODE_EDIT);
  if (opened != TRN_OK && opened != TRN_OLDER_RELEASE) {
    noteWriteFailure();
    return false;
  }
  open_ = true;
  return TRN_SetSecurityLevel(handle_, 2) == TRN_OK;
}

bool NewCodelistFile::finish() {
  if (!open_) return false;
  open_ = false;
  TRN_SetSecurityLevel(handle_, 0);
  if (TRN_Close(handle_) != TRN_OK) {
    noteWriteFailure();
    return false;
  }
  const platform::fs::Result placed = replacement_.commit();
  return placed ? true : noteFailure(placed.error);
}

void NewCodelistFile::noteWriteFailure() const {
  if (const int code = TRN_TakeSystemError(); code != 0) noteFailure("cannot write " + target_ + ": " + std::strerror(code));
}

}  // namespace clc::detail

namespace clc {

std::string ClcTakeFailureReason() { return std::exchange(detail::lastFailure, std::string()); }

}  // namespace clc
