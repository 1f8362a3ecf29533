/*
 * Resolves the texts that name files to paths on disk. FolderEntryPaths does it once for a whole
 * selection, and UploadDiskPath then prefers that result, resolving the text itself only for a
 * path the map lacks.
 */
#include "software-upload/engine/UploadPaths.h"

#include "platform/fs/FileFromText.h"
#include "platform/fs/FolderListing.h"
#include "software-upload/engine/DlInfoList.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace upload {

std::string NativeUploadPath(const std::string& path, std::string* refusal) {
  if (path.empty()) return {};
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  // MayBeNew lets a copy target that does not exist yet resolve. If the current folder cannot be
  // determined, relative texts are resolved from the root.
  const platform::fs::FileFromText found =
      platform::fs::fileFromText(path, error ? std::filesystem::path("/") : current, platform::fs::LastPart::MayBeNew);
  if (!found) {
    if (refusal != nullptr) *refusal = found.refusal;
    return {};
  }
  return found.file->path().string();
}

UploadDiskPaths FolderEntryPaths(const std::string& selection) {
  UploadDiskPaths diskPaths;
  const std::size_t mark = selection.find('>');
  if (mark == std::string::npos) return diskPaths;
  const std::string folder = NativeUploadPath(selection.substr(0, mark));
  if (folder.empty()) return diskPaths;
  const int count = CDlInfoList::CountFiles(selection);
  for (int n = 1; n <= count; ++n) {
    const std::string path = CDlInfoList::GetFilePathAt(selection, n);
    // Relies on the joined path having one separator where the '>' stood: in "C:\Data>a.bin" the
    // mark is at 7 and the name starts at 8.
    const std::string name = path.substr(mark + 1);
    if (name.empty()) continue;
    // A name the folder holds by its very bytes is that entry (a scanned name holding a '\'
    // too, which as text could also reach into a subfolder); else the name is GBK text.
    const std::optional<platform::fs::FolderEntry> entry =
        platform::fs::folderEntryOf(folder, name, platform::fs::Links::Followed);
    // A folder of that name does not count as a match and falls through to the GBK lookup.
    if (entry && !entry->folder) {
      diskPaths[path] = (std::filesystem::path(folder) / name).string();
      continue;
    }
    const platform::fs::FileFromText found =
        platform::fs::fileFromGbkText(name, folder, platform::fs::LastPart::Existing);
    if (found) diskPaths[path] = found.file->path().string();
  }
  return diskPaths;
}

std::string UploadDiskPath(const std::string& path, const UploadDiskPaths& carried, std::string* refusal) {
  const auto found = carried.find(path);
  // refusal is left untouched when a carried path is found.
  return found != carried.end() ? found->second : NativeUploadPath(path, refusal);
}

}  // namespace upload
