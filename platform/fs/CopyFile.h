#pragma once
// Copying one file through the replacement of AtomicSave.h, the one file copy of the suite.
// Only a regular source is read (a FIFO never holds the copy, a device is refused, naming
// the file); the source counts among the files the copy reads, so a target that is the
// source under any name (a hard link, a link, a bind mount) is refused. The copy gets the
// source's permission bits and takes the target's place only when whole: a failure (a
// full disk) leaves an old target byte for byte and names the file and the reason.

#include "platform/fs/ReplaceRules.h"
#include "platform/fs/Result.h"

#include <memory>
#include <string_view>

namespace platform::fs {

class AtomicFile;
class ReplacementSet;

// The last-write time a copy gets: the moment it is made (a new file of the user's), or the
// source's (a move to another file system, which carries the file as it was, as Windows'
// move across volumes does).
enum class CopiedTimes { Now, OfTheSource };

Result copyFile(std::string_view source, std::string_view target, const ReplaceRules& rules,
                CopiedTimes times = CopiedTimes::Now);

// The same copy made whole beside its target first and put in place by commit(), or with the
// other files that belong with it (a database's dictionary and data files) by a ReplacementSet
// (AtomicSave.h): all or none of them take their places. Destroyed without either, the copy
// is removed.
class PreparedCopy {
 public:
  PreparedCopy(std::string_view source, std::string_view target, const ReplaceRules& rules,
               CopiedTimes times = CopiedTimes::Now);
  ~PreparedCopy();
  PreparedCopy(PreparedCopy&&) noexcept;
  PreparedCopy& operator=(PreparedCopy&&) noexcept;

  // The outcome of the copy beside the target.
  const Result& prepared() const { return prepared_; }
  Result commit();
  // Hands the copy to a set whose commit() puts it in place with the set's other files; a
  // copy that failed to prepare (or was put in place already) makes the set fail with its
  // failure, nothing of it put in place.
  void addTo(ReplacementSet& set);

 private:
  std::unique_ptr<AtomicFile> copy_;
  Result prepared_;
};

}  // namespace platform::fs
