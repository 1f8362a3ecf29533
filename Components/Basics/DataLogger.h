#pragma once
// Records persistable objects quickly into a temporary binary file (each record a 4-byte
// little-endian length and the object's image) and later turns them into a text log
// through a formatter the caller supplies.

#include "Components/Basics/FileWriteBuffer.h"
#include "Components/Basics/IPersistData.h"
#include "Components/Basics/WinTypes.h"

#include <functional>

class IDataLog {
 public:
  virtual ~IDataLog() = default;
  // Called once for the text that begins the log.
  virtual void GetLogHeader(CString& text) = 0;
  // Called for each recorded image, in recording order.
  virtual void FormatLogRecord(unsigned char* record, CString& text) = 0;
};

// During a long conversion (once every 6 002 records) the watchdog notice of kind 2
// (keep-alive) is sent, then this hook is called when a host installed one.
using DataLoggerKeepAlive = std::function<void()>;
void SetDataLoggerKeepAlive(DataLoggerKeepAlive keepAlive);

class CDataLogger {
 public:
  CDataLogger() = default;
  // Copying from a non-const logger, or moving, hands its files over.
  CDataLogger(CDataLogger& other);
  CDataLogger(CDataLogger&& other) noexcept;
  CDataLogger& operator=(CDataLogger& other);
  CDataLogger& operator=(CDataLogger&& other) noexcept;
  CDataLogger(const CDataLogger&) = delete;
  CDataLogger& operator=(const CDataLogger&) = delete;
  ~CDataLogger();

  // Drops what was recorded before and starts a new temporary file in the process's
  // private temporary folder; recording is enabled when that file opens.
  void StartAddData(unsigned long bufferSize);
  void StopAddData();
  int AddData(IPersistData* object);
  int CanAddData() const { return recording_; }
  void EnableAddData(int enable) { recording_ = enable; }

  // Builds the log: header, then one text per record. A relative name is placed under the
  // program's folder. 0 when the recording or the log cannot be opened, a record is cut
  // short or lost, or a text could not be written (what was written stays).
  int CreateLogFile(const CString& fileName, IDataLog& log);
  // Appends trailer, closes the log and deletes the temporary file. 0 when the log lost bytes.
  int CloseLogFile(const CString& trailer);

 private:
  void takeOver(CDataLogger& other);
  void Clear();

  CFileWriteBuffer recorder_;
  CFileWriteBuffer logWriter_;
  CString temporaryName_;
  int recording_ = 0;
  // Recorded bytes that never reached the temporary file: a log built from it is incomplete.
  bool recordsLost_ = false;
};
