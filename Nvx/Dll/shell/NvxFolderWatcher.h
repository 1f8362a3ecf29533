#pragma once
// CNvxFolderWatcher: one worker thread that watches a set of folders for folder-name
// changes (a folder made, removed or renamed in them, or the folder itself removed or
// moved) and only posts a message to a window when one happens; it touches nothing else.
// The watches are armed before Start returns, so a change made after Start is never
// missed. Every Start makes a fresh stop event (an eventfd), so a watcher started again
// after Stop runs until it is stopped again; Stop signals the thread and joins it.
// Folders may be added while the thread runs (the folders a view has read). A watcher
// made with bFilesToo reports every change of a folder's contents instead: entries made,
// removed or renamed, attributes changed, files written and closed; it gathers the names
// that changed and posts one message until the window takes them (TakeChanges), so a burst
// of writes is one notice.

#include "Nvx/Dll/NvxResource.h"

#include <cstdint>
#include <map>
#include <set>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct inotify_event;

// TRUE for an inotify event that changes the folder names of a watched folder.
NVX_API bool NvxIsFolderNameChange(std::uint32_t mask);
// TRUE for an inotify event that changes what a watched folder holds or shows.
NVX_API bool NvxIsFolderContentChange(std::uint32_t mask);

class NVX_API CNvxFolderWatcher {
 public:
  explicit CNvxFolderWatcher(BOOL bFilesToo = FALSE) : m_bFilesToo(bFilesToo) {}
  // Stops and joins the thread.
  ~CNvxFolderWatcher();
  CNvxFolderWatcher(const CNvxFolderWatcher&) = delete;
  CNvxFolderWatcher& operator=(const CNvxFolderWatcher&) = delete;

  // Watches the folders (native paths) and posts message (wParam, 0) to target on a
  // change. FALSE, and no thread, when running already or no folder could be watched.
  BOOL Start(const std::vector<std::string>& folders, HWND target, UINT message, WPARAM wParam);
  // Adds a folder to a running watcher; FALSE when not running or it cannot be watched.
  BOOL AddFolder(const std::string& folder);
  // The folders watched now.
  std::vector<std::string> Folders() const;
  // A content watcher's changes since the last call: the names of the entries that changed
  // (made, removed, renamed, written) and whether the whole folder is to be read again (the
  // folder itself changed, the kernel's queue overflowed, or too many names came). The next
  // change after this call posts a new message.
  std::vector<std::string> TakeChanges(bool& everything);
  void Stop();
  BOOL IsRunning() const { return m_thread.joinable(); }

 private:
  void Run(int inotifyFd, int stopFd, HWND target, UINT message, WPARAM wParam);
  BOOL AddWatchLocked(const std::string& folder);
  void NoteChange(const inotify_event& event);

  const BOOL m_bFilesToo;
  mutable std::mutex m_mutex;
  int m_inotifyFd = -1;
  int m_stopFd = -1;
  std::map<int, std::string> m_watches;
  std::set<std::string> m_changed;
  bool m_bEverything = false;
  bool m_bNoticePending = false;
  std::thread m_thread;
};
