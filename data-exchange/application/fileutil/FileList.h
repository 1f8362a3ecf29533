#pragma once
// CFileList: the files a pattern ("C:\Data\*.txt") matches, in its folder or, recursive,
// in every folder below it; filled at once or on a worker that reports to an observer.
// Only files become records (folders, links and the like never do). Sizes are 64-bit.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fileutil {

class CFileList;

struct CFindData {
  std::uint32_t attributes = 0;
  std::int64_t creationTime = 0, lastAccessTime = 0, lastWriteTime = 0;  // seconds
  std::uint64_t size = 0;
  std::string fileName;
  std::string shortName;
  std::string path;  // listed folder (with its backslash) + file name
  const CFileList* owner = nullptr;
  // Orders by the owner's sort mode (mode 1 without owner).
  bool operator<(const CFindData& other) const;
};

// What the worker tells its notify window.
class FileListObserver {
 public:
  virtual ~FileListObserver() = default;
  virtual void started() {}
  virtual void done(bool stopped) {}
  virtual void cleared() {}
  virtual void folder(int number, const std::string& path) {}
  virtual void foldersFound(int count) {}
};

class CFileList {
 public:
  CFileList(std::string pattern, bool recursive, bool deferred);
  virtual ~CFileList();
  CFileList(const CFileList&) = delete;
  CFileList& operator=(const CFileList&) = delete;

  void Start(FileListObserver* observer);
  void Stop();
  // Waits until no fill runs.
  void WaitIdle();
  virtual const CFindData* GetAt(int index);
  virtual int GetCount();
  int Sort(int mode);
  int sortMode() const { return sortMode_; }

  // Read after a synchronous fill or after done().
  std::vector<std::string> names, shortNames, paths, folders;

 private:
  void Fill();
  void CollectFolders(const std::string& folder);
  void ListFolder(const std::string& pattern, bool last);
  bool stopped() const { return stop_.load(); }

  std::string pattern_;
  bool recursive_;
  int sortMode_ = 0;
  std::vector<CFindData> records_;
  int folderCounter_ = 0;
  std::mutex busy_;
  std::atomic<bool> stop_{false};
  FileListObserver* observer_ = nullptr;
  std::thread worker_;
};

}  // namespace fileutil
