/*
 * Builds a target file from a header held in memory and a body collected on disk. Create opens
 * both parts, WriteHeader and WriteBody add to them in any order, and Close joins them, header
 * first, before committing. The first failure is remembered in error_ and failureDetail_; writing
 * calls return nothing, so callers learn of it from Failed or from the result of Close. Every
 * later step of Close is skipped once a failure is recorded.
 */
#include "Components/Brevin/rinex/RinexBlocksFile.h"

#include "platform/fs/Path.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kCopyPiece = 512 * 1024;

// A name without a folder part needs nothing made, and a folder that already exists is no error.
bool makeFolderOf(const std::string& nativePath, std::string& error) {
  const std::string folder = platform::fs::directoryOf(nativePath);
  if (folder.empty()) return true;
  std::error_code failure;
  std::filesystem::create_directories(folder, failure);
  if (failure) {
    error = "cannot create folder " + folder + ": " + failure.message();
    return false;
  }
  return true;
}

// write may take fewer bytes than asked or be interrupted by a signal, so it is repeated until
// nothing is left. A false return leaves the earlier part written.
bool writeAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

CRinexWrite::CBlocksFile::CBlocksFile(std::string targetName, std::string bodyName)
    : targetName_(std::move(targetName)), bodyName_(std::move(bodyName)) {}

std::unique_ptr<CRinexWrite::CBlocksFile> CRinexWrite::CBlocksFile::Create(const std::string& targetName,
                                                                          const std::string& bodyName,
                                                                          bool newBody, std::string& error) {
  // The constructor is private, so std::make_unique cannot be used here.
  std::unique_ptr<CBlocksFile> file(new CBlocksFile(targetName, bodyName));
  const std::string nativeTarget = platform::fs::toNative(targetName);
  const std::string nativeBody = platform::fs::toNative(bodyName);
  if (!makeFolderOf(nativeTarget, error) || !makeFolderOf(nativeBody, error)) return nullptr;

  file->target_ = std::make_unique<platform::fs::AtomicFile>(nativeTarget);
  if (!file->target_->isOpen()) {
    error = file->target_->error();
    file->target_.reset();
    return nullptr;
  }
  // O_APPEND keeps the records of an earlier conversion and adds behind them; O_TRUNC drops them.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (newBody ? O_TRUNC : O_APPEND);
  file->bodyFd_ = ::open(nativeBody.c_str(), flags, 0644);
  if (file->bodyFd_ < 0) {
    error = "cannot open " + bodyName + ": " + std::strerror(errno);
    return nullptr;
  }
  file->bodyBuffer_.reserve(kBodyBufferSize);
  return file;
}

CRinexWrite::CBlocksFile::~CBlocksFile() {
  if (bodyFd_ >= 0) ::close(bodyFd_);
}

void CRinexWrite::CBlocksFile::WriteHeader(std::string_view bytes) {
  if (closed_) {
    fail("write after close of " + targetName_);
    return;
  }
  header_.append(bytes);
}

void CRinexWrite::CBlocksFile::WriteBody(std::string_view bytes) {
  if (closed_) {
    fail("write after close of " + bodyName_);
    return;
  }
  // Buffered bytes go out first to keep the records in order. With 131000 bytes waiting, 100 more
  // would make 131100, above 131072, so the buffer is flushed and then takes the 100.
  if (bodyBuffer_.size() + bytes.size() > kBodyBufferSize) flushBody();
  // A piece larger than the whole buffer is written directly; the test above has then already
  // flushed what came before it.
  if (bytes.size() > kBodyBufferSize) {
    if (!writeAll(bodyFd_, bytes.data(), bytes.size())) fail("cannot write " + bodyName_ + ": " + std::strerror(errno));
    return;
  }
  bodyBuffer_.append(bytes);
}

bool CRinexWrite::CBlocksFile::Close() {
  if (closed_) return produced_;
  closed_ = true;
  // The body is read back from disk through a second descriptor, so bytes still in the buffer
  // would be missing from the target.
  flushBody();
  ::close(bodyFd_);
  bodyFd_ = -1;
  if (!Failed()) {
    const platform::fs::Result headerWritten = target_->write(header_);
    if (!headerWritten) fail(headerWritten.error);
  }
  if (!Failed()) copyBodyIntoTarget();
  if (!Failed()) {
    const platform::fs::Result committed = target_->commit();
    if (!committed) fail(committed.error);
  }
  // Without a commit the temporary file goes and the old target stays as it was.
  target_.reset();
  header_.clear();
  produced_ = !Failed();
  return produced_;
}

void CRinexWrite::CBlocksFile::flushBody() {
  if (bodyBuffer_.empty()) return;
  if (!writeAll(bodyFd_, bodyBuffer_.data(), bodyBuffer_.size()))
    fail("cannot write " + bodyName_ + ": " + std::strerror(errno));
  bodyBuffer_.clear();
}

// Copies the body file from its start, so in a continued conversion the records of the earlier
// runs reach the target too.
void CRinexWrite::CBlocksFile::copyBodyIntoTarget() {
  const int fd = ::open(platform::fs::toNative(bodyName_).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    fail("cannot read " + bodyName_ + ": " + std::strerror(errno));
    return;
  }
  std::vector<char> piece(kCopyPiece);
  for (;;) {
    const ssize_t got = ::read(fd, piece.data(), piece.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      fail("cannot read " + bodyName_ + ": " + std::strerror(errno));
      break;
    }
    if (got == 0) break;
    const platform::fs::Result written = target_->write(std::string_view(piece.data(), static_cast<std::size_t>(got)));
    if (!written) {
      fail(written.error);
      break;
    }
  }
  ::close(fd);
}

void CRinexWrite::CBlocksFile::fail(const std::string& detail) {
  // Later failures are often consequences of the first, so only the first text is kept.
  if (error_ == 0) failureDetail_ = detail;
  error_ = 1;
}
