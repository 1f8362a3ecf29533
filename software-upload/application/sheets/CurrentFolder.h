#pragma once
// The current folder of Fenlo that its dialogs share: the folder the transfer dialog last
// showed, read and changed by them instead of the process's working directory. Files are
// always opened by absolute path. The program owns one and hands it to each dialog.

#include <filesystem>
#include <optional>
#include <string>

namespace fenlo {

class CFenloCurrentFolder {
 public:
  // Starts in the process's working directory.
  CFenloCurrentFolder();
  explicit CFenloCurrentFolder(std::filesystem::path folder);

  // The folder, or nothing when it cannot be read (it vanished or is no folder now).
  std::optional<std::filesystem::path> Get() const;
  // Changes to folder when it is a folder; false (nothing changed) otherwise.
  bool Change(const std::filesystem::path& folder);
  // The folder as the dialogs show and store it: in drive form where a drive holds it
  // ("C:\PKG", a drive root as "C:"), else the native path; never a trailing separator.
  // Empty when the folder cannot be read.
  std::string DisplayText() const;

 private:
  std::filesystem::path folder_;
};

}  // namespace fenlo
