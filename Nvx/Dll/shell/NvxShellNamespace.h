#pragma once
// The items of the library's shell name space, read on demand: the Desktop (root), its
// special children My Documents, My Computer, My Network Places and the Recycle Bin, then
// the Desktop folder's own folders; the drive map's letters under My Computer, the network
// drives under My Network Places, the trashed items in the Recycle Bin, and the entries of
// every file-system folder. An item is addressed by its parsing name: a drive-letter path
// ("C:\Data") or a virtual folder ("::{MyComputer}"). Texts are UTF-8.

#include "Nvx/Dll/NvxResource.h"

#include <optional>
#include <string>
#include <vector>

// Drive types (GetDriveType values).
enum : int { DRIVE_UNKNOWN = 0, DRIVE_REMOVABLE = 2, DRIVE_FIXED = 3, DRIVE_REMOTE = 4, DRIVE_CDROM = 5,
             DRIVE_RAMDISK = 6 };
// What a folder's enumeration includes.
enum : DWORD { SHCONTF_FOLDERS = 0x20, SHCONTF_NONFOLDERS = 0x40, SHCONTF_INCLUDEHIDDEN = 0x80 };

struct NvxShellItem {
  std::string strDisplayName;  // the label
  std::string strPath;         // parsing name: drive-letter path or "::{...}"; "" when none
  std::string strParseName;    // in-folder parsing name ("C:" for a drive root)
  bool bDesktop = false;
  bool bDriveRoot = false;
  bool bFileSystem = false;
  bool bFolder = false;
  bool bLink = false;  // a symbolic link (the shortcuts of this system)
  bool bCanDelete = false;
  bool bCanRename = false;
  bool bRecycleBin = false;
  bool bMyComputer = false;
  bool bMyDocuments = false;
  bool bMyNetworkPlaces = false;
  int nDriveType = DRIVE_UNKNOWN;  // of a drive root; of the item's drive for others
  // The path of this machine of an entry listed in a folder: the folder's path, resolved once
  // for all its entries, and the entry's own bytes; "" where the item was not listed so.
  std::string strNative;
};

// The path of this machine a shell path names (a drive path of the disk's bytes, as the
// items carry it), through platform/fs's one resolver of path text: "" where it names nothing
// or could name two files.
NVX_API std::string NvxShellNativeOf(const std::string& shellPath);
// The same for many shell paths at once (a selection of a big folder): the paths of one
// folder share that folder's resolution.
NVX_API std::vector<std::string> NvxShellNativesOf(const std::vector<std::string>& shellPaths);

// The Desktop item (its path is the Desktop folder's drive-letter path, or "" when no
// drive holds it).
NVX_API NvxShellItem NvxShellDesktop();
// The children of a folder item, unsorted; nullopt when it cannot be read.
NVX_API std::optional<std::vector<NvxShellItem>> NvxShellEnumerate(const NvxShellItem& folder, DWORD flags);
// The item a file-system child of parentPath named name is now (after a rename).
NVX_API NvxShellItem NvxShellFileSystemItem(const std::string& parentPath, const std::string& name);
// The entry name of a file-system folder as its enumeration with flags would list it now;
// nullopt when it would not (gone, hidden, a folder-only listing's file, a name that is no
// plain item name).
NVX_API std::optional<NvxShellItem> NvxShellFolderEntry(const NvxShellItem& folder, const std::string& name,
                                                        DWORD flags);
// The drive type of a drive-letter path's drive; DRIVE_UNKNOWN for another path.
NVX_API int NvxShellDriveType(const std::string& path);
// The native folder of an item's path; "" for virtual items.
NVX_API std::string NvxShellNativePath(const NvxShellItem& item);
// Joins a folder path and a name with one backslash.
NVX_API std::string NvxShellJoin(const std::string& folder, const std::string& name);
// The item a parsing name stands for: "" the Desktop, a virtual folder's name, a drive
// root ("C:\") or a file-system path; nullopt for a name the name space does not know.
NVX_API std::optional<NvxShellItem> NvxShellItemOfPath(const std::string& path);
