#pragma once
// A byte-stream sink, and its implementation on a buffered output file.

#include "Components/Basics/FileWriteBuffer.h"

#include <memory>
#include <string>

class IBinaryWrite {
 public:
  IBinaryWrite() = default;
  IBinaryWrite(const IBinaryWrite&) = default;
  IBinaryWrite& operator=(const IBinaryWrite&) = default;
  virtual ~IBinaryWrite() = default;
  virtual int Open() = 0;
  virtual int StreamWrite(const unsigned char* data, unsigned int size, bool flush) = 0;
  virtual int Close() = 0;
};

// Results: 0 success, 1 write failed or no file, 2 file could not be opened, 4 folder
// could not be created, 5 already initialised. Copies share the output file.
class CStreamToFileWriter : public IBinaryWrite {
 public:
  enum { kOk = 0, kWriteFailed = 1, kOpenFailed = 2, kFolderFailed = 4, kAlreadyInitialised = 5 };

  CStreamToFileWriter() = default;
  CStreamToFileWriter(const CStreamToFileWriter&) = default;
  CStreamToFileWriter& operator=(const CStreamToFileWriter&) = default;
  ~CStreamToFileWriter() override;

  // Creates the file's folder and opens the file afresh with a 4 096-byte buffer.
  int Open() override;
  int StreamWrite(const unsigned char* data, unsigned int size, bool flush) override;
  // 1 when waiting bytes could not be written.
  int Close() override;
  virtual int Init(const char* fileName);
  virtual bool IsInitialised() const { return initialised_; }
  // The system's error number of the latest write the file refused, 0 when none did.
  int GetLastWriteError() const { return buffer_ ? buffer_->GetLastWriteError() : 0; }

 private:
  std::string fileName_;
  bool initialised_ = false;
  std::shared_ptr<CFileWriteBuffer> buffer_;
};
