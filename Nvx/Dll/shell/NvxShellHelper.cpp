/*
 * Carries out the commands of the shell windows on items given by drive path: it offers the verbs,
 * puts them into a menu, maps a chosen id back to its verb and runs open, cut, copy and paste,
 * with making and renaming as functions of their own. Virtual paths get few verbs or none and are
 * turned away by the commands, since they have no native path. Paths are converted with
 * NvxShellNativeOf before the disk is touched, while messages name the item by the path as given.
 * Verb order is the shared state: menu building and the way back must use the same list.
 */
#include "Nvx/Dll/shell/NvxShellHelper.h"

#include "platform/text/Gbk.h"
#include "platform/ui/PlatformReasons.h"

#include "Nvx/Dll/shell/NvxShellFailures.h"
#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "Nvx/Dll/shell/NvxShellNamespace.h"
#include "Nvx/Dll/shell/NvxShellPaste.h"

#include "Nvx/Dll/NvxMenuFunctions.h"
#include "maker/qv32220/Qv32Paths.h"
#include "platform/fs/DriveKinds.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/OpenFiles.h"
#include "platform/fs/Wildcard.h"
#include "platform/process/Launch.h"
#include "platform/registry/Registry.h"
#include "platform/text/Codepage.h"
#include "platform/text/GbkPath.h"
#include "platform/text/ShownName.h"
#include "platform/ui/Menu.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <regex>

namespace NvxShellHelper {
namespace {

constexpr const char* kExplorerAdvancedKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";
// What RemoveClipboardEntries takes out of a menu; the names must match those GetItemVerbs and
// GetBackgroundVerbs give.
constexpr const char* kClipboardVerbs[] = {"cut", "copy", "paste"};
constexpr UINT kNewFolderNameId = 26005;

QString folded(const std::string& text) { return QString::fromStdString(text).toLower(); }

bool isDrivePath(const std::string& path) {
  // Wants the backslash too, so "C:" and "C:a" are no drive paths. The cast matters because
  // isalpha is undefined for the negative char values that bytes of UTF-8 names can have.
  return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' && path[2] == '\\';
}

std::string drivePathOf(QStandardPaths::StandardLocation location) {
  const QString native = QStandardPaths::writableLocation(location);
  if (native.isEmpty()) return {};
  return platform::fs::nativeToDrive(native.toStdString());
}

bool equalsNoCase(const std::string& a, const char* b) {
  return QString::compare(QString::fromStdString(a), QString::fromLatin1(b), Qt::CaseInsensitive) == 0;
}

// The item must be there to read (a folder too; asked without opening it, which a device
// could take as a command) before the desktop's opener is started with it; what stops it is
// shown.
BOOL openItem(const std::string& path, const std::string& native, const QWidget* from) {
  NvxShellFailures failures;
  if (::access(native.c_str(), R_OK) != 0) {
    failures.addError(path, errno);
  } else {
    // Looked up before starting, so that a desktop without an opener gets a reason of its own
    // instead of a bare start error.
    const std::string opener = platform::process::findOnPath("xdg-open");
    if (opener.empty()) {
      failures.addReason(path, IDS_NVX_SHELL_NO_OPENER);
    } else if (const platform::process::LaunchResult started = platform::process::startDetached(opener, {native});
               !started) {
      failures.addText(path, platform::ui::shownReason(started.error));
    }
  }
  failures.show({IDS_NVX_SHELL_NOT_OPENED, IDS_NVX_SHELL_NOT_OPENED}, from);
  // TRUE means the opener was started, not that it managed to show the item.
  return failures.count() == 0 ? TRUE : FALSE;
}

}  // namespace

bool IsVirtualPath(const std::string& path) { return path.rfind("::{", 0) == 0; }

// The desktop and the documents folder exist on disk and come back as drive paths, the others as
// name-space names for which IsVirtualPath decides; an unknown csidl gives an empty string.
std::string GetSpecialFolderPath(int csidl) {
  switch (csidl) {
    case CSIDL_DESKTOP: return drivePathOf(QStandardPaths::DesktopLocation);
    case CSIDL_PERSONAL: return drivePathOf(QStandardPaths::DocumentsLocation);
    case CSIDL_BITBUCKET: return kRecycleBinParseName;
    case CSIDL_DRIVES: return kMyComputerParseName;
    case CSIDL_NETWORK: return kMyNetworkPlacesParseName;
    default: return {};
  }
}

std::string GetSpecialFolderName(int csidl) {
  switch (csidl) {
    case CSIDL_DESKTOP: return "Desktop";
    case CSIDL_PERSONAL: return "My Documents";
    case CSIDL_BITBUCKET: return "Recycle Bin";
    case CSIDL_DRIVES: return "My Computer";
    case CSIDL_NETWORK: return "My Network Places";
    default: return {};
  }
}

BOOL ConvertPathToFolderPath(const char* path, std::string& folderPath) {
  // Emptied first, so that no old value survives a FALSE. For the same reason path must not point
  // into folderPath: its text would be gone before it is read.
  folderPath.clear();
  if (!path || !*path || !isDrivePath(path)) return FALSE;
  const std::optional<std::string> gbk = platform::text::gbkFromDiskName(path);
  // The validity test takes GBK, so a path that has no GBK form is refused here even when the disk
  // could hold it.
  if (!gbk || !Qv32PathIsValid(gbk->c_str(), kQv32PathMustBeAbsolute, nullptr)) return FALSE;
  if (NvxShellNativeOf(path).empty()) return FALSE;
  // "C:\a" becomes a backslash, the name of My Computer, another backslash and "C:\a".
  folderPath = std::string("\\") + kMyComputerParseName + "\\" + path;
  return TRUE;
}

std::string GetFileTypeName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  // A leading dot starts no extension and a trailing one ends in nothing: ".profile" and "a." are
  // both "File", while "a.tar.gz" is "GZ File".
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return "File";
  return platform::text::asciiUpper(name.substr(dot + 1)) + " File";
}

