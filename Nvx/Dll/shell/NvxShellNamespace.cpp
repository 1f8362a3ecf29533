/*
 * Builds the items of the shell name space and lists what a folder holds. An item starts from a
 * parsing name or from the Desktop; enumerating it yields child items, which can be enumerated in
 * turn. Each item carries a shell path for display and joining and, where known, the native path
 * made from the entry's own bytes, which is preferred whenever the disk is touched. The flags set
 * when an item is built decide later how it is listed, so the builders and the enumeration must
 * agree. No state is kept between calls.
 */
#include "Nvx/Dll/shell/NvxShellNamespace.h"

#include "Nvx/Dll/shell/NvxShellFolders.h"
#include "Nvx/Dll/shell/NvxShellHelper.h"
#include "Nvx/Dll/shell/NvxShellTrash.h"
#include "platform/fs/DriveKinds.h"
#include "platform/fs/DriveMap.h"
#include "platform/fs/FileFromText.h"
#include "platform/text/NameSeparators.h"

#include <cctype>
#include <filesystem>

namespace {

using namespace NvxShellHelper;

int driveTypeOf(platform::fs::DriveKind kind) {
  switch (kind) {
    case platform::fs::DriveKind::Fixed: return DRIVE_FIXED;
    case platform::fs::DriveKind::Removable: return DRIVE_REMOVABLE;
    case platform::fs::DriveKind::Network: return DRIVE_REMOTE;
    case platform::fs::DriveKind::CdRom: return DRIVE_CDROM;
    case platform::fs::DriveKind::RamDisk: return DRIVE_RAMDISK;
  }
  // Reached only by a value outside the listed kinds.
  return DRIVE_UNKNOWN;
}

// Takes only the four ids its callers pass: the default branch makes a Recycle Bin of whatever
// else arrives. My Documents alone is a file-system folder here, with a real path in strPath
// beside its virtual parsing name; that path is empty when no drive holds the folder.
NvxShellItem special(int csidl) {
  NvxShellItem item;
  item.strDisplayName = GetSpecialFolderName(csidl);
  item.bFolder = true;
  switch (csidl) {
    case CSIDL_PERSONAL:
      item.strPath = GetSpecialFolderPath(CSIDL_PERSONAL);
      item.strParseName = kMyDocumentsParseName;
      item.bFileSystem = true;
      item.bMyDocuments = true;
      item.nDriveType = NvxShellDriveType(item.strPath);
      break;
    case CSIDL_DRIVES:
      item.strPath = item.strParseName = kMyComputerParseName;
      item.bMyComputer = true;
      break;
    case CSIDL_NETWORK:
      item.strPath = item.strParseName = kMyNetworkPlacesParseName;
      item.bMyNetworkPlaces = true;
      break;
    default:
      item.strPath = item.strParseName = kRecycleBinParseName;
      item.bRecycleBin = true;
      break;
  }
  return item;
}

NvxShellItem driveRoot(const platform::fs::Drive& drive) {
  NvxShellItem item;
  // Drive C gets the parsing name "C:" and the path "C:\".
  item.strParseName = std::string(1, drive.letter) + ":";
  item.strPath = item.strParseName + "\\";
  item.strDisplayName = item.strParseName;
  item.bDriveRoot = item.bFileSystem = item.bFolder = true;
  item.nDriveType = driveTypeOf(platform::fs::driveKind(drive));
  return item;
}

std::vector<NvxShellItem> drivesOf(bool bNetworkOnly) {
  std::vector<NvxShellItem> items;
  for (const platform::fs::Drive& drive : platform::fs::drives()) {
    NvxShellItem item = driveRoot(drive);
    if (!bNetworkOnly || item.nDriveType == DRIVE_REMOTE) items.push_back(std::move(item));
  }
  return items;
}

// parentNative: the parent's path of this machine, "" where it is not known.
NvxShellItem fileSystemItem(const std::string& parentPath, const std::string& parentNative, const NvxFolderEntry& entry,
                            int nDriveType) {
  NvxShellItem item;
  item.strDisplayName = item.strParseName = entry.name;
  item.strPath = NvxShellJoin(parentPath, entry.name);
  // Appends the raw entry name to the native parent. Without a parent strNative stays empty, and
  // NvxShellNativePath falls back to resolving strPath.
  if (!parentNative.empty()) item.strNative = (std::filesystem::path(parentNative) / entry.name).native();
  item.bFileSystem = item.bCanDelete = item.bCanRename = true;
  item.bFolder = entry.bFolder;
  item.bLink = entry.bLink;
  item.nDriveType = nDriveType;
  return item;
}

std::optional<std::vector<NvxShellItem>> folderEntries(const std::string& path, DWORD flags) {
  // The folder is resolved once: each entry's path is its own bytes below it, never its text
  // resolved again (a resolve per entry held the window for a big folder).
  const std::string native = NvxShellNativeOf(path);
  const std::optional<std::vector<NvxFolderEntry>> entries =
      NvxListFolderEntries(native, (flags & SHCONTF_NONFOLDERS) != 0, (flags & SHCONTF_INCLUDEHIDDEN) != 0);
  // A folder that could not be listed stays distinct from an empty one, which gives an empty
  // vector.
  if (!entries) return std::nullopt;
  // Asked once for the whole folder, as all its entries share the drive letter.
  const int nDriveType = NvxShellDriveType(path);
  std::vector<NvxShellItem> items;
  for (const NvxFolderEntry& entry : *entries) items.push_back(fileSystemItem(path, native, entry, nDriveType));
  return items;
}

// Trashed items get names only: with no path and no file-system flag, NvxShellNativePath gives ""
// for them and NvxShellEnumerate gives nullopt.
std::vector<NvxShellItem> trashed() {
  std::vector<NvxShellItem> items;
  for (const std::string& name : NvxTrashedNames()) {
    NvxShellItem item;
    item.strDisplayName = item.strParseName = name;
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

// "C:\" and "Data" give "C:\Data", with no doubled separator; "C:\Data" and "a.txt" give
// "C:\Data\a.txt".
std::string NvxShellJoin(const std::string& folder, const std::string& name) {
  return platform::text::endsInNameSeparator(folder) ? folder + name : folder + "\\" + name;
}

// DRIVE_UNKNOWN also answers for text that does not begin with a letter and a colon, and for a
// letter without a drive; NvxShellItemOfPath relies on this to refuse such paths. The casts to
// unsigned char are needed because the character functions are undefined for negative values.
int NvxShellDriveType(const std::string& path) {
  if (path.size() < 2 || path[1] != ':' || !std::isalpha(static_cast<unsigned char>(path[0]))) return DRIVE_UNKNOWN;
  const std::optional<platform::fs::Drive> drive =
      platform::fs::drive(static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))));
  return drive ? driveTypeOf(platform::fs::driveKind(*drive)) : DRIVE_UNKNOWN;
}

