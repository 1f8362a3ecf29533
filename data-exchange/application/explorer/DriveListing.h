#pragma once
// What the drive explorer shows of the PC's drives and folders, on Windows-form paths
// ("C:\Data") through platform/fs's drive map, without a window and without touching the
// process's current directory: every look is made on the folder's absolute path.

#include <string>
#include <vector>

namespace explorer {

enum class DriveKind { Removable, Fixed, Remote, CdRom, RamDisk, Unknown };

struct LogicalDrive {
  char letter = 0;  // 'A'..'Z'
  DriveKind kind = DriveKind::Unknown;
};

// The drive index of a Windows-form path (0 = A:), -1 for an empty path.
int driveIndexOf(const std::string& path);

// The mapped drives in letter order. The drive map knows removable and fixed drives only.
std::vector<LogicalDrive> logicalDrives();
DriveKind driveKind(char letter);
// A removable drive with a letter beyond B.
bool isMemoryCardLetter(char letter);

// Whether the drive's folder is a folder that can be opened now: the medium is in.
bool mediumPresent(char letter);
// A number that changes when another medium is put in (the folder's device and inode);
// -1 when the drive's folder cannot be read.
int volumeSerial(char letter);

struct ListedEntry {
  std::string name;  // UTF-8
  bool folder = false;
  bool readOnly = false;
};

struct FolderListing {
  bool readable = false;
  std::vector<ListedEntry> folders;  // sorted ignoring case
  std::vector<ListedEntry> files;    // sorted ignoring case
};

// What a folder shows: its sub-folders (never hidden ones, never links), then, with
// showFiles, its regular files that are neither hidden nor links and whose name passes the
// filter ("*" or the text after the first dot). Nothing at all when it cannot be read.
FolderListing listFolder(const std::string& folder, bool showFiles, const std::string& filter);
// Whether listFolder would show anything; stops at the first entry.
bool hasSubItems(const std::string& folder, bool showFiles, const std::string& filter);

// "C:\Data" + "Job.txt" -> "C:\Data\Job.txt".
std::string joinPath(const std::string& folder, const std::string& name);

}  // namespace explorer
