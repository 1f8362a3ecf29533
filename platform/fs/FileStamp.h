#pragma once
// What a file on disk was when a program last read or wrote it: device, inode, size and
// time of the last change. A save that would replace a file whose stamp has changed since
// then would throw away what another program wrote there, so the program asks first.

#include <optional>
#include <string_view>

namespace platform::fs {

struct FileStamp {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  unsigned long long size = 0;
  long long modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at the native path (through links); none when nothing is there.
std::optional<FileStamp> fileStamp(std::string_view path);

// Whether the file at path is no longer the one stamped: another file is there, or it was
// written. No stamp, or no file left at path, is no change: writing loses nobody's work.
bool changedSince(std::string_view path, const std::optional<FileStamp>& stamp);

}  // namespace platform::fs
