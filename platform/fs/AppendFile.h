#pragma once
// Adding bytes at the end of a file that exists: the other kind of write of the suite beside
// the replacement (AtomicSave.h), with the same refusals, made before anything is written:
// - no file at the name (ENOENT: the caller writes a new file through the replacement);
// - a link at the name: an append never goes through one, so nothing outside the folder grows;
// - what is no regular file (a device, FIFO, socket or folder);
// - a file the operation reads (by device and inode: any name, a hard link, a bind mount) or
//   a file this program has open (OpenFiles.h);
// - a file another program of the suite holds open, or another append writes (each append
//   holds its file alone until it is committed or taken back).
// Every append names the files it reads (AppendRules): there is no default. A failed write
// takes back what this append wrote, and so does closing without commit(): the file keeps
// its old length, and the message names the file and the reason.

#include "platform/fs/ReplaceRules.h"
#include "platform/fs/Result.h"

#include <string>
#include <string_view>
#include <sys/types.h>
#include <utility>

namespace platform::fs {

// What an append knows of its operation: the files it reads. Made only by appendingTo.
class AppendRules {
 public:
  const SourceFiles& sources() const { return sources_; }

 private:
  explicit AppendRules(SourceFiles sources) : sources_(std::move(sources)) {}
  friend AppendRules appendingTo(SourceFiles sources);

  SourceFiles sources_;
};

AppendRules appendingTo(SourceFiles sources);

// Adds bytes at the end of the file at path and makes it when none stands there: the one
// way a log grows line by line. A new file is made whole through the replacement
// (AtomicSave.h) only where no name is; one that another writer makes meanwhile is
// appended to, never replaced. The refusals of AppendFile; a failure names the file.
Result appendOrCreate(std::string_view path, std::string_view bytes, const AppendRules& rules);

// The append of a crash handler, which may make no allocation and take no lock of the
// program (async-signal-safe): the file at path opened write-only at its end and held alone
// as AppendFile holds it, or -1 with errno set. Refused: no file (ENOENT), a link at the
// name, what is no regular file, a file with more than one name (a hard link: the other
// name's file would grow), a file of another user, a file another program holds or another
// append writes (EBUSY). The caller writes through the descriptor and closes it; nothing is
// taken back.
int openToAppendInSignalHandler(const char* path);

class AppendFile {
 public:
  // WriteOnly: every write lands at the end. ReadWrite: the descriptor starts at the end and
  // its writer may read and move in it (a buffered file with a header).
  enum class Access { WriteOnly, ReadWrite };
  AppendFile(std::string_view path, const AppendRules& rules, Access access = Access::WriteOnly);
  ~AppendFile();
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  // Why it is not open (ENOENT when no file stands at the name), or the first failed write.
  const Result& status() const { return status_; }
  Result write(std::string_view bytes);
  // Flushes what was written to disk; a failure takes it back (the old length).
  Result commit();
  // Hands the open descriptor, no longer held alone, to a writer that writes through it
  // itself and locks it as its own sharing says; what it writes is its own to keep or take
  // back. -1 when not open.
  int release();

 private:
  Result fail(Result failure);
  void takeBack();

  std::string given_;
  int fd_ = -1;
  off_t oldSize_ = 0;
  Result status_;
};

}  // namespace platform::fs
