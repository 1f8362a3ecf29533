// The file primitives: each passes its call to the low-level library with the library's
// error outputs written back to the caller's.

#include "Nvx/Dll/NvxErrorOutput.h"
#include "Nvx/Dll/NvxPaths.h"

#include "maker/qv32220/Qv32220.h"
#include "maker/qv32220/Qv32Files.h"
#include "platform/fs/AnsiPath.h"
#include "platform/fs/AtomicSave.h"
#include "platform/fs/FileFromText.h"

#include <cstdint>

namespace {

// The step through intptr_t gives the cast an integer as wide as a pointer. If Qv32Handle is
// signed, -1 stays -1, the value of INVALID_HANDLE_VALUE.
HANDLE handleOf(Qv32Handle file) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(file));
}

// Reverses handleOf. The value is narrowed, so pass only handles that came from NvxFileCreate or
// NvxFileOpen.
Qv32Handle fileOf(HANDLE handle) { return static_cast<Qv32Handle>(reinterpret_cast<std::intptr_t>(handle)); }

// The base library's primitives take native paths; its folder calls take ANSI ones.
std::string nativeOrEmpty(const CString& path) { return platform::fs::pathOfGbkText(path).native(); }

}  // namespace

HANDLE NvxFileCreate(const CString& path, DWORD access, DWORD disposition, DWORD attributes, DWORD reserved,
                     DWORD* error, CString* message) {
  // Declared ahead of the call because the library writes its code and text through the pointers
  // this object hands out. The temporary from nativeOrEmpty lives to the end of the full
  // expression, so its c_str() holds during the call.
  NvxLibraryErrorOutput out(error, message);
  return handleOf(Qv32FileCreate(nativeOrEmpty(path).c_str(), access, disposition, attributes, static_cast<int>(reserved), out.code(),
                                 out.text(), out.textSize()));
}

HANDLE NvxFileOpen(const CString& path, DWORD access, DWORD disposition, DWORD attributes, DWORD reserved,
                   DWORD* error, CString* message) {
  NvxLibraryErrorOutput out(error, message);
  return handleOf(Qv32FileOpen(nativeOrEmpty(path).c_str(), access, disposition, attributes, static_cast<int>(reserved), out.code(),
                               out.text(), out.textSize()));
}

int NvxFileClose(HANDLE file, DWORD* error, CString* message) {
  NvxLibraryErrorOutput out(error, message);
  return Qv32FileClose(fileOf(file), out.code(), out.text(), out.textSize());
}

// The buffer must have room for count bytes. The library's result is passed on unchanged.
int NvxFileRead(HANDLE file, void* buffer, DWORD count, DWORD* error, CString* message) {
  NvxLibraryErrorOutput out(error, message);
  return Qv32FileRead(fileOf(file), buffer, count, out.code(), out.text(), out.textSize());
}

int NvxFileWrite(HANDLE file, const void* data, DWORD count, DWORD* error, CString* message) {
  NvxLibraryErrorOutput out(error, message);
  return Qv32FileWrite(fileOf(file), data, count, out.code(), out.text(), out.textSize());
}

// Writes the bytes of the text without a terminator: "abc" gives 3 bytes, and a two-byte GBK
// character counts as 2.
int NvxFileWrite(HANDLE file, const CString& text, DWORD* error, CString* message) {
  return NvxFileWrite(file, text.data(), static_cast<DWORD>(text.size()), error, message);
}

// The library takes a 32-bit offset, so the value must lie between -2147483648 and 2147483647 even
// where long is wider.
int NvxFileSeek(HANDLE file, long offset, DWORD* error, CString* message) {
  NvxLibraryErrorOutput out(error, message);
  return Qv32FileSeek(fileOf(file), static_cast<std::int32_t>(offset), out.code(), out.text(), out.textSize());
}

int NvxFileSeekEnd(HANDLE file, DWORD* error, CString* message) {
  NvxLibraryErrorOutput out(error, message);
  return Qv32FileSeekEnd(fileOf(file), out.code(), out.text(), out.textSize());
}

long NvxFileSize(HANDLE file, DWORD* error, CString* message) {
  NvxLibraryErrorOutput out(error, message);
  return Qv32FileSize(fileOf(file), out.code(), out.text(), out.textSize());
}

// Needs the native path, as create and open do, while the calls below pass the text on in its own
// bytes.
int NvxFileFind(const CString& path, DWORD* error, CString* message) {
  NvxLibraryErrorOutput out(error, message);
  return Qv32FileFind(nativeOrEmpty(path).c_str(), out.code(), out.text(), out.textSize());
}

// No conversion here or in the folder and move calls that follow: they take the ANSI form, and a
// native path would be read in the wrong encoding.
int NvxFileHide(const CString& path, DWORD* error, CString* message) {
  NvxLibraryErrorOutput out(error, message);
  return Qv32FileHide(path.c_str(), out.code(), out.text(), out.textSize());
}

int NvxDirectoryExist(const CString& path, DWORD* error, CString* message) {
  NvxLibraryErrorOutput out(error, message);
  return Qv32DirectoryExist(path.c_str(), out.code(), out.text(), out.textSize());
}

int NvxDirectoryCreate(const CString& path, DWORD* error, CString* message) {
  NvxLibraryErrorOutput out(error, message);
  return Qv32DirectoryCreate(path.c_str(), out.code(), out.text(), out.textSize());
}

int NvxFileMove(const CString& from, const CString& to, DWORD* error, CString* message) {
  NvxLibraryErrorOutput out(error, message);
  return Qv32FileMove(from.c_str(), to.c_str(), out.code(), out.text(), out.textSize());
}

// A valid result is an open search that the caller must end with FindClose, as
// CNvxFileList::FindFile does. The first match is then already in data.
platform::fs::FindHandle NvxDirectoryFind(const CString& pattern, WIN32_FIND_DATAA* data, DWORD* error,
                                          CString* message) {
  NvxLibraryErrorOutput out(error, message);
  return Qv32DirectoryFind(pattern.c_str(), data, out.code(), out.text(), out.textSize());
}

// Goes to the platform reader directly, so the caller learns success or failure but no error code.
// A path that converts to nothing gives false before any read, and maxBytes is handed on as the
// reader's limit.
bool NvxReadWholeFile(const CString& path, std::string& bytes, unsigned long long maxBytes) {
  const std::string native = platform::fs::pathOfGbkText(path).native();
  return !native.empty() && platform::fs::readFile(native, bytes, static_cast<std::size_t>(maxBytes)).ok;
}
