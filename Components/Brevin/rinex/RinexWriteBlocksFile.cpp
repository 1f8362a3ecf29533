#include "Components/Brevin/rinex/RinexWriteBlocksFile.h"

#include "Components/Brevin/rinex/TargetFolder.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/FileFromText.h"
#include "platform/fs/Path.h"
#include "platform/fs/RemoveFile.h"
#include "platform/text/ShownName.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace {

// The file a part's name leads to, part by part through the one resolver; a native path whose
// folder is missing stays as given, so that its open fails with the system's reason. A name
// that could lead to two files leads to none, and the replacement refuses it.
std::string pathOfName(const CString& name, platform::fs::FolderListings& listings) {
  const std::filesystem::path found = platform::fs::pathOfText(name, listings);
  if (!found.empty()) return found.string();
  const std::string given(name);
  std::error_code error;
  const bool folderMissing = !std::filesystem::is_directory(std::filesystem::path(given).parent_path(), error);
  return given.starts_with('/') && folderMissing ? given : std::string();
}

}  // namespace

CRinexWrite::CBlocksFile::CBlocksFile(const CString& targetName, const CString& bodyName, int newBody,
                                      const platform::fs::SourceFiles& sources, platform::fs::FolderListings& listings)
    : targetName_(targetName),
      targetPath_(pathOfName(targetName, listings)),
      listings_(listings),
      bodyName_(bodyName),
      bodyPath_(pathOfName(bodyName, listings)),
      target_(targetPath_, platform::fs::intoFolder(sources)) {
  if (targetPath_.empty())
    fail("cannot replace " + shown(kHeaderPart) + ": " +
         platform::fs::fileFromText(targetName_, ".", platform::fs::LastPart::MayBeNew).refusal);
  else if (target_.refusal().empty())
    openPart(kHeaderPart, target_.name(), 1);
  else
    fail(platform::fs::reasonShowing(target_.refusal(), targetPath_));
  // A new body starts the conversion's own file in its private folder afresh: an earlier body
  // there (a regular file, never what a link names) is given up, and the new one is written
  // where it is, so that a full disk leaves its whole records for a later conversion.
  struct stat earlier {};
  if (newBody != 0 && ::lstat(bodyPath_.c_str(), &earlier) == 0 && S_ISREG(earlier.st_mode))
    platform::fs::removeFile(bodyPath_);
  openPart(kBodyPart, bodyName_, newBody != 0 ? 1 : 0);
  if (CFileWriteBuffer* body = parts_.GetFile(index_[kBodyPart])) {
    recordEnds_.push_back(body->GetFileSize());
    if (newBody == 0) bodyStart_ = static_cast<std::int64_t>(body->GetFileSize());
  }
}

CRinexWrite::CBlocksFile::~CBlocksFile() { Join(); }

void CRinexWrite::CBlocksFile::openPart(Part part, const CString& name, int createNew) {
  const unsigned long bufferSize = part == kHeaderPart ? kHeaderBufferSize : kBodyBufferSize;
  index_[part] = parts_.Add(name, bufferSize, createNew, &listings_);
  if (index_[part] >= 0) return;
  // Taken before anything else can change errno (shown() converts text).
  const std::string reason = std::strerror(errno);
  // A file where a folder of the part belongs passes for a folder made (as Windows' folder
  // making has it), so the open that follows fails for a reason that is not the cause.
  const std::string blocked = rinex::folderBlockedBy(platform::fs::windowsDirectoryOf(nameOf(part)));
  fail("cannot open " + shown(part) + ": " + (blocked.empty() ? reason : "its folder cannot be made: " + blocked));
}

void CRinexWrite::CBlocksFile::WriteHeader(std::string_view bytes) { write(kHeaderPart, bytes); }

// A record after a lost one would leave a gap in the body; the failure is already reported.
void CRinexWrite::CBlocksFile::WriteBody(std::string_view bytes) {
  if (bodyFailed_) return;
  if (write(kBodyPart, bytes))
    noteRecordEnd(bytes.size());
  else
    bodyFailed_ = true;
}

