#pragma once
// CFileFinder: the files of one folder that match a Windows pattern ("folder\*.*"), found
// while the finder is constructed, on the caller's thread, and handed out afterwards in the
// order the directory search reported them. Folders (also "." and "..") are skipped;
// hidden files (dot files) are listed like any other. A symbolic link is listed as what it
// names; one that names nothing is no file and is kept apart (GetDanglingLinks), so that a
// caller that must take every file can say so. The software loading program, the
// coordinate editor and the office database library all use this one class.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::fs {

// What the directory search says about one file, in the shape of the Windows find data.
struct FindData {
  std::uint32_t attributes = 0;        // FILE_ATTRIBUTE_* bits (read-only 0x1, hidden 0x2, archive 0x20)
  std::int64_t creationTime = 0;       // seconds since 1970 (the status change time here)
  std::int64_t lastAccessTime = 0;
  std::int64_t lastWriteTime = 0;
  std::uint64_t size = 0;
  std::string longName;                // as the file system holds it
  std::string shortName;               // the 8.3 name, empty when the long name is one
};

struct CFileEntry {
  FindData findData;
  std::string fullPath;                // the pattern's folder (with its backslash) + long name
};

// Whether folders are listed too (as the Windows directory search lists them, "." and ".."
// included, with the directory attribute 0x10).
enum class Listing { FilesOnly, FilesAndFolders };

class CFileFinder {
 public:
  // pattern: a folder, a backslash and a file-name pattern; the folder may be native or a
  // Windows drive path ("C:\Data\*.*", through the drive map). Without a backslash nothing
  // is found.
  explicit CFileFinder(const std::string& pattern, Listing listing = Listing::FilesOnly);
  // The files of a folder named by its bytes (a folder listed or chosen in a tree: "x\y" is
  // one name) matching namePattern; full paths are that folder, '/' and the name.
  CFileFinder(const std::filesystem::path& folder, const std::string& namePattern,
              Listing listing = Listing::FilesOnly);

  const std::vector<std::string>& GetFileNames() const { return names_; }
  const std::vector<std::string>& GetFilePaths() const { return paths_; }
  int GetCount() const { return static_cast<int>(entries_.size()); }
  // nullptr when index is below 0 or not below the count.
  const CFileEntry* GetAt(int index) const;
  // The names of the matching links that name nothing, in directory order.
  const std::vector<std::string>& GetDanglingLinks() const { return dangling_; }

 private:
  void search();
  void searchIn(const std::string& nativeFolder, const std::string& folder, const std::string& namePattern);
  void collect();

  std::string pattern_;
  Listing listing_;
  std::vector<CFileEntry> entries_;
  std::vector<std::string> names_;
  std::vector<std::string> paths_;
  std::vector<std::string> dangling_;
};

}  // namespace platform::fs
