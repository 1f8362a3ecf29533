/*
 * Reads the link /proc/self/exe for the executable's path and cuts the folder from it; a failed
 * read makes both empty.
 */
#include "platform/fs/ProgramFolder.h"

namespace platform::fs {

std::filesystem::path programFile() {
  std::error_code error;
  std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : file;
}

std::filesystem::path programFolder() {
  const std::filesystem::path file = programFile();
  return file.empty() ? file : file.parent_path();
}

}  // namespace platform::fs
