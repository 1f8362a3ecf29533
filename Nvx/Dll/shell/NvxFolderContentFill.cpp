#include "Nvx/Dll/shell/NvxShellNamespace.h"
#include "Nvx/Dll/shell/NvxFolderContentFill.h"

#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/dialogs/NvxDialogProgress.h"
#include "Nvx/Dll/shell/NvxShellFailures.h"
#include "platform/fs/DriveMap.h"
#include "platform/process/Clock.h"
#include "platform/process/Event.h"
#include "platform/text/Gbk.h"
#include "platform/ui/UserInputHold.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProgressBar>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

constexpr UINT kReadingFolder = 26921;
// How long the window's thread waits for the worker between two rounds of its events.
constexpr std::uint32_t kWaitMs = 20;

// What the worker hands over; shared, so a worker left behind by Abort finds it alive.
struct Reading {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::optional<std::vector<NvxShellItem>> entries;
};

// Only a file-system folder's listing is read on the worker: the name space's virtual folders
// are few entries, and their names come from the library's strings.
bool ReadOnWorker(const NvxShellItem& folder) {
  return folder.bFileSystem && !folder.bDesktop && !folder.strPath.empty();
}

// The enumeration in name order, folders first (as the list sorts by name).
std::optional<std::vector<NvxShellItem>> InNameOrder(std::optional<std::vector<NvxShellItem>> entries) {
  if (entries)
    std::stable_sort(entries->begin(), entries->end(), [](const NvxShellItem& a, const NvxShellItem& b) {
      if (a.bFolder != b.bFolder) return a.bFolder;
      return platform::text::compareNoCase(a.strDisplayName, b.strDisplayName) < 0;
    });
  return entries;
}

// Escape on the progress window counts as its Abort (the window itself does not close on it).
// A child of the window, so it goes with it.
class EscapeAborts : public QObject {
 public:
  EscapeAborts(QWidget* window, platform::process::Event* abortEvent) : QObject(window), m_pAbortEvent(abortEvent) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
    m_pAbortEvent->set();
    return true;
  }

 private:
  platform::process::Event* m_pAbortEvent;
};

}  // namespace

bool CNvxFolderContentFill::WaitsUntilShown(const QWidget* owner, const NvxShellItem& folder) {
  if (!owner || owner->isVisible() || !ReadOnWorker(folder)) return false;
  const std::string native = NvxShellNativeOf(folder.strPath);
  if (native.empty()) return false;
  std::error_code error;
  std::size_t count = 0;
  for (std::filesystem::directory_iterator entry(native, error), end; !error && entry != end; entry.increment(error))
    if (++count > kFillAtOnce) return true;
  return false;
}

CNvxFolderContentFill::CNvxFolderContentFill(QWidget* owner)
    : m_pOwner(owner), m_nStartMs(platform::process::clock().tickMs()) {}

CNvxFolderContentFill::~CNvxFolderContentFill() {
  m_pHold.reset();
  if (m_pProgress) m_pProgress->Destroy();
}

bool CNvxFolderContentFill::Serving() const { return m_pOwner && m_pOwner->isVisible(); }

std::optional<std::vector<NvxShellItem>> CNvxFolderContentFill::Enumerate(const NvxShellItem& folder, DWORD flags) {
  m_strFolderPath = folder.strPath;
  if (!ReadOnWorker(folder) || !Serving()) return InNameOrder(NvxShellEnumerate(folder, flags));
  auto reading = std::make_shared<Reading>();
  std::thread([reading, folder, flags] {
    std::optional<std::vector<NvxShellItem>> entries = InNameOrder(NvxShellEnumerate(folder, flags));
    const std::lock_guard<std::mutex> lock(reading->mutex);
    reading->entries = std::move(entries);
    reading->finished = true;
    reading->done.notify_all();
  }).detach();
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(reading->mutex);
      if (platform::process::clock().waitFor(reading->done, lock, kWaitMs, [&] { return reading->finished; }))
        return std::move(reading->entries);
    }
    if (!Pump(0, 0)) return std::vector<NvxShellItem>{};
  }
}

bool CNvxFolderContentFill::Serve(const std::string& folderPath, std::size_t done, std::size_t total) {
  m_strFolderPath = folderPath;
  return Pump(done, total);
}

bool CNvxFolderContentFill::Step(std::size_t done, std::size_t total) {
  if (m_bAborted) return false;
  if (done % kPiece != 0) return true;
  return Pump(done, total);
}

bool CNvxFolderContentFill::Pump(std::size_t done, std::size_t total) {
  if (!Serving()) {
    // The list's window closed while the filling served its events: the filling ends with it.
    if (m_bServed) m_bAborted = true;
    return !m_bAborted;
  }
  m_bServed = true;
  if (!m_pProgress && platform::process::clock().tickMs() - m_nStartMs >= kShowAfterMs) OpenProgress(total);
  // Until the progress window opens, the user's input waits for the end of the filling.
  if (!m_pHold) m_pHold = std::make_unique<platform::ui::UserInputHold>(nullptr);
  if (m_pProgress) {
    if (QProgressBar* bar = m_pProgress->ProgressBar()) {
      if (bar->maximum() != static_cast<int>(total)) bar->setRange(0, static_cast<int>(total));
      bar->setValue(static_cast<int>(done));
    }
  }
  QApplication::processEvents();
  if ((m_pAbortEvent && m_pAbortEvent->isSet()) || !Serving()) m_bAborted = true;
  return !m_bAborted;
}

void CNvxFolderContentFill::OpenProgress(std::size_t total) {
  m_pAbortEvent = std::make_unique<platform::process::Event>(true);
  m_pProgress = std::make_unique<CNvxDialogProgress>();
  QWidget* window = m_pOwner ? m_pOwner->window() : nullptr;
  const CString caption = NvxShellGbkText(kReadingFolder);
  if (!m_pProgress->View(static_cast<int>(total), window, caption, m_pAbortEvent.get(), window, FALSE)) {
    m_pProgress.reset();
    return;
  }
  // From now on the user's input reaches the progress window alone (its Abort); showing it
  // serves the window's events already.
  m_pHold = std::make_unique<platform::ui::UserInputHold>(m_pProgress.get());
  new EscapeAborts(m_pProgress.get(), m_pAbortEvent.get());
  m_pProgress->ShowWindow(TRUE);
  if (const std::optional<CString> path = NvxGbkPathOfShellPath(m_strFolderPath)) m_pProgress->Comment(*path);
  m_bShown = true;
}
