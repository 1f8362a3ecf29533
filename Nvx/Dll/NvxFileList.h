#pragma once
// CNvxFileList: every file matching a path pattern ("folder\*.tesk"), in one folder or a
// whole tree, found on the caller's thread (DoIt) or on a worker thread the list owns
// (Search) that reports to a window by the WM_NVX_FILESEARCHTHREAD_ messages and to plain
// callbacks. Each hit is a CNvxFindData: the directory-search record, the full path and,
// beside them, the path by the disk's bytes. Every file of a folder is listed: a name in GBK
// bytes by its characters, a name no GBK text leads back to (one GBK cannot hold, one holding
// a backslash, one in GBK bytes beside its UTF-8 twin) by its shown text with '?' for what
// GBK cannot hold, a text AllFullFilenames leaves out; open a hit by GetDiskPath. Folders reached through a symbolic link are
// not entered.

#include "Nvx/Dll/NvxPaths.h"
#include "platform/ui/winapi/RuntimeClass.h"
#include "platform/fs/FindFile.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class CNvxFileList;

class NVX_API CNvxFindData {
 public:
  CNvxFindData();
  explicit CNvxFindData(CNvxFileList* owner);
  CNvxFindData(const CNvxFindData& other) = default;
  CNvxFindData& operator=(const CNvxFindData& other) = default;
  virtual ~CNvxFindData() = default;

  operator WIN32_FIND_DATAA*() { return &m_data; }
  operator const WIN32_FIND_DATAA*() const { return &m_data; }
  const CString& GetFullFilename() const { return m_fullFilename; }
  void SetFullFilename(const CString& name) { m_fullFilename = name; }
  // The file's native path by the disk's bytes: what opens it, whatever its text reads.
  const std::string& GetDiskPath() const { return m_diskPath; }
  void SetDiskPath(const std::string& path) { m_diskPath = path; }
  // Whether the full file name leads back to this file (not to a twin, a decoy its '?' form
  // names, or two files): only then is it among AllFullFilenames.
  bool TextNamesIt() const { return m_textNamesIt; }
  void SetTextNamesIt(bool namesIt) { m_textNamesIt = namesIt; }
  // Before other in the owner's sort mode (a strict order; modes 1 and 3 descending).
  virtual int operator<(const CNvxFindData& other) const;

 private:
  WIN32_FIND_DATAA m_data;
  CString m_fullFilename;
  std::string m_diskPath;
  bool m_textNamesIt = false;
  CNvxFileList* m_owner = nullptr;
};

class NVX_API CNvxFileList : public CObject {
  DECLARE_DYNAMIC(CNvxFileList)

 public:
  enum eSortMode : int {
    eUnsorted = 0,
    eName = 1,           // descending byte order
    eFullName = 2,       // ascending
    eShortName = 3,      // descending byte order
    eCreationTime = 4,
    eLastWriteTime = 5,
    eLastAccessTime = 6,
    eSize = 7,
  };
  using CallbackUser = void (*)(DWORD user);
  using CallbackTerminate = void (*)(DWORD user, int stopped);
  using CallbackDirectory = void (*)(DWORD user, int counter, const char* path);

  CNvxFileList(const CString& path, int includeSubdirectories, int deferred, int runNow);
  CNvxFileList(const std::vector<CString>& filePaths, eSortMode mode);
  // Stops and joins a running worker.
  ~CNvxFileList() override;
  CNvxFileList(const CNvxFileList&) = delete;
  CNvxFileList& operator=(const CNvxFileList&) = delete;

  // 0 for a pattern holding a backslash; 1 otherwise (added unless listed in any case).
  int AddSearchPattern(const CString& pattern);
  void DoIt();
  // Starts the worker and returns once it runs; a thread that cannot start raises
  // std::bad_alloc (the framework's memory exception).
  void Search(HWND window);
  void Wait();
  void Abort();
  void Sort(eSortMode mode);

  const std::vector<CString>& AllFilenames();
  const std::vector<CString>& AllAlternateFilenames();
  // The full file names of the hits they lead back to, each once: a caller acting on each
  // acts on each file at most once (the other hits open by GetDiskPath).
  const std::vector<CString>& AllFullFilenames();
  int Failed();
  DWORD GetLastError();
  virtual const CNvxFindData* operator[](UINT index);
  virtual UINT Size();
  eSortMode SortMode() const { return m_sortMode; }

  void SetCallbackThreadBegin(CallbackUser callback, DWORD user);
  void SetCallbackThreadTerminate(CallbackTerminate callback, DWORD user);
  void SetCallbackThreadAbort(CallbackUser callback, DWORD user);
  void SetCallbackSearchDirectory(CallbackDirectory callback, DWORD user);
  void SetCallbackSearchInDirectory(CallbackDirectory callback, DWORD user);

 protected:
  void FindDirectories(const CString& path);
  void FindFile(const CString& filePath, int addNames);
  void FindFiles(const CString& patternPath, int last);
  static UINT _DoIt(void* list);

 private:
  bool stopped();
  void recordError(DWORD code, bool stop);
  void sortEntries();
  static void markWhetherTextNamesIt(CNvxFindData& entry);
  void appendNames(const CNvxFindData& entry);
  // Posts the in-directory message with a copy of the text that lives as long as the list.
  void announceSearchIn(const CString& directory);
  // The subfolders of directory number index, each by its bytes beside its text (a subfolder
  // whose name holds a backslash, and twins named alike, each found as itself), and theirs.
  void walkDirectories(std::size_t index);
  void findDirectoriesBelow(std::size_t index);
  // The files of a directory searched by its text (a pattern path) or, found in a walk, by
  // its bytes.
  void findFilesIn(const CString& directory, platform::fs::FindHandle search, std::uint32_t error, int last);

  CString m_path;
  int m_includeSubdirectories = 0;
  eSortMode m_sortMode = eUnsorted;
  std::unique_ptr<CNvxFindData> m_work;
  std::vector<CNvxFindData> m_entries;
  std::vector<CString> m_patterns;
  HWND m_window = nullptr;
  std::vector<CString> m_filenames;
  std::vector<CString> m_alternateFilenames;
  std::vector<CString> m_fullFilenames;
  std::vector<CString> m_directories;
  // The directories' paths by the disk's bytes, index for index.
  std::vector<std::string> m_directoryPaths;
  std::deque<CString> m_announced;
  int m_counter = 0;
  std::mutex m_state;
  int m_stop = 0;
  int m_failed = 0;
  DWORD m_lastError = 0;
  std::thread m_worker;
  std::mutex m_startLock;
  std::condition_variable m_startSignal;
  bool m_started = false;
  CallbackUser m_onBegin = nullptr;
  CallbackTerminate m_onTerminate = nullptr;
  CallbackUser m_onAbort = nullptr;
  CallbackDirectory m_onSearchDirectory = nullptr;
  CallbackDirectory m_onSearchInDirectory = nullptr;
  DWORD m_userBegin = 0, m_userTerminate = 0, m_userAbort = 0, m_userSearchDirectory = 0, m_userSearchInDirectory = 0;
};
