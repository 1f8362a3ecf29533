#pragma once
// The filling of a folder content list, which for a large folder takes a while: the file
// system is read on a worker thread, the records are made on the window's thread in pieces.
// While it lasts the window's thread keeps serving its events (timers, painting) between
// the pieces, once the list is shown. A list still being set up (in a dialog's
// initialisation) fills at once when its folder is small; a large folder waits until the
// list shows (WaitsUntilShown), so the window opens at once and fills afterwards. The
// user's input reaches only the progress window, which opens once the filling has run for
// kShowAfterMs ("Reading folder", the folder's path, the entries made, Abort). The entries
// are made in name order (folders first), so Abort leaves the list with the first of them:
// the entries made until then. Escape on the progress window is Abort, and the list's window
// closing while the filling serves its events ends the filling as Abort does. A worker that
// is still reading when Abort is pressed finishes alone, and what it read is dropped.

#include "Nvx/Dll/shell/NvxShellNamespace.h"

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CNvxDialogProgress;

namespace platform::process {
class Event;
}
namespace platform::ui {
class UserInputHold;
}

class NVX_API CNvxFolderContentFill {
 public:
  // Time after which the progress window opens (on the process clock), and the entries made
  // between two rounds of the window's events.
  static constexpr std::uint64_t kShowAfterMs = 400;
  static constexpr std::size_t kPiece = 256;

  // owner: the list's window (the progress window opens over its top-level window).
  explicit CNvxFolderContentFill(QWidget* owner);
  ~CNvxFolderContentFill();
  CNvxFolderContentFill(const CNvxFolderContentFill&) = delete;
  CNvxFolderContentFill& operator=(const CNvxFolderContentFill&) = delete;

  // More entries than a list not yet shown makes at once (they take a moment).
  static constexpr std::size_t kFillAtOnce = 2000;

  // Whether owner, not shown yet, should wait until it shows before it fills from folder:
  // a file-system folder of more than kFillAtOnce entries.
  static bool WaitsUntilShown(const QWidget* owner, const NvxShellItem& folder);

  // The entries of folder (NvxShellEnumerate) in name order, folders first: a file-system
  // folder is read on a worker thread while the window's thread serves its events; nullopt
  // when it cannot be read, no entries when Abort was pressed.
  std::optional<std::vector<NvxShellItem>> Enumerate(const NvxShellItem& folder, DWORD flags);
  // After entry done of total: every kPiece entries the window's events are served. False
  // once Abort was pressed (or the window closed).
  bool Step(std::size_t done, std::size_t total);
  // One round of a wait for a worker that reads folderPath (a shell path), done of total (0
  // of 0: a count not known yet): the window's events are served and the progress window
  // opens when it is time. False once Abort was pressed (or the window closed).
  bool Serve(const std::string& folderPath, std::size_t done, std::size_t total);
  bool Aborted() const { return m_bAborted; }
  // Whether the progress window was opened.
  bool Shown() const { return m_bShown; }

 private:
  // Whether the window's events are served (the list is shown).
  bool Serving() const;
  // Serves the window's events and opens the progress window when it is time.
  bool Pump(std::size_t done, std::size_t total);
  void OpenProgress(std::size_t total);

  QPointer<QWidget> m_pOwner;
  std::string m_strFolderPath;
  std::uint64_t m_nStartMs;
  bool m_bAborted = false;
  bool m_bShown = false;
  bool m_bServed = false;  // the window's events were served: the list was shown
  std::unique_ptr<platform::process::Event> m_pAbortEvent;
  std::unique_ptr<CNvxDialogProgress> m_pProgress;
  std::unique_ptr<platform::ui::UserInputHold> m_pHold;
};
