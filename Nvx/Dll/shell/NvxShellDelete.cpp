#include "Nvx/Dll/shell/NvxShellNamespace.h"
#include "Nvx/Dll/shell/NvxShellDelete.h"

#include "Nvx/Dll/shell/NvxShellFailures.h"
#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "Nvx/Dll/shell/NvxShellHelper.h"
#include "Nvx/Dll/shell/NvxShellTrash.h"
#include "platform/fs/DiskFile.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/RemoveFile.h"
#include "platform/fs/Tree.h"
#include "platform/prompt/Prompt.h"
#include "platform/process/Clock.h"
#include "platform/text/NameSeparators.h"
#include "platform/text/ShownName.h"
#include "platform/ui/FrameworkTexts.h"
#include "platform/ui/PumpedProgress.h"

#include <QApplication>
#include <QProgressDialog>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

namespace {

// How long the window's thread waits for the worker between two rounds of its events.
constexpr std::uint32_t kWaitMs = 20;

bool isDriveRoot(const std::string& path) {
  std::string trimmed = path;
  while (platform::text::endsInNameSeparator(trimmed)) trimmed.pop_back();
  return trimmed.size() <= 2;
}

// "." and ".." parts could name a folder above the item or the drive's own folder.
bool hasDotPart(const std::string& path) {
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = platform::text::findNameSeparator(path, start);
    const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == "." || part == "..") return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

// The question of id with its "%s" replaced by what. Yes deletes: Enter keeps the entry.
bool askToDelete(const platform::prompt::Question& question, UINT id, const std::string& what) {
  platform::prompt::Message message;
  message.text = NvxShellFilledText(id, {what});
  message.question = &question;
  message.icon = platform::prompt::Icon::Question;
  message.stringId = id;
  return platform::prompt::show(message) == platform::prompt::Answer::Yes;
}

bool askToDelete(const std::string& path, BOOL bAllowUndo) {
  TERRAK_QUESTION(kToTrash, "Nvx", "IDS_NVX_SHELL_TRASH_QUESTION", YesNo, No, System);
  TERRAK_QUESTION(kDelete, "Nvx", "IDS_NVX_SHELL_DELETE_QUESTION", YesNo, No, System);
  return bAllowUndo ? askToDelete(kToTrash, IDS_NVX_SHELL_TRASH_QUESTION, platform::text::shownName(path))
                    : askToDelete(kDelete, IDS_NVX_SHELL_DELETE_QUESTION, platform::text::shownName(path));
}

bool askToDeleteMany(std::size_t count, BOOL bAllowUndo) {
  TERRAK_QUESTION(kManyToTrash, "Nvx", "IDS_NVX_SHELL_TRASH_MANY_QUESTION", YesNo, No, System);
  TERRAK_QUESTION(kDeleteMany, "Nvx", "IDS_NVX_SHELL_DELETE_MANY_QUESTION", YesNo, No, System);
  return bAllowUndo ? askToDelete(kManyToTrash, IDS_NVX_SHELL_TRASH_MANY_QUESTION, NvxShellGroupedCount(count))
                    : askToDelete(kDeleteMany, IDS_NVX_SHELL_DELETE_MANY_QUESTION, NvxShellGroupedCount(count));
}

// Why an item was not deleted when no system error says it: no trash took it.
constexpr int kNoTrash = -1;

// The whole folder with its subfolders (the library's NvxDirectoryRemove takes one level
// only); a link inside is removed as a link. 0, or the errno of the failure.
int removeForGood(const std::string& native) {
  if (NvxIsRealFolder(native)) {
    const platform::fs::Result removed = platform::fs::removeRecursive(native);
    return removed ? 0 : (removed.code != 0 ? removed.code : EIO);
  }
  const platform::fs::Result removed = platform::fs::removeFile(native);
  return removed ? 0 : (removed.code != 0 ? removed.code : EIO);
}

// 0 when the item went, else why not: an errno or kNoTrash.
int deleteOne(const std::string& native, BOOL bAllowUndo) {
  if (!bAllowUndo) return removeForGood(native);
  errno = 0;
  if (NvxMoveToTrash(native)) return 0;
  return errno != 0 ? errno : kNoTrash;
}

// The items that were not deleted, by their place in the list, and why.
using NotDeleted = std::vector<std::pair<std::size_t, int>>;

// One message naming what was kept and why (the paths as the question named them).
void reportNotDeleted(const std::vector<std::string>& paths, const NotDeleted& notDeleted) {
  NvxShellFailures failures;
  for (const auto& [index, why] : notDeleted) {
    if (why == kNoTrash) failures.addReason(paths[index], IDS_NVX_SHELL_NO_TRASH);
    else failures.addError(paths[index], why);
  }
  failures.show({IDS_NVX_SHELL_NOT_DELETED, IDS_NVX_SHELL_MANY_NOT_DELETED});
}

// What the worker and the window's thread share; shared, so it outlives either.
struct Deleting {
  std::mutex mutex;
  std::condition_variable done;
  std::atomic<std::size_t> gone{0};
  std::atomic<bool> stop{false};
  bool finished = false;
  // The worker's alone until it has finished.
  NotDeleted notDeleted;
  std::vector<std::size_t> went;
};

// Each item in turn on a worker thread until stop; the window's thread serves its events
// and shows the progress meanwhile, and waits for the item in hand after Cancel. What was
// not deleted is named (by the paths asked about) once the work is over. The places of the
// items that went.
std::vector<std::size_t> DeleteOnWorker(const std::vector<std::string>& paths, const std::vector<std::string>& natives, BOOL bAllowUndo,
                   QWidget* parent, const NvxShellDeleteWatch& watch) {
  auto deleting = std::make_shared<Deleting>();
  std::thread worker([deleting, natives, bAllowUndo, watch] {
    for (std::size_t index = 0; index < natives.size(); ++index) {
      if (deleting->stop) break;
      if (const int why = deleteOne(natives[index], bAllowUndo); why == 0) {
        deleting->went.push_back(index);
        ++deleting->gone;
      } else {
        deleting->notDeleted.emplace_back(index, why);
      }
      if (watch) watch(index + 1);
    }
    const std::lock_guard<std::mutex> lock(deleting->mutex);
    deleting->finished = true;
    deleting->done.notify_all();
  });
  // A host without windows waits for the work alone.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
    worker.join();
    reportNotDeleted(paths, deleting->notDeleted);
    return std::move(deleting->went);
  }
  const QString caption = QString::fromStdString(NvxShellText(IDS_NVX_SHELL_DELETING));
  platform::ui::PumpedProgress progress(parent, caption, caption, QString::fromStdString(platform::ui::texts::cancel()));
  // Cancel reaches the worker at once: it stops before its next item, not once the events
  // served with the press are through.
  QObject::connect(&progress.window(), &QProgressDialog::canceled, [deleting] { deleting->stop = true; });
  // The progress shows the items gone, read again once the round of events is through, so
  // that the count standing while the next wait runs is not the one read before a long round.
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(deleting->mutex);
      if (platform::process::clock().waitFor(deleting->done, lock, kWaitMs, [&] { return deleting->finished; })) break;
    }
    if (!progress.step(deleting->gone, natives.size()) || !progress.update(deleting->gone, natives.size()))
      deleting->stop = true;
  }
  worker.join();
  progress.window().hide();
  reportNotDeleted(paths, deleting->notDeleted);
  return std::move(deleting->went);
}

}  // namespace

