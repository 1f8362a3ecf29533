/*
 * Writes a byte stream to a file through a shared write buffer. Init stores the name and opens the
 * file, StreamWrite copies data into the buffer, and Close writes out the rest and readies the
 * object for another Init.
 */
#include "Components/Basics/StreamToFileWriter.h"

#include "Components/Basics/FileHelper.h"
#include "platform/fs/Path.h"

#include <algorithm>

namespace {

constexpr unsigned long kStreamBufferSize = 4096;
constexpr unsigned long kShareReadWrite = 3;

}  // namespace

CStreamToFileWriter::~CStreamToFileWriter() {
  // Copies share the buffer, so the file is closed here by its last holder.
  if (buffer_ && buffer_.use_count() == 1) buffer_->Close();
}

int CStreamToFileWriter::Init(const char* fileName) {
  if (initialised_) return kAlreadyInitialised;
  // Stays set when Open fails; another Init then needs a Close first.
  initialised_ = true;
  fileName_ = fileName ? fileName : "";
  return Open();
}

int CStreamToFileWriter::Open() {
  if (!buffer_) buffer_ = std::make_shared<CFileWriteBuffer>();
  std::string name = fileName_;
  // The folder is split off by Windows path rules, so forward slashes are turned first.
  std::replace(name.begin(), name.end(), '/', '\\');
  const std::string folder = platform::fs::windowsDirectoryOf(name);
  if (!folder.empty() && !CFileHelper::DirectoryCreate(folder.c_str())) return kFolderFailed;
  return buffer_->Open(name, kStreamBufferSize, 1, kShareReadWrite, nullptr) ? kOk : kOpenFailed;
}

int CStreamToFileWriter::StreamWrite(const unsigned char* data, unsigned int size, bool flush) {
  if (!buffer_ || !data) return kWriteFailed;
  unsigned char* p = nullptr;
  if (!buffer_->GetBuffer(size, p)) return kWriteFailed;
  std::copy(data, data + size, p);
  if (flush && !buffer_->FlushBuffer()) return kWriteFailed;
  return kOk;
}

int CStreamToFileWriter::Close() {
  int result = kOk;
  if (buffer_ && !buffer_->Close()) result = kWriteFailed;
  initialised_ = false;
  fileName_.clear();
  return result;
}
