#include "Components/Basics/FileWriteBuffer.h"

#include "Components/Basics/EventLog.h"
#include "Components/Basics/FileHelper.h"
#include "Components/Basics/LittleEndian.h"
#include "platform/fs/AppendFile.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/CreateFile.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/Path.h"
#include "platform/fs/ShareLock.h"
#include "platform/text/CrtFormat.h"
#include "platform/fs/FileFromText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

CFileWriteBuffer::CFileWriteBuffer(CFileWriteBuffer& other) { takeOver(other); }

CFileWriteBuffer::CFileWriteBuffer(CFileWriteBuffer&& other) noexcept { takeOver(other); }

CFileWriteBuffer& CFileWriteBuffer::operator=(CFileWriteBuffer& other) {
  if (this != &other) {
    Close();
    takeOver(other);
  }
  return *this;
}

CFileWriteBuffer& CFileWriteBuffer::operator=(CFileWriteBuffer&& other) noexcept {
  return *this = static_cast<CFileWriteBuffer&>(other);
}

CFileWriteBuffer::~CFileWriteBuffer() { Close(); }

void CFileWriteBuffer::takeOver(CFileWriteBuffer& other) {
  fd_ = other.fd_;
  other.fd_ = -1;
  replacement_ = std::move(other.replacement_);
  oldFileLock_ = other.oldFileLock_;
  other.oldFileLock_ = -1;
  buffer_ = other.buffer_;
  used_ = other.used_;
  other.used_ = 0;
  fileName_ = other.fileName_;
  lastWriteError_ = other.lastWriteError_;
}

int CFileWriteBuffer::Open(const CString& name, unsigned long bufferSize, int createNew,
                           unsigned long shareMode, std::uint32_t* header, platform::fs::FolderListings* listings) {
  Close();
  buffer_.Free();
  if (name.empty()) return 0;
  // The folder with its separator ("z/" for "z/file"), as the file's name holds it.
  const std::string folder = name.substr(0, name.size() - platform::fs::fileName(name).size());
  if (!folder.empty() && !CFileHelper::DirectoryCreate(folder.c_str())) return 0;

  fileName_ = name;
  const std::string path = (listings ? platform::fs::pathOfText(name, *listings) : platform::fs::pathOfText(name)).native();
  int fd = -1;
  if (!createNew) {
    fd = openContinued(path, shareMode);
    if (fd < 0 && errno != ENOENT) return 0;
  }
  if (fd < 0) fd = openAfresh(path, shareMode);
  if (fd < 0) return 0;
  if (!buffer_.Allocate(bufferSize)) {
    ::close(fd);
    finishReplacement(false);
    return 0;
  }
  fd_ = fd;
  used_ = 0;

  struct stat info {};
  const bool empty = ::fstat(fd_, &info) != 0 || info.st_size == 0;
  if (!empty) {
    unsigned char bytes[4];
    // A file continued is open at its end already (platform/fs's append).
    if (header && info.st_size >= 4 && ::pread(fd_, bytes, 4, 0) == 4) *header = basics::le::getU32(bytes);
  } else if (header) {
    unsigned char bytes[4];
    basics::le::putU32(bytes, *header);
    if (!writeAll(bytes, 4)) {
      reportWriteFailure(errno);
      Close();
      return 0;
    }
  }
  return 1;
}

int CFileWriteBuffer::Open(const char* const& name, unsigned long bufferSize, int createNew,
                           unsigned long shareMode) {
  return Open(CString(name ? name : ""), bufferSize, createNew, shareMode, nullptr);
}

int CFileWriteBuffer::GetBuffer(unsigned long n, unsigned char*& p) {
  if (fd_ < 0) return 0;
  if (n > buffer_.GetSize() - used_) {
    if (!WriteBufferToFile()) return 0;
    if (n > buffer_.GetSize() && !buffer_.Allocate(n)) return 0;
  }
  p = buffer_.data_ + used_;
  used_ += n;
  return 1;
}

int CFileWriteBuffer::WriteToBuffer(unsigned char* data, unsigned long n) {
  if (!data) return 0;
  unsigned char* p = nullptr;
  if (!GetBuffer(n, p)) return 0;
  if (n > 0) std::memcpy(p, data, n);
  return 1;
}

int CFileWriteBuffer::FlushBuffer() { return fd_ < 0 ? 1 : WriteBufferToFile(); }

int CFileWriteBuffer::Close() {
  if (fd_ < 0) return 1;
  int ok = WriteBufferToFile();
  if (::close(fd_) != 0 && ok) {
    reportWriteFailure(errno);
    ok = 0;
  }
  fd_ = -1;
  used_ = 0;
  if (!finishReplacement(ok != 0)) ok = 0;
  return ok;
}

