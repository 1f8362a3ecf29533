#pragma once
// The ways a user names a file that a window shows already: the same path, another spelling
// of it, and a symbolic link to it. The one table the framework's and each multiple-document
// program's "one window per file" tests run through their real frames.

#include <filesystem>
#include <string>
#include <vector>

namespace uitest {

struct FileSpelling {
  const char* what;
  std::string path;
};

// The spellings of path (an existing file in a folder of the test's own); the link is made
// beside the file.
inline std::vector<FileSpelling> openFileSpellings(const std::string& path) {
  const std::filesystem::path file(path);
  const std::filesystem::path folder = file.parent_path();
  const std::filesystem::path link = folder / ("link to " + file.filename().string());
  std::error_code error;
  std::filesystem::remove(link, error);
  std::filesystem::create_symlink(file, link);
  return {{"the same path", path},
          {"another spelling", (folder / ".." / folder.filename() / "." / file.filename()).string()},
          {"a link to it", link.string()}};
}

}  // namespace uitest
