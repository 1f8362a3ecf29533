#pragma once
// Building the folder content view's record of one entry of the name space: names,
// flags, find data from the file system (size, last-write time, attribute bits), the
// shown size (a drive's capacity for a drive root), the applet mark, and whether the
// view's options let the entry show.

#include "Nvx/Dll/shell/NvxFolderContentItems.h"
#include "Nvx/Dll/shell/NvxShellNamespace.h"

#include <string>

namespace NvxFolderContent {

// The view's options that decide which entries show.
struct RecordOptions {
  BOOL bFolderIsDesktop = FALSE;
  BOOL bShowRecycleBin = TRUE;
  BOOL bShowMyNetworkPlaces = TRUE;
  DriveOptions drives;
  // The native path of the file-system folder whose entries these are ("": each entry's own
  // path goes through the drive map, a look at the mount table per entry).
  std::string strNativeFolder;
};

// Fills record from item; FALSE when the options hide the entry (record is still filled).
NVX_API BOOL SetupItemData(const NvxShellItem& item, const RecordOptions& options, ITEM_DATA& record);
// The find data of a native path (stat, following links): size, last-write time and the
// attribute bits of AttributesOfEntry; FALSE when the path cannot be read. specialKind, when
// given, gets the kind of a FIFO, socket or device ("FIFO", "Socket", "Character Device",
// "Block Device"), "" for anything else.
NVX_API BOOL FindDataOfNative(const std::string& nativePath, const std::string& name,
                              platform::fs::WIN32_FIND_DATAA& findData, std::string* specialKind = nullptr);
// The total bytes of the file system holding a native path (statvfs); 0 when unknown.
NVX_API std::uint64_t DriveCapacity(const std::string& nativePath);

}  // namespace NvxFolderContent
