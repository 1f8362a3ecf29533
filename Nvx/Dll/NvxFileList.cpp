/*
 * Collects the files that match a path pattern, in one folder or down a tree, or looks up a given
 * list of paths, and keeps a record per hit beside lists of names. DoIt drives a pattern search:
 * for a tree it gathers the directories first, then runs the patterns in them, with m_work as the
 * record that the find calls fill and entries are copied from. Search runs the same DoIt on a
 * worker thread. The result vectors have no lock, so the methods that hand them out call Wait
 * first; m_state guards the stop flag, the failure flag and the error code.
 */
#include "Nvx/Dll/NvxFileList.h"

#include "Nvx/Dll/NvxMessages.h"
#include "platform/fs/AnsiPath.h"
#include "platform/fs/WindowsError.h"
#include "platform/text/Gbk.h"
#include "platform/ui/Window.h"
#include "platform/fs/FileFromText.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>
#include <sys/stat.h>
#include <system_error>

IMPLEMENT_DYNAMIC(CNvxFileList, CObject)

namespace {

// Joined halves compare as one number: high 1, low 0 gives 4294967296, above high 0, low
// 4294967295. The widening must come before the shift, since shifting a 32-bit value by 32 is
// undefined.
std::uint64_t wide(std::uint32_t high, std::uint32_t low) { return (std::uint64_t{high} << 32) | low; }
std::uint64_t wide(const FILETIME& time) { return wide(time.dwHighDateTime, time.dwLowDateTime); }

}  // namespace

CNvxFindData::CNvxFindData() = default;

CNvxFindData::CNvxFindData(CNvxFileList* owner) : m_owner(owner) {}

// The key comes from the owner's current mode, so m_sortMode must be set before a sort starts. No
// owner, eUnsorted or a value out of range falls back to eName. Equal keys give 0 both ways, as
// std::stable_sort requires.
int CNvxFindData::operator<(const CNvxFindData& other) const {
  int mode = m_owner ? m_owner->SortMode() : CNvxFileList::eName;
  if (mode < CNvxFileList::eName || mode > CNvxFileList::eSize) mode = CNvxFileList::eName;
  const WIN32_FIND_DATAA& a = m_data;
  const WIN32_FIND_DATAA& b = other.m_data;
  switch (mode) {
    case CNvxFileList::eFullName: return std::strcmp(m_fullFilename.c_str(), other.m_fullFilename.c_str()) < 0;
    case CNvxFileList::eShortName: return std::strcmp(a.cAlternateFileName, b.cAlternateFileName) > 0;
    case CNvxFileList::eCreationTime: return wide(a.ftCreationTime) < wide(b.ftCreationTime);
    case CNvxFileList::eLastWriteTime: return wide(a.ftLastWriteTime) < wide(b.ftLastWriteTime);
    case CNvxFileList::eLastAccessTime: return wide(a.ftLastAccessTime) < wide(b.ftLastAccessTime);
    case CNvxFileList::eSize: return wide(a.nFileSizeHigh, a.nFileSizeLow) < wide(b.nFileSizeHigh, b.nFileSizeLow);
    default: return std::strcmp(a.cFileName, b.cFileName) > 0;
  }
}

// Unless deferred is 0 and runNow is not, the object just holds its path until DoIt or Search is
// called. m_work stays null until then, which FindFiles and FindDirectories test for.
CNvxFileList::CNvxFileList(const CString& path, int includeSubdirectories, int deferred, int runNow)
    : m_path(path), m_includeSubdirectories(includeSubdirectories) {
  if (deferred == 0 && runNow != 0) DoIt();
}

// FindFile writes through m_work without testing it, so the record is made here and not left to
// DoIt.
CNvxFileList::CNvxFileList(const std::vector<CString>& filePaths, eSortMode mode)
    : m_work(std::make_unique<CNvxFindData>(this)) {
  for (const CString& path : filePaths) FindFile(path, 1);
  if (mode != eUnsorted) Sort(mode);
}