std::string ResolveShortcut(const std::string& shortcutFile) {
  const std::string native = NvxShellNativeOf(shortcutFile);
  if (native.empty()) return {};
  std::error_code error;
  // Only a symbolic link counts as a shortcut; a plain file or folder gives an empty string, not
  // its own path.
  if (!std::filesystem::is_symlink(std::filesystem::symlink_status(native, error))) return {};
  // canonical follows a chain of links to its end and needs the target to exist, so a dangling
  // link or a loop sets error and yields an empty string.
  const std::filesystem::path target = std::filesystem::canonical(native, error);
  if (error) return {};
  return platform::fs::nativeToDrive(target.string());
}

BOOL StringMatchesFilter(const std::string& pattern, int hasStar, int hasQuestion, int n, const std::string& name) {
  const QString foldedName = folded(name);
  // Without a wildcard the whole pattern is compared and n plays no part.
  if (!hasStar && !hasQuestion) return foldedName == folded(pattern);
  // With a wildcard only the first n characters of the pattern count: "*.TXT;x" with n 5 is
  // matched as "*.txt", and "A.txt" fits. A negative n is raised to 0, because QString::left would
  // take it as the whole string.
  const QString head = folded(pattern).left(std::max(n, 0));
  return platform::fs::matchWildcard(head.toStdString(), foldedName.toStdString());
}

// Drives are numbered from 1, so 3 is 'C'; a number outside 1 to 26 is refused before it is turned
// into a letter.
eDFF GetDriveFormFactor(int drive) {
  if (drive < 1 || drive > 26) return eDffNone;
  const std::optional<platform::fs::Drive> mapped = platform::fs::drive(static_cast<char>('A' + drive - 1));
  if (!mapped) return eDffNone;
  const std::optional<platform::fs::MountEntry> mount = platform::fs::mountOf(mapped->folder);
  if (!mount) return eDffNone;
  static const std::regex floppy("/dev/fd[0-9]+");
  // The whole device name has to match: "/dev/fd0" is a floppy, "/dev/fd0x" is not.
  return std::regex_match(mount->device, floppy) ? eDff35Inch : eDffNone;
}

BOOL GetWindowExplorerShowHiddenFiles() {
  const std::optional<std::uint32_t> hidden =
      platform::registry::readDword(platform::registry::Hive::CurrentUser, kExplorerAdvancedKey, "Hidden");
  // Only the lowest bit decides, so 1 shows hidden files and 2 does not; a value that is absent or
  // unreadable counts as not showing them.
  return hidden && (*hidden & 1) ? TRUE : FALSE;
}

