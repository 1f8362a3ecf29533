#pragma once
// Drive letters of the Windows paths the suite stores and shows ("C:\Data\job.tesk"),
// mapped to folders of this machine: C: is the home folder, Z: the root, removable media
// mounted under /media or /run/media take the letters from D: on in mount order. Tests
// map letters to temporary folders (ScopedDrive). Every file call on a drive-letter path
// goes through driveToNative; a path shown to the user comes back through nativeToDrive.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::fs {

struct Drive {
  char letter = 0;     // 'A'..'Z'
  std::string folder;  // native folder, no trailing slash (the root is "/")
  bool removable = false;
};

// The drives in letter order (defaults plus test mappings).
std::vector<Drive> drives();
std::optional<Drive> drive(char letter);

// "C:\a\b.txt" -> "<home>/a/b.txt"; "C:" and "C:\" -> the drive's folder. Either separator
// is accepted, where it stands as one (platform/text NameSeparators: "C:\乗" names one part). A path without a drive letter has its backslashes turned into slashes. An
// unmapped letter, or a ".." that would climb above the drive's folder, gives "".
std::string driveToNative(std::string_view path);
// The drive form of a native path under the mapped folder that holds it most closely:
// "<home>/a/b.txt" -> "C:\a\b.txt"; "" when no drive holds it.
std::string nativeToDrive(std::string_view nativePath);
// The drive form of a native path on the given drive, also where another drive's folder
// holds it more closely ("Z:\home\u\a.txt" stays on Z:); "" when that drive does not hold it.
std::string nativeToDrive(std::string_view nativePath, char letter);

// driveToNative for the many items of an operation, most of them in one folder: each run of
// items in the same folder maps that folder once (the drive map and the folder's parts).
class DriveFolders {
 public:
  std::string toNative(std::string_view path);

 private:
  std::string folder_;
  std::string native_;
  bool resolved_ = false;
};

// A test's mapping of one letter, undone when the guard goes.
class ScopedDrive {
 public:
  ScopedDrive(char letter, std::string folder, bool removable = false);
  ~ScopedDrive();
  ScopedDrive(const ScopedDrive&) = delete;
  ScopedDrive& operator=(const ScopedDrive&) = delete;

 private:
  char letter_;
};

}  // namespace platform::fs
