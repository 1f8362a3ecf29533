/*
 * Reads a folder's entries in sorted order and turns the regular files that match the pattern into
 * records. A fill runs in the constructor or on a worker; the worker holds busy_ for the whole
 * fill, and the methods that read or sort the records first wait on that mutex. A recursive fill
 * collects the folders, then lists them one by one. The name lists are built from records_ after
 * the last folder, so an index means the same file in each of them.
 */
#include "data-exchange/application/fileutil/FileList.h"

#include "data-exchange/application/fileutil/PathNames.h"
#include "data-exchange/application/fileutil/PcFile.h"
#include "platform/fs/ShortName.h"
#include "platform/fs/Wildcard.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>

namespace fileutil {

namespace {

// The entries of a folder found once: each entry's status by its bytes in that folder.
struct FolderEntries {
  std::string native;
  std::vector<std::string> names;
  // lstat describes the entry itself, so a link shows up as a link and the callers' type tests
  // leave it out.
  bool status(const std::string& name, struct stat& st) const {
    return !native.empty() && ::lstat((native + "/" + name).c_str(), &st) == 0;
  }
};

FolderEntries entriesOf(const std::string& driveFolder) {
  FolderEntries entries{ExistingPcFile(driveFolder).native, {}};
  if (entries.native.empty()) return entries;
  if (DIR* dir = ::opendir(entries.native.c_str())) {
    while (dirent* e = ::readdir(dir)) entries.names.push_back(e->d_name);
    ::closedir(dir);
  }
  // readdir promises no order; sorting by bytes lets the same set of files give the same records
  // and short names each time.
  std::sort(entries.names.begin(), entries.names.end());
  return entries;
}

}  // namespace

// Modes 3 and the default compare the other way round and so sort descending: with the default,
// "b.txt" comes before "a.txt". The other modes ascend.
bool CFindData::operator<(const CFindData& other) const {
  switch (owner ? owner->sortMode() : 1) {
    case 2: return path < other.path;
    case 3: return other.shortName < shortName;
    case 4: return creationTime < other.creationTime;
    case 5: return lastAccessTime < other.lastAccessTime;
    case 6: return size < other.size;
    default: return other.fileName < fileName;
  }
}

CFileList::CFileList(std::string pattern, bool recursive, bool deferred)
    : pattern_(std::move(pattern)), recursive_(recursive) {
  if (!deferred) Fill();
}

CFileList::~CFileList() {
  stop_ = true;
  // Destroying a joinable std::thread ends the program, and the worker uses this object's members
  // until it returns.
  if (worker_.joinable()) worker_.join();
}

// Returns only once the worker holds busy_. Without that wait, a GetCount right after Start could
// take the mutex first and count the records before the fill began.
void CFileList::Start(FileListObserver* observer) {
  if (worker_.joinable()) worker_.join();
  observer_ = observer;
  std::mutex startedMutex;
  std::condition_variable startedCv;
  bool holding = false;
  worker_ = std::thread([&, this] {
    std::lock_guard<std::mutex> busy(busy_);
    {
      std::lock_guard<std::mutex> l(startedMutex);
      holding = true;
    }
    startedCv.notify_all();
    // The observer is called on the worker with busy_ held, and the mutex is not recursive, so its
    // callbacks must not call GetAt, GetCount, Sort or Stop on this list.
    if (observer_) observer_->started();
    Fill();
    const bool wasStopped = stop_.load();
    if (observer_) observer_->done(wasStopped);
  });
  std::unique_lock<std::mutex> l(startedMutex);
  startedCv.wait(l, [&] { return holding; });
}

void CFileList::Stop() {
  stop_ = true;
  WaitIdle();
  if (worker_.joinable()) worker_.join();
  // Cleared only after the join, when no worker can still be adding records; pointers from GetAt
  // are invalid from here on.
  records_.clear();
  names.clear();
  shortNames.clear();
  paths.clear();
  folders.clear();
  if (observer_) observer_->cleared();
}

void CFileList::WaitIdle() { std::lock_guard<std::mutex> busy(busy_); }

// The pointer leads into records_: a new fill or Stop invalidates it, and Sort may put another
// file's record in its place.
const CFindData* CFileList::GetAt(int index) {
  WaitIdle();
  if (index < 0 || index >= static_cast<int>(records_.size())) return nullptr;
  return &records_[static_cast<std::size_t>(index)];
}

int CFileList::GetCount() {
  WaitIdle();
  return static_cast<int>(records_.size());
}

int CFileList::Sort(int mode) {
  WaitIdle();
  sortMode_ = mode;
  std::sort(records_.begin(), records_.end());
  // The parallel lists are rebuilt from the sorted records, or their indexes would no longer match
  // GetAt.
  names.clear();
  shortNames.clear();
  paths.clear();
  for (const CFindData& r : records_) {
    names.push_back(r.fileName);
    shortNames.push_back(r.shortName);
    paths.push_back(r.path);
  }
  return static_cast<int>(records_.size());
}

void CFileList::Fill() {
  stop_ = false;
  records_.clear();
  names.clear();
  shortNames.clear();
  paths.clear();
  if (!recursive_) {
    folderCounter_ = 0;
    ListFolder(pattern_, true);
    return;
  }
  const std::size_t slash = PathFindLastSeparator(pattern_);
  // A recursive pattern needs a folder before its last separator; without one the list stays
  // empty.
  if (slash == std::string::npos || slash == 0) return;
  const std::string filePattern = pattern_.substr(slash + 1);
  folders.clear();
  CollectFolders(pattern_.substr(0, slash + 1));
  if (stopped()) return;
  folderCounter_ = 0;
  // Only the last folder's call gets last = true, so records of all folders are sorted together
  // and the name lists are filled once. With two folders, i = 0 passes false and i = 1 passes
  // true.
  for (std::size_t i = 0; i < folders.size() && !stopped(); ++i)
    ListFolder(folders[i] + filePattern, i + 1 == folders.size());
}

void CFileList::CollectFolders(const std::string& folder) {
  if (stopped()) return;
  // The outermost call enters the starting folder itself, so its own files are listed too, and
  // first.
  if (folders.empty()) folders.push_back(folder);
  const std::size_t before = folders.size();
  const FolderEntries entries = entriesOf(folder);
  for (const std::string& name : entries.names) {
    if (stopped()) return;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (!entries.status(name, st) || !S_ISDIR(st.st_mode)) continue;  // links are not followed
    folders.push_back(folder + name + "\\");
    if (observer_) observer_->foldersFound(static_cast<int>(folders.size()));
  }
  const std::size_t after = folders.size();
  for (std::size_t i = before; i < after && !stopped(); ++i) CollectFolders(folders[i]);
}

void CFileList::ListFolder(const std::string& pattern, bool last) {
  if (stopped()) return;
  const std::size_t slash = PathFindLastSeparator(pattern);
  if (slash == std::string::npos) return;
  const std::string folder = pattern.substr(0, slash + 1);
  const std::string filePattern = pattern.substr(slash + 1);
  if (observer_) observer_->folder(folderCounter_, folder);
  ++folderCounter_;
  const FolderEntries entries = entriesOf(folder);
  // Short names are kept apart only among the matching files of this one folder; another folder
  // may give the same ones again.
  std::vector<std::string> shortNamesGiven;
  auto taken = [&](const std::string& candidate) {
    for (const std::string& given : shortNamesGiven)
      if (given == candidate) return true;
    return false;
  };
  for (const std::string& name : entries.names) {
    if (stopped()) break;
    if (!platform::fs::matchWildcard(filePattern, name)) continue;
    struct stat st {};
    if (!entries.status(name, st) || !S_ISREG(st.st_mode)) continue;
    CFindData record;
    record.owner = this;
    record.fileName = name;
    record.shortName = platform::fs::shortName83(name, taken);
    shortNamesGiven.push_back(record.shortName);
    record.path = folder + name;
    record.size = static_cast<std::uint64_t>(st.st_size);
    record.creationTime = st.st_ctime;
    record.lastAccessTime = st.st_atime;
    record.lastWriteTime = st.st_mtime;
    // Read-only (0x01) means that nobody has a write bit: 0444 & 0222 is 0, while 0644 & 0222
    // leaves 0200 and gives 0x20.
    record.attributes = (st.st_mode & 0222) == 0 ? 0x01 : 0x20;
    records_.push_back(record);
  }
  if (last && !stopped()) {
    // Mode 0 keeps the order of listing: folder by folder, by bytes within each.
    if (sortMode_ != 0) std::sort(records_.begin(), records_.end());
    for (const CFindData& r : records_) {
      names.push_back(r.fileName);
      shortNames.push_back(r.shortName);
      paths.push_back(r.path);
    }
  }
}

}  // namespace fileutil
