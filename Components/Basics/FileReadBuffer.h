#pragma once
// Reads a whole file through a read-only memory mapping of a window that moves on demand:
// the window is aligned to the allocation granularity and reused while requests fall
// inside it. Copying from a non-const object, or moving, hands the file and its window
// over; the source is closed afterwards.

#include "Components/Basics/WinTypes.h"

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

  // 0 when the file cannot be opened or is empty. Share modes have no meaning here.
  int Open(const CString& name, unsigned long shareMode);
  unsigned long GetSize() const { return fileSize_; }
  // p at the file's bytes from offset on; 0 when closed, when offset + length passes the
  // end, or when the window cannot be mapped. A pointer had before may then be invalid.
  int GetBuffer(unsigned long offset, unsigned long length, unsigned char*& p);
  void Close();

  // The file range of the current window (both 0 when none is mapped).
  unsigned long GetViewStart() const { return viewStart_; }
  unsigned long GetViewEnd() const { return viewEnd_; }

 private:
  void takeOver(CFileReadBuffer& other);
  void unmapView();

  int fd_ = -1;
  unsigned long viewStart_ = 0;
  unsigned long viewEnd_ = 0;
  unsigned long fileSize_ = 0;
  unsigned long granularity_;
  unsigned char* view_ = nullptr;
};
