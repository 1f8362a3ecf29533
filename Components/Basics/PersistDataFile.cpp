#include "Components/Basics/PersistDataFile.h"

#include "Components/Basics/LittleEndian.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/CreateFile.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/Path.h"
#include "platform/process/Launch.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/RemoveFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <new>
#include <vector>

namespace {

bool hasFolderOrDrive(const std::string& name) {
  if (!name.empty() && platform::fs::isSeparator(name[0])) return true;
  return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

std::string resolveName(const std::string& name) {
  if (name.empty() || hasFolderOrDrive(name)) return name;
  return platform::fs::join(platform::process::executableFolder(), name);
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  return platform::fs::writeExactlyAt(fd, data, size, 0);
}

// Persisted state is a version and a few small images; anything larger is no such file.
constexpr off_t kMaxPersistFileSize = 64 * 1024 * 1024;

bool readAll(int fd, std::vector<std::uint8_t>& bytes) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kMaxPersistFileSize) return false;
  try {
    bytes.resize(static_cast<std::size_t>(info.st_size));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return platform::fs::readExactlyAt(fd, bytes.data(), bytes.size(), 0);
}

}  // namespace

CPersistDataFile::CPersistDataFile(const CString& fileName) : fileName_(resolveName(fileName)) {
  if (!fileName_.empty()) open();
}

CPersistDataFile::CPersistDataFile(CPersistDataFile& source) : fd_(source.fd_), fileName_(source.fileName_) {
  source.fd_ = -1;
}

CPersistDataFile& CPersistDataFile::operator=(CPersistDataFile& source) {
  if (this != &source) {
    close();
    fd_ = source.fd_;
    source.fd_ = -1;
    fileName_ = source.fileName_;
  }
  return *this;
}

CPersistDataFile::~CPersistDataFile() { close(); }

bool CPersistDataFile::open() {
  const std::string path = platform::fs::pathOfText(fileName_).native();
  // Unshared, as the stores of other processes expect.
  const int fd = platform::fs::createFile(path, platform::fs::kGenericRead | platform::fs::kGenericWrite,
                                          platform::fs::kOpenExisting, 0);
  if (fd < 0) return false;
  fd_ = fd;
  return true;
}

void CPersistDataFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void CPersistDataFile::Delete() {
  close();
  if (!fileName_.empty()) platform::fs::removeFile(platform::fs::pathOfText(fileName_).native());
}

int CPersistDataFile::Save(IPersistData** objects, unsigned long count) {
  if (!objects || count == 0) return 0;
  long long total = 2;
  for (unsigned long i = 0; i < count; ++i) {
    if (!objects[i]) return 0;
    const int size = objects[i]->getSize();
    if (size < 0) return 0;
    total += size;
  }
  if (total < 3) {
    Delete();
    return 0;
  }
  // A file another holder keeps open is not ours to replace.
  if (fd_ < 0 && platform::fs::fileExists(platform::fs::pathOfText(fileName_).native()) && !open()) return 0;

  std::vector<std::uint8_t> image;
  try {
    image.assign(static_cast<std::size_t>(total) + 1, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  basics::le::putU16(image.data(), kVersion);
  std::size_t offset = 2;
  for (unsigned long i = 0; i < count; ++i) {
    objects[i]->SaveData(image.data() + offset);
    offset += static_cast<std::size_t>(objects[i]->getSize());
  }
  return replaceWith(image.data(), static_cast<std::size_t>(total)) ? 1 : 0;
}

// The new image goes to a file beside the old one that takes its name only when written
// whole, so a failed save leaves the old file as it was. The new file is locked before it
// takes the name, so no other holder can open it in between.
bool CPersistDataFile::replaceWith(const std::uint8_t* image, std::size_t size) {
  // A device, FIFO or socket at the name is not a persist file and is never replaced.
  struct stat existing {};
  const std::filesystem::path target = platform::fs::pathOfText(fileName_);
  if (target.empty()) return false;
  if (::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) return false;
  platform::fs::ReplacementFile replacement(target.string(), platform::fs::intoFolder(platform::fs::readsNothing()));
  if (!replacement.refusal().empty()) return false;
  const int fd = replacement.create(O_RDWR | O_DSYNC, 0644);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !writeAll(fd, image, size) || !replacement.commit()) {
    ::close(fd);
    return false;
  }
  close();
  fd_ = fd;
  return true;
}

int CPersistDataFile::Load(IPersistData** objects, unsigned long count) {
  if (!objects || count == 0 || fd_ < 0) return 0;
  std::vector<std::uint8_t> bytes;
  if (!readAll(fd_, bytes) || bytes.empty()) return 0;
  if (bytes.size() < 2 || basics::le::getU16(bytes.data()) != kVersion) {
    Delete();
    return 1;
  }
  // A short file is refused before any object reads from it.
  std::size_t needed = 2;
  for (unsigned long i = 0; i < count; ++i) {
    if (!objects[i] || objects[i]->getSize() < 0) return 0;
    needed += static_cast<std::size_t>(objects[i]->getSize());
  }
  if (bytes.size() < needed) return 0;

  // Each object reads only the bytes the file still holds; a refused image fails the load.
  std::size_t offset = 2;
  for (unsigned long i = 0; i < count; ++i) {
    if (!objects[i]->LoadData(bytes.data() + offset, bytes.size() - offset)) return 0;
    const int size = objects[i]->getSize();
    if (size < 0 || static_cast<std::size_t>(size) > bytes.size() - offset) return 0;
    offset += static_cast<std::size_t>(size);
  }
  return 1;
}
