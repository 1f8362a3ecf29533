#include "maker/qv32220/VersionInfo.h"

#include <sys/utsname.h>

#include <cstdio>

namespace {

void copy(const char* text, char* buffer, int size) {
  if (!buffer || size <= 0) return;
  std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text);
}

}  // namespace

int CQv32FileVersionInfo::Open(const char* path) {
  open_ = path && *path;
  return open_ ? 1 : 0;
}

int CQv32FileVersionInfo::GetFixedFileVersion(char* buffer, int size) const {
  if (!open_) return 0;
  copy(TERRAK_BUILD_VERSION ".0.0", buffer, size);
  return 1;
}

void CQv32SystemVersionInfo::GetSystemName(char* buffer, int size) const {
  utsname name{};
  char text[2 * sizeof name.release + 2] = {0};
  if (::uname(&name) == 0) std::snprintf(text, sizeof text, "%s %s", name.sysname, name.release);
  copy(text, buffer, size);
}

void CQv32SystemVersionInfo::GetServicePack(char* buffer, int size) const {
  utsname name{};
  copy(::uname(&name) == 0 ? name.version : "", buffer, size);
}
