#pragma once
// Moving a file or a folder to another name: the one move of the suite (the maker's file
// library, the class library's file and folder moves, the office database's moves).
// - An existing target is replaced only when the caller asks for it (ExistingTarget::
//   Replace); otherwise the move fails with EEXIST, also against a target that appears
//   meanwhile or an empty folder (a rename would take its place).
// - Held files stay: a source or a target this program has open (OpenFiles.h) or another
//   program of the suite holds is refused (EBUSY), before anything changes; so is a folder
//   holding such a file below it, naming the file (Windows refuses to rename or move it).
// - A replaced target must be a regular file or a link (the link itself is replaced); a
//   folder, a FIFO or a device is refused, and so is a target that is the source itself
//   under another name (a hard link: a rename would leave both names and call it done) or a
//   link to it.
// - Onto another file system a file is copied (CopyFile.h: beside the target, in its place
//   only when whole, with the source's permission bits and last-write time) and its source
//   removed after; a failure leaves the source as it was and no new file at the target. A
//   folder is not carried across (EXDEV): its caller copies it.
// A failure names the file and the reason ("cannot move /a/x.dbd to /b/x.dbd: ...").

#include "platform/fs/ReplaceRules.h"
#include "platform/fs/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::fs {

Result moveFile(std::string_view source, std::string_view target, ExistingTarget existing);
// Why moveFile would refuse now (a held source or target, a target it may not replace), with
// the message it would give; success when it may go ahead. A move of several files that
// belong together (a database's files, put back as a set when one fails) asks this of each
// before the first moves.
Result checkMove(std::string_view source, std::string_view target, ExistingTarget existing);

// One file of a set and where it goes.
struct FileMove {
  std::string source;
  std::string target;
};
// Files that belong together (a database's files) moved as a set: each move is asked of
// checkMove before the first goes; then each is renamed, or copied onto another file system,
// and the copies' sources are removed only once every file stands at its target. When one
// fails, the renamed go back and the copies go, last first, so the set stays where it was (a
// source that cannot be removed brings back those removed before it). The failure is the
// move's that failed, naming a file that could not go back and where it stays, or saying the
// set is whole at its targets alone.
Result moveFileSet(const std::vector<FileMove>& moves, ExistingTarget existing);

}  // namespace platform::fs