bool CRinexWrite::CBlocksFile::write(Part part, std::string_view bytes) {
  if (bytes.empty()) return true;
  CFileWriteBuffer* file = closed_ ? nullptr : parts_.GetFile(index_[part]);
  if (!file) {
    fail("cannot write " + shown(part) + ": not open");
    return false;
  }
  // The buffer only copies from the pointer; it takes it non-const for its own reasons.
  auto* data = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
  if (!file->WriteToBuffer(data, static_cast<unsigned long>(bytes.size()))) {
    const int error = file->GetLastWriteError();
    fail("cannot write " + shown(part) + ": " + (error != 0 ? std::strerror(error) : "not enough memory"));
    return false;
  }
  return true;
}

// The buffer holds at most its size or one record, whichever is larger, so every record that
// ended further back than that from the body's end is on disk: only the latest of those ends
// is kept.
void CRinexWrite::CBlocksFile::noteRecordEnd(std::uint64_t recordSize) {
  if (recordEnds_.empty()) return;
  const std::uint64_t end = recordEnds_.back() + recordSize;
  recordEnds_.push_back(end);
  largestRecord_ = std::max(largestRecord_, recordSize);
  const std::uint64_t waiting = std::max<std::uint64_t>(kBodyBufferSize, largestRecord_);
  while (recordEnds_.size() > 1 && recordEnds_[1] + waiting <= end) recordEnds_.pop_front();
}

void CRinexWrite::CBlocksFile::cutBodyToWholeRecords() {
  if (recordEnds_.empty()) return;
  const std::string& path = bodyPath_;
  struct stat info {};
  // Only a file of our own is cut; whatever else stands at the name is left alone.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  const auto size = static_cast<std::uint64_t>(info.st_size);
  auto whole = std::upper_bound(recordEnds_.begin(), recordEnds_.end(), size);
  if (whole == recordEnds_.begin()) return;
  const std::uint64_t cut = *std::prev(whole);
  if (cut != size && ::truncate(path.c_str(), static_cast<off_t>(cut)) != 0) {
    const int reason = errno;  // before shown() converts text, which may change errno
    fail("cannot cut " + shown(kBodyPart) + " back to its last whole record: " + std::strerror(reason));
  }
}

void CRinexWrite::CBlocksFile::flush(Part part) {
  CFileWriteBuffer* file = parts_.GetFile(index_[part]);
  if (file && !file->FlushBuffer())
    fail("cannot write " + shown(part) + ": " + std::strerror(file->GetLastWriteError()));
}

bool CRinexWrite::CBlocksFile::Join() {
  if (closed_) return joined_;
  closed_ = true;
  // Flushing each part on its own first lets a failure name the file it hit.
  flush(kBodyPart);
  flush(kHeaderPart);
  if (!parts_.Close()) {
    const int error = parts_.GetCloseError();
    fail("cannot copy " + shown(kBodyPart) + " into " + shown(kHeaderPart) + ": " +
         (error != 0 ? std::strerror(error) : "the body cannot be read"));
  }
  if (Failed()) {
    cutBodyToWholeRecords();
    target_.discard();
  }
  joined_ = !Failed();
  return joined_;
}

void CRinexWrite::CBlocksFile::Abandon() {
  if (closed_) return;
  closed_ = true;
  joined_ = false;
  // The header part closes first, so closing the set joins nothing into it.
  if (CFileWriteBuffer* header = parts_.GetFile(index_[kHeaderPart])) header->Close();
  if (CFileWriteBuffer* body = parts_.GetFile(index_[kBodyPart])) body->Close();
  parts_.Close();
  target_.discard();
  if (index_[kBodyPart] < 0) return;
  const std::string& path = bodyPath_;
  struct stat info {};
  // Only a file of our own is cut or removed; whatever else stands at the name is left alone.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  if (bodyStart_ < 0) {
    platform::fs::removeFile(path);
  } else if (info.st_size != bodyStart_ && ::truncate(path.c_str(), static_cast<off_t>(bodyStart_)) != 0) {
    const int reason = errno;  // before shown() converts text, which may change errno
    fail("cannot cut " + shown(kBodyPart) + " back to its length before this conversion: " + std::strerror(reason));
  }
}

std::string CRinexWrite::CBlocksFile::shown(Part part) const {
  const std::string& path = part == kHeaderPart ? targetPath_ : bodyPath_;
  return path.empty() ? platform::text::shownName(nameOf(part)) : platform::fs::shownPathMarked(path);
}

void CRinexWrite::CBlocksFile::fail(std::string detail) {
  if (error_ == 0) failureDetail_ = std::move(detail);
  error_ = 1;
}
