#pragma once
// What the drive explorer shows of the PC's drives and folders, without a window and without
// touching the process's current directory: every look is made on the folder's absolute path
// of the disk's bytes (a node's own folder), never on a path rebuilt from text.

#include <cstdint>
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
  std::string name;  // the disk's bytes
  bool folder = false;
  bool readOnly = false;
  // Where the entry was listed (platform/fs's FileIdentity): a node acts on this entry only.
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};

struct FolderListing {
  bool readable = false;
  std::vector<ListedEntry> folders;  // sorted ignoring case
  std::vector<ListedEntry> files;    // sorted ignoring case
};

// What a folder (the disk's bytes: a node's own folder) shows: its sub-folders (never hidden
// ones, never links), then, with showFiles, its regular files that are neither hidden nor
// links and whose name passes the filter ("*" or the text after the first dot). Nothing at
// all when it cannot be read.
FolderListing listFolder(const std::string& nativeFolder, bool showFiles, const std::string& filter);
// Whether listFolder would show anything; stops at the first entry.
bool hasSubItems(const std::string& nativeFolder, bool showFiles, const std::string& filter);

// "C:\Data" + "Job.txt" -> "C:\Data\Job.txt".
std::string joinPath(const std::string& folder, const std::string& name);
// A name's bytes inside a folder of the disk's bytes: "/home/u" + "a\b.txt" -> "/home/u/a\b.txt".
std::string nativeJoin(const std::string& folder, const std::string& name);
// The folder the drive map gives a letter; empty for one it does not hold.
std::string DriveFolderOf(char letter);

}  // namespace explorer
