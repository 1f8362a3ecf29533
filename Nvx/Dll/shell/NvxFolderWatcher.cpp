/*
 * Turns inotify events for a set of folders into messages posted to a window. Start arms the
 * watches and hands both descriptors to a worker in Run, which sleeps in poll until the kernel
 * queue or the stop event wakes it. In content mode NoteChange gathers names under m_mutex, and
 * m_bNoticePending holds back further posts until TakeChanges has emptied the set. Stop has to
 * join the worker before it closes the descriptors, because the worker still polls them by number.
 */
#include "Nvx/Dll/shell/NvxFolderWatcher.h"

#include "platform/ui/Window.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Created files are reported under this mask too, as inotify cannot ask for subfolders alone;
// NvxIsFolderNameChange sorts them out by IN_ISDIR. IN_ONLYDIR with IN_DONT_FOLLOW makes adding a
// path that ends in a symbolic link fail.
constexpr std::uint32_t kWatchMask =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;
// Written files are reported when closed: one notice per write, not one per block.
constexpr std::uint32_t kContentMask = IN_ATTRIB | IN_CLOSE_WRITE;

// More changed names than this are read as a whole folder again.
constexpr std::size_t kMaxChangedNames = 4096;

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

bool NvxIsFolderNameChange(std::uint32_t mask) {
  if (mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_Q_OVERFLOW)) return true;
  return (mask & IN_ISDIR) && (mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO));
}

bool NvxIsFolderContentChange(std::uint32_t mask) {
  return (mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_Q_OVERFLOW |
                  kContentMask)) != 0;
}

CNvxFolderWatcher::~CNvxFolderWatcher() { Stop(); }

// The caller holds m_mutex. inotify returns the same descriptor for a folder it already watches,
// so a second spelling of one folder replaces the stored path instead of adding an entry.
BOOL CNvxFolderWatcher::AddWatchLocked(const std::string& folder) {
  const int wd = ::inotify_add_watch(m_inotifyFd, folder.c_str(), m_bFilesToo ? kWatchMask | kContentMask : kWatchMask);
  if (wd < 0) return FALSE;
  m_watches[wd] = folder;
  return TRUE;
}

BOOL CNvxFolderWatcher::Start(const std::vector<std::string>& folders, HWND target, UINT message, WPARAM wParam) {
  if (IsRunning()) return FALSE;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_inotifyFd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (m_inotifyFd < 0) return FALSE;
  m_watches.clear();
  m_changed.clear();
  m_bEverything = false;
  m_bNoticePending = false;
  bool any = false;
  // The call stands left of || so that each folder is tried even after one has succeeded; one
  // armed folder is enough to start.
  for (const std::string& folder : folders) any = AddWatchLocked(folder) || any;
  // A fresh stop event for every start: a signalled one from the last Stop would end
  // the new thread at once.
  m_stopFd = any ? ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK) : -1;
  if (m_stopFd < 0) {
    closeFd(m_inotifyFd);
    m_watches.clear();
    return FALSE;
  }
  m_thread = std::thread(&CNvxFolderWatcher::Run, this, m_inotifyFd, m_stopFd, target, message, wParam);
  return TRUE;
}

void CNvxFolderWatcher::NoteChange(const inotify_event& event) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_bEverything) return;
  // The kernel pads a name with NUL bytes up to event.len, so its real length is measured here; an
  // event without a name concerns the watched folder itself or the queue, and no single entry can
  // stand for it.
  const std::size_t length = event.len ? ::strnlen(event.name, event.len) : 0;
  if ((event.mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF)) || length == 0 ||
      m_changed.size() >= kMaxChangedNames) {
    m_bEverything = true;
    m_changed.clear();
    return;
  }
  m_changed.insert(std::string(event.name, length));
}

BOOL CNvxFolderWatcher::AddFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_inotifyFd < 0) return FALSE;
  for (const auto& [wd, watched] : m_watches)
    if (watched == folder) return TRUE;
  return AddWatchLocked(folder);
}

std::vector<std::string> CNvxFolderWatcher::Folders() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<std::string> folders;
  for (const auto& [wd, folder] : m_watches) folders.push_back(folder);
  return folders;
}

std::vector<std::string> CNvxFolderWatcher::TakeChanges(bool& everything) {
  std::lock_guard<std::mutex> lock(m_mutex);
  everything = m_bEverything;
  std::vector<std::string> names(m_changed.begin(), m_changed.end());
  m_changed.clear();
  m_bEverything = false;
  m_bNoticePending = false;
  return names;
}

void CNvxFolderWatcher::Stop() {
  if (!m_thread.joinable()) return;
  const std::uint64_t one = 1;
  ssize_t written;
  do written = ::write(m_stopFd, &one, sizeof one);
  while (written < 0 && errno == EINTR);
  m_thread.join();
  std::lock_guard<std::mutex> lock(m_mutex);
  closeFd(m_stopFd);
  closeFd(m_inotifyFd);
  // Names gathered so far stay: TakeChanges can still fetch them after a stop, and the next Start
  // clears them.
  m_watches.clear();
}

void CNvxFolderWatcher::Run(int inotifyFd, int stopFd, HWND target, UINT message, WPARAM wParam) {
  // On Linux the event header is 16 bytes and a name takes at most 256 with its NUL, so 16 * (16 +
  // 256) = 4352 bytes hold at least 16 events per read.
  alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + 256)];
  for (;;) {
    pollfd fds[2] = {{stopFd, POLLIN, 0}, {inotifyFd, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents) return;
    if (!(fds[1].revents & POLLIN)) {
      if (fds[1].revents) return;
      continue;
    }
    bool changed = false;
    // The descriptor does not block, so reading on until it is empty folds a burst into one
    // wake-up and at most one message.
    for (;;) {
      const ssize_t length = ::read(inotifyFd, buffer, sizeof buffer);
      if (length <= 0) break;
      for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (m_bFilesToo ? NvxIsFolderContentChange(event->mask) : NvxIsFolderNameChange(event->mask)) {
          changed = true;
          if (m_bFilesToo) NoteChange(*event);
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    if (!changed) continue;
    if (m_bFilesToo) {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_bNoticePending) continue;
      m_bNoticePending = true;
    }
    platform::ui::PostMessage(target, message, wParam, 0);
  }
}
