#pragma once
// NvxShellHelper: the free functions the folder tree, the folder content view and the
// file-name dialogs share. The name space is the library's own: the Desktop and My
// Documents are the XDG desktop and documents folders, My Computer the drive map's
// letters, My Network Places the network drives, the Recycle Bin the freedesktop.org
// trash. Virtual folders have parsing names beginning with "::{" ("::{MyComputer}");
// every other path keeps the drive-letter form ("C:\Data"). Menus offer the library's own
// verbs ("open", "cut", "copy", "paste", "delete", "rename", "newfolder") instead of the
// shell's. No state is held.

#include "Nvx/Dll/NvxResource.h"

#include <optional>
#include <string>
#include <vector>

class CMenu;
class QWidget;

namespace NvxShellHelper {

// Drive form factor: 1 only on a floppy device.
enum eDFF { eDffNone = 0, eDff35Inch = 1, eDff525Inch = 2, eDff8Inch = 3 };

// Special folders (the CSIDL values the callers name).
enum : int { CSIDL_DESKTOP = 0x0000, CSIDL_PERSONAL = 0x0005, CSIDL_BITBUCKET = 0x000A, CSIDL_DRIVES = 0x0011,
             CSIDL_NETWORK = 0x0012 };

inline constexpr const char* kDesktopParseName = "::{Desktop}";
inline constexpr const char* kMyDocumentsParseName = "::{MyDocuments}";
inline constexpr const char* kMyComputerParseName = "::{MyComputer}";
inline constexpr const char* kMyNetworkPlacesParseName = "::{MyNetworkPlaces}";
inline constexpr const char* kRecycleBinParseName = "::{RecycleBin}";

// One file-name pattern: the part before the first dot ("*") and the part after it ("txt").
struct FILTER {
  std::string strName;
  std::string strExt;
};

// Whether the text names a virtual folder (begins with "::{").
NVX_API bool IsVirtualPath(const std::string& path);
// The parsing name of a special folder: the drive-letter path of the Desktop and My
// Documents ("" when no drive holds them), "::{...}" of the virtual ones, "" for others.
NVX_API std::string GetSpecialFolderPath(int csidl);
// The display name of a special folder ("My Computer"), "" for others.
NVX_API std::string GetSpecialFolderName(int csidl);

// "\::{MyComputer}\" + path for a valid drive-letter path (removable drives allowed);
// FALSE and an empty result otherwise.
NVX_API BOOL ConvertPathToFolderPath(const char* path, std::string& folderPath);
// The target of a symbolic link (the whole chain followed) in drive-letter form; "" for a
// file that is no link, a dangling link, or a target no drive holds.
NVX_API std::string ResolveShortcut(const std::string& shortcutFile);
// The type name the shell gives a file of no registered type: its extension in capitals
// and " File" ("job.tesk": "TESK File"), "File" for a name without one.
NVX_API std::string GetFileTypeName(const std::string& name);
// Whether name matches the first n characters of pattern by the file finder's wildcard
// rules (platform/fs), case folded. star and question say whether the pattern holds '*'
// and '?'; with neither, the names are compared without regard to case.
NVX_API BOOL StringMatchesFilter(const std::string& pattern, int hasStar, int hasQuestion, int n,
                                 const std::string& name);
// The form factor of drive 1 = A:; eDff35Inch when its mount's device is a floppy
// ("/dev/fd<n>"), eDffNone otherwise.
NVX_API eDFF GetDriveFormFactor(int drive);
// Bit 0 of HKCU "Software\Microsoft\Windows\CurrentVersion\Explorer\Advanced" "Hidden".
NVX_API BOOL GetWindowExplorerShowHiddenFiles();

// Context menus: the verbs an item (or a folder's background) offers, in menu order.
NVX_API std::vector<std::string> GetItemVerbs(const std::string& path, bool bFolder);
NVX_API std::vector<std::string> GetBackgroundVerbs(const std::string& folderPath);
// Appends one entry per verb at position index with ids first, first + 1, ... (at most up
// to last), "paste" grayed while the clipboard holds no files; the number added.
NVX_API UINT QueryContextMenu(const std::vector<std::string>& verbs, CMenu& popup, UINT index, UINT first, UINT last);
// The status-bar help text of a verb; "" for an unknown one.
NVX_API std::string GetCommandHelpText(const std::string& verb);
// The verb of command offset (id - first); "" when none.
NVX_API std::string GetCommandVerb(const std::vector<std::string>& verbs, UINT offset);
// Deletes the entries of "cut", "copy" and "paste" (ids above first), then tidies the
// separators.
NVX_API void RemoveClipboardEntries(const std::vector<std::string>& verbs, UINT first, CMenu& popup);
// Runs a verb on an item: "open" starts the desktop's opener with the native path as its
// argument, "cut" and "copy" put the item's file URI on the clipboard, "paste" puts the
// clipboard's files into the folder (NvxShellPaste). FALSE for a verb the caller must run
// itself ("rename", "delete", "newfolder"), a virtual or unmapped path, or a failure. An
// open or paste that fails is shown in one message naming the items and why
// (NvxShellFailures, as the window from shows it); what did not arrive stays where it was.
NVX_API BOOL ProcessContextMenuCommand(const std::string& path, const std::string& verb, const QWidget* from);
// The "newfolder" verb: a new folder in the folder (a drive-letter path) with the library's
// new-folder name, numbered when taken; its name, or nullopt after one message naming the
// folder that was not made and why (as the window from shows it).
NVX_API std::optional<std::string> MakeNewFolder(const std::string& folderPath, const QWidget* from);
// Renames the item at path (a drive-letter path) from fromNative to toNative, never
// replacing what stands at the new name (NvxRenameNoReplace); FALSE after one message naming
// the item and why (as the window from shows it, NvxShellFailures::show).
NVX_API BOOL RenameItem(const std::string& path, const std::string& fromNative, const std::string& toNative,
                        const QWidget* from);
// Whether an item (path as the name space gives it) may take newName: a name with a separator,
// "." or ".." would move it out of its folder: it is refused, the user told why (the caller
// beeps as its window does), as the window from shows it.
NVX_API BOOL MayRenameTo(const std::string& path, const std::string& newName, const QWidget* from);
// What a double click does: "open" on a file-system item; FALSE for virtual items.
NVX_API BOOL ProcessDefaultCommand(const std::string& path, const QWidget* from);

}  // namespace NvxShellHelper
