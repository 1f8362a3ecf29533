#pragma once
// The files this program has open: the documents of its windows and the files it holds
// otherwise while the user works on them (a levelling file a report is made of). Each is
// held by an OpenFile for as long as it is open. Every replacement of platform/fs counts them
// among the files its operation reads, so no writer of the program replaces one ("it is open
// in this program"), except the document's own save (SavingOpenFile). The hold is also a
// shared flock on the file, the lock a Windows open that lets others read but not write is
// pictured with (ShareLock.h): a writer of another program of the suite finds it and refuses
// the file ("it is open in another program").

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform::fs {

class OpenFile {
 public:
  // Holds the regular file at path (a link followed); a path that names no regular file
  // holds nothing.
  explicit OpenFile(std::string_view path);
  ~OpenFile();
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  bool holds() const { return fd_ >= 0; }
  bool isFile(dev_t device, ino_t inode) const { return fd_ >= 0 && device_ == device && inode_ == inode; }
  dev_t device() const { return device_; }
  ino_t inode() const { return inode_; }
  // Holds the file now at its path (after its own save replaced it).
  void holdAgain();

 private:
  void take();
  void release();

  std::string path_;
  int fd_ = -1;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// While it lives, the program saves the open file at path over itself (a document's own
// Save): the holds of the file do not refuse it. When it goes, they hold the file then at
// path, the new one when the save replaced it.
class SavingOpenFile {
 public:
  explicit SavingOpenFile(std::string_view path);
  ~SavingOpenFile();
  SavingOpenFile(const SavingOpenFile&) = delete;
  SavingOpenFile& operator=(const SavingOpenFile&) = delete;

 private:
  bool found_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// Whether this program holds the file by device and inode (and is not saving it over itself).
bool isOpenInThisProgram(dev_t device, ino_t inode);
// Whether another process holds a lock on the file at path (a link itself, not followed): a
// document another program of the suite has open, or an open of the Windows layers that
// forbids writing it. Locks this process holds itself (its own opens, a writer's share lock
// on the file it replaces) do not count.
bool isOpenInAnotherProgram(const std::string& path);

// A file below a folder that is held, as a move of the folder finds it: Windows refuses to
// rename or move a folder while a file in it is open, and the holder's next save by its path
// would miss it.
struct HeldFile {
  std::string path;
  // Held by this program (an OpenFile), else by another program (a lock).
  bool inThisProgram = false;
};
// The first regular file below folder (links not followed, the folder's own file system only)
// that this program has open or another process holds a lock on; none when nothing is held.
// The lock table is read once, and the folder walked only when a file of this program or a
// lock of another lies on the folder's file system.
std::optional<HeldFile> heldFileBelow(const std::string& folder);
// What holds path from being moved: path itself where it is a regular file this program has
// open or another program holds, the first held file below it where it is a folder (a link
// is no file held); none when nothing is held.
std::optional<HeldFile> heldFileAt(const std::string& path);
// How a refusal names the held file: by its path on the disk, or as the user reads it, its
// drive path with a part in GBK bytes beside its UTF-8 twin marked (shownPathMarked).
enum class HeldFileNamed { OnDisk, AsShown };
// Why what stands at path is held, for a refusal to move or remove it ("<file> is open in
// another program"): heldFileAt's file; empty when nothing is held.
std::string heldReason(const std::string& path, HeldFileNamed named = HeldFileNamed::OnDisk);
// How often this thread read the lock table (/proc/locks), for tests of cost.
unsigned lockTableReadsOnThisThread();

}  // namespace platform::fs
