#pragma once
// A file opened for reading and writing whose written bytes collect in a memory block and
// reach the file in large pieces: when the block is full, and on FlushBuffer,
// GetFilePosition, Append and Close. Every failed write is reported (result 0 and an
// event-log entry naming the file and offset); bytes the file did not take stay waiting.
//
// Copying from a non-const object, or moving, hands the open file over: the source is
// closed afterwards, so one descriptor never has two owners.

#include "Components/Basics/MemoryBuffer.h"
#include "Components/Basics/WinTypes.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/FileFromText.h"

#include <cstdint>
#include <memory>

class CFileWriteBuffer {
 public:
  // SetFilePosition origins.
  enum { kBegin = 0, kCurrent = 1, kEnd = 2 };

  CFileWriteBuffer() = default;
  CFileWriteBuffer(CFileWriteBuffer& other);
  CFileWriteBuffer(CFileWriteBuffer&& other) noexcept;
  CFileWriteBuffer& operator=(CFileWriteBuffer& other);
  CFileWriteBuffer& operator=(CFileWriteBuffer&& other) noexcept;
  CFileWriteBuffer(const CFileWriteBuffer&) = delete;
  CFileWriteBuffer& operator=(const CFileWriteBuffer&) = delete;
  virtual ~CFileWriteBuffer();

  // Opens name (its folder created when missing). createNew: made afresh; otherwise an
  // existing file is continued at its end (platform/fs's append: a link at the name, a
  // FIFO, device or folder, and a file another program of the suite holds are refused) and
  // a missing one created. With header: an
  // existing file's first 4 bytes (little-endian) are read into it, a new file starts with
  // them. The share mode holds while the file is open (platform/fs ShareLock): unless
  // others may write, an open another open's sharing forbids gives 0 and empties nothing.
  // A file made afresh where something stands at the name is written beside it and takes
  // its place at Close, when every byte was written (platform/fs's ReplacementFile): until
  // then, and after a failed write, the old file stays as it was, locked whatever the share
  // mode (no other program's lock can make Close refuse the new bytes); a link at the name is
  // replaced, never written through; a FIFO, device or folder there is refused. listings:
  // those of the run the file belongs to, so its folder is listed once for all its files.
  int Open(const CString& name, unsigned long bufferSize, int createNew, unsigned long shareMode,
           std::uint32_t* header, platform::fs::FolderListings* listings = nullptr);
  int Open(const char* const& name, unsigned long bufferSize, int createNew, unsigned long shareMode);

  // Reserves n bytes of the block for the caller to fill before the next call.
  int GetBuffer(unsigned long n, unsigned char*& p);
  int WriteToBuffer(unsigned char* data, unsigned long n);
  // 1 when no bytes are left waiting.
  int FlushBuffer();
  // Writes the waiting bytes and closes; 0 when bytes were lost (the file is closed anyway,
  // and a file made afresh beside an old one leaves the old one in place).
  int Close();
  int IsOpen() const { return fd_ >= 0; }
  int GetFileName(CString& name) const;
  // On disk; waiting bytes are not counted.
  unsigned long GetFileSize() const;
  int GetFilePosition(std::uint64_t& position);
  // Moves without writing the waiting bytes first.
  int SetFilePosition(std::int64_t position, unsigned long moveMethod);
  // Reads at the file position without writing the waiting bytes first.
  int Read(unsigned char* data, unsigned long n);
  // Writes this file's waiting bytes, closes other and copies its whole file behind them.
  int Append(CFileWriteBuffer* other);
  // The system's error number of the latest failed write, 0 when none failed: callers that
  // must say why a file could not be written need it after the event-log entry is made.
  int GetLastWriteError() const { return lastWriteError_; }

 private:
  void takeOver(CFileWriteBuffer& other);
  int WriteBufferToFile();
  bool writeAll(const unsigned char* data, unsigned long n);
  int openContinued(const std::string& path, unsigned long shareMode);
  int openAfresh(const std::string& path, unsigned long shareMode);
  bool finishReplacement(bool written);
  void reportWriteFailure(int error);

  int fd_ = -1;
  // A file made afresh beside the one at the name, and the share lock on that old one.
  std::unique_ptr<platform::fs::ReplacementFile> replacement_;
  int oldFileLock_ = -1;
  CMemoryBuffer buffer_;
  unsigned long used_ = 0;
  CString fileName_;
  int lastWriteError_ = 0;
};