std::string NvxShellNativeOf(const std::string& shellPath) {
  if (shellPath.empty() || IsVirtualPath(shellPath)) return {};
  return platform::fs::pathOfText(shellPath).native();
}

// Resolves many paths in one call while keeping the result parallel to the input. Empty and
// virtual paths are left out of the batch and stay "": for "C:\a", "", "C:\b" the batch holds two
// texts, placeOfText is 0, 2, and the second result remains empty.
std::vector<std::string> NvxShellNativesOf(const std::vector<std::string>& shellPaths) {
  std::vector<std::string> texts;
  std::vector<std::size_t> placeOfText;
  for (std::size_t place = 0; place < shellPaths.size(); ++place) {
    if (shellPaths[place].empty() || IsVirtualPath(shellPaths[place])) continue;
    texts.push_back(shellPaths[place]);
    placeOfText.push_back(place);
  }
  std::vector<std::string> natives(shellPaths.size());
  const std::vector<std::filesystem::path> found = platform::fs::pathsOfTexts(texts);
  for (std::size_t i = 0; i < found.size(); ++i) natives[placeOfText[i]] = found[i].native();
  return natives;
}

std::string NvxShellNativePath(const NvxShellItem& item) {
  return item.strNative.empty() ? NvxShellNativeOf(item.strPath) : item.strNative;
}

NvxShellItem NvxShellDesktop() {
  NvxShellItem item;
  item.strDisplayName = GetSpecialFolderName(CSIDL_DESKTOP);
  item.strPath = GetSpecialFolderPath(CSIDL_DESKTOP);
  item.strParseName = kDesktopParseName;
  item.bDesktop = true;
  item.nDriveType = NvxShellDriveType(item.strPath);
  return item;
}