CNvxFileList::~CNvxFileList() {
  {
    std::lock_guard<std::mutex> lock(m_state);
    m_stop = 1;
  }
  if (m_worker.joinable()) {
    // Covers destruction on the worker's own thread, as from a callback: a thread cannot join
    // itself, and a std::thread destroyed while still joinable ends the program.
    if (m_worker.get_id() == std::this_thread::get_id()) m_worker.detach();
    else m_worker.join();
  }
}

// Added patterns count in a tree search only; for a single folder DoIt searches m_path alone. A
// pattern listed twice would bring its files in twice, hence the test for known ones.
int CNvxFileList::AddSearchPattern(const CString& pattern) {
  if (platform::text::gbkFindLastOf(pattern, "\\") != CString::npos) return 0;
  const bool listed = std::any_of(m_patterns.begin(), m_patterns.end(), [&](const CString& known) {
    return platform::text::equalsNoCase(known, pattern);
  });
  if (!listed) m_patterns.push_back(pattern);
  return 1;
}

bool CNvxFileList::stopped() {
  std::lock_guard<std::mutex> lock(m_state);
  return m_stop != 0;
}

// A later error replaces the code of an earlier one, while m_failed stays set until the next DoIt.
// Directory scans pass true and so end the search; FindFile passes false, so a path that fails is
// just noted.
void CNvxFileList::recordError(DWORD code, bool stop) {
  std::lock_guard<std::mutex> lock(m_state);
  m_failed = 1;
  m_lastError = code;
  if (stop) m_stop = 1;
}

void CNvxFileList::DoIt() {
  m_work = std::make_unique<CNvxFindData>(this);
  {
    std::lock_guard<std::mutex> lock(m_state);
    m_stop = m_failed = 0;
    m_lastError = 0;
  }
  if (!m_includeSubdirectories) {
    m_counter = 0;
    FindFiles(m_path, 1);
    return;
  }
  const std::size_t backslash = platform::text::gbkFindLastOf(m_path, "\\");
  if (backslash == CString::npos || backslash == 0) return;
  // The last part of m_path becomes the first pattern: "C:\data\*.txt" gives "*.txt", and
  // FindDirectories cuts the same text at the same backslash to get "C:\data\".
  m_patterns.insert(m_patterns.begin(), m_path.substr(backslash + 1));
  FindDirectories(m_path);
  if (stopped()) return;
  // The file phase numbers its searches afresh, one per directory and pattern: 3 directories with
  // 2 patterns are announced as 1 to 6.
  m_counter = 0;
  const std::vector<CString> directories = m_directories;
  const std::vector<std::string> paths = m_directoryPaths;
  const std::vector<CString> patterns = m_patterns;
  for (std::size_t d = 0; d < directories.size(); ++d) {
    for (std::size_t p = 0; p < patterns.size(); ++p) {
      // The final pair alone is marked, because findFilesIn then turns the whole of m_entries into
      // names; marking earlier pairs would add their hits again. With 2 directories and 2 patterns
      // it is d = 1, p = 1.
      const bool last = d + 1 == directories.size() && p + 1 == patterns.size();
      // Each directory by its bytes: a twin or a name holding a backslash is searched itself.
      announceSearchIn(directories[d]);
      std::uint32_t error = 0;
      platform::fs::FindHandle search =
          platform::fs::FindFirstFileIn(paths[d], patterns[p], *m_work, &error, platform::fs::FindNames::Every);
      findFilesIn(directories[d], search, error, last ? 1 : 0);
      if (stopped()) return;
    }
  }
}

void CNvxFileList::FindDirectories(const CString& path) {
  if (!m_work || stopped()) return;
  const std::size_t backslash = platform::text::gbkFindLastOf(path, "\\");
  if (backslash == CString::npos) return;
  const CString directory = path.substr(0, backslash + 1);
  // The starting folder takes index 0, so its own files are searched too, and the lookup below
  // then finds it. A push to m_directories needs its partner in m_directoryPaths, or the shared
  // index breaks.
  if (m_directories.empty()) {
    m_directories.push_back(directory);
    m_directoryPaths.push_back(platform::fs::pathOfGbkText(directory).native());
  }
  // The directory the text names among those known, else the one it leads to.
  const auto known = std::find(m_directories.begin(), m_directories.end(), directory);
  if (known != m_directories.end()) return walkDirectories(static_cast<std::size_t>(known - m_directories.begin()));
  m_directories.push_back(directory);
  m_directoryPaths.push_back(platform::fs::pathOfGbkText(directory).native());
  walkDirectories(m_directories.size() - 1);
}

