#include "Components/Basics/FileReadBuffer.h"

#include "Components/Basics/MemoryBuffer.h"
#include "platform/fs/Path.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

CFileReadBuffer::CFileReadBuffer() : granularity_(CMemoryBuffer::PageSize()) {}

CFileReadBuffer::CFileReadBuffer(unsigned long granularity) {
  const unsigned long page = CMemoryBuffer::PageSize();
  granularity_ = granularity < page ? page : (granularity + page - 1) / page * page;
}

CFileReadBuffer::CFileReadBuffer(CFileReadBuffer& other) : granularity_(other.granularity_) { takeOver(other); }

CFileReadBuffer::CFileReadBuffer(CFileReadBuffer&& other) noexcept : granularity_(other.granularity_) {
  takeOver(other);
}

CFileReadBuffer& CFileReadBuffer::operator=(CFileReadBuffer& other) {
  if (this != &other) {
    Close();
    granularity_ = other.granularity_;
    takeOver(other);
  }
  return *this;
}

CFileReadBuffer& CFileReadBuffer::operator=(CFileReadBuffer&& other) noexcept {
  return *this = static_cast<CFileReadBuffer&>(other);
}

CFileReadBuffer::~CFileReadBuffer() { Close(); }

void CFileReadBuffer::takeOver(CFileReadBuffer& other) {
  fd_ = other.fd_;
  viewStart_ = other.viewStart_;
  viewEnd_ = other.viewEnd_;
  fileSize_ = other.fileSize_;
  view_ = other.view_;
  other.fd_ = -1;
  other.view_ = nullptr;
  other.viewStart_ = other.viewEnd_ = other.fileSize_ = 0;
}

int CFileReadBuffer::Open(const CString& name, unsigned long /*shareMode*/) {
  Close();
  const int fd = ::open(platform::fs::toNative(name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) {
    ::close(fd);
    return 0;
  }
  fd_ = fd;
  fileSize_ = static_cast<unsigned long>(info.st_size);
  return 1;
}

int CFileReadBuffer::GetBuffer(unsigned long offset, unsigned long length, unsigned char*& p) {
  if (fd_ < 0) return 0;
  if (offset > fileSize_ || length > fileSize_ - offset) return 0;
  if (view_ && offset >= viewStart_ && offset + length <= viewEnd_) {
    p = view_ + (offset - viewStart_);
    return 1;
  }
  unmapView();
  const unsigned long start = offset / granularity_ * granularity_;
  unsigned long end = (offset + length + granularity_ - 1) / granularity_ * granularity_;
  if (end > fileSize_) end = fileSize_;
  if (end <= start) return 0;
  // The caller asked for these bytes now: mapping them in one step spares a page fault
  // for every page it then reads.
  void* view = ::mmap(nullptr, end - start, PROT_READ, MAP_SHARED | MAP_POPULATE, fd_, static_cast<off_t>(start));
  if (view == MAP_FAILED) return 0;
  view_ = static_cast<unsigned char*>(view);
  viewStart_ = start;
  viewEnd_ = end;
  p = view_ + (offset - viewStart_);
  return 1;
}

void CFileReadBuffer::unmapView() {
  if (view_) ::munmap(view_, viewEnd_ - viewStart_);
  view_ = nullptr;
  viewStart_ = viewEnd_ = 0;
}

void CFileReadBuffer::Close() {
  unmapView();
  fileSize_ = 0;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}
