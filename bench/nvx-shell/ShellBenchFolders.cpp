/*
 * Creates the benchmark folders directly in the file system and turns drive paths into the shell's
 * folder paths.
 */
#include "bench/nvx-shell/ShellBench.h"

#include "Nvx/Dll/shell/NvxShellHelper.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

std::string MakeFiles(const std::string& folder, int count) {
  const std::string native = Root() + "/" + folder;
  // An existing folder is returned as it stands, even if count differs, so each count needs its
  // own name.
  if (std::filesystem::exists(native)) return native;
  std::filesystem::create_directories(native);
  for (int n = 0; n < count; ++n) {
    const int fd = ::open((native + "/p" + std::to_string(n) + ".tesk").c_str(), O_WRONLY | O_CREAT, 0600);
    if (fd >= 0) ::close(fd);
  }
  return native;
}

std::string FolderPath(const std::string& drivePath) {
  std::string folder;
  NvxShellHelper::ConvertPathToFolderPath(drivePath.c_str(), folder);
  return folder;
}
