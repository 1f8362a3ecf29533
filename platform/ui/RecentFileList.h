#pragma once
// The recent-file list of a program, kept in its profile as the framework kept it:
// section "Recent File List", entries "File1" to "File<n>", newest first.

#include <string>
#include <vector>

namespace platform::ui {

class RecentFileList {
 public:
  explicit RecentFileList(int size = 4, std::string section = "Recent File List", std::string entryPrefix = "File");

  void ReadList();
  // Writes every slot in one change; the entries of empty slots are removed so no old name
  // stays behind. False when the profile could not be changed (registry::lastProfileError).
  bool WriteList() const;
  // Puts path in front, dropping an older entry of the same path and the oldest beyond size.
  void Add(const std::string& path);
  void Remove(int index);
  const std::vector<std::string>& Files() const { return files_; }
  int Size() const { return size_; }

 private:
  int size_;
  std::string section_;
  std::string entryPrefix_;
  std::vector<std::string> files_;
};

}  // namespace platform::ui
