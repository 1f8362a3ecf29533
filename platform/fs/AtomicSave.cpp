#include "platform/fs/AtomicSave.h"

#include "platform/fs/OpenFiles.h"
#include "platform/fs/Path.h"
#include "platform/fs/ReplaceRules.h"
#include "platform/fs/RegularFile.h"
#include "platform/text/ShownName.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <signal.h>
#include <fstream>
#include <sys/stat.h>
#include <string_view>
#include <tuple>
#include <unistd.h>
#include <utility>

namespace platform::fs {
namespace {

std::string reason() { return std::strerror(errno); }

// The mode a newly created file gets: 0666 less the process umask. The umask is read
// from /proc so that no other thread ever sees it changed.
mode_t newFileMode() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      return 0666 & ~static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
  }
  return 0644;
}

// Saving through a symbolic link updates the file it points at, as writing to it would;
// renaming over the link would replace the link by a file. An operation that writes into
// a folder replaces the link instead.
std::string saveTarget(const std::string& path, const ReplaceRules& rules) {
  if (rules.link() == LinkAtTarget::Replace) return path;
  struct stat st {};
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) != nullptr) return resolved;
  }
  return path;
}

// "it is" when the name given is the file itself, else the file a link named.
std::string whatStandsAt(const std::string& given, const std::string& target, mode_t mode) {
  const std::string subject = given == target ? std::string("it") : target;
  return subject + " is " + describeFileType(mode) + ", not a regular file";
}

// The failure of the call that just set errno.
Result systemFailure(const char* verb, const std::string& given) {
  const int code = errno;
  return Result::failure(std::string("cannot ") + verb + " " + given + ": " + std::strerror(code), code);
}

Result refused(const char* verb, const std::string& given, const std::string& reason, int code = EINVAL) {
  return Result::failure(std::string("cannot ") + verb + " " + given + ": " + reason, code);
}

// Whether the operation reads the file: one of its sources or a file this program has open.
bool isRead(const ReplaceRules& rules, const struct stat& file) {
  return rules.sources().contains(file.st_dev, file.st_ino) || isOpenInThisProgram(file.st_dev, file.st_ino);
}

// Why target (what saveTarget made of the name given) must not be replaced, or success.
// Renaming over a device, FIFO or socket would put a regular file in its place (as root
// even /dev/full), so only a regular file, a link or nothing may stand there; a file the
// operation reads or the program has open is never a target, also not behind a link; a
// file another program of the suite holds open stays; a read-only file stays.
Result replacementRefusal(const std::string& given, const std::string& target, const ReplaceRules& rules,
                          const char* verb) {
  struct stat at {};
  if (lstat(target.c_str(), &at) != 0) return Result::success();
  if (S_ISLNK(at.st_mode)) {
    struct stat named {};
    if (stat(target.c_str(), &named) == 0 && isRead(rules, named)) {
      const bool open = !rules.sources().contains(named.st_dev, named.st_ino);
      return refused(verb, given, open ? "it is a link to a file open in this program"
                                       : "it is a link to a file this operation reads");
    }
  } else if (!S_ISREG(at.st_mode)) {
    return refused(verb, given, whatStandsAt(given, target, at.st_mode), S_ISDIR(at.st_mode) ? EISDIR : EINVAL);
  } else if (rules.sources().contains(at.st_dev, at.st_ino)) {
    return refused(verb, given, "it is a file this operation reads");
  } else if (isOpenInThisProgram(at.st_dev, at.st_ino)) {
    return refused(verb, given, "it is open in this program", EBUSY);
  } else if (isOpenInAnotherProgram(target)) {
    return refused(verb, given, "it is open in another program", EBUSY);
  }
  if (rules.existing() == ExistingTarget::Keep) return refused(verb, given, std::strerror(EEXIST), EEXIST);
  if (S_ISREG(at.st_mode) && isReadOnlyMode(at.st_mode)) return refused(verb, given, std::strerror(EACCES), EACCES);
  // A file removed since it was looked at leaves nothing standing at the name.
  if (S_ISREG(at.st_mode) && access(target.c_str(), W_OK) != 0 && errno != ENOENT) return systemFailure(verb, given);
  return Result::success();
}

