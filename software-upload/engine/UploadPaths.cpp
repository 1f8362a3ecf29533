#include "software-upload/engine/UploadPaths.h"

#include "platform/fs/FileFromText.h"

#include <filesystem>
#include <system_error>

namespace upload {

std::string NativeUploadPath(const std::string& path, std::string* refusal) {
  if (path.empty()) return {};
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  const platform::fs::FileFromText found =
      platform::fs::fileFromText(path, error ? std::filesystem::path("/") : current, platform::fs::LastPart::MayBeNew);
  if (!found) {
    if (refusal != nullptr) *refusal = found.refusal;
    return {};
  }
  return found.file->path().string();
}

std::string UploadDiskPath(const std::string& path, const UploadDiskPaths& carried, std::string* refusal) {
  const auto found = carried.find(path);
  return found != carried.end() ? found->second : NativeUploadPath(path, refusal);
}

}  // namespace upload
