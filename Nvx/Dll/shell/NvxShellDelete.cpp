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
#include "platform/ui/PlatformReasons.h"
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
#include <functional>
#include <memory>
#include <optional>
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

// An item that was not deleted, by its place in the list, and why: an errno or kNoTrash, or
// a reason of its own where the item was refused before anything was tried.
struct Kept {
  std::size_t index = 0;
  int why = 0;
  std::string reason;
};
using NotDeleted = std::vector<Kept>;

// One message naming what was kept and why (each path as the user reads it; only the first
// few are named, so only theirs are made), as the window the delete came from shows it.
void reportNotDeleted(const std::function<std::string(std::size_t)>& shownPathAt, const NotDeleted& notDeleted,
                      const QWidget* from) {
  NvxShellFailures failures;
  for (const Kept& kept : notDeleted) {
    const std::string path = failures.namesNext() ? shownPathAt(kept.index) : std::string();
    if (!kept.reason.empty()) failures.addText(path, kept.reason);
    else if (kept.why == kNoTrash) failures.addReason(path, IDS_NVX_SHELL_NO_TRASH);
    else failures.addError(path, kept.why);
  }
  failures.show({IDS_NVX_SHELL_NOT_DELETED, IDS_NVX_SHELL_MANY_NOT_DELETED}, from);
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

// Checks and deletes the item at a place of the list (on the worker): empty when it went,
// else why it was kept.
using DeleteAt = std::function<std::optional<Kept>(std::size_t index)>;

// Each of count items in turn on a worker thread until stop; the window's thread serves its
// events and shows the progress meanwhile, and waits for the item in hand after Cancel. What
// was not deleted is named once the work is over. The places of the items that went. The
// worker is always joined here, so it may use what the caller holds.
std::vector<std::size_t> DeleteOnWorker(std::size_t count, const DeleteAt& deleteAt,
                                        const std::function<std::string(std::size_t)>& shownPathAt, QWidget* parent,
                                        const NvxShellDeleteWatch& watch) {
  auto deleting = std::make_shared<Deleting>();
  std::thread worker([deleting, count, &deleteAt, &watch] {
    for (std::size_t index = 0; index < count; ++index) {
      if (deleting->stop) break;
      if (std::optional<Kept> kept = deleteAt(index)) {
        kept->index = index;
        deleting->notDeleted.push_back(std::move(*kept));
      } else {
        deleting->went.push_back(index);
        ++deleting->gone;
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
    reportNotDeleted(shownPathAt, deleting->notDeleted, parent);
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
    if (!progress.step(deleting->gone, count) || !progress.update(deleting->gone, count)) deleting->stop = true;
  }
  worker.join();
  progress.window().hide();
  reportNotDeleted(shownPathAt, deleting->notDeleted, parent);
  return std::move(deleting->went);
}

std::optional<Kept> deleteNative(const std::string& native, BOOL bAllowUndo) {
  if (const int why = deleteOne(native, bAllowUndo); why != 0) return Kept{0, why, {}};
  return std::nullopt;
}

}  // namespace

namespace {

// Whether a path's text names an item that may be deleted at all (not looked at on the disk).
bool mayBeNamed(const std::string& path) {
  return !path.empty() && !NvxShellHelper::IsVirtualPath(path) && !isDriveRoot(path) && !hasDotPart(path);
}

bool canDelete(const std::string& path, const std::string& native) {
  if (!mayBeNamed(path)) return false;
  // The entry itself, a link not followed; looked at by the bytes as they are (a
  // std::filesystem::path would take them apart first, once an item of a big selection).
  struct stat status {};
  return !native.empty() && ::lstat(native.c_str(), &status) == 0;
}

// The drive paths of files named by their bytes, each folder looked up in the drive map once
// (the rows of a file dialog share theirs).
class DrivePaths {
 public:
  // Empty where no drive holds the file's folder.
  std::string of(const std::filesystem::path& file) {
    const std::string name = file.filename().native();
    if (name.empty() || name == "." || name == "..") return {};
    const std::string& folder = folderOf(file.parent_path().native());
    return folder.empty() ? std::string() : NvxShellJoin(folder, name);
  }

 private:
  const std::string& folderOf(const std::string& folder) {
    auto found = folders_.find(folder);
    if (found == folders_.end()) found = folders_.emplace(folder, platform::fs::nativeToDrive(folder)).first;
    return found->second;
  }
  std::unordered_map<std::string, std::string> folders_;
};

// Why a listed file may not go, looked at once on the disk: its drive path as any item's, and
// its name leading to the entry listed still (another entry under the name is kept, never
// deleted in its place). Empty when it may go.
std::optional<Kept> refusalOf(const platform::fs::DiskFile& file, const std::string& drivePath) {
  if (!mayBeNamed(drivePath)) return Kept{0, 0, NvxShellText(IDS_NVX_SHELL_NO_DRIVE)};
  if (!file.identity()) return platform::fs::identityOf(file.path()) ? std::nullopt : std::optional<Kept>(Kept{0, ENOENT, {}});
  const platform::fs::Result listed = file.stillListed();
  if (listed) return std::nullopt;
  // The reason without the path it starts with: the message names the file itself.
  const std::string lead = file.shown() + ": ";
  const std::string reason = listed.error.rfind(lead, 0) == 0 ? listed.error.substr(lead.size()) : listed.error;
  return Kept{0, listed.code, platform::ui::shownReason(reason)};
}

}  // namespace

bool NvxShellCanDelete(const std::string& path) { return canDelete(path, NvxShellNativeOf(path)); }

BOOL NvxShellDeleteItem(const std::string& path, BOOL bAllowUndo, const QWidget* from) {
  if (!NvxShellCanDelete(path)) return FALSE;
  if (!askToDelete(path, bAllowUndo)) return FALSE;
  const int why = deleteOne(NvxShellNativeOf(path), bAllowUndo);
  if (why == 0) return TRUE;
  reportNotDeleted([&](std::size_t) { return path; }, NotDeleted{Kept{0, why, {}}}, from);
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
  std::vector<std::size_t> gone = DeleteOnWorker(
      natives.size(), [&](std::size_t index) { return deleteNative(natives[index], bAllowUndo); },
      [&](std::size_t index) { return asked[index]; }, parent, watch);
  for (std::size_t& place : gone) place = placeOfAsked[place];
  return gone;
}

int NvxShellDeleteFiles(const platform::ui::ListedRows& rows, BOOL bAllowUndo, QWidget* parent,
                        const NvxShellDeleteWatch& watch) {
  if (rows.empty()) return 0;
  // Before the question the window's thread makes one row's file at most: one is named and
  // looked at as any item; more are counted, their folder's drive looked up once. Each row's
  // file is made and looked at on the worker, after the question.
  DrivePaths drivePaths;
  if (rows.size() == 1) {
    const platform::fs::DiskFile front = rows.file(0);
    const std::string first = drivePaths.of(front.path().lexically_normal());
    if (std::optional<Kept> refused = refusalOf(front, first)) {
      // The one row the user chose may not go: say why, as the worker says it of many.
      reportNotDeleted([&](std::size_t) { return first.empty() ? front.shown() : first; }, NotDeleted{*refused},
                       parent);
      return 0;
    }
    if (!askToDelete(platform::text::shownName(first), bAllowUndo)) return 0;
  } else if (!askToDeleteMany(rows.size(), bAllowUndo)) {
    return 0;
  }
  // The worker's alone while it runs; the window's thread names the files kept once it ended.
  std::vector<std::string> drivePathOf(rows.size());
  const DeleteAt deleteAt = [&](std::size_t index) -> std::optional<Kept> {
    const platform::fs::DiskFile file = rows.file(index);
    drivePathOf[index] = drivePaths.of(file.path().lexically_normal());
    if (std::optional<Kept> refused = refusalOf(file, drivePathOf[index])) return refused;
    return deleteNative(file.path().native(), bAllowUndo);
  };
  const auto shownPathAt = [&](std::size_t index) {
    return drivePathOf[index].empty() ? rows.file(index).shown() : drivePathOf[index];
  };
  return static_cast<int>(DeleteOnWorker(rows.size(), deleteAt, shownPathAt, parent, watch).size());
}

int NvxShellDeleteItems(const std::vector<std::string>& paths, BOOL bAllowUndo, QWidget* parent,
                        const NvxShellDeleteWatch& watch) {
  return static_cast<int>(NvxShellDeleteItemsGone(paths, bAllowUndo, parent, watch).size());
}
