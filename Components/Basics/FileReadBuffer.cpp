/*
 * Serves byte ranges of one open file from a single in-memory window. Open records the descriptor
 * and size, and GetBuffer answers from the window or has readView replace it with one that covers
 * the request. Close, the copies and the moves all keep one rule: a descriptor has one owner, and
 * viewEnd_ is 0 while no window is held.
 */
#include "Components/Basics/FileReadBuffer.h"

#include "Components/Basics/MemoryBuffer.h"
#include "platform/fs/Path.h"
#include "platform/fs/RegularFile.h"
#include "platform/fs/ShareLock.h"
#include "platform/fs/FileFromText.h"

#include <cerrno>
#include <cstdint>
#include <limits>
#include <new>
#include <unistd.h>
#include <utility>

CFileReadBuffer::CFileReadBuffer() : granularity_(CMemoryBuffer::PageSize()) {}

// Rounds up to whole pages: with 4096-byte pages, 5000 becomes 8192 and 0 becomes 4096, so the
// divisions in GetBuffer never see zero.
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
  // The cast yields an lvalue, which selects the overload above with its check for
  // self-assignment.
  return *this = static_cast<CFileReadBuffer&>(other);
}

CFileReadBuffer::~CFileReadBuffer() { Close(); }

// Overwrites fd_ without closing it, so an assignment must call Close first. Granularity is left
// to the callers.
void CFileReadBuffer::takeOver(CFileReadBuffer& other) {
  fd_ = other.fd_;
  viewStart_ = other.viewStart_;
  viewEnd_ = other.viewEnd_;
  fileSize_ = other.fileSize_;
  view_ = std::move(other.view_);
  other.fd_ = -1;
  other.view_.clear();
  other.viewStart_ = other.viewEnd_ = other.fileSize_ = 0;
}

int CFileReadBuffer::Open(const CString& name, unsigned long shareMode) {
  Close();
  int fd = -1;
  std::uint64_t size = 0;
  if (!platform::fs::openRegularFile(platform::fs::pathOfText(name).native(), fd, size)) return 0;
  if (size == 0 || size > std::numeric_limits<unsigned long>::max() ||
      !platform::fs::lockForSharing(fd, false, shareMode)) {
    ::close(fd);
    return 0;
  }
  // Set only after every check has passed, so a failed Open leaves the object closed.
  fd_ = fd;
  fileSize_ = static_cast<unsigned long>(size);
  return 1;
}

int CFileReadBuffer::GetBuffer(unsigned long offset, unsigned long length, unsigned char*& p) {
  if (fd_ < 0) return 0;
  // Subtracting avoids a wrap that offset + length could suffer; past this line the sum is at most
  // fileSize_.
  if (offset > fileSize_ || length > fileSize_ - offset) return 0;
  if (viewEnd_ != 0 && offset >= viewStart_ && offset + length <= viewEnd_) {
    p = view_.data() + (offset - viewStart_);
    return 1;
  }
  // readView overwrites view_, so the old range must be gone first, or a failed read would leave
  // it describing the wrong bytes.
  dropView();
  const unsigned long start = offset / granularity_ * granularity_;
  // With granularity 4096 and a file of 10000 bytes, offset 5000 and length 100 give the window
  // 4096 to 8192, and p lies 904 bytes into it.
  unsigned long end = (offset + length + granularity_ - 1) / granularity_ * granularity_;
  if (end > fileSize_) end = fileSize_;
  if (end <= start || !readView(start, end)) return 0;
  p = view_.data() + (offset - viewStart_);
  return 1;
}

// A mapped page of a file that another process has shortened (the share mode keeps only
// the suite's own programs out) faults with SIGBUS; a read then merely comes up short,
// which is an error the caller can report.
bool CFileReadBuffer::readView(unsigned long start, unsigned long end) {
  const unsigned long length = end - start;
  try {
    view_.resize(length);
  } catch (const std::bad_alloc&) {
    return false;
  }
  unsigned long done = 0;
  while (done < length) {
    const ssize_t n = ::pread(fd_, view_.data() + done, length - done, static_cast<off_t>(start + done));
    if (n < 0 && errno == EINTR) continue;
    // Zero means the file now ends before the window does.
    if (n <= 0) return false;
    done += static_cast<unsigned long>(n);
  }
  viewStart_ = start;
  viewEnd_ = end;
  return true;
}

void CFileReadBuffer::dropView() { viewStart_ = viewEnd_ = 0; }

void CFileReadBuffer::Close() {
  dropView();
  // Swapping with an empty vector releases the memory, which clear() would keep.
  std::vector<unsigned char>().swap(view_);
  fileSize_ = 0;
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}