// Makes an item whatever the two disk checks answer, since they only set its flags; a caller that
// needs the entry to exist uses NvxShellFolderEntry.
NvxShellItem NvxShellFileSystemItem(const std::string& parentPath, const std::string& name) {
  NvxFolderEntry entry;
  entry.name = name;
  // The entry of the name's own bytes in its folder.
  const std::string folder = NvxShellNativeOf(parentPath);
  const std::string native = folder.empty() ? std::string() : folder + "/" + name;
  entry.bFolder = NvxIsRealFolder(native);
  entry.bLink = NvxIsSymbolicLink(native);
  return fileSystemItem(parentPath, folder, entry, NvxShellDriveType(parentPath));
}

std::optional<NvxShellItem> NvxShellFolderEntry(const NvxShellItem& folder, const std::string& name, DWORD flags) {
  if (folder.strPath.empty() || IsVirtualPath(folder.strPath) || !NvxIsPlainItemName(name)) return std::nullopt;
  const std::string native = NvxShellNativePath(folder);
  // The same two flag tests as in folderEntries, so a single entry is asked for under the same
  // conditions as a full listing.
  const std::optional<NvxFolderEntry> entry =
      NvxFolderEntryOf(native, name, (flags & SHCONTF_NONFOLDERS) != 0, (flags & SHCONTF_INCLUDEHIDDEN) != 0);
  if (!entry) return std::nullopt;
  return fileSystemItem(folder.strPath, native, *entry, NvxShellDriveType(folder.strPath));
}

// The Desktop is tested first because it mixes special folders with the entries of its own
// directory. My Documents has no branch of its own: it passes the file-system test and is listed
// like an ordinary folder. An empty optional means the item cannot be listed, not that it is
// empty.
std::optional<std::vector<NvxShellItem>> NvxShellEnumerate(const NvxShellItem& folder, DWORD flags) {
  if (folder.bDesktop) {
    std::vector<NvxShellItem> items;
    if (!GetSpecialFolderPath(CSIDL_PERSONAL).empty()) items.push_back(special(CSIDL_PERSONAL));
    for (int csidl : {CSIDL_DRIVES, CSIDL_NETWORK, CSIDL_BITBUCKET}) items.push_back(special(csidl));
    if (!folder.strPath.empty()) {
      // If the Desktop's directory cannot be listed, the special folders are still returned,
      // whereas an ordinary folder would give nullopt.
      if (std::optional<std::vector<NvxShellItem>> own = folderEntries(folder.strPath, flags))
        items.insert(items.end(), own->begin(), own->end());
    }
    return items;
  }
  if (folder.bMyComputer) return drivesOf(false);
  if (folder.bMyNetworkPlaces) return drivesOf(true);
  if (folder.bRecycleBin) return trashed();
  if (!folder.bFileSystem || folder.strPath.empty() || IsVirtualPath(folder.strPath)) return std::nullopt;
  return folderEntries(folder.strPath, flags);
}

std::optional<NvxShellItem> NvxShellItemOfPath(const std::string& path) {
  if (path.empty() || path == kDesktopParseName) return NvxShellDesktop();
  if (path == kMyDocumentsParseName) return special(CSIDL_PERSONAL);
  if (path == kMyComputerParseName) return special(CSIDL_DRIVES);
  if (path == kMyNetworkPlacesParseName) return special(CSIDL_NETWORK);
  if (path == kRecycleBinParseName) return special(CSIDL_BITBUCKET);
  // The known virtual names are matched above, so other text beginning with "::{" ends here.
  if (IsVirtualPath(path) || NvxShellDriveType(path) == DRIVE_UNKNOWN) return std::nullopt;
  // The drive-type test has already ensured a letter and a colon, so this takes "C:" and "C:\".
  if (path.size() <= 3) {
    const std::optional<platform::fs::Drive> drive =
        platform::fs::drive(static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))));
    if (!drive) return std::nullopt;
    return driveRoot(*drive);
  }
  const std::size_t slash = platform::text::findLastNameSeparator(path);
  // "C:\Data\Sub" splits at 7 into "C:\Data" and "Sub"; a path ending in a separator has no last
  // name and is refused.
  if (slash == std::string::npos || slash + 1 >= path.size()) return std::nullopt;
  // Only folders are accepted below a drive root, so the path of a plain file gives nullopt.
  if (!NvxIsRealFolder(NvxShellNativeOf(path))) return std::nullopt;
  return NvxShellFileSystemItem(path.substr(0, slash), path.substr(slash + 1));
}
