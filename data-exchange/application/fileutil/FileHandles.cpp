#include "data-exchange/application/fileutil/FileHandles.h"

#include "platform/fs/CreateFile.h"
#include "platform/fs/Descriptor.h"
#include "data-exchange/application/fileutil/PcFile.h"

#include <cerrno>
#include <unistd.h>

namespace fileutil {

FileHandle FileCreate(const std::string& name, unsigned desiredAccess, unsigned creationDisposition,
                      unsigned /*flagsAndAttributes*/, unsigned shareMode) {
  // A new name is made by its bytes in the folder the path names; an open of an existing
  // file takes the one entry the path names.
  const std::string native = NativePcPath(name);
  if (native.empty()) {
    errno = ENOENT;
    return kInvalidHandle;
  }
  return platform::fs::createFile(native, desiredAccess, creationDisposition, shareMode);
}

bool FileClose(FileHandle handle) { return handle != kInvalidHandle && platform::fs::closeFile(handle); }

bool FileRead(FileHandle handle, void* buffer, std::uint32_t count) {
  return platform::fs::readExactly(handle, buffer, count);
}

bool FileWrite(FileHandle handle, const void* buffer, std::uint32_t count) {
  return platform::fs::writeExactly(handle, buffer, count);
}

bool FileSeekToEnd(FileHandle handle) { return platform::fs::seekToEnd(handle); }

bool FileSeek(FileHandle handle, std::int32_t offset) {
  return offset >= 0 && ::lseek(handle, offset, SEEK_SET) != static_cast<off_t>(-1);
}

std::uint32_t FileGetSize(FileHandle handle) { return platform::fs::fileSize32(handle); }

}  // namespace fileutil
