/*
 * Reads a package file into a version, a name and a file list, which is kept whole or not at all.
 * The constructor calls Read, which checks the type, then the count, then decodes and checks the
 * entries one by one. GetFileList joins them with the comma that IsSafePackageEntry keeps out of
 * names. After a rejected file the version and name may still hold its values, so ask IsValid
 * first.
 */
#include "software-upload/engine/SensorSoftwarePackage.h"

#include "platform/fs/Path.h"
#include "platform/fs/RegularFile.h"
#include "platform/text/Codepage.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace upload {

namespace {

constexpr std::size_t kHeaderBytes = 48;
constexpr std::size_t kCountAndReserved = 12;

// Low byte first and signed: the bytes DC 00 give 220, FF FF give -1.
std::int16_t int16At(const unsigned char* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }

std::uint32_t uint32At(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Reads exactly count bytes; false when the file ends first or the read fails.
bool readExactly(int fd, unsigned char* into, std::size_t count) {
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::read(fd, into + got, count - got);
    // A signal can interrupt the read before any byte arrives, which is no failure, so it is tried
    // again; a result of 0 means the file ended.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// Closes the file on every return from Read; copying is deleted because two owners would close the
// same descriptor twice.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool IsSafePackageEntry(const std::string& gbkName) {
  // "," too: the package's file list joins its names with it, so it cannot be part of one.
  if (gbkName.find_first_of(">,") != std::string::npos || !platform::fs::staysInFolder(gbkName)) return false;
  return gbkName.empty() || platform::text::gbkToUtf8Strict(gbkName).has_value();
}

CSensorSoftwarePackage::CSensorSoftwarePackage(const std::filesystem::path& path) {
  valid_ = Read(path);
  if (valid_) fileName_ = path;
}

bool CSensorSoftwarePackage::Read(const std::filesystem::path& path) {
  fileNames_.clear();
  valid_ = false;
  int fd = -1;
  std::uint64_t size = 0;
  if (!platform::fs::openRegularFile(path.string(), fd, size)) return false;
  const Descriptor file(fd);
  unsigned char header[kHeaderBytes + kCountAndReserved];
  if (!readExactly(fd, header, kHeaderBytes)) return false;
  if (int16At(header + 2) != kObjectType) return false;
  if (!readExactly(fd, header + kHeaderBytes, kCountAndReserved)) return false;
  const std::uint32_t count = uint32At(header + kHeaderBytes);
  major_ = int16At(header + 4);
  minor_ = int16At(header + 6);
  build_ = int16At(header + 8);
  const char* name = reinterpret_cast<const char*>(header + 10);
  // A name that fills all 19 bytes has no NUL, so the search for its end is bounded.
  name_.assign(name, strnlen(name, kNameChars));
  if (count == 0 || major_ == 0) return false;
  // The entries must be there before any is kept: a count beyond the file is no package.
  if (static_cast<std::uint64_t>(count) * kEntryBytes > size) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    unsigned char entry[kEntryBytes] = {};
    if (!readExactly(fd, entry, kEntryBytes)) {
      fileNames_.clear();
      return false;
    }
    // Inversion has to come before strnlen: the zero padding is stored as 0xFF, and 'A' (0x41) as
    // 0xBE.
    for (unsigned char& b : entry) b = static_cast<unsigned char>(~b);
    const char* text = reinterpret_cast<const char*>(entry);
    std::string fileName(text, strnlen(text, kEntryBytes));
    if (!IsSafePackageEntry(fileName)) {
      fileNames_.clear();
      return false;
    }
    fileNames_.push_back(std::move(fileName));
  }
  return true;
}

std::string CSensorSoftwarePackage::GetFileList() const {
  std::string list;
  for (std::size_t i = 0; i < fileNames_.size(); ++i) {
    if (i > 0) list += ',';
    list += fileNames_[i];
  }
  return list;
}

}  // namespace upload
