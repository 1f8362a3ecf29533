/*
 * Changes a file's write bits with chmod, after checking that it is a regular file owned by the
 * effective user.
 */
#include "format/engine/ReadOnlyAttribute.h"

#include <sys/stat.h>
#include <unistd.h>

namespace format {

namespace {

bool statOwnFile(const std::string& path, struct stat& info) {
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

}  // namespace

bool ClearReadOnly(const std::string& path) {
  struct stat info {};
  if (!statOwnFile(path, info)) return false;
  if ((info.st_mode & S_IWUSR) != 0) return true;
  // The mask drops the file type bits of st_mode; 0444 becomes 0644.
  return ::chmod(path.c_str(), (info.st_mode & 07777) | S_IWUSR) == 0;
}

bool SetReadOnly(const std::string& path) {
  struct stat info {};
  if (!statOwnFile(path, info)) return false;
  // 0664 becomes 0444, with read and execute bits kept.
  return ::chmod(path.c_str(), info.st_mode & 07777 & ~(S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace format
