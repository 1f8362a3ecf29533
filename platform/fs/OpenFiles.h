#pragma once
// The files this program has open: the documents of its windows and the files it holds
// otherwise while the user works on them (a levelling file a report is made of). Each is
// held by an OpenFile for as long as it is open. Every replacement of platform/fs counts them
// among the files its operation reads, so no writer of the program replaces one ("it is open
// in this program"), except the document's own save (SavingOpenFile). The hold is also a
// shared flock on the file, the lock a Windows open that lets others read but not write is
// pictured with (ShareLock.h): a writer of another program of the suite finds it and refuses
// the file ("it is open in another program").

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

}  // namespace platform::fs
