/*
 * Collects binary records in a private temporary file and converts them to a text log afterwards.
 * The usual order is StartAddData, AddData for each object, CreateLogFile, then CloseLogFile,
 * which writes the trailer and deletes the temporary file. recorder_ writes the recording and
 * logWriter_ the log, while temporaryName_ marks which logger has to delete the file. Lost bytes
 * are remembered in recordsLost_ until Clear, so they still fail a later conversion.
 */
#include "Components/Basics/DataLogger.h"

#include "Components/Basics/FileReadBuffer.h"
#include "Components/Basics/LittleEndian.h"
#include "Components/Basics/WatchdogNotice.h"
#include "platform/fs/Path.h"
#include "platform/fs/TempFolder.h"
#include "platform/process/Launch.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/RemoveFile.h"

#include <stdlib.h>
#include <unistd.h>

#include <mutex>
#include <vector>

namespace {

constexpr unsigned long kLogBufferSize = 65536;
constexpr unsigned long kRecordsBetweenKeepAlives = 6000;

std::mutex& keepAliveMutex() {
  static std::mutex mutex;
  return mutex;
}
DataLoggerKeepAlive& installedKeepAlive() {
  static DataLoggerKeepAlive keepAlive;
  return keepAlive;
}

void sendKeepAlive() {
  // The hook is copied under the mutex and called after its release, so it may itself call
  // SetDataLoggerKeepAlive without deadlock.
  DataLoggerKeepAlive keepAlive;
  {
    std::lock_guard<std::mutex> lock(keepAliveMutex());
    keepAlive = installedKeepAlive();
  }
  CWatchdogNotifier::Send(kWatchdogKeepAlive, CurrentThreadId(), 0, nullptr);
  if (keepAlive) keepAlive();
}

CString newTemporaryName() {
  return platform::fs::makeUniqueFile(platform::fs::processTempFolder(), "crv");
}

CString programFolder() { return platform::process::executableFolder(); }

bool writeText(CFileWriteBuffer& writer, const CString& text) {
  if (text.empty()) return true;
  return writer.WriteToBuffer(reinterpret_cast<unsigned char*>(const_cast<char*>(text.data())),
                              static_cast<unsigned long>(text.size())) != 0;
}

}  // namespace

void SetDataLoggerKeepAlive(DataLoggerKeepAlive keepAlive) {
  std::lock_guard<std::mutex> lock(keepAliveMutex());
  installedKeepAlive() = std::move(keepAlive);
}

CDataLogger::CDataLogger(CDataLogger& other) { takeOver(other); }

CDataLogger::CDataLogger(CDataLogger&& other) noexcept { takeOver(other); }

CDataLogger& CDataLogger::operator=(CDataLogger& other) {
  if (this != &other) {
    // This logger's own log is closed and its temporary file deleted before the other's are taken,
    // since their names would be lost.
    CloseLogFile(CString());
    takeOver(other);
  }
  return *this;
}

CDataLogger& CDataLogger::operator=(CDataLogger&& other) noexcept { return *this = static_cast<CDataLogger&>(other); }

CDataLogger::~CDataLogger() { CloseLogFile(CString()); }

void CDataLogger::takeOver(CDataLogger& other) {
  recorder_ = other.recorder_;
  logWriter_ = other.logWriter_;
  temporaryName_ = other.temporaryName_;
  recording_ = other.recording_;
  recordsLost_ = other.recordsLost_;
  // The temporary file now belongs to this logger alone.
  other.temporaryName_.clear();
  other.recording_ = 0;
  other.recordsLost_ = false;
}

void CDataLogger::StartAddData(unsigned long bufferSize) {
  Clear();
  temporaryName_ = newTemporaryName();
  if (temporaryName_.empty()) return;
  // The empty private file just made is written where it is (continued from its start).
  if (recorder_.Open(temporaryName_, bufferSize, 0, 0, nullptr)) recording_ = 1;
}

void CDataLogger::StopAddData() {
  recording_ = 0;
  if (!recorder_.Close()) recordsLost_ = true;
}

int CDataLogger::AddData(IPersistData* object) {
  if (!object || !recording_) return 0;
  const int size = object->getSize();
  if (size < 0) return 0;
  unsigned char* p = nullptr;
  // Length and image share one block, and SaveData writes straight into it, so an object must
  // write no more than getSize() reported. An image of 10 bytes takes 14.
  if (!recorder_.GetBuffer(static_cast<unsigned long>(size) + 4, p)) return 0;
  basics::le::putU32(p, static_cast<std::uint32_t>(size));
  object->SaveData(p + 4);
  return 1;
}

int CDataLogger::CreateLogFile(const CString& fileName, IDataLog& log) {
  // The recorder must be closed before its file is read, so that records still in its buffer are
  // included.
  StopAddData();
  CFileReadBuffer reader;
  if (!reader.Open(temporaryName_, 0)) return 0;

  // A relative name is placed under the program's folder, whatever the current folder is;
  // only a full path names another place.
  const bool absolute = !fileName.empty() && platform::fs::isSeparator(fileName.front());
  const CString logPath = absolute ? fileName : platform::fs::join(programFolder(), fileName);
  if (!logWriter_.Open(logPath, kLogBufferSize, 1, 0, nullptr)) return 0;

  CString text;
  log.GetLogHeader(text);
  if (!writeText(logWriter_, text)) return 0;

  const unsigned long size = reader.GetSize();
  unsigned long offset = 0;
  unsigned long sinceKeepAlive = 0;
  // A record of length 0 gives the formatter a pointer to this byte instead of null.
  unsigned char emptyRecord = 0;
  while (offset < size) {
    unsigned char* at = nullptr;
    // Testing for four remaining bytes first keeps the subtraction in the length check from
    // wrapping below zero.
    if (size - offset < 4 || !reader.GetBuffer(offset, 4, at)) return 0;
    const unsigned long length = basics::le::getU32(at);
    if (length > size - offset - 4) return 0;  // a recording cut short ends here
    unsigned char* record = &emptyRecord;
    if (length > 0 && !reader.GetBuffer(offset + 4, length, record)) return 0;

    // The count is compared before it is raised: at record 6002 it is 6001, the first value above
    // 6000.
    if (sinceKeepAlive++ > kRecordsBetweenKeepAlives) {
      sendKeepAlive();
      sinceKeepAlive = 0;
    }
    text.clear();
    log.FormatLogRecord(record, text);
    if (!writeText(logWriter_, text)) return 0;
    offset += 4 + length;
  }
  // A recording that lost bytes is still converted as far as it goes, but reported as failed.
  return recordsLost_ ? 0 : 1;
}

int CDataLogger::CloseLogFile(const CString& trailer) {
  int ok = 1;
  if (logWriter_.IsOpen() && !writeText(logWriter_, trailer)) ok = 0;
  // Closing and clearing go on after a failed trailer, so no file stays open or behind.
  if (!logWriter_.Close()) ok = 0;
  Clear();
  return ok;
}

void CDataLogger::Clear() {
  StopAddData();
  if (!temporaryName_.empty()) platform::fs::removeFile(platform::fs::pathOfText(temporaryName_).native());
  temporaryName_.clear();
  // Reset last, because StopAddData above may set it again.
  recordsLost_ = false;
}