void CNvxFileList::walkDirectories(std::size_t index) {
  const std::size_t first = m_directories.size();
  findDirectoriesBelow(index);
  // Fixed before the recursion, which appends deeper folders behind it. With children at 1 and 2,
  // end is 3; walking 1 may add a grandchild at 3, which that inner call walks itself, so this
  // loop must not reach it.
  const std::size_t end = m_directories.size();
  for (std::size_t i = first; i < end && !stopped(); ++i) walkDirectories(i);
}

void CNvxFileList::findDirectoriesBelow(std::size_t index) {
  // A copy, not a reference: the push_back calls below can reallocate m_directories.
  const CString directory = m_directories[index];
  std::uint32_t error = 0;
  WIN32_FIND_DATAA* data = *m_work;
  platform::fs::FindHandle search =
      platform::fs::FindFirstFileIn(m_directoryPaths[index], "*.*", data, &error, platform::fs::FindNames::Every);
  if (search == platform::fs::kInvalidFindHandle) {
    if (error != platform::fs::kErrorFileNotFound && error != platform::fs::kErrorAccessDenied) recordError(error, true);
    return;
  }
  std::uint32_t next = platform::fs::kErrorNoMoreFiles;
  do {
    const CString name = data->cFileName;
    if ((data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..") {
      const CString child = directory + name + "\\";
      // Read before FindNextFileA moves the search on, since it belongs to the current hit.
      const std::string native = platform::fs::FindDiskPath(search);
      struct stat info {};
      // lstat looks at the link itself where stat would follow it. Entering linked folders could
      // list files twice or loop without end.
      if (::lstat(native.c_str(), &info) == 0 && !S_ISLNK(info.st_mode)) {
        m_directories.push_back(child);
        m_directoryPaths.push_back(native);
        ++m_counter;
        if (m_window) platform::ui::PostMessage(m_window, WM_NVX_FILESEARCHTHREAD_SEARCHDIRECTORY, static_cast<WPARAM>(m_counter), 0);
        if (m_onSearchDirectory) m_onSearchDirectory(m_userSearchDirectory, m_counter, child.c_str());
      }
    }
    if (stopped()) {
      platform::fs::FindClose(search);
      return;
    }
  } while (platform::fs::FindNextFileA(search, data, &next));
  platform::fs::FindClose(search);
  if (next != platform::fs::kErrorNoMoreFiles) recordError(next, true);
}

void CNvxFileList::announceSearchIn(const CString& directory) {
  ++m_counter;
  if (m_window) {
    // The message is read after this call has returned, so the text must stay where it is. A deque
    // keeps its elements in place on push_back; a vector could move them and leave the posted
    // pointer dangling.
    m_announced.push_back(directory);
    platform::ui::PostMessage(m_window, WM_NVX_FILESEARCHTHREAD_FILESEARCHINDIRECTORY, static_cast<WPARAM>(m_counter),
                              reinterpret_cast<LPARAM>(m_announced.back().c_str()));
  }
  if (m_onSearchInDirectory) m_onSearchInDirectory(m_userSearchInDirectory, m_counter, directory.c_str());
}

void CNvxFileList::FindFiles(const CString& patternPath, int last) {
  if (!m_work || stopped()) return;
  const std::size_t backslash = platform::text::gbkFindLastOf(patternPath, "\\");
  if (backslash == CString::npos) return;
  const CString directory = patternPath.substr(0, backslash + 1);
  announceSearchIn(directory);
  std::uint32_t error = 0;
  // Every name, each opened by its bytes: the list takes what the disk holds.
  platform::fs::FindHandle search =
      platform::fs::FindFirstFileA(patternPath.c_str(), *m_work, &error, platform::fs::FindNames::Every);
  findFilesIn(directory, search, error, last);
}

void CNvxFileList::findFilesIn(const CString& directory, platform::fs::FindHandle search, std::uint32_t error,
                               int last) {
  WIN32_FIND_DATAA* data = *m_work;
  if (search == platform::fs::kInvalidFindHandle) {
    // These two errors count as an empty folder and go on to the sorting and naming below, so a
    // last search without hits still adds the names of earlier ones.
    if (error != platform::fs::kErrorFileNotFound && error != platform::fs::kErrorAccessDenied) {
      recordError(error, true);
      return;
    }
  } else {
    std::uint32_t next = platform::fs::kErrorNoMoreFiles;
    do {
      if (!(data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // The copy keeps the hit before the next find overwrites m_work, and carries the owner
        // pointer that operator< needs.
        CNvxFindData entry(*m_work);
        entry.SetFullFilename(directory + data->cFileName);
        entry.SetDiskPath(platform::fs::FindDiskPath(search));
        markWhetherTextNamesIt(entry);
        m_entries.push_back(entry);
      }
      if (stopped()) {
        platform::fs::FindClose(search);
        return;
      }
    } while (platform::fs::FindNextFileA(search, data, &next));
    platform::fs::FindClose(search);
    if (next != platform::fs::kErrorNoMoreFiles) {
      recordError(next, true);
      return;
    }
  }
  // A stopped or failed search returns before this point, so its hits are in m_entries but not in
  // the name lists.
  if (m_sortMode != eUnsorted) sortEntries();
  if (last == 1)
    for (const CNvxFindData& entry : m_entries) appendNames(entry);
}

void CNvxFileList::FindFile(const CString& filePath, int addNames) {
  announceSearchIn(filePath);
  DWORD error = 0;
  WIN32_FIND_DATAA* data = *m_work;
  platform::fs::FindHandle search = NvxDirectoryFind(filePath, data, &error);
  if (search == platform::fs::kInvalidFindHandle) {
    if (error != platform::fs::kErrorFileNotFound && error != platform::fs::kErrorAccessDenied) recordError(error, false);
    return;
  }
  platform::fs::FindClose(search);
  if (data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return;
  CNvxFindData entry(*m_work);
  entry.SetFullFilename(filePath);
  entry.SetDiskPath(platform::fs::pathOfGbkText(filePath).native());
  markWhetherTextNamesIt(entry);
  m_entries.push_back(entry);
  if (addNames) appendNames(entry);
}

// Both paths are normalized first, so "a/./b" and "a/b" count as equal. An empty disk path gives
// false.
void CNvxFileList::markWhetherTextNamesIt(CNvxFindData& entry) {
  const std::string& disk = entry.GetDiskPath();
  entry.SetTextNamesIt(!disk.empty() && platform::fs::pathOfGbkText(entry.GetFullFilename()).lexically_normal() ==
                                            std::filesystem::path(disk).lexically_normal());
}

// m_fullFilenames can end up shorter than the other two lists, so an index into it need not fit
// them or m_entries.
void CNvxFileList::appendNames(const CNvxFindData& entry) {
  const WIN32_FIND_DATAA* data = entry;
  m_filenames.emplace_back(data->cFileName);
  m_alternateFilenames.emplace_back(data->cAlternateFileName);
  if (entry.TextNamesIt()) m_fullFilenames.push_back(entry.GetFullFilename());
}

// Stable, so hits with equal keys, such as two files of the same size, stay in the order they had.
void CNvxFileList::sortEntries() {
  std::stable_sort(m_entries.begin(), m_entries.end(),
                   [](const CNvxFindData& a, const CNvxFindData& b) { return (a < b) != 0; });
}

void CNvxFileList::Sort(eSortMode mode) {
  Wait();
  m_sortMode = mode;
  sortEntries();
  // The name lists are rebuilt to the length they had: after a search that stopped before adding
  // names, named is 0 and they stay empty.
  const std::size_t named = m_filenames.size();
  m_filenames.clear();
  m_alternateFilenames.clear();
  m_fullFilenames.clear();
  for (std::size_t i = 0; i < named && i < m_entries.size(); ++i) appendNames(m_entries[i]);
}

void CNvxFileList::Search(HWND window) {
  // Assigning to a std::thread that is still joinable ends the program, so an earlier worker is
  // joined first.
  Wait();
  m_window = window;
  {
    std::lock_guard<std::mutex> lock(m_startLock);
    m_started = false;
  }
  try {
    m_worker = std::thread([this] { _DoIt(this); });
  } catch (const std::system_error&) {
    throw std::bad_alloc();
  }
  std::unique_lock<std::mutex> lock(m_startLock);
  // The predicate covers a worker that signals before this wait begins, and spurious wakeups.
  m_startSignal.wait(lock, [this] { return m_started; });
}

UINT CNvxFileList::_DoIt(void* list) {
  auto* self = static_cast<CNvxFileList*>(list);
  {
    std::lock_guard<std::mutex> lock(self->m_startLock);
    self->m_started = true;
  }
  self->m_startSignal.notify_all();
  if (self->m_window) platform::ui::PostMessage(self->m_window, WM_NVX_FILESEARCHTHREAD_BEGIN, 0, 0);
  if (self->m_onBegin) self->m_onBegin(self->m_userBegin);
  self->DoIt();
  // 1 after an abort and also after an error that ended the search; Failed tells the two apart.
  const int stop = self->stopped() ? 1 : 0;
  if (self->m_window) platform::ui::PostMessage(self->m_window, WM_NVX_FILESEARCHTHREAD_TERMINATE, static_cast<WPARAM>(stop), 0);
  if (self->m_onTerminate) self->m_onTerminate(self->m_userTerminate, stop);
  return 0;
}

// On the worker itself this returns at once, so a callback that calls a reader does not block on
// its own thread.
void CNvxFileList::Wait() {
  if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id()) m_worker.join();
}

void CNvxFileList::Abort() {
  {
    std::lock_guard<std::mutex> lock(m_state);
    m_stop = 1;
  }
  // The vectors are cleared after the join, because the worker fills them without a lock.
  Wait();
  m_entries.clear();
  m_filenames.clear();
  m_alternateFilenames.clear();
  m_fullFilenames.clear();
  if (platform::ui::IsWindow(m_window)) platform::ui::PostMessage(m_window, WM_NVX_FILESEARCHTHREAD_ABORT, 0, 0);
  if (m_onAbort) m_onAbort(m_userAbort);
}

const std::vector<CString>& CNvxFileList::AllFilenames() {
  Wait();
  return m_filenames;
}

const std::vector<CString>& CNvxFileList::AllAlternateFilenames() {
  Wait();
  return m_alternateFilenames;
}

const std::vector<CString>& CNvxFileList::AllFullFilenames() {
  Wait();
  return m_fullFilenames;
}

int CNvxFileList::Failed() {
  Wait();
  std::lock_guard<std::mutex> lock(m_state);
  return m_failed;
}

DWORD CNvxFileList::GetLastError() {
  Wait();
  std::lock_guard<std::mutex> lock(m_state);
  return m_lastError;
}

// Null past the end. The pointer leads into m_entries, so a later search, Sort or Abort can
// invalidate it or put another hit in its place.
const CNvxFindData* CNvxFileList::operator[](UINT index) {
  Wait();
  return index < m_entries.size() ? &m_entries[index] : nullptr;
}

UINT CNvxFileList::Size() {
  Wait();
  return static_cast<UINT>(m_entries.size());
}

void CNvxFileList::SetCallbackThreadBegin(CallbackUser callback, DWORD user) {
  m_onBegin = callback;
  m_userBegin = user;
}

void CNvxFileList::SetCallbackThreadTerminate(CallbackTerminate callback, DWORD user) {
  m_onTerminate = callback;
  m_userTerminate = user;
}

void CNvxFileList::SetCallbackThreadAbort(CallbackUser callback, DWORD user) {
  m_onAbort = callback;
  m_userAbort = user;
}

void CNvxFileList::SetCallbackSearchDirectory(CallbackDirectory callback, DWORD user) {
  m_onSearchDirectory = callback;
  m_userSearchDirectory = user;
}

void CNvxFileList::SetCallbackSearchInDirectory(CallbackDirectory callback, DWORD user) {
  m_onSearchInDirectory = callback;
  m_userSearchInDirectory = user;
}
