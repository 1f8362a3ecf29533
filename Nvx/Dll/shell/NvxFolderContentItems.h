#pragma once
// The entries of the folder content view as plain data and functions: the record of one
// entry, its shown size (kilobytes, megabytes or gigabytes), the column texts, the
// compiled name filters, the drive filters of My Computer and the order of entries.
// The view (CNvxFolderContentView) builds its records and list items from these; they
// hold no window and no state, so each rule is tested by itself. Texts are UTF-8.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/shell/NvxShellHelper.h"
#include "platform/fs/FindFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace NvxFolderContent {

enum eSizeMagnitude { eKiloBytes = 0, eMegaBytes = 1, eGigaBytes = 2 };

// Attribute bits of the find data the attribute column shows, in column order.
enum : std::uint32_t {
  kAttributeReadOnly = 0x1,
  kAttributeHidden = 0x2,
  kAttributeSystem = 0x4,
  kAttributeDirectory = 0x10,
  kAttributeArchive = 0x20,
  kAttributeCompressed = 0x800,
  kAttributeOffline = 0x1000,
  kAttributeEncrypted = 0x4000
};

// One shown entry. Texts are UTF-8 (as the name space's), paths in drive-letter form ("C:\Data\a.tesk").
struct ITEM_DATA {
  platform::fs::WIN32_FIND_DATAA findData;
  std::string strDisplayName;
  std::string strPath;
  std::string strParseName;
  std::string strTypeName;  // the type column's text, taken once when the record is built
  BOOL bDriveRoot = FALSE;
  BOOL bFileSystem = FALSE;
  BOOL bLocalDrive = FALSE;
  BOOL bLink = FALSE;
  UINT nDriveType = 0;
  BOOL bCanDelete = FALSE;
  BOOL bCanRename = FALSE;
  BOOL bFolder = FALSE;
  BOOL bRecycleBin = FALSE;
  BOOL bMyComputer = FALSE;
  BOOL bMyDocuments = FALSE;
  BOOL bNetwork = FALSE;
  BOOL bControlPanelApplet = FALSE;
  BOOL bSpecialFile = FALSE;  // a FIFO, socket or device: its kind shows, no size
  double dSize = 0.0;
  eSizeMagnitude eMagnitude = eKiloBytes;
};

// One compiled name filter: lowered patterns, their wildcards and lengths.
struct FILTER {
  std::string strName;
  BOOL bNameWildcardStar = FALSE;
  BOOL bNameWildcardQuestion = FALSE;
  int nNameLength = 0;
  std::string strExt;
  BOOL bExtWildcardStar = FALSE;
  BOOL bExtWildcardQuestion = FALSE;
  int nExtLength = 0;
};

// The drive options of My Computer (the view's m_bShow... members).
struct DriveOptions {
  BOOL bFolderIsMyComputer = FALSE;
  BOOL bShowOnlyDrivesInMyComputer = FALSE;
  BOOL bShowDrivesRemovable = TRUE;
  BOOL bShowDrivesFixed = TRUE;
  BOOL bShowDrivesRemote = TRUE;
  BOOL bShowDrivesCdrom = TRUE;
  BOOL bShowDrivesRamdisk = TRUE;
};

// Sets dSize and eMagnitude from a size in bytes: kilobytes rounded (halves away from
// zero, at least 1) below 1000 KB, then unrounded megabytes below 1000 MB, then gigabytes.
// The unit is chosen before rounding, so 999.6 KB shows as 1000 KB.
NVX_API void SetSize(ITEM_DATA& item, std::uint64_t bytes);
// The bytes of the find data (nFileSizeHigh * 2^32 + nFileSizeLow).
NVX_API std::uint64_t SizeOfFindData(const platform::fs::WIN32_FIND_DATAA& findData);
// Decimals shown: 0 for kilobytes; for megabytes and gigabytes 2 below 10, 0 from 100,
// else 1; 1 for any other magnitude.
NVX_API UINT GetPrecisionSize(double value, int magnitude);
// The size column's text ("12 KB", "5.00 MB"); an unknown magnitude uses kilobytes.
NVX_API std::string FormatSize(double value, int magnitude);
// Whether the entry shows a size: a plain file, or a drive that is neither removable nor
// a CD-ROM.
NVX_API BOOL DisplaySize(const ITEM_DATA& item);
// Whether a parsing name is a Control Panel applet: its first ".cpl" (any case) ends it.
NVX_API BOOL IsControlPanelApplet(const std::string& parseName);

// The compiled form of a filter (patterns lowered).
NVX_API FILTER CompileFilter(const NvxShellHelper::FILTER& filter);
// The public form of a compiled filter.
NVX_API NvxShellHelper::FILTER PublicFilter(const FILTER& filter);
// Whether a file name matches: its title the name pattern and its extension (without the
// dot) the extension pattern.
NVX_API BOOL NameMatchesFilter(const FILTER& filter, const std::string& name);
// Whether an entry passes the filters: folders and entries outside the file system always;
// files when there is no filter or some filter matches their display name.
NVX_API BOOL PassesFilters(const std::vector<FILTER>& filters, const ITEM_DATA& item);
// Whether the drive options of My Computer let the entry show.
NVX_API BOOL PassesDriveOptions(const DriveOptions& options, const ITEM_DATA& item);

// The type name of a drive root by its type, and the floppy form factor for a removable one.
NVX_API std::string DriveTypeName(UINT nDriveType, int formFactor);
// The type column when the shell gives no type name: drives, folders, links; "" otherwise.
NVX_API std::string FallbackTypeName(const ITEM_DATA& item);
// The attribute letters of the set bits, in the order R H S A C E O.
NVX_API std::string GetStringAttributes(std::uint32_t attributes);
// The attribute bits of a file-system entry on this system: the directory bit, R when the
// user cannot write it, H for a name beginning with a dot.
NVX_API std::uint32_t AttributesOfEntry(const std::string& nativePath, const std::string& name, bool bDirectory);

// The order of two entries: folders first; drive roots and special desktop entries by
// their keys whatever the column; the rest by the column.
NVX_API int OnCompareItems(const ITEM_DATA& a, const ITEM_DATA& b, UINT column);
// The column rule: 0 names, 1 unit then size, 2 type names, 3 last-write times, 4
// attribute bits; 0 for another column.
NVX_API int OnCompareItemsByColumn(const ITEM_DATA& a, const ITEM_DATA& b, UINT column);
// The key of a drive root or special desktop folder (" C:\", "  A " ...), else the name.
NVX_API std::string SpecialSortKey(const ITEM_DATA& item);
// The sort of the view: 0 when no column sorts, else OnCompareItems, reversed when
// descending (folders then come last).
NVX_API int CompareForSort(const ITEM_DATA& a, const ITEM_DATA& b, int sortColumn, BOOL sortAscending);

}  // namespace NvxFolderContent
