#pragma once
// Thin file access for the point readers and writers: a read or write counts as done only
// when it moved every byte asked for. Handles are POSIX descriptors; the Windows sharing
// modes the callers pass are kept between the suite's processes with flock, so a file one
// program writes cannot be opened by another that does not share writing.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mirel {

using FileHandle = int;
inline constexpr FileHandle kInvalidFileHandle = -1;

enum FileAccessRights : unsigned { kAccessRead = 1u, kAccessWrite = 2u };
enum FileShareMode : unsigned { kShareNone = 0u, kShareRead = 1u, kShareWrite = 2u };
enum class FileCreation { CreateNew, CreateAlways, OpenExisting, OpenAlways, TruncateExisting };

// The Windows attributes and flags the callers pass; a created file gets the usual mode
// (0666 less the umask) whatever they say.
inline constexpr unsigned kAttributeNormal = 0x80u;

// Paths are the disk's bytes (a list's or a dialog's pick): only '/' separates, so "a\b.tesk"
// is one file, never b.tesk in a folder a.
// The descriptor, or kInvalidFileHandle (errno as the system set it).
FileHandle OpenFileHandle(std::string_view path, unsigned access, FileCreation creation,
                          unsigned attributes, unsigned shareMode);
// A file made anew over an old one (create always, truncate existing) takes its place now:
// false (errno set) when it could not (a failed write, a full disk) and the old file stays;
// the handle is closed either way.
bool CloseFileHandle(FileHandle handle);

bool ReadExactly(FileHandle handle, void* buffer, std::size_t count);
bool WriteExactly(FileHandle handle, const void* buffer, std::size_t count);
bool SeekTo(FileHandle handle, std::uint64_t offsetFromStart);
// The whole size; 0 when it cannot be had.
std::uint64_t FileSizeOf(FileHandle handle);

// Whether a file or folder of exactly this name exists. Wildcard characters are taken as
// part of the name, never as a pattern.
bool PathExists(std::string_view path);

// Closes the handle when it goes out of scope.
class ScopedFileHandle {
 public:
  explicit ScopedFileHandle(FileHandle handle) : handle_(handle) {}
  ~ScopedFileHandle() { CloseFileHandle(handle_); }
  ScopedFileHandle(const ScopedFileHandle&) = delete;
  ScopedFileHandle& operator=(const ScopedFileHandle&) = delete;
  FileHandle get() const { return handle_; }
  bool valid() const { return handle_ != kInvalidFileHandle; }

 private:
  FileHandle handle_;
};

}  // namespace mirel
