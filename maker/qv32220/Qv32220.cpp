/*
 * Provides file access, a CRC-32, the temporary folder's name, a read-only file mapping and an
 * angle split on top of POSIX calls. A file handle is the plain descriptor number, and a negative
 * one is invalid. Functions that can fail return 0, -1, null or the invalid handle and pass the
 * cause to the shared reporting helpers, which get the caller's error code and text buffer. The
 * mapping class builds on the same open, size and close functions and keeps only the view, not the
 * descriptor.
 */
#include "maker/qv32220/Qv32220.h"

#include "maker/qv32220/Qv32Errors.h"

#include "platform/fs/CreateFile.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/Path.h"
#include "platform/fs/ShareLock.h"
#include "platform/fs/TempFolder.h"
#include "platform/fs/WindowsError.h"
#include "platform/fs/FileFromText.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The library's opens take no share mode: others may always read and write.
Qv32Handle openFile(const char* path, unsigned long access, unsigned long disposition, unsigned long attributes,
                    long* errorCode, char* errorText, int errorTextSize) {
  // A call that asks for neither reading nor writing is refused before the file system is touched,
  // so it cannot create a file by accident.
  if (!path || (access & (kQv32GenericRead | kQv32GenericWrite)) == 0) {
    qv32ReportErrno(EINVAL, errorCode, errorText, errorTextSize);
    return kQv32InvalidHandle;
  }
  // Only the read-only bit of the attributes has an effect; the others are ignored.
  const mode_t mode = (attributes & kQv32ReadOnlyAttribute) ? 0444 : 0666;
  const int fd = platform::fs::createFile(platform::fs::pathOfText(path).native(), static_cast<unsigned>(access),
                                          static_cast<unsigned>(disposition),
                                          platform::fs::kShareRead | platform::fs::kShareWrite, mode);
  if (fd < 0) {
    qv32ReportFileErrno(errno, errorCode, errorText, errorTextSize);
    return kQv32InvalidHandle;
  }
  return fd;
}

// Builds the table for the reflected CRC-32 polynomial, one entry for each byte value after eight
// shifts. For 128, seven shifts bring the single bit down to 1 and the eighth gives 0xEDB88320.
std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr double kPi = 3.14159265358979323846;

}  // namespace

// Does the same as Qv32FileOpen: whether a file is created or must exist depends on the
// disposition alone. The unnamed int is ignored.
Qv32Handle Qv32FileCreate(const char* path, unsigned long access, unsigned long disposition,
                          unsigned long attributes, int, long* errorCode, char* errorText, int errorTextSize) {
  return openFile(path, access, disposition, attributes, errorCode, errorText, errorTextSize);
}

Qv32Handle Qv32FileOpen(const char* path, unsigned long access, unsigned long disposition, unsigned long attributes,
                        int, long* errorCode, char* errorText, int errorTextSize) {
  return openFile(path, access, disposition, attributes, errorCode, errorText, errorTextSize);
}

int Qv32FileClose(Qv32Handle handle, long* errorCode, char* errorText, int errorTextSize) {
  if (handle < 0) {
    qv32ReportErrno(EBADF, errorCode, errorText, errorTextSize);
    return 0;
  }
  if (platform::fs::closeFile(static_cast<int>(handle))) return 1;
  qv32ReportFileErrno(errno, errorCode, errorText, errorTextSize);
  return 0;
}

std::int32_t Qv32FileSize(Qv32Handle handle, long* errorCode, char* errorText, int errorTextSize) {
  struct stat info {};
  if (handle < 0 || ::fstat(static_cast<int>(handle), &info) != 0) {
    // For a negative handle fstat was not called, so errno would hold an older error; EBADF is
    // reported in its place.
    qv32ReportErrno(handle < 0 ? EBADF : errno, errorCode, errorText, errorTextSize);
    return -1;
  }
  // The result is a signed 32-bit number, so a file above 2147483647 bytes is reported as EFBIG
  // rather than with a wrapped size.
  if (info.st_size > INT32_MAX) {
    qv32ReportErrno(EFBIG, errorCode, errorText, errorTextSize);
    return -1;
  }
  return static_cast<std::int32_t>(info.st_size);
}

// Reads exactly count bytes or fails. If 6 bytes are left and 10 are wanted, the first read gives
// 6, the next gives 0, and the call reports EIO; the 6 bytes are then already in the buffer and
// the file position has moved.
int Qv32FileRead(Qv32Handle handle, void* buffer, unsigned long count, long* errorCode, char* errorText,
                 int errorTextSize) {
  auto* at = static_cast<unsigned char*>(buffer);
  unsigned long done = 0;
  while (done < count) {
    const ssize_t got = ::read(static_cast<int>(handle), at + done, count - done);
    // A signal interrupted the read before it delivered anything, so it is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      qv32ReportErrno(got < 0 ? errno : EIO, errorCode, errorText, errorTextSize);
      return 0;
    }
    done += static_cast<unsigned long>(got);
  }
  return 1;
}

