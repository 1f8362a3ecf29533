#pragma once
// Putting new data at a name: the one home of every writer of the suite. The bytes go to a
// file beside the target, are flushed to disk, and that file is renamed over the target only
// when whole. On any failure the old file stays byte for byte and the message names the file
// and the reason ("cannot write /d/BIG.mdt: No space left on device").
// Refused before anything is written (ReplaceRules.h says how the operation is met):
// - a target that exists and is no regular file (a device, FIFO, socket or folder, also
//   behind a symbolic link): a rename would put a file in its place;
// - a target that is, by device and inode, a file the same operation reads or a file this
//   program has open (OpenFiles.h);
// - a target another program of the suite holds open (OpenFiles.h);
// - an existing target the user made read-only, which writing in place would not pass.
// A symbolic link at the target name is followed (userDocument: the user's file kept
// elsewhere) or, for output into a folder (intoFolder), replaced by the new file. Every
// writer names its rules: there is no default.

#include "platform/fs/ReplaceRules.h"
#include "platform/fs/Result.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform::fs {

Result atomicSave(std::string_view path, std::string_view bytes, const ReplaceRules& rules);

// Why a replacement of path under rules would be refused now (what stands there, a file the
// operation reads, a file open in this or another program, a read-only file), with the
// message the replacement would give; success when it may go ahead. A writer that asks the
// user before it replaces a file asks this first, so a file it must not replace gets no
// question.
Result checkReplacement(std::string_view path, const ReplaceRules& rules);

// For writers that produce their output piece by piece: write() as often as needed,
// then commit(). Destroyed without commit(), it removes the temporary file.
class AtomicFile {
 public:
  // Scratch: a file only this process uses while it runs (a copy in its private temporary
  // folder) is renamed into place whole but not flushed to disk first.
  enum class Durability { OnDisk, Scratch };
  AtomicFile(std::string_view path, const ReplaceRules& rules, Durability durability = Durability::OnDisk);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  // The permission bits the file gets (else an old target's, or 0666 less the umask).
  void setMode(mode_t mode);
  Result write(std::string_view bytes);
  Result commit();
  // The first failure met (open, write), if any.
  const std::string& error() const { return error_; }
  // Its errno (EINVAL for a refusal), 0 when none.
  int errorCode() const { return code_; }
  // The descriptor of the new data, for writers that copy into it themselves (write() is
  // the usual way); -1 when not open.
  int descriptor() const { return fd_; }

 private:
  friend class ReplacementSet;
  Result fail(std::string message, int code);
  // Makes the new data whole beside the target and closes it, ready to be put in place;
  // called again, it only looks once more at what stands at the target.
  Result finish();
  void discardFinished();

  std::string path_;
  std::string given_;
  std::string tempPath_;
  ReplaceRules rules_;
  int fd_ = -1;
  // Whole and closed beside the target, not yet put in place.
  bool staged_ = false;
  std::string error_;
  int code_ = 0;
  Durability durability_;
};

// For writers that open and fill a file by its name themselves (buffered writers of other
// libraries): name() is a hidden file beside the target (beside the file a followed link
// names, so the final rename stays within one file system) that the writer creates. The
// target is a native path, as every path here: a backslash is a byte of its name.
// commit() flushes it and renames it over the target; destroyed without commit(), it is
// removed. Until then, and after any failure, an old target stays as it was. commit() is the
// writer's word that every byte reached the file: a writer whose library hides its write
// errors (Qt's PDF and print engines) writes into a MemoryFile (MemoryFile.h) instead, and
// its bytes go through atomicSave.
class ReplacementFile {
 public:
  ReplacementFile(std::string_view target, const ReplaceRules& rules);
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  const std::string& name() const { return replacement_; }
  // Makes the file at name() for a writer that writes through a descriptor: a new file only
  // (never one that stands there, never through a link), close-on-exec, opened with flags
  // (O_WRONLY or O_RDWR, and O_DSYNC where each write must reach the disk). The descriptor, or
  // -1 with errno set. commit() puts the file in place whether the writer still holds it open
  // or not.
  int create(int flags, mode_t mode = 0666);
  // Why the target must not be replaced (it exists and is read-only, is no regular file or
  // is a source); empty when it may.
  const std::string& refusal() const { return refusal_; }
  // Its errno (EEXIST, EISDIR, EINVAL for the suite's own refusals), 0 when none.
  int refusalCode() const { return refusalCode_; }
  Result commit();
  void discard();

 private:
  friend class ReplacementSet;
  // Checks the file the writer made and makes it whole, ready to be put in place.
  Result finish();

  std::string target_;
  std::string given_;
  std::string replacement_;
  ReplaceRules rules_;
  std::string refusal_;
  int refusalCode_ = 0;
  bool pending_ = true;
};

// Files that belong together (the files of one conversion, the entries of one unpacked
// archive): each is written whole beside its target as its writer does, then commit() puts
// them all in place together. A member is closed when it is added (an AtomicFile is flushed
// and closed then, and may not be written any more), so a set holds no descriptor per member
// and its size is not bounded by the descriptors a process may open. Every refusal is looked
// at before the first target is replaced; a step that still fails puts back each target
// already replaced, so the old set stays as it was and no new file is left. Members stay
// owned by the caller and must outlive commit(); after it none of them is pending (a member
// after a failed one goes when it is destroyed).
class ReplacementSet {
 public:
  void add(AtomicFile& file);
  void add(ReplacementFile& file);
  // A member that could not be made (a copy whose source could not be read): commit() puts
  // nothing in place and gives its failure.
  void add(Result failed);
  Result commit();

 private:
  // One of the two kinds of member, or the failure of one that could not be made.
  struct Member {
    AtomicFile* atomic = nullptr;
    ReplacementFile* replacement = nullptr;
    Result failed;
  };
  std::vector<Member> members_;
};

// The cap a reader gets when its format names none: text settings files stay far below.
inline constexpr std::size_t kDefaultReadLimit = std::size_t{16} << 20;

// Whole-file read of a file from outside. Only a regular file is read (a FIFO, a device
// such as /dev/zero or a socket is refused without waiting for data), and only when it
// holds at most maxBytes (also while it is being read). A failure names the file.
Result readFile(std::string_view path, std::string& bytes, std::size_t maxBytes = kDefaultReadLimit);

}  // namespace platform::fs