void syncFolderOf(const std::string& path) {
  std::string folder = directoryOf(path);
  if (folder.empty()) folder = ".";
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Puts the whole new file in place: over an old target, or only where none stands.
Result putInPlace(const std::string& from, const std::string& given, const std::string& target,
                  const ReplaceRules& rules) {
  if (rules.existing() == ExistingTarget::Replace) {
    if (rename(from.c_str(), target.c_str()) != 0) return systemFailure("replace", given);
    return Result::success();
  }
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return Result::success();
  if (errno != EINVAL && errno != ENOSYS) return systemFailure("write", given);
  // A file system without the exclusive rename: a hard link is made only where no name is.
  if (link(from.c_str(), target.c_str()) != 0) return systemFailure("write", given);
  unlink(from.c_str());
  return Result::success();
}

// The process id a replacement's file names (".<name>.<pid>-<n>.part"); 0 for any other name.
pid_t writerOfPart(const std::string& name) {
  constexpr std::string_view kPart = ".part";
  if (name.size() <= kPart.size() + 1 || name.front() != '.' || name.compare(name.size() - kPart.size(), kPart.size(), kPart) != 0)
    return 0;
  const std::string stem = name.substr(0, name.size() - kPart.size());
  const std::size_t dot = stem.rfind('.');
  const std::size_t dash = stem.rfind('-');
  if (dot == std::string::npos || dot == 0 || dash == std::string::npos || dash < dot + 2 || dash + 1 == stem.size())
    return 0;
  const auto digits = [&stem](std::size_t from, std::size_t to) {
    return from < to && std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(from),
                                    stem.begin() + static_cast<std::ptrdiff_t>(to),
                                    [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(dot + 1, dash) || !digits(dash + 1, stem.size()) || dash - dot - 1 > 9) return 0;
  return static_cast<pid_t>(std::strtol(stem.c_str() + dot + 1, nullptr, 10));
}

bool runs(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// A writer killed while it held a create-always handle (or filled a replacement by name)
// leaves its ".<name>.<pid>-<n>.part" beside the user's file. The first time this process
// replaces a file in a folder (a replacement or an atomic save), such files of this user whose
// process runs no more are removed, so none stays there for good; a folder (by its path, device
// and inode) is read once per process, so a run that writes many files into a big folder reads
// it once. A file whose process still runs is left (a process in a namespace of its own, whose
// number names nothing here, loses its file: its commit then fails and says so, its old file
// kept).
void removeDeadWritersParts(const std::string& folder) {
  static std::mutex mutex;
  static std::set<std::tuple<std::string, dev_t, ino_t>> looked;
  const std::string path = folder.empty() ? std::string(".") : folder;
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat at {};
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (fstat(fd, &at) != 0 || !looked.insert({path, at.st_dev, at.st_ino}).second) {
      close(fd);
      return;
    }
  }
  DIR* listing = fdopendir(fd);
  if (listing == nullptr) {
    close(fd);
    return;
  }
  while (const dirent* entry = readdir(listing)) {
    const pid_t writer = writerOfPart(entry->d_name);
    if (writer <= 0 || writer == getpid() || runs(writer)) continue;
    struct stat part {};
    if (fstatat(dirfd(listing), entry->d_name, &part, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(part.st_mode) &&
        part.st_uid == geteuid())
      unlinkat(dirfd(listing), entry->d_name, 0);
  }
  closedir(listing);
}

// Unique within the process by the counter, between processes by the process id; the
// leading dot keeps it out of listings of the finished files. The name is UTF-8 also for a
// target named in other bytes (text::shownName), so a writer that creates it through engine
// text (GBK) creates it under these very bytes.
std::string replacementNameFor(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  const std::string name = nativeFileName(target);
  const std::string folder = target.substr(0, target.size() - name.size());
  return folder + "." + text::shownName(name) + "." + std::to_string(getpid()) + "-" + std::to_string(++counter) +
         ".part";
}

// The permission bits an old regular file at target has, else those of a new file.
mode_t modeFor(const std::string& target) {
  struct stat old {};
  if (lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 07777;
  return newFileMode();
}

}  // namespace

AtomicFile::AtomicFile(std::string_view path, const ReplaceRules& rules, Durability durability)
    : path_(saveTarget(std::string(path), rules)), given_(path), rules_(rules), durability_(durability) {
  // A user's ordinary save is the likeliest next write into a folder where a writer died.
  removeDeadWritersParts(directoryOf(path_));
  if (Result refusal = replacementRefusal(given_, path_, rules_, "write"); !refusal) {
    error_ = std::move(refusal.error);
    code_ = refusal.code;
    return;
  }
  // The file carries this process's id, as a replacement's does: a save killed half-way leaves
  // a file that the next writer into the folder tells as dead and removes. A name left by a
  // process whose id came again is passed over.
  std::string temporary;
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    temporary = replacementNameFor(path_);
    fd_ = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    const Result failed = systemFailure("write", given_);
    error_ = failed.error;
    code_ = failed.code;
    return;
  }
  tempPath_ = temporary;
  fchmod(fd_, modeFor(path_));
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) close(fd_);
  if (fd_ >= 0 || staged_) unlink(tempPath_.c_str());
}

void AtomicFile::setMode(mode_t mode) {
  if (fd_ >= 0) fchmod(fd_, mode & 07777);
}

Result AtomicFile::fail(std::string message, int code) {
  error_ = std::move(message);
  code_ = code;
  return Result::failure(error_, code_);
}

Result AtomicFile::write(std::string_view bytes) {
  if (fd_ < 0) return Result::failure(error_.empty() ? "cannot write " + given_ + ": not open" : error_, code_);
  if (!error_.empty()) return Result::failure(error_, code_);
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      const Result failed = systemFailure("write", given_);
      return fail(failed.error, failed.code);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return Result::success();
}

Result AtomicFile::finish() {
  if ((fd_ < 0 && !staged_) || !error_.empty()) {
    return Result::failure(error_.empty() ? "cannot write " + given_ + ": already done" : error_, code_);
  }
  auto failAndRemove = [&](Result failed) {
    discardFinished();
    return fail(std::move(failed.error), failed.code);
  };
  if (!staged_) {
    const int fd = fd_;
    fd_ = -1;
    staged_ = true;
    if (durability_ == Durability::OnDisk && fsync(fd) != 0) {
      Result failed = systemFailure("write", given_);
      close(fd);
      return failAndRemove(std::move(failed));
    }
    if (close(fd) != 0) return failAndRemove(systemFailure("write", given_));
  }
  // Something else may have been put at the target since the save began.
  if (Result refusal = replacementRefusal(given_, path_, rules_, "write"); !refusal) return failAndRemove(refusal);
  return Result::success();
}

void AtomicFile::discardFinished() {
  unlink(tempPath_.c_str());
  staged_ = false;
}

Result AtomicFile::commit() {
  if (Result finished = finish(); !finished) return finished;
  if (Result placed = putInPlace(tempPath_, given_, path_, rules_); !placed) {
    discardFinished();
    return fail(std::move(placed.error), placed.code);
  }
  staged_ = false;
  if (durability_ == Durability::OnDisk) syncFolderOf(path_);
  return Result::success();
}

Result checkReplacement(std::string_view path, const ReplaceRules& rules) {
  const std::string given(path);
  return replacementRefusal(given, saveTarget(given, rules), rules, "write");
}

Result atomicSave(std::string_view path, std::string_view bytes, const ReplaceRules& rules) {
  AtomicFile file(path, rules);
  if (!file.isOpen()) return Result::failure(file.error(), file.errorCode());
  if (Result written = file.write(bytes); !written) return written;
  return file.commit();
}

ReplacementFile::ReplacementFile(std::string_view target, const ReplaceRules& rules)
    : target_(saveTarget(std::string(target), rules)), given_(target), rules_(rules) {
  removeDeadWritersParts(directoryOf(target_));
  replacement_ = replacementNameFor(target_);
  const Result refusal = replacementRefusal(given_, target_, rules_, "write");
  refusal_ = refusal.error;
  refusalCode_ = refusal.code;
}

ReplacementFile::~ReplacementFile() { discard(); }

int ReplacementFile::create(int flags, mode_t mode) {
  return open(replacement_.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
}

Result ReplacementFile::finish() {
  if (!pending_) return Result::failure("cannot replace " + given_ + ": already done", EINVAL);
  auto fail = [&](Result failed) {
    discard();
    return failed;
  };
  if (Result refusal = replacementRefusal(given_, target_, rules_, "write"); !refusal)
    return fail(refusal);
  // The writer made the file: only a regular file of that name is put in place.
  const int fd = open(replacement_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  struct stat made {};
  if (fd < 0 || fstat(fd, &made) != 0 || !S_ISREG(made.st_mode)) {
    Result failed = fd < 0 ? systemFailure("write", given_)
                           : refused("write", given_, whatStandsAt(given_, replacement_, made.st_mode));
    if (fd >= 0) close(fd);
    return fail(std::move(failed));
  }
  if (fsync(fd) != 0) {
    Result failed = systemFailure("write", given_);
    close(fd);
    return fail(std::move(failed));
  }
  struct stat old {};
  if (lstat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) fchmod(fd, old.st_mode & 07777);
  close(fd);
  return Result::success();
}

Result ReplacementFile::commit() {
  if (Result finished = finish(); !finished) return finished;
  if (Result placed = putInPlace(replacement_, given_, target_, rules_); !placed) {
    discard();
    return placed;
  }
  pending_ = false;
  syncFolderOf(target_);
  return Result::success();
}

void ReplacementFile::discard() {
  if (!pending_) return;
  pending_ = false;
  unlink(replacement_.c_str());
}

void ReplacementSet::add(AtomicFile& file) {
  // Closed now: the set holds no descriptor of its members.
  Result finished = file.finish();
  if (!finished) {
    members_.push_back({nullptr, nullptr, std::move(finished)});
    return;
  }
  members_.push_back({&file, nullptr, Result::success()});
}

void ReplacementSet::add(ReplacementFile& file) { members_.push_back({nullptr, &file, Result::success()}); }

void ReplacementSet::add(Result failed) { members_.push_back({nullptr, nullptr, std::move(failed)}); }

namespace {

// A member made whole beside its target, and what became of the target's old file.
struct ReadyReplacement {
  std::string from;
  std::string given;
  std::string target;
  ReplaceRules rules;
  bool durable = true;
  // The old file at the target, kept under another name until the set is in place.
  std::string kept;
  bool oldMovedAside = false;
  bool placed = false;
  // The member's file, no longer its own to remove once the set has placed or removed it.
  bool* staged = nullptr;
};

// A name beside target for its old file while the set is put in place.
std::string keptNameFor(const std::string& target) {
  static std::atomic<unsigned> counter{0};
  const std::string name = nativeFileName(target);
  const std::string folder = target.substr(0, target.size() - name.size());
  return folder + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".old";
}

// Keeps the old file at the target under another name: a second name for it (the target
// keeps its file until the new one takes its place), or, where the file system has no hard
// links, the file itself moved aside.
Result keepOld(ReadyReplacement& member) {
  struct stat at {};
  if (lstat(member.target.c_str(), &at) != 0) return Result::success();
  member.kept = keptNameFor(member.target);
  if (link(member.target.c_str(), member.kept.c_str()) == 0) return Result::success();
  if (rename(member.target.c_str(), member.kept.c_str()) == 0) {
    member.oldMovedAside = true;
    return Result::success();
  }
  member.kept.clear();
  return systemFailure("replace", member.given);
}

// Puts each target back as it was before the set began: its old file again, or no file.
void putBack(std::vector<ReadyReplacement>& members) {
  for (auto member = members.rbegin(); member != members.rend(); ++member) {
    if (member->placed || member->oldMovedAside) {
      if (!member->kept.empty())
        rename(member->kept.c_str(), member->target.c_str());
      else
        unlink(member->target.c_str());
    } else if (!member->kept.empty()) {
      unlink(member->kept.c_str());
    }
    if (!member->placed) unlink(member->from.c_str());
  }
}

}  // namespace

Result ReplacementSet::commit() {
  std::vector<Member> members;
  members.swap(members_);
  std::vector<ReadyReplacement> ready;
  Result failure = Result::success();
  for (const Member& member : members) {
    if (!failure) {
      if (member.replacement) member.replacement->discard();
      continue;
    }
    if (!member.failed) {
      failure = member.failed;
    } else if (member.atomic) {
      AtomicFile& file = *member.atomic;
      failure = file.finish();
      if (failure) {
        ready.push_back({file.tempPath_, file.given_, file.path_, file.rules_,
                         file.durability_ == AtomicFile::Durability::OnDisk});
        ready.back().staged = &file.staged_;
      }
    } else {
      ReplacementFile& file = *member.replacement;
      failure = file.finish();
      if (failure) ready.push_back({file.replacement_, file.given_, file.target_, file.rules_, true});
      file.pending_ = false;
    }
  }
  for (ReadyReplacement& member : ready)
    if (member.staged) *member.staged = false;
  if (!failure) {
    for (const ReadyReplacement& member : ready) unlink(member.from.c_str());
    return failure;
  }
  for (ReadyReplacement& member : ready) {
    Result placed = keepOld(member);
    if (placed) placed = putInPlace(member.from, member.given, member.target, member.rules);
    member.placed = static_cast<bool>(placed);
    if (!placed) {
      putBack(ready);
      return placed;
    }
  }
  for (const ReadyReplacement& member : ready) {
    if (!member.kept.empty()) unlink(member.kept.c_str());
    if (member.durable) syncFolderOf(member.target);
  }
  return Result::success();
}

Result readFile(std::string_view path, std::string& bytes, std::size_t maxBytes) {
  const std::string name(path);
  int fd = -1;
  std::uint64_t size = 0;
  if (Result opened = openRegularFile(name, fd, size); !opened) return opened;
  auto fail = [&](std::string message) {
    close(fd);
    return Result::failure(std::move(message));
  };
  const std::string tooLarge = "cannot read " + name + ": larger than the " + std::to_string(maxBytes) +
                               " bytes such a file may hold";
  if (size > maxBytes) return fail(tooLarge);

  std::string content;
  content.reserve(static_cast<std::size_t>(size));
  char buffer[65536];
  // One byte beyond the cap tells a file that grew while being read from one that fits.
  for (std::size_t room = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes; room > 0;) {
    const ssize_t n = read(fd, buffer, std::min(sizeof buffer, room));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot read " + name + ": " + reason());
    }
    content.append(buffer, static_cast<std::size_t>(n));
    room -= static_cast<std::size_t>(n);
  }
  if (content.size() > maxBytes) return fail(tooLarge);
  close(fd);
  bytes = std::move(content);
  return Result::success();
}

}  // namespace platform::fs
