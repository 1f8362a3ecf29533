#pragma once
// One target file of a conversion in its two parts: the header part, kept until the file
// is closed, and the body part, a companion file in the temporary folder that receives the
// data records and survives for a later conversion that continues it. Closing writes
// header and body into the target file through a temporary file and a rename, so a failed
// write never leaves a half-written target behind.

#include "Components/Brevin/rinex/RinexWrite.h"

#include "platform/fs/AtomicSave.h"

#include <memory>
#include <string>
#include <string_view>

class CRinexWrite::CBlocksFile {
 public:
  static constexpr std::size_t kBodyBufferSize = 131072;

  // Null with error set when either part cannot be opened. newBody starts the body empty;
  // otherwise an existing body is continued at its end.
  static std::unique_ptr<CBlocksFile> Create(const std::string& targetName, const std::string& bodyName,
                                             bool newBody, std::string& error);
  ~CBlocksFile();
  CBlocksFile(const CBlocksFile&) = delete;
  CBlocksFile& operator=(const CBlocksFile&) = delete;

  void WriteHeader(std::string_view bytes);
  void WriteBody(std::string_view bytes);
  // Writes header and body into the target; true when the target now holds them. Later
  // calls do nothing and repeat the answer.
  bool Close();
  // Set by the first failed write, never reset.
  bool Failed() const { return error_ != 0; }
  const std::string& TargetName() const { return targetName_; }
  const std::string& BodyName() const { return bodyName_; }
  const std::string& FailureDetail() const { return failureDetail_; }

 private:
  CBlocksFile(std::string targetName, std::string bodyName);
  void flushBody();
  void copyBodyIntoTarget();
  void fail(const std::string& detail);

  std::string targetName_;
  std::string bodyName_;
  std::unique_ptr<platform::fs::AtomicFile> target_;
  std::string header_;
  std::string bodyBuffer_;
  int bodyFd_ = -1;
  int error_ = 0;
  bool closed_ = false;
  bool produced_ = false;
  std::string failureDetail_;
};
