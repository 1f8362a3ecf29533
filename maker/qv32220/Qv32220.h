#pragma once
// Stand-in for the maker's base library: the file primitives, memory checksum, mapped file,
// angle conversion and temporary folder that the GNSS converters call. Paths may use either
// separator. Every file function ends with three error outputs (the Windows error code, its
// text, the text size) that are filled when given; callers pass null, null, 0.

#include <cstdint>

// An operating-system file handle that the caller closes with Qv32FileClose; -1 is invalid.
using Qv32Handle = long;
inline constexpr Qv32Handle kQv32InvalidHandle = -1;

// Access rights: read, write or both.
inline constexpr unsigned long kQv32GenericRead = 0x80000000;
inline constexpr unsigned long kQv32GenericWrite = 0x40000000;
// What to do when the file exists or not.
enum Qv32Disposition : unsigned long {
  kQv32CreateNew = 1,         // create; fails when the file exists
  kQv32CreateAlways = 2,      // create, or empty the existing file
  kQv32OpenExisting = 3,      // open; fails when the file is missing
  kQv32OpenAlways = 4,        // open, or create a missing file
  kQv32TruncateExisting = 5,  // open and empty; fails when missing; needs write access
};
// File attribute: a file made read-only (else 0x80, a normal file).
inline constexpr unsigned long kQv32ReadOnlyAttribute = 0x1;

// Both open path with the given access and disposition at offset 0 (the converters pass
// kQv32GenericRead, kQv32OpenExisting, 0x80 and 0 or 1: an existing file for reading). A
// created file gets the attributes' read-only flag. Only regular files are opened; the last
// argument changes nothing. -1 on failure, with the error outputs filled.
Qv32Handle Qv32FileCreate(const char* path, unsigned long access, unsigned long disposition,
                          unsigned long attributes, int reserved, long* errorCode, char* errorText,
                          int errorTextSize);
Qv32Handle Qv32FileOpen(const char* path, unsigned long access, unsigned long disposition, unsigned long attributes,
                        int reserved, long* errorCode, char* errorText, int errorTextSize);
// Closes the handle (whatever the answer, it is closed). A file made anew over an old one
// (create always, truncate existing) takes the old one's place now: 0, with the error
// outputs filled, when it could not (a write through the handle failed, the disk is full),
// and the old file then stays as it was. Nonzero when closed and, for such a file, in place.
int Qv32FileClose(Qv32Handle handle, long* errorCode = nullptr, char* errorText = nullptr, int errorTextSize = 0);
// Size in bytes; 0 or -1 when it cannot be taken.
std::int32_t Qv32FileSize(Qv32Handle handle, long* errorCode, char* errorText, int errorTextSize);
// Nonzero when exactly count bytes were read.
int Qv32FileRead(Qv32Handle handle, void* buffer, unsigned long count, long* errorCode, char* errorText,
                 int errorTextSize);
// Moves to offset from the start of the file; nonzero on success.
int Qv32FileSeek(Qv32Handle handle, std::int32_t offset, long* errorCode, char* errorText, int errorTextSize);
// Nonzero when all bytes were written.
int Qv32FileWrite(Qv32Handle handle, const void* data, unsigned long length, long* errorCode, char* errorText,
                  int errorTextSize);
// Nonzero when the file exists.
int Qv32FileFind(const char* path, long* errorCode, char* errorText, int errorTextSize);

// CRC-32 (IEEE 802.3) continued from start, so a result can seed the next range.
std::uint32_t Qv32CrcMemory(const void* data, unsigned long length, std::uint32_t start);

// The temporary folder, zero-terminated and ending with a separator, cut to size - 1 bytes.
void Qv32TempDirectory(char* buffer, int size);

// A whole file mapped read-only; the view lives as long as the object.
class CQv32MmFile {
 public:
  CQv32MmFile() = default;
  virtual ~CQv32MmFile();
  CQv32MmFile(const CQv32MmFile&) = delete;
  CQv32MmFile& operator=(const CQv32MmFile&) = delete;

  // mode 1 is read-only, the only mode the callers use. Null when the file cannot be
  // opened or mapped (an empty file cannot be mapped).
  const unsigned char* Open(int mode, const char* path, long* errorCode, char* errorText, int errorTextSize);
  // 0 or -1 when nothing is mapped.
  std::int32_t Size(long* errorCode) const;

 private:
  void close();

  void* view_ = nullptr;
  std::int32_t size_ = 0;
};

// An angle in radians with its degree and degree-minute-second forms.
class CQv32Angle {
 public:
  CQv32Angle(const double& radians, int angleType, int angleRange);
  virtual ~CQv32Angle() = default;

  double Rad() const { return radians_; }
  double Deg() const;
  // Splits a non-negative angle so that minutes stay below 60 and the seconds, rounded to
  // decimals places, never read 60.
  void GetDms(short& degrees, short& minutes, double& seconds, int decimals) const;

 private:
  double radians_;
};
