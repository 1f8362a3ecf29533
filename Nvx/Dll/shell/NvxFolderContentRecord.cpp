// Building the folder content view's record of one entry.

#include "Nvx/Dll/shell/NvxFolderContentRecord.h"

#include "Nvx/Dll/shell/NvxShellHelper.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstring>
#include <string>

namespace NvxFolderContent {

namespace {

// Fills one view record from a name-space entry and from what the file system reports about it.
// SetupItemData copies the entry's names and flags, works out its native path and has
// FindDataOfNative read attributes, times and size through stat. The result then corrects the
// folder flag and supplies the shown size and type name. The order matters, since later steps read
// fields set by earlier ones.
std::string SpecialKindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "FIFO";
  if (S_ISSOCK(mode)) return "Socket";
  if (S_ISCHR(mode)) return "Character Device";
  if (S_ISBLK(mode)) return "Block Device";
  return {};
}

}  // namespace

BOOL FindDataOfNative(const std::string& nativePath, const std::string& name,
                      platform::fs::WIN32_FIND_DATAA& findData, std::string* specialKind) {
  // Both outputs are reset first, so a failed call leaves zeroed data and an empty kind rather
  // than an earlier entry's values.
  findData = platform::fs::WIN32_FIND_DATAA{};
  if (specialKind) specialKind->clear();
  struct stat st {};
  // A link that leads nowhere (dangling, or a loop) shows its own data.
  if (nativePath.empty() || (::stat(nativePath.c_str(), &st) != 0 && ::lstat(nativePath.c_str(), &st) != 0))
    return FALSE;
  if (specialKind) *specialKind = SpecialKindOf(st.st_mode);
  const bool bDirectory = S_ISDIR(st.st_mode);
  findData.dwFileAttributes = AttributesOfEntry(nativePath, name, bDirectory);
  findData.ftLastWriteTime = platform::fs::fileTimeOf(st.st_mtime);
  // POSIX stat has no creation time (st_ctime is the last status change), so the last-write time
  // is given.
  findData.ftCreationTime = findData.ftLastWriteTime;
  findData.ftLastAccessTime = platform::fs::fileTimeOf(st.st_atime);
  if (!bDirectory) {
    // The size is split over two 32-bit fields: 5 GiB, or 5368709120 bytes, gives high 1 and low
    // 1073741824. Directories keep 0.
    const auto bytes = static_cast<std::uint64_t>(st.st_size);
    findData.nFileSizeHigh = static_cast<std::uint32_t>(bytes >> 32);
    findData.nFileSizeLow = static_cast<std::uint32_t>(bytes & 0xFFFFFFFFu);
  }
  // A longer name is cut one byte short of the buffer; that last byte is still zero from the reset
  // and ends the string.
  const std::size_t copied = std::min(name.size(), sizeof(findData.cFileName) - 1);
  std::memcpy(findData.cFileName, name.data(), copied);
  return TRUE;
}

std::uint64_t DriveCapacity(const std::string& nativePath) {
  struct statvfs vfs {};
  if (nativePath.empty() || ::statvfs(nativePath.c_str(), &vfs) != 0) return 0;
  // f_blocks counts units of f_frsize, not of f_bsize: 1000000 blocks of 4096 give 4096000000
  // bytes. The cast keeps the product 64 bits wide.
  return static_cast<std::uint64_t>(vfs.f_blocks) * vfs.f_frsize;
}

BOOL SetupItemData(const NvxShellItem& item, const RecordOptions& options, ITEM_DATA& record) {
  record = ITEM_DATA{};
  record.strDisplayName = item.strDisplayName;
  record.strPath = item.strPath;
  record.strParseName = item.strParseName;
  record.bDriveRoot = item.bDriveRoot;
  record.bFileSystem = item.bFileSystem;
  record.bCanDelete = item.bCanDelete;
  record.bCanRename = item.bCanRename;
  record.bFolder = item.bFolder;
  record.bLink = item.bLink;
  if (!record.bFolder && !record.bLink && !NvxShellHelper::IsVirtualPath(record.strParseName))
    record.strDisplayName = record.strParseName;
  if (record.bDriveRoot) record.strParseName = record.strParseName.substr(0, 2);
  if (!record.bFileSystem && !NvxShellHelper::IsVirtualPath(record.strPath)) record.strPath.clear();
  // Outside the desktop these marks stay FALSE from the reset, so the recycle bin and network
  // options below hide nothing there.
  if (options.bFolderIsDesktop) {
    record.bRecycleBin = item.bRecycleBin;
    record.bMyComputer = item.bMyComputer;
    record.bMyDocuments = item.bMyDocuments;
    record.bNetwork = item.bMyNetworkPlaces;
  }
  BOOL bShown = TRUE;
  if (record.bRecycleBin && !options.bShowRecycleBin) bShown = FALSE;
  if (record.bNetwork && !options.bShowMyNetworkPlaces) bShown = FALSE;
  // A desktop entry outside the file system needs one of three marks to show; bMyDocuments is not
  // among them.
  if (options.bFolderIsDesktop && !record.bFileSystem && !record.bRecycleBin && !record.bMyComputer &&
      !record.bNetwork)
    bShown = FALSE;

  std::string native;
  if (record.bFileSystem)
    native = options.strNativeFolder.empty() || record.bDriveRoot ? NvxShellNativePath(item)
                                                                  : options.strNativeFolder + "/" + item.strParseName;
  std::string specialKind;
  // Outside the file system native is empty, so this call fails and leaves zeroed find data.
  const BOOL bFound = FindDataOfNative(native, record.strParseName, record.findData, &specialKind);
  // stat follows links, so a link to a FIFO reports that kind; it still counts as a link and gets
  // the fallback type name.
  record.bSpecialFile = !specialKind.empty() && !record.bLink;
  if (record.bDriveRoot) record.nDriveType = static_cast<UINT>(item.nDriveType);
  // A folder mark is dropped when the find data lacks the directory bit, which includes a failed
  // look-up. Drive roots and virtual paths are exempt.
  if (record.bFolder && !record.bDriveRoot && !NvxShellHelper::IsVirtualPath(record.strPath) &&
      !(record.findData.dwFileAttributes & kAttributeDirectory))
    record.bFolder = FALSE;
  if (record.bFileSystem)
    record.bLocalDrive = item.nDriveType == DRIVE_FIXED || item.nDriveType == DRIVE_RAMDISK;
  if (record.bDriveRoot) {
    // A drive shows no hidden or read-only mark of its mapped folder.
    record.findData.dwFileAttributes &= kAttributeDirectory;
  }

  std::uint64_t bytes = 0;
  if (record.bDriveRoot) {
    // statvfs is asked only for drives whose size is displayed; the others keep 0.
    if (DisplaySize(record)) bytes = DriveCapacity(native);
  } else if (bFound) {
    bytes = SizeOfFindData(record.findData);
  }
  SetSize(record, bytes);
  record.bControlPanelApplet = IsControlPanelApplet(record.strParseName);
  record.strTypeName = record.bSpecialFile ? specialKind : FallbackTypeName(record);
  if (!PassesDriveOptions(options.drives, record)) bShown = FALSE;
  return bShown;
}

}  // namespace NvxFolderContent
