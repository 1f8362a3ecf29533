// The entries of the folder content view: sizes, column texts, filters and order.

#include "Nvx/Dll/shell/NvxFolderContentItems.h"

#include "Nvx/Dll/NvxCompare.h"
#include "Nvx/Dll/NvxPaths.h"
#include "Nvx/Dll/shell/NvxShellNamespace.h"
#include "platform/text/CrtFormat.h"
#include "platform/text/Gbk.h"

#include <unistd.h>

#include <cmath>

namespace NvxFolderContent {
namespace {

// Indexed by magnitude in FormatSize, so the order must stay kilobytes, megabytes, gigabytes.
constexpr UINT kSizeFormatIds[] = {26180, 26206, 26207};
constexpr UINT kDiskId = 26181;
constexpr UINT kFileFolderId = 26182;
constexpr UINT kSystemFolderId = 26183;
constexpr UINT kShortcutId = 26184;
constexpr UINT kCompactDiscId = 26198;
constexpr UINT kLocalDiskId = 26199;
constexpr UINT kRamDriveId = 26200;
constexpr UINT kNetworkDriveId = 26201;
constexpr UINT kRemovableDiskId = 26202;
constexpr UINT kFloppyIds[] = {26203, 26204, 26205};

struct AttributeLetter {
  std::uint32_t bit;
  UINT id;
};
// The order here is the order of the letters in the attributes column.
constexpr AttributeLetter kAttributeLetters[] = {
    {kAttributeReadOnly, 26186},   {kAttributeHidden, 26187},    {kAttributeSystem, 26188},
    {kAttributeArchive, 26189},    {kAttributeCompressed, 26190}, {kAttributeEncrypted, 26191},
    {kAttributeOffline, 26192}};

std::string LibraryText(UINT id) {
  std::string text;
  NvxLoadStringUtf8(NvxGetNvxResourceHandle(), id, text);
  return text;
}

bool BeginsVirtual(const std::string& path) { return NvxShellHelper::IsVirtualPath(path); }

int Sign(int value) { return (value > 0) - (value < 0); }

// Subtracts the two test results, not the values: unsigned 1 - 2 would wrap to a huge number,
// while 0 - 1 gives -1.
template <typename T>
int CompareValues(T a, T b) {
  return (a > b) - (a < b);
}

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
// High 1 and low 5 give 4294967301.
std::uint64_t LastWrite(const ITEM_DATA& item) {
  return (static_cast<std::uint64_t>(item.findData.ftLastWriteTime.dwHighDateTime) << 32) |
         item.findData.ftLastWriteTime.dwLowDateTime;
}

// These are the five flags SpecialSortKey has keys for; a new kind of special folder must be added
// in both places.
bool IsSpecial(const ITEM_DATA& item) {
  return item.bDriveRoot || item.bMyDocuments || item.bMyComputer || item.bNetwork || item.bRecycleBin;
}

}  // namespace

// The unit changes at 1000, not 1024, which keeps the numbers short: 1,024,000 bytes are 1000 KB
// and become about 0.98 MB. Kilobytes are rounded to whole numbers of at least 1, so 0 bytes give
// 1 and 1536 bytes give 2. Larger units keep their fraction for GetPrecisionSize to cut. A larger
// file never gets a smaller unit, which sorting by size relies on.
void SetSize(ITEM_DATA& item, std::uint64_t bytes) {
  const double kiloBytes = static_cast<double>(bytes) / 1024.0;
  if (kiloBytes < 1000.0) {
    item.dSize = std::max(1.0, std::round(kiloBytes));
    item.eMagnitude = eKiloBytes;
    return;
  }
  const double megaBytes = kiloBytes / 1024.0;
  if (megaBytes < 1000.0) {
    item.dSize = megaBytes;
    item.eMagnitude = eMegaBytes;
    return;
  }
  item.dSize = megaBytes / 1024.0;
  item.eMagnitude = eGigaBytes;
}

std::uint64_t SizeOfFindData(const platform::fs::WIN32_FIND_DATAA& findData) {
  return (static_cast<std::uint64_t>(findData.nFileSizeHigh) << 32) + findData.nFileSizeLow;
}

// Gives about three digits in the larger units: 5.25 keeps two decimals, 52.5 one and 525 none.
// Kilobytes are whole already.
UINT GetPrecisionSize(double value, int magnitude) {
  switch (magnitude) {
    case eKiloBytes:
      return 0;
    case eMegaBytes:
    case eGigaBytes:
      if (value < 10.0) return 2;
      if (value >= 100.0) return 0;
      return 1;
    default:
      return 1;
  }
}

std::string FormatSize(double value, int magnitude) {
  const bool known = magnitude >= eKiloBytes && magnitude <= eGigaBytes;
  std::string text = LibraryText(kSizeFormatIds[known ? magnitude : eKiloBytes]);
  // The table's text holds one "%.*f"; the number replaces it, so a damaged table text
  // never reaches printf as a format.
  const std::string number =
      platform::text::crtFormat("%.*f", static_cast<int>(GetPrecisionSize(value, magnitude)), value);
  const std::size_t at = text.find("%.*f");
  // A text without the placeholder gives the bare number, with no unit. The 4 below is the length
  // of the placeholder.
  if (at == std::string::npos) return number;
  return text.replace(at, 4, number);
}

// Among folders, links and applets, only a drive root can show a size, and not a removable or
// CD-ROM one.
BOOL DisplaySize(const ITEM_DATA& item) {
  if (item.bSpecialFile) return FALSE;
  if (!item.bControlPanelApplet && !item.bLink && !item.bFolder) return TRUE;
  return item.bDriveRoot && item.nDriveType != DRIVE_REMOVABLE && item.nDriveType != DRIVE_CDROM;
}

BOOL IsControlPanelApplet(const std::string& parseName) {
  const std::string lower = platform::text::asciiLower(parseName);
  // Keeps size() - 4 below from wrapping for shorter names. A bare ".cpl" still counts as an
  // applet.
  if (lower.size() <= 3) return FALSE;
  const std::size_t at = lower.find(".cpl");
  return at != std::string::npos && at == lower.size() - 4;
}

// Lower-cases the patterns and notes their wildcards and lengths once, so matching a long list
// need not work them out for each entry.
FILTER CompileFilter(const NvxShellHelper::FILTER& filter) {
  FILTER compiled;
  compiled.strName = platform::text::asciiLower(filter.strName);
  compiled.bNameWildcardStar = compiled.strName.find('*') != std::string::npos;
  compiled.bNameWildcardQuestion = compiled.strName.find('?') != std::string::npos;
  compiled.nNameLength = static_cast<int>(compiled.strName.size());
  compiled.strExt = platform::text::asciiLower(filter.strExt);
  compiled.bExtWildcardStar = compiled.strExt.find('*') != std::string::npos;
  compiled.bExtWildcardQuestion = compiled.strExt.find('?') != std::string::npos;
  compiled.nExtLength = static_cast<int>(compiled.strExt.size());
  return compiled;
}

// The text comes back in lower case, as CompileFilter left it, not as first given.
NvxShellHelper::FILTER PublicFilter(const FILTER& filter) { return {filter.strName, filter.strExt}; }

BOOL NameMatchesFilter(const FILTER& filter, const std::string& name) {
  CString drive, directory, title, extension;
  NvxSplitPath(name, drive, directory, title, extension);
  if (!NvxShellHelper::StringMatchesFilter(filter.strName, filter.bNameWildcardStar, filter.bNameWildcardQuestion,
                                           filter.nNameLength, title))
    return FALSE;
  // The pattern is compared without the dot, so ".txt" is cut to "txt" first.
  if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
  return NvxShellHelper::StringMatchesFilter(filter.strExt, filter.bExtWildcardStar, filter.bExtWildcardQuestion,
                                             filter.nExtLength, extension);
}

// Filters are alternatives: one match is enough. Folders and entries outside the file system pass
// whatever the filters say, as does everything when there are none.
BOOL PassesFilters(const std::vector<FILTER>& filters, const ITEM_DATA& item) {
  if (filters.empty() || !item.bFileSystem || item.bFolder) return TRUE;
  for (const FILTER& filter : filters)
    if (NameMatchesFilter(filter, item.strDisplayName)) return TRUE;
  return FALSE;
}

// The options count only while the list shows My Computer. Entries there that are no drives depend
// on one switch, and drives of a type not named below are shown.
BOOL PassesDriveOptions(const DriveOptions& options, const ITEM_DATA& item) {
  if (!options.bFolderIsMyComputer) return TRUE;
  if (!item.bDriveRoot) return !options.bShowOnlyDrivesInMyComputer;
  switch (item.nDriveType) {
    case DRIVE_REMOVABLE:
      return options.bShowDrivesRemovable;
    case DRIVE_FIXED:
      return options.bShowDrivesFixed;
    case DRIVE_REMOTE:
      return options.bShowDrivesRemote;
    case DRIVE_CDROM:
      return options.bShowDrivesCdrom;
    case DRIVE_RAMDISK:
      return options.bShowDrivesRamdisk;
    default:
      return TRUE;
  }
}

std::string DriveTypeName(UINT nDriveType, int formFactor) {
  switch (nDriveType) {
    case DRIVE_REMOVABLE:
      // Form factors 1 to 3 select a floppy text; any other value, such as the 0 FallbackTypeName
      // starts from, gets the general removable-disk text.
      if (formFactor >= 1 && formFactor <= 3) return LibraryText(kFloppyIds[formFactor - 1]);
      return LibraryText(kRemovableDiskId);
    case DRIVE_FIXED:
      return LibraryText(kLocalDiskId);
    case DRIVE_REMOTE:
      return LibraryText(kNetworkDriveId);
    case DRIVE_CDROM:
      return LibraryText(kCompactDiscId);
    case DRIVE_RAMDISK:
      return LibraryText(kRamDriveId);
    default:
      return LibraryText(kDiskId);
  }
}

std::string FallbackTypeName(const ITEM_DATA& item) {
  if (item.bDriveRoot) {
    int formFactor = 0;
    if (item.nDriveType == DRIVE_REMOVABLE && !item.strParseName.empty()) {
      // Drives are numbered from 1, so "A" gives 1 and "C" gives 3. A path that starts with no
      // letter leaves the form factor at 0.
      const char letter = platform::text::asciiLower(item.strParseName.substr(0, 1))[0];
      if (letter >= 'a' && letter <= 'z') formFactor = NvxShellHelper::GetDriveFormFactor(letter - 'a' + 1);
    }
    return DriveTypeName(item.nDriveType, formFactor);
  }
  if (item.bFolder)
    return LibraryText(item.bFileSystem && !BeginsVirtual(item.strPath) ? kFileFolderId : kSystemFolderId);
  if (item.bLink) return LibraryText(kShortcutId);
  if (item.bFileSystem) return NvxShellHelper::GetFileTypeName(item.strParseName);
  return "";
}

std::string GetStringAttributes(std::uint32_t attributes) {
  std::string letters;
  for (const AttributeLetter& letter : kAttributeLetters)
    if (attributes & letter.bit) letters += LibraryText(letter.id);
  return letters;
}

// Derives Windows-style bits from the native entry: a leading dot means hidden, and a failed write
// check means read-only, whatever made it fail. The directory bit is the only other one set here.
std::uint32_t AttributesOfEntry(const std::string& nativePath, const std::string& name, bool bDirectory) {
  std::uint32_t attributes = bDirectory ? std::uint32_t{kAttributeDirectory} : 0u;
  if (::access(nativePath.c_str(), W_OK) != 0) attributes |= kAttributeReadOnly;
  if (!name.empty() && name[0] == '.') attributes |= kAttributeHidden;
  return attributes;
}

// Spaces sort before letters, so keys with two come first: My Documents, My Computer, the network,
// the recycle bin. Drive roots with one space follow in path order, then ordinary folders by name.
std::string SpecialSortKey(const ITEM_DATA& item) {
  if (item.bDriveRoot) return " " + item.strPath;
  if (item.bMyDocuments) return "  A ";
  if (item.bMyComputer) return "  B ";
  if (item.bNetwork) return "  C ";
  if (item.bRecycleBin) return "  D ";
  return item.strDisplayName;
}

int OnCompareItemsByColumn(const ITEM_DATA& a, const ITEM_DATA& b, UINT column) {
  switch (column) {
    case 0:
      return Sign(platform::text::compareNoCase(a.strDisplayName, b.strDisplayName));
    case 1:
      // The unit decides first because dSize is counted in it: 900 KB must sort below 2 MB
      // although 900 is more than 2.
      if (a.eMagnitude != b.eMagnitude) return CompareValues<int>(a.eMagnitude, b.eMagnitude);
      if (NvxIsEqual(a.dSize, b.dSize)) return 0;
      return CompareValues(a.dSize, b.dSize);
    case 2:
      return Sign(platform::text::compareNoCase(a.strTypeName, b.strTypeName));
    case 3:
      return CompareValues(LastWrite(a), LastWrite(b));
    case 4:
      return CompareValues(a.findData.dwFileAttributes, b.findData.dwFileAttributes);
    default:
      return 0;
  }
}

int OnCompareItems(const ITEM_DATA& a, const ITEM_DATA& b, UINT column) {
  if (a.bFolder && !b.bFolder) return -1;
  if (b.bFolder && !a.bFolder) return 1;
  // Both entries are folders here or neither is, so testing a is enough. Once either folder is
  // special, the keys decide and the chosen column has no say.
  if (!a.bFolder || (!IsSpecial(a) && !IsSpecial(b))) return OnCompareItemsByColumn(a, b, column);
  return Sign(platform::text::compareNoCase(SpecialSortKey(a), SpecialSortKey(b)));
}

// Column -1 means unsorted, and all entries compare equal. Descending order negates the whole
// result, the folders-first rule included, so folders then come after files.
int CompareForSort(const ITEM_DATA& a, const ITEM_DATA& b, int sortColumn, BOOL sortAscending) {
  if (sortColumn == -1) return 0;
  const int order = OnCompareItems(a, b, static_cast<UINT>(sortColumn));
  return sortAscending ? order : -order;
}

}  // namespace NvxFolderContent
