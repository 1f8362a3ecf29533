/*
 * Serves version texts from two sources: a binary's version section, which Open loads into a map
 * that QueryValue and the named getters search, and uname, asked anew on each call. Open must
 * succeed before a query finds anything, and each Open first drops the values and error of the one
 * before.
 */
#include "maker/qv32220/VersionInfo.h"

#include "maker/qv32220/VersionSection.h"
#include "platform/text/Gbk.h"

#include <strings.h>
#include <sys/utsname.h>

#include <cstdio>
#include <cstring>

namespace {

void copy(const char* text, char* buffer, int size) {
  if (!buffer || size <= 0) return;
  std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text);
}

// The text into buffer, cut to size - 1 bytes without splitting a two-byte character.
void copyCut(const std::string& text, char* buffer, DWORD size) {
  std::size_t length = 0;
  while (length < text.size()) {
    const bool pair = platform::text::isGbkLeadByte(static_cast<unsigned char>(text[length])) &&
                      length + 1 < text.size();
    const std::size_t next = length + (pair ? 2 : 1);
    // size must not be 0 here, since size - 1 would wrap; QueryValue turns 0 away first. With size
    // 4 and two two-byte characters, the second would end at 4 > 3, so only 2 bytes are copied.
    if (next > size - 1) break;
    length = next;
  }
  std::memcpy(buffer, text.data(), length);
  buffer[length] = 0;
}

}  // namespace

int CQv32FileVersionInfo::Open(const char* path) {
  Close();
  if (!path || !*path) {
    error_ = "no file named";
    return 0;
  }
  qv32220::VersionValues read = qv32220::readVersionSection(path);
  if (!read.error.empty()) {
    error_ = std::move(read.error);
    return 0;
  }
  values_ = std::move(read.values);
  open_ = true;
  return 1;
}

int CQv32FileVersionInfo::Open(HINSTANCE module) {
  const std::string file = platform::ui::GetModuleFileName(module);
  if (file.empty()) {
    Close();
    // Set after Close, which clears error_.
    error_ = "the module has no file";
    return 0;
  }
  return Open(file.c_str());
}

void CQv32FileVersionInfo::Close() {
  open_ = false;
  values_.clear();
  error_.clear();
}

int CQv32FileVersionInfo::QueryValue(char* buffer, DWORD size, const char* name, DWORD) const {
  if (!buffer || size == 0) return 0;
  buffer[0] = 0;
  if (!open_ || !name) return 0;
  for (const auto& [key, value] : values_) {
    // The map orders names by their exact bytes, so a lookup without regard to case has to walk
    // it; of names that differ only in case, the first in byte order wins.
    if (strcasecmp(key.c_str(), name) != 0) continue;
    copyCut(value, buffer, size);
    return 1;
  }
  return 0;
}

int CQv32FileVersionInfo::GetFileVersion(char* buffer, int size) const {
  // A negative size cast to DWORD would become a huge one, so it is refused before the cast.
  return size > 0 ? QueryValue(buffer, static_cast<DWORD>(size), "FileVersion") : 0;
}

int CQv32FileVersionInfo::GetProductVersion(char* buffer, int size) const {
  return size > 0 ? QueryValue(buffer, static_cast<DWORD>(size), "ProductVersion") : 0;
}

int CQv32FileVersionInfo::GetInternalName(char* buffer, int size) const {
  return size > 0 ? QueryValue(buffer, static_cast<DWORD>(size), "InternalName") : 0;
}

int CQv32FileVersionInfo::GetFixedFileVersion(char* buffer, int size) const { return GetFileVersion(buffer, size); }

void CQv32SystemVersionInfo::GetSystemName(char* buffer, int size) const {
  utsname name{};
  // Room for both names, the space and the terminator; the text stays empty when uname fails.
  char text[2 * sizeof name.release + 2] = {0};
  if (::uname(&name) == 0) std::snprintf(text, sizeof text, "%s %s", name.sysname, name.release);
  copy(text, buffer, size);
}

void CQv32SystemVersionInfo::GetServicePack(char* buffer, int size) const {
  utsname name{};
  copy(::uname(&name) == 0 ? name.version : "", buffer, size);
}