// The order given here is the order in the menu, and a command id is nothing but a place in this
// list. A new verb also needs its help text and its handling.
std::vector<std::string> GetItemVerbs(const std::string& path, bool bFolder) {
  if (IsVirtualPath(path) || path.empty()) return {"open"};
  std::vector<std::string> verbs{"open", "cut", "copy"};
  if (bFolder) verbs.push_back("paste");
  verbs.insert(verbs.end(), {"delete", "rename"});
  return verbs;
}

std::vector<std::string> GetBackgroundVerbs(const std::string& folderPath) {
  if (IsVirtualPath(folderPath) || folderPath.empty()) return {};
  return {"paste", "newfolder"};
}

// Returns the number of ids used, counted from first, so that the caller knows where the next free
// id is.
UINT QueryContextMenu(const std::vector<std::string>& verbs, CMenu& popup, UINT index, UINT first, UINT last) {
  UINT added = 0;
  for (const std::string& verb : verbs) {
    const UINT id = first + added;
    // Stops rather than skips when the ids run out or an insert fails. So id minus first stays the
    // place in verbs: with first 100, "copy" as third verb has id 102, and GetCommandVerb(verbs,
    // 2) finds it.
    if (id > last) break;
    const std::string text = verb == "newfolder" ? std::string("New Folder")
                                                 : std::string(1, static_cast<char>(std::toupper(verb[0]))) + verb.substr(1);
    // Paste is offered only while the clipboard holds files.
    const bool nothingToPaste = verb == "paste" && !NvxClipboardHasFiles(QApplication::clipboard()->mimeData());
    // Grayed and not left out, because dropping the entry would shift the ids of the verbs behind
    // it.
    const UINT state = nothingToPaste ? UINT{MF_GRAYED} : 0u;
    if (!popup.InsertMenu(index + added, MF_BYPOSITION | MF_STRING | state, id, text.c_str())) break;
    ++added;
  }
  return added;
}

std::string GetCommandHelpText(const std::string& verb) {
  static const std::pair<const char*, const char*> kHelp[] = {
      {"open", "Opens the item with the program the desktop chose for it."},
      {"cut", "Puts the item on the clipboard, to be moved by the next paste."},
      {"copy", "Puts the item on the clipboard, to be copied by the next paste."},
      {"paste", "Puts the files on the clipboard into this folder."},
      {"delete", "Moves the item to the Recycle Bin."},
      {"rename", "Gives the item a new name."},
      {"newfolder", "Makes a new folder in this folder."}};
  for (const auto& [name, text] : kHelp)
    if (verb == name) return text;
  return {};
}

std::string GetCommandVerb(const std::vector<std::string>& verbs, UINT offset) {
  // An offset past the end gives an empty verb, which matches no command, so ids of foreign menu
  // entries do no harm.
  return offset < verbs.size() ? verbs[offset] : std::string();
}

void RemoveClipboardEntries(const std::vector<std::string>& verbs, UINT first, CMenu& popup) {
  // Goes from the last position to the first, since a deletion moves the later entries up and a
  // forward walk would step over one.
  for (int position = popup.GetMenuItemCount() - 1; position >= 0; --position) {
    const UINT id = popup.GetMenuItemID(position);
    // Separators have id 0 and submenus -1. Ids below first must go too: the unsigned difference
    // would wrap round to a huge offset.
    if (id == 0 || id == static_cast<UINT>(-1) || id < first) continue;
    const std::string verb = GetCommandVerb(verbs, id - first);
    if (std::any_of(std::begin(kClipboardVerbs), std::end(kClipboardVerbs),
                    [&](const char* clip) { return equalsNoCase(verb, clip); }))
      popup.DeleteMenu(static_cast<UINT>(position), MF_BYPOSITION);
  }
  // Comes after the deletions, as these can leave separators with nothing between them.
  NvxMenuCheckSeparators(&popup);
}

