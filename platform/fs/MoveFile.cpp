#include "platform/fs/MoveFile.h"

#include "platform/fs/CopyFile.h"
#include "platform/fs/OpenFiles.h"
#include "platform/fs/RegularFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::fs {
namespace {

Result failed(const std::string& source, const std::string& target, const std::string& reason, int code) {
  return Result::failure("cannot move " + source + " to " + target + ": " + reason, code);
}

Result systemFailure(const std::string& source, const std::string& target) {
  const int code = errno;
  return failed(source, target, std::strerror(code), code);
}

// Why what stands at target (looked at as at) must not be replaced by source (as from).
Result targetRefusal(const std::string& source, const std::string& target, const struct stat& from,
                     const struct stat& at, ExistingTarget existing) {
  if (existing == ExistingTarget::Keep) return failed(source, target, std::strerror(EEXIST), EEXIST);
  if (at.st_dev == from.st_dev && at.st_ino == from.st_ino)
    return failed(source, target, target + " is the file it moves", EINVAL);
  struct stat named {};
  if (S_ISLNK(at.st_mode) && ::stat(target.c_str(), &named) == 0 && named.st_dev == from.st_dev &&
      named.st_ino == from.st_ino)
    return failed(source, target, target + " is a link to the file it moves", EINVAL);
  if (S_ISDIR(at.st_mode)) return failed(source, target, target + " is a folder", EISDIR);
  if (!S_ISREG(at.st_mode) && !S_ISLNK(at.st_mode))
    return failed(source, target, target + " is " + describeFileType(at.st_mode) + ", not a regular file", EINVAL);
  if (const std::string held = heldReason(target); !held.empty())
    return failed(source, target, held, EBUSY);
  if (S_ISREG(at.st_mode) && isReadOnlyMode(at.st_mode))
    return failed(source, target, std::strerror(EACCES), EACCES);
  return Result::success();
}

Result renameInPlace(const std::string& source, const std::string& target, ExistingTarget existing) {
  if (existing == ExistingTarget::Replace) {
    if (::rename(source.c_str(), target.c_str()) == 0) return Result::success();
    return systemFailure(source, target);
  }
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return Result::success();
  if (errno != EINVAL && errno != ENOSYS) return systemFailure(source, target);
  // A file system without the exclusive rename: a second name made only where none is.
  struct stat st {};
  if (::lstat(source.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return systemFailure(source, target);
  if (::link(source.c_str(), target.c_str()) != 0) return systemFailure(source, target);
  ::unlink(source.c_str());
  return Result::success();
}

// Onto another file system: a copy put in place whole, the source left where it is.
Result copyAcross(const std::string& source, const std::string& target, const struct stat& from,
                  ExistingTarget existing) {
  if (S_ISDIR(from.st_mode)) return failed(source, target, "a folder is not moved to another file system", EXDEV);
  if (!S_ISREG(from.st_mode))
    return failed(source, target, source + " is " + describeFileType(from.st_mode) + ", not a regular file", EXDEV);
  if (const Result copied = copyFile(source, target, intoFolder({source}, existing), CopiedTimes::OfTheSource); !copied)
    return Result::failure("cannot move " + source + " to " + target + ": " + copied.error, copied.code);
  return Result::success();
}

// Onto another file system: a copy put in place whole, then the source removed.
Result copyAndRemove(const std::string& source, const std::string& target, const struct stat& from,
                     bool targetExisted, ExistingTarget existing) {
  if (Result copied = copyAcross(source, target, from, existing); !copied) return copied;
  if (::unlink(source.c_str()) == 0) return Result::success();
  const Result kept = systemFailure(source, target);
  // The move did not happen: a new copy goes again (an old target it replaced is gone).
  if (!targetExisted) ::unlink(target.c_str());
  return kept;
}

// The refusals of a move, looked at before anything changes: from and at are what stands at
// source and target (targetExists: whether anything does).
Result moveRefusal(const std::string& source, const std::string& target, ExistingTarget existing, struct stat& from,
                   struct stat& at, bool& targetExists) {
  if (source.empty() || target.empty()) {
    errno = ENOENT;
    return systemFailure(source, target);
  }
  if (::lstat(source.c_str(), &from) != 0) return systemFailure(source, target);
  if (const std::string held = heldReason(source); !held.empty())
    return failed(source, target, held, EBUSY);
  targetExists = ::lstat(target.c_str(), &at) == 0;
  if (targetExists) return targetRefusal(source, target, from, at, existing);
  return Result::success();
}

}  // namespace

Result checkMove(std::string_view source, std::string_view target, ExistingTarget existing) {
  struct stat from {};
  struct stat at {};
  bool targetExists = false;
  return moveRefusal(std::string(source), std::string(target), existing, from, at, targetExists);
}

Result moveFile(std::string_view sourceName, std::string_view targetName, ExistingTarget existing) {
  const std::string source(sourceName);
  const std::string target(targetName);
  struct stat from {};
  struct stat at {};
  bool targetExists = false;
  if (Result refusal = moveRefusal(source, target, existing, from, at, targetExists); !refusal) return refusal;
  const Result renamed = renameInPlace(source, target, existing);
  if (renamed || renamed.code != EXDEV) return renamed;
  return copyAndRemove(source, target, from, targetExists, existing);
}

Result moveFileSet(const std::vector<FileMove>& moves, ExistingTarget existing) {
  for (const FileMove& move : moves)
    if (Result refusal = checkMove(move.source, move.target, existing); !refusal) return refusal;
  // Files renamed on their device, and copies onto another whose sources stay until every file
  // stands at its target: a failure before then leaves every source where it was.
  std::vector<std::pair<const FileMove*, bool>> placed;  // the move, and whether it was copied
  const auto putBack = [&placed](Result failure) {
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
      const FileMove& move = *it->first;
      const bool back = it->second ? ::unlink(move.target.c_str()) == 0
                                   : static_cast<bool>(renameInPlace(move.target, move.source, ExistingTarget::Keep));
      if (!back) failure.error += "; " + move.source + " stays at " + move.target;
    }
    return failure;
  };
  for (const FileMove& move : moves) {
    const Result renamed = renameInPlace(move.source, move.target, existing);
    if (renamed) {
      placed.emplace_back(&move, false);
      continue;
    }
    if (renamed.code != EXDEV) return putBack(renamed);
    struct stat from {};
    if (::lstat(move.source.c_str(), &from) != 0) return putBack(systemFailure(move.source, move.target));
    if (Result copied = copyAcross(move.source, move.target, from, existing); !copied) return putBack(copied);
    placed.emplace_back(&move, true);
  }
  // Every file stands at its target: the copies' sources go. One that cannot go brings back
  // those gone before it, so the set stays whole where it was; where that fails too, the set
  // is whole at its targets alone, and the failure says so.
  std::vector<const FileMove*> removed;
  for (const auto& [move, copied] : placed) {
    if (!copied) continue;
    if (::unlink(move->source.c_str()) == 0) {
      removed.push_back(move);
      continue;
    }
    Result failure = systemFailure(move->source, move->target);
    for (const FileMove* gone : removed) {
      if (copyFile(gone->target, gone->source, intoFolder({gone->target}, ExistingTarget::Keep), CopiedTimes::OfTheSource))
        continue;
      failure.error += "; the files are at their targets alone";
      return failure;
    }
    return putBack(failure);
  }
  return Result::success();
}

}  // namespace platform::fs
