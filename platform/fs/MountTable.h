#pragma once
// The mount table of this process, read once and again only after it changed: the kernel
// marks the open table (poll reports POLLPRI) when a mount comes or goes, so asking costs one
// poll and no read. A process that forks or moves into a mount namespace of its own reopens
// it. A table that could not be read after a change is read again at the next use, until a
// reading succeeds (meanwhile the last table read stands). A child forked while another
// thread of its parent was reading starts a table of its own. Tests put a source of their
// own in its place (ScopedMountTableSource) and count what an operation reads
// (mountTableReads).

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::fs {

struct MountEntry {
  std::string device;
  std::string mountPoint;
  std::string fsType;
};

class MountTableSource {
 public:
  virtual ~MountTableSource() = default;
  // True when the table may differ from what the last read gave (always before the first).
  virtual bool changed() = 0;
  // The whole table in the /proc/self/mounts form: device, mount point (blanks as \040), ...;
  // nullopt when it could not be read.
  virtual std::optional<std::string> read() = 0;
};

// The kernel's table of this process.
std::unique_ptr<MountTableSource> systemMountTable();
// A table in a file of that form (a test's), read again when its bytes changed.
std::unique_ptr<MountTableSource> mountTableFile(std::string path);

// The mounts of the table, fields unescaped, in mount order.
std::shared_ptr<const std::vector<MountEntry>> mountEntries();
// How often this process has read a mount table (or tried to): the cost of an operation is the
// difference.
std::size_t mountTableReads();

// A test's source in place of the current one, the old one back when the guard goes; the
// table is read afresh from either.
class ScopedMountTableSource {
 public:
  explicit ScopedMountTableSource(std::unique_ptr<MountTableSource> source);
  ~ScopedMountTableSource();
  ScopedMountTableSource(const ScopedMountTableSource&) = delete;
  ScopedMountTableSource& operator=(const ScopedMountTableSource&) = delete;

 private:
  std::unique_ptr<MountTableSource> previous_;
};

}  // namespace platform::fs