// Runs open, cut, copy and paste. For any other verb, "delete", "rename" and "newfolder" included,
// it answers FALSE without doing or showing anything, so the caller has to carry those out itself.
BOOL ProcessContextMenuCommand(const std::string& path, const std::string& verb, const QWidget* from) {
  if (IsVirtualPath(path)) return FALSE;
  const std::string native = NvxShellNativeOf(path);
  if (native.empty()) return FALSE;
  if (verb == "open") return openItem(path, native, from);
  if (verb == "cut" || verb == "copy") {
    auto* data = new QMimeData;
    const QUrl url = NvxFileUrl(native);
    data->setUrls({url});
    // A list of URLs cannot say whether the files are to be moved or copied; this second format
    // does, with the verb on its first line and the encoded URL on the next.
    data->setData("x-special/gnome-copied-files", QByteArray(verb == "cut" ? "cut\n" : "copy\n") + url.toEncoded());
    // The clipboard takes ownership of data, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(data);
    return TRUE;
  }
  if (verb == "paste") {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data) return FALSE;
    NvxShellFailures failures;
    const BOOL all = NvxPasteFiles(*data, native, &failures);
    // Shown before returning, whatever the result; with nothing recorded show does nothing.
    failures.show({IDS_NVX_SHELL_NOT_PASTED, IDS_NVX_SHELL_MANY_NOT_PASTED}, from);
    return all;
  }
  return FALSE;
}

std::optional<std::string> MakeNewFolder(const std::string& folderPath, const QWidget* from) {
  std::string name;
  NvxLoadString(NvxGetNvxResourceHandle(), kNewFolderNameId, name);
  name = platform::text::gbkToUtf8(name);
  const std::string native = IsVirtualPath(folderPath) ? std::string() : NvxShellNativeOf(folderPath);
  // A folder without a native path ends quietly with nullopt; a message appears only once the
  // making was tried.
  if (native.empty()) return std::nullopt;
  // NvxMakeNewFolder gives up on a name that is not plain without setting errno. Cleared here, a
  // value left by some earlier call cannot be shown as the reason, and EINVAL is used instead.
  errno = 0;
  std::optional<std::string> made = NvxMakeNewFolder(native, name);
  if (!made) {
    NvxShellFailures failures;
    failures.addError(NvxShellJoin(folderPath, name), errno != 0 ? errno : EINVAL);
    failures.show({IDS_NVX_SHELL_FOLDER_NOT_MADE, IDS_NVX_SHELL_FOLDER_NOT_MADE}, from);
  }
  return made;
}

BOOL RenameItem(const std::string& path, const std::string& fromNative, const std::string& toNative,
                const QWidget* from) {
  errno = 0;
  if (NvxRenameNoReplace(fromNative, toNative)) return TRUE;
  // Copied at once, because the calls that follow may change errno. It is still 0 when a path was
  // empty, and EINVAL then serves as the reason.
  const int error = errno != 0 ? errno : EINVAL;
  NvxShellFailures failures;
  // A held file, or a folder holding one: the file held, by its drive path, and by whom.
  const std::optional<platform::fs::HeldFile> held = error == EBUSY ? platform::fs::heldFileAt(fromNative) : std::nullopt;
  // path must not be empty when a held file was found, as its first character, the drive letter,
  // is read. If no drive path comes out, the plain EBUSY text is shown instead of the holder.
  const std::string heldPath = held ? platform::fs::nativeToDrive(held->path, path.front()) : std::string();
  if (!heldPath.empty())
    failures.addText(path, platform::ui::shownReason(platform::text::shownName(heldPath) +
                                                     (held->inThisProgram ? " is open in this program"
                                                                          : " is open in another program")));
  else
    failures.addError(path, error);
  failures.show({IDS_NVX_SHELL_NOT_RENAMED, IDS_NVX_SHELL_NOT_RENAMED}, from);
  return FALSE;
}

// To be asked before the new native path is put together, as a name like "..\b" would lead the
// rename to another folder. The message names the item under its present path, not the refused
// name.
BOOL MayRenameTo(const std::string& path, const std::string& newName, const QWidget* from) {
  if (NvxIsPlainItemName(newName)) return TRUE;
  NvxShellFailures failures;
  failures.addReason(path, IDS_NVX_SHELL_NOT_A_PLAIN_NAME);
  failures.show({IDS_NVX_SHELL_NOT_RENAMED, IDS_NVX_SHELL_NOT_RENAMED}, from);
  return FALSE;
}

BOOL ProcessDefaultCommand(const std::string& path, const QWidget* from) {
  return ProcessContextMenuCommand(path, "open", from);
}

}  // namespace NvxShellHelper
