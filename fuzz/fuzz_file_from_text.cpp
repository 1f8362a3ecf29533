// Texts that name files: typed or pasted paths, paths kept in the registry and profiles. The
// first lines name entries made in a folder (even lengths folders, odd lengths files); every
// line is then read as a typed path, as engine text and as a stored path. A text that leads
// to a file leads to one the disk holds (or a new name in a folder that exists); each entry's
// drive path, where one is given, leads back to exactly that entry, and each entry's stored
// text reads back as its very path. A new name lies below a folder that exists.

#include "fuzz/FuzzWorkspace.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/FolderListing.h"
#include "platform/fs/StoredPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kMaxLines = 12;

bool onDisk(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = platform::fs;
  const std::string folder = fuzz::emptyFolder("typed");
  fs::ScopedDrive drive('T', folder);
  const std::vector<std::string> lines = fuzz::linesOf(fuzz::asText(data, size), kMaxLines);
  for (const std::string& name : lines) {
    if (name.empty() || name.find('/') != std::string::npos || name.find('\0') != std::string::npos ||
        name == "." || name == "..")
      continue;
    const std::string native = folder + "/" + name;
    if (name.size() % 2 == 0) {
      ::mkdir(native.c_str(), 0700);
    } else {
      const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd >= 0) ::close(fd);
    }
  }
  for (const std::string& line : lines) {
    if (line.find('\0') != std::string::npos) continue;
    if (const fs::FileFromText found = fs::fileFromText(line, folder))
      fuzz::require(onDisk(found.file->path()), "a text leads only to a file the disk holds");
    if (const fs::FileFromText found = fs::fileFromText(line, folder, fs::LastPart::MayBeNew)) {
      // New names below the deepest part that exists, which is a folder.
      std::filesystem::path existing = found.file->path();
      while (!onDisk(existing) && existing.has_relative_path()) existing = existing.parent_path();
      std::error_code error;
      fuzz::require(existing == found.file->path() || std::filesystem::is_directory(existing, error),
                    "new names lie below a folder that exists");
    }
    fs::fileFromGbkText(line, folder);
    if (const std::optional<std::filesystem::path> stored = fs::pathFromStoredText(line))
      fuzz::require(!stored->empty(), "a stored text names a path");
  }
  const std::optional<std::vector<fs::FolderEntry>> entries = fs::listFolder(folder, fs::Links::Kept);
  fuzz::require(entries.has_value(), "the folder can be listed");
  for (const fs::FolderEntry& entry : *entries) {
    const std::filesystem::path path = std::filesystem::path(folder) / entry.name;
    if (const fs::TextOfFile text = fs::drivePathText(path)) {
      const fs::FileFromText back = fs::fileFromText(*text.text, "/");
      fuzz::require(back && back.file->path() == path, "an entry's drive path leads back to it");
    }
    if (const fs::TextOfFile text = fs::gbkDrivePath(path)) {
      const fs::FileFromText back = fs::fileFromGbkText(*text.text, "/");
      fuzz::require(back && back.file->path() == path, "an entry's GBK drive path leads back to it");
    }
    fuzz::require(fs::pathFromStoredText(fs::storedPathText(path)) == path, "a stored path reads back as itself");
    fuzz::require(fs::pathFromStoredText(fs::storedDrivePathText(path)) == path,
                  "a stored drive path reads back as itself");
  }
  return 0;
}