namespace {

bool canDelete(const std::string& path, const std::string& native) {
  if (path.empty() || NvxShellHelper::IsVirtualPath(path) || isDriveRoot(path) || hasDotPart(path)) return false;
  // The entry itself, a link not followed; looked at by the bytes as they are (a
  // std::filesystem::path would take them apart first, once an item of a big selection).
  struct stat status {};
  return !native.empty() && ::lstat(native.c_str(), &status) == 0;
}

}  // namespace

bool NvxShellCanDelete(const std::string& path) { return canDelete(path, NvxShellNativeOf(path)); }

BOOL NvxShellDeleteItem(const std::string& path, BOOL bAllowUndo) {
  if (!NvxShellCanDelete(path)) return FALSE;
  if (!askToDelete(path, bAllowUndo)) return FALSE;
  const int why = deleteOne(NvxShellNativeOf(path), bAllowUndo);
  if (why == 0) return TRUE;
  reportNotDeleted({path}, NotDeleted{{std::size_t{0}, why}});
  return FALSE;
}

std::vector<std::size_t> NvxShellDeleteItemsGone(const std::vector<std::string>& paths, BOOL bAllowUndo,
                                                 QWidget* parent, const NvxShellDeleteWatch& watch) {
  std::vector<std::string> asked;
  std::vector<std::string> natives;
  std::vector<std::size_t> placeOfAsked;
  std::vector<std::string> found = NvxShellNativesOf(paths);
  for (std::size_t place = 0; place < paths.size(); ++place) {
    std::string& native = found[place];
    if (!canDelete(paths[place], native)) continue;
    asked.push_back(paths[place]);
    natives.push_back(std::move(native));
    placeOfAsked.push_back(place);
  }
  if (natives.empty()) return {};
  if (!(natives.size() == 1 ? askToDelete(asked.front(), bAllowUndo) : askToDeleteMany(natives.size(), bAllowUndo)))
    return {};
  std::vector<std::size_t> gone = DeleteOnWorker(asked, natives, bAllowUndo, parent, watch);
  for (std::size_t& place : gone) place = placeOfAsked[place];
  return gone;
}

int NvxShellDeleteFiles(const std::vector<std::filesystem::path>& files, BOOL bAllowUndo, QWidget* parent) {
  std::vector<std::string> asked;
  std::vector<std::string> natives;
  // A file dialog's rows share their folder: its drive path is looked up once, not once a
  // file (each lookup reads the drive map, which held the window for thousands of files).
  std::unordered_map<std::string, std::string> driveFolders;
  for (const std::filesystem::path& file : files) {
    const std::filesystem::path normal = file.lexically_normal();
    const std::string name = normal.filename().native();
    if (name.empty() || name == "." || name == "..") continue;
    auto folder = driveFolders.find(normal.parent_path().native());
    if (folder == driveFolders.end())
      folder = driveFolders.emplace(normal.parent_path().native(), platform::fs::nativeToDrive(normal.parent_path().native())).first;
    if (folder->second.empty()) continue;
    const std::string drivePath = NvxShellJoin(folder->second, name);
    if (!canDelete(drivePath, normal.native())) continue;
    asked.push_back(platform::text::shownName(drivePath));
    natives.push_back(normal.native());
  }
  if (natives.empty()) return 0;
  if (!(natives.size() == 1 ? askToDelete(asked.front(), bAllowUndo) : askToDeleteMany(natives.size(), bAllowUndo)))
    return 0;
  return static_cast<int>(DeleteOnWorker(asked, natives, bAllowUndo, parent, {}).size());
}

int NvxShellDeleteItems(const std::vector<std::string>& paths, BOOL bAllowUndo, QWidget* parent,
                        const NvxShellDeleteWatch& watch) {
  return static_cast<int>(NvxShellDeleteItemsGone(paths, bAllowUndo, parent, watch).size());
}
