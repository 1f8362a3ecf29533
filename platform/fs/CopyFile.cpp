/*
 * Copies a regular file's bytes, permission bits and, on request, times into a temporary file
 * beside the target, which a later commit renames into place. The constructor does all the copying
 * and keeps any failure in prepared_; commit() and addTo() then report that failure or pass on the
 * finished copy. Until the commit an old target stays as it was.
 */
#include "platform/fs/CopyFile.h"

#include "platform/fs/AtomicSave.h"
#include "platform/fs/Descriptor.h"
#include "platform/fs/RegularFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {

PreparedCopy::PreparedCopy(std::string_view source, std::string_view target, const ReplaceRules& rules,
                           CopiedTimes times) {
  int in = -1;
  std::uint64_t size = 0;
  if (Result opened = openRegularFile(source, in, size); !opened) {
    opened.code = errno;
    prepared_ = std::move(opened);
    return;
  }
  struct stat from {};
  if (fstat(in, &from) != 0) {
    const int code = errno;
    close(in);
    prepared_ = Result::failure("cannot read " + std::string(source) + ": " + std::strerror(code), code);
    return;
  }
  // With the source's device and inode among the rules, a target that is the source itself, even
  // through a link, is refused.
  ReplaceRules withSource = rules;
  withSource.addSource(from.st_dev, from.st_ino);
  copy_ = std::make_unique<AtomicFile>(target, withSource);
  if (!copy_->isOpen()) {
    close(in);
    prepared_ = Result::failure(copy_->error(), copy_->errorCode());
    copy_.reset();
    return;
  }
  copy_->setMode(from.st_mode);
  const bool copied = copyExactly(in, 0, copy_->descriptor(), static_cast<std::size_t>(size));
  // Taken before close(), which may overwrite errno.
  const int code = errno;
  close(in);
  if (!copied) {
    prepared_ = Result::failure("cannot write " + std::string(target) + ": " + std::strerror(code), code);
    copy_.reset();
    return;
  }
  // Set after the last byte is written (the flush and the rename that follow change no time).
  if (times == CopiedTimes::OfTheSource) {
    // from was filled before the first read, so this access time is not changed by the copying.
    const struct timespec kept[2] = {from.st_atim, from.st_mtim};
    if (::futimens(copy_->descriptor(), kept) != 0) {
      const int timeCode = errno;
      prepared_ = Result::failure("cannot write " + std::string(target) + ": " + std::strerror(timeCode), timeCode);
      copy_.reset();
    }
  }
}

PreparedCopy::~PreparedCopy() = default;
PreparedCopy::PreparedCopy(PreparedCopy&&) noexcept = default;
PreparedCopy& PreparedCopy::operator=(PreparedCopy&&) noexcept = default;

Result PreparedCopy::commit() {
  if (!prepared_) return prepared_;
  if (!copy_) return Result::failure("cannot write a copy twice", EINVAL);
  Result committed = copy_->commit();
  // Dropped even when the commit failed, so a second call gets the failure above.
  copy_.reset();
  return committed;
}

// The set stores only the address of *copy_, so that file must live until the set's commit()
// returns.
void PreparedCopy::addTo(ReplacementSet& set) {
  if (!prepared_)
    set.add(prepared_);
  else if (!copy_)
    set.add(Result::failure("cannot write a copy twice", EINVAL));
  else
    set.add(*copy_);
}

Result copyFile(std::string_view source, std::string_view target, const ReplaceRules& rules, CopiedTimes times) {
  PreparedCopy copy(source, target, rules, times);
  return copy.commit();
}

}  // namespace platform::fs