// A file continued: written where it ends, through platform/fs's append, which refuses a
// link at the name, what is no regular file, and a file another program of the suite holds.
// -1 with errno ENOENT when no file stands at the name.
int CFileWriteBuffer::openContinued(const std::string& path, unsigned long shareMode) {
  platform::fs::AppendFile continued(path, platform::fs::appendingTo(platform::fs::readsNothing()), platform::fs::AppendFile::Access::ReadWrite);
  if (!continued.isOpen()) {
    if (continued.status().code != ENOENT) CEventLog("CFileWriteBuffer", continued.status().error.c_str(), 1, 1);
    errno = continued.status().code;
    return -1;
  }
  const int fd = continued.release();
  if (!platform::fs::lockForSharing(fd, true, shareMode)) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// A file made afresh: created where nothing stands at the name (a file this open makes, so
// nothing is emptied), else beside what stands there, which keeps its bytes until Close.
int CFileWriteBuffer::openAfresh(const std::string& path, unsigned long shareMode) {
  struct stat existing {};
  if (::lstat(path.c_str(), &existing) != 0) {
    return platform::fs::createFile(path, platform::fs::kGenericRead | platform::fs::kGenericWrite,
                                    platform::fs::kCreateNew, shareMode);
  }
  auto replacement = std::make_unique<platform::fs::ReplacementFile>(path, platform::fs::intoFolder(platform::fs::readsNothing()));
  if (!replacement->refusal().empty()) {
    CEventLog("CFileWriteBuffer", replacement->refusal().c_str(), 1, 1);
    errno = replacement->refusalCode();
    return -1;
  }
  // The old file's sharing holds as if it were emptied here: an open another open's sharing
  // forbids is refused. Until Close it stays locked exclusively whatever this open shares, as
  // platform/fs's create-always holds it: this open writes, so Windows would refuse another
  // program's open that does not let it write, and such a lock taken meanwhile would make
  // Close refuse the new bytes. A link is replaced, never opened.
  const int old = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (old >= 0 && !platform::fs::lockForSharing(old, true, 0)) {
    ::close(old);
    return -1;
  }
  const int fd = replacement->create(O_RDWR);
  if (fd < 0 || !platform::fs::lockForSharing(fd, true, shareMode)) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    if (old >= 0) ::close(old);
    errno = error;
    return -1;
  }
  replacement_ = std::move(replacement);
  oldFileLock_ = old;
  return fd;
}

// Puts a file made afresh in place of the old one when every byte was written; false when
// that fails (the failure is reported).
bool CFileWriteBuffer::finishReplacement(bool written) {
  bool ok = true;
  if (replacement_) {
    if (written) {
      if (const platform::fs::Result committed = replacement_->commit(); !committed) {
        lastWriteError_ = committed.code;
        CEventLog("CFileWriteBuffer", committed.error.c_str(), 1, 1);
        ok = false;
      }
    }
    replacement_.reset();
  }
  if (oldFileLock_ >= 0) ::close(oldFileLock_);
  oldFileLock_ = -1;
  return ok;
}

int CFileWriteBuffer::GetFileName(CString& name) const {
  name = fileName_;
  return name.empty() ? 0 : 1;
}

unsigned long CFileWriteBuffer::GetFileSize() const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) return 0;
  return static_cast<unsigned long>(info.st_size);
}

int CFileWriteBuffer::GetFilePosition(std::uint64_t& position) {
  position = 0;
  if (fd_ < 0 || !WriteBufferToFile()) return 0;
  const off_t at = ::lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return 0;
  position = static_cast<std::uint64_t>(at);
  return 1;
}

int CFileWriteBuffer::SetFilePosition(std::int64_t position, unsigned long moveMethod) {
  if (fd_ < 0 || moveMethod > kEnd) return 0;
  const int whence = moveMethod == kBegin ? SEEK_SET : moveMethod == kCurrent ? SEEK_CUR : SEEK_END;
  return ::lseek(fd_, static_cast<off_t>(position), whence) < 0 ? 0 : 1;
}

int CFileWriteBuffer::Read(unsigned char* data, unsigned long n) {
  if (fd_ < 0 || !data) return 0;
  unsigned long done = 0;
  while (done < n) {
    const ssize_t got = ::read(fd_, data + done, n - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return 0;
    done += static_cast<unsigned long>(got);
  }
  return 1;
}

int CFileWriteBuffer::Append(CFileWriteBuffer* other) {
  if (!other || other == this || fd_ < 0) return 0;
  if (!WriteBufferToFile()) return 0;
  CString otherName;
  other->GetFileName(otherName);
  // Closing writes the other's waiting bytes to its own file, so its file then holds
  // everything it was given.
  if (!other->Close() || otherName.empty()) return 0;

  const int source = ::open(platform::fs::pathOfText(otherName).native().c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return 0;
  struct stat info {};
  if (::fstat(source, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(source);
    return 0;
  }
  // The bytes move inside the kernel where it can: a body of many megabytes never passes
  // through this process twice.
  const bool copied = platform::fs::copyExactly(source, 0, fd_, static_cast<std::size_t>(info.st_size));
  const int error = errno;
  ::close(source);
  if (!copied) {
    reportWriteFailure(error);
    return 0;
  }
  return 1;
}

int CFileWriteBuffer::WriteBufferToFile() {
  if (used_ == 0) return 1;
  unsigned long written = 0;
  while (written < used_) {
    const ssize_t n = ::write(fd_, buffer_.data_ + written, used_ - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : ENOSPC;
      // What the file took is gone from the block; the rest waits for another try.
      std::memmove(buffer_.data_, buffer_.data_ + written, used_ - written);
      used_ -= written;
      reportWriteFailure(error);
      return 0;
    }
    written += static_cast<unsigned long>(n);
  }
  used_ = 0;
  return 1;
}

bool CFileWriteBuffer::writeAll(const unsigned char* data, unsigned long n) {
  while (n > 0) {
    const ssize_t done = ::write(fd_, data, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      if (done == 0) errno = ENOSPC;
      return false;
    }
    data += done;
    n -= static_cast<unsigned long>(done);
  }
  return true;
}

void CFileWriteBuffer::reportWriteFailure(int error) {
  lastWriteError_ = error;
  const off_t at = fd_ >= 0 ? ::lseek(fd_, 0, SEEK_CUR) : -1;
  const std::string message = platform::text::crtFormat(
      "cannot write %s at offset %lld: %s", fileName_.c_str(), static_cast<long long>(at),
      std::strerror(error));
  CEventLog("CFileWriteBuffer", message.c_str(), 1, 1);
}
