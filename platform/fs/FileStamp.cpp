/*
 * Boils a stat of the path, links followed, down to four integers and compares them with a kept
 * set.
 */
#include "platform/fs/FileStamp.h"

#include <string>
#include <sys/stat.h>

namespace platform::fs {

std::optional<FileStamp> fileStamp(std::string_view path) {
  struct stat st {};
  if (::stat(std::string(path).c_str(), &st) != 0) return std::nullopt;
  // Seconds and nanoseconds become one count: 2 s and 5 ns give 2000000005.
  return FileStamp{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                   static_cast<unsigned long long>(st.st_size),
                   static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

bool changedSince(std::string_view path, const std::optional<FileStamp>& stamp) {
  if (!stamp) return false;
  const std::optional<FileStamp> now = fileStamp(path);
  return now && *now != *stamp;
}

}  // namespace platform::fs