// The offset counts from the start of the file; a negative one makes lseek fail.
int Qv32FileSeek(Qv32Handle handle, std::int32_t offset, long* errorCode, char* errorText, int errorTextSize) {
  if (::lseek(static_cast<int>(handle), offset, SEEK_SET) < 0) {
    qv32ReportErrno(errno, errorCode, errorText, errorTextSize);
    return 0;
  }
  return 1;
}

int Qv32FileWrite(Qv32Handle handle, const void* data, unsigned long length, long* errorCode, char* errorText,
                  int errorTextSize) {
  if (!platform::fs::writeExactly(static_cast<int>(handle), data, length)) {
    qv32ReportErrno(errno, errorCode, errorText, errorTextSize);
    return 0;
  }
  return 1;
}

int Qv32FileFind(const char* path, long*, char*, int) {
  return path && platform::fs::fileExists(platform::fs::pathOfText(path).native()) ? 1 : 0;
}

// A start of 0 begins a new sum, and passing an earlier result continues it over the next piece,
// because inverting start undoes the inversion at the return. The nine characters "123456789" with
// start 0 give 0xCBF43926, and length 0 returns start unchanged.
std::uint32_t Qv32CrcMemory(const void* data, unsigned long length, std::uint32_t start) {
  static const std::array<std::uint32_t, 256> table = makeCrcTable();
  const auto* at = static_cast<const unsigned char*>(data);
  std::uint32_t crc = ~start;
  for (unsigned long i = 0; i < length; ++i) crc = table[(crc ^ at[i]) & 0xFFu] ^ (crc >> 8);
  return ~crc;
}

// The result ends in a slash so that a file name can be appended directly. A buffer that is too
// small gets a cut text without that slash, and size 1 gives an empty one.
void Qv32TempDirectory(char* buffer, int size) {
  if (!buffer || size <= 0) return;
  std::string folder = platform::fs::processTempFolder();
  if (folder.empty() || folder.back() != '/') folder += '/';
  std::strncpy(buffer, folder.c_str(), static_cast<std::size_t>(size) - 1);
  // strncpy writes no end mark when it cuts the text, so it is set here.
  buffer[size - 1] = '\0';
}

CQv32MmFile::~CQv32MmFile() { close(); }

// Any earlier view is unmapped first, so a pointer from a previous Open is no longer valid, even
// if this call fails. The returned pointer stays valid until the next Open, close or destruction.
const unsigned char* CQv32MmFile::Open(int, const char* path, long* errorCode, char* errorText, int errorTextSize) {
  close();
  const Qv32Handle handle = openFile(path, kQv32GenericRead, kQv32OpenExisting, 0x80, errorCode, errorText, errorTextSize);
  if (handle < 0) return nullptr;
  const std::int32_t size = Qv32FileSize(handle, errorCode, errorText, errorTextSize);
  // An empty file also ends here, since mmap does not accept a length of 0.
  if (size <= 0) {
    Qv32FileClose(handle);
    return nullptr;
  }
  void* view = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, static_cast<int>(handle), 0);
  // Closing may change errno, so the mapping's error is kept first. The descriptor is not needed
  // any more, as a mapping outlives it.
  const int mapError = errno;
  Qv32FileClose(handle);
  if (view == MAP_FAILED) {
    qv32ReportErrno(mapError, errorCode, errorText, errorTextSize);
    return nullptr;
  }
  view_ = view;
  size_ = size;
  return static_cast<const unsigned char*>(view_);
}

std::int32_t CQv32MmFile::Size(long* errorCode) const {
  if (!view_ && errorCode) *errorCode = static_cast<long>(platform::fs::kErrorInvalidHandle);
  return view_ ? size_ : -1;
}

// Resetting both fields makes a repeated call do nothing, which Open and the destructor rely on.
void CQv32MmFile::close() {
  if (view_) ::munmap(view_, static_cast<std::size_t>(size_));
  view_ = nullptr;
  size_ = 0;
}

CQv32Angle::CQv32Angle(const double& radians, int, int) : radians_(radians) {}

double CQv32Angle::Deg() const { return radians_ * 180.0 / kPi; }

// The sign is dropped, so a caller that needs it must take it from Deg. Rounding can carry up to
// the degrees: 359 degrees 59 minutes 59.999 seconds with two decimals gives 360, 0 and 0, with no
// wrap to zero.
void CQv32Angle::GetDms(short& degrees, short& minutes, double& seconds, int decimals) const {
  // Rounding the whole angle in units of the printed seconds first keeps 59.999 s from
  // printing as 60.00 after the split.
  const double scale = std::pow(10.0, decimals < 0 ? 0 : decimals);
  // With two decimals the scale is 100, so 59.999 seconds become 5999.9 and round to 6000 units.
  // That is exactly one minute, and the split gives 1 minute and 0 seconds.
  const double units = std::round(std::fabs(Deg()) * 3600.0 * scale);
  const double perMinute = 60.0 * scale;
  const double perDegree = 3600.0 * scale;
  const double wholeDegrees = std::floor(units / perDegree);
  const double rest = units - wholeDegrees * perDegree;
  const double wholeMinutes = std::floor(rest / perMinute);
  degrees = static_cast<short>(wholeDegrees);
  minutes = static_cast<short>(wholeMinutes);
  seconds = (rest - wholeMinutes * perMinute) / scale;
}
