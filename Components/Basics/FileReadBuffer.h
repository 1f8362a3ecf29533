#pragma once
// Reads a file through a window that moves on demand: the window is aligned to the
// allocation granularity and reused while requests fall inside it. The window's bytes are
// read into memory rather than mapped, so that a file another process shortens meanwhile
// makes GetBuffer answer 0 instead of killing the reader with SIGBUS. Copying from a
// non-const object, or moving, hands the file and its window over; the source is closed
// afterwards.

#include "Components/Basics/WinTypes.h"

#include <vector>

class CFileReadBuffer {
 public:
  // The granularity is the system's page size.
  CFileReadBuffer();
  // Another granularity (rounded up to whole pages), as other systems map in 64 KiB steps.
  explicit CFileReadBuffer(unsigned long granularity);
  CFileReadBuffer(CFileReadBuffer& other);
  CFileReadBuffer(CFileReadBuffer&& other) noexcept;
  CFileReadBuffer& operator=(CFileReadBuffer& other);
  CFileReadBuffer& operator=(CFileReadBuffer&& other) noexcept;
  CFileReadBuffer(const CFileReadBuffer&) = delete;
  CFileReadBuffer& operator=(const CFileReadBuffer&) = delete;
  ~CFileReadBuffer();

  // 0 when the file cannot be opened, is no regular file, is empty, or when the sharing of
  // another open forbids this one. The share mode holds until Close (platform/fs
  // ShareLock): 0 keeps every other open out, 1 lets others only read.
  int Open(const CString& name, unsigned long shareMode);
  unsigned long GetSize() const { return fileSize_; }
  // p at the file's bytes from offset on; 0 when closed, when offset + length passes the
  // end, or when the window cannot be read (the file became shorter). A pointer had before
  // may then be invalid.
  int GetBuffer(unsigned long offset, unsigned long length, unsigned char*& p);
  void Close();

  // The file range of the current window (both 0 when none is held).
  unsigned long GetViewStart() const { return viewStart_; }
  unsigned long GetViewEnd() const { return viewEnd_; }

 private:
  void takeOver(CFileReadBuffer& other);
  void dropView();
  bool readView(unsigned long start, unsigned long end);

  int fd_ = -1;
  unsigned long viewStart_ = 0;
  unsigned long viewEnd_ = 0;
  unsigned long fileSize_ = 0;
  unsigned long granularity_;
  std::vector<unsigned char> view_;
};
