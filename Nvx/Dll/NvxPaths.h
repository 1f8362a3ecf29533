#pragma once
// Path text, file tests, file primitives and whole-folder operations of the class
// library. Paths are ANSI (GBK) text with either separator; drive letters go through the
// drive map of platform/fs. Functions that take them end with two optional outputs: the
// Windows error code and its text (cut to 260 bytes); none throws.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/fs/FindFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using WIN32_FIND_DATAA = platform::fs::WIN32_FIND_DATAA;
using FILETIME = platform::fs::FILETIME;
using HANDLE = void*;
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;

// The one crossing between these GBK paths and the shell name space's paths (the folder
// tree's, the drive view's and the content view's: the file system's bytes, UTF-8, with
// drive letters, "C:\测量"). A name the disk holds in GBK bytes crosses as its characters,
// and platform/fs fileFromGbkText leads its text back to those bytes. Empty when the other
// side cannot hold the text: GBK bytes that are no character, a name that is neither UTF-8
// nor GBK or holds a character GBK lacks, a drive path whose text would lead to another file
// (the same characters spelt in UTF-8 beside it).
NVX_API std::optional<CString> NvxGbkPathOfShellPath(std::string_view shellPath);
NVX_API std::optional<std::string> NvxShellPathOfGbkPath(std::string_view gbkPath);
// Why a file or folder of the disk (its native path) has no GBK text, for the user: it
// names the file by its drive path as the user reads it, in the program's language. UTF-8,
// since GBK cannot hold that name: in GBK its '?' would read as another file's name.
NVX_API std::string NvxNoGbkTextReason(const std::filesystem::path& file);
// The same crossing for the names of one shell folder, as a selection of many files takes
// them: the folder is mapped and checked once. A name's text is empty where the text would
// be refused for the name alone or, in a folder that crosses, for the folder's path with it.
class NVX_API CNvxShellFolderNames {
 public:
  explicit CNvxShellFolderNames(const std::string& shellFolder);
  std::optional<CString> GbkNameOf(const std::string& name) const;

 private:
  std::string m_strNative;  // the folder's own path where its names are checked in it, else ""
};

// Path text.
NVX_API void NvxSplitPath(const CString& path, CString& drive, CString& directory, CString& title, CString& extension);
NVX_API CString NvxMakePath(const CString& drive, const CString& directory, const CString& title,
                            const CString& extension);
// Drops one trailing backslash, except the root's ("C:\", "\").
NVX_API void NvxRemoveTrailingBackslash(CString& path);
NVX_API void NvxEnsureTrailingBackslash(CString& path);
// Answers the number of characters replaced; mode 0 keeps separators, other modes replace them.
NVX_API UINT NvxReplaceInvalidFilenameCharacters(CString& name, char replacement, UINT mode);
NVX_API UINT NvxGetDriveInteger(const CString& path);
NVX_API CString NvxGetDriveString(UINT drive);
// Every folder part and the title cut to 8 characters (invalid ones as '_'), the extension
// with its dot to 4.
NVX_API CString NvxBuildShortPathname(const CString& path);
NVX_API CString NvxTempDirectory();
NVX_API CString NvxTempFilename(const char* folder, const char* prefix);
NVX_API int NvxGetModulePath(HINSTANCE module, CString& path);
NVX_API int NvxDriveIsEqual(const CString& first, const CString& second);
NVX_API int NvxPathIsValid(const CString& path, int flags, int* reason);
NVX_API int NvxFilenameIsValid(const CString& name);

// Tests.
// A folder or a drive root that exists; a file is no path.
NVX_API int NvxPathExists(const CString& path);
// Both rewrite the argument ('/' as '\', the extension ".EXE" or ".DLL" appended when
// missing) and judge the file from its header, never running it: an executable ELF or PE
// program; a shared ELF object or a PE library.
NVX_API int NvxFileIsEXE(CString& path);
NVX_API int NvxFileIsDLL(CString& path);
NVX_API int NvxFileIsExecutable(CString& path);
// Appends the root ("C:\") of every mapped drive of the type, (UINT)-1 for every type.
NVX_API void NvxGetAvailableDrives(UINT driveType, std::vector<CString>& drives);

// File primitives.
// access GENERIC_READ and/or GENERIC_WRITE; disposition 1 create new, 2 create always, 3 open
// existing, 4 open always, 5 truncate existing; attributes 1 makes a created file read-only;
// reserved is passed on. Regular files only; INVALID_HANDLE_VALUE on failure.
NVX_API HANDLE NvxFileCreate(const CString& path, DWORD access, DWORD disposition, DWORD attributes, DWORD reserved,
                             DWORD* error = nullptr, CString* message = nullptr);
NVX_API HANDLE NvxFileOpen(const CString& path, DWORD access, DWORD disposition, DWORD attributes, DWORD reserved,
                           DWORD* error = nullptr, CString* message = nullptr);
// Closes the handle. A file made anew over an old one (create always, truncate existing)
// takes its place now: 0, with the error filled, when it could not (a failed write, a full
// disk), and the old file stays; non-zero when closed and in place.
NVX_API int NvxFileClose(HANDLE file, DWORD* error = nullptr, CString* message = nullptr);
NVX_API int NvxFileRead(HANDLE file, void* buffer, DWORD count, DWORD* error = nullptr, CString* message = nullptr);
NVX_API int NvxFileWrite(HANDLE file, const void* data, DWORD count, DWORD* error = nullptr,
                         CString* message = nullptr);
NVX_API int NvxFileWrite(HANDLE file, const CString& text, DWORD* error = nullptr, CString* message = nullptr);
NVX_API int NvxFileSeek(HANDLE file, long offset, DWORD* error = nullptr, CString* message = nullptr);
NVX_API int NvxFileSeekEnd(HANDLE file, DWORD* error = nullptr, CString* message = nullptr);
NVX_API long NvxFileSize(HANDLE file, DWORD* error = nullptr, CString* message = nullptr);
NVX_API int NvxFileFind(const CString& path, DWORD* error = nullptr, CString* message = nullptr);
NVX_API int NvxFileHide(const CString& path, DWORD* error = nullptr, CString* message = nullptr);
NVX_API int NvxDirectoryExist(const CString& path, DWORD* error = nullptr, CString* message = nullptr);
NVX_API int NvxDirectoryCreate(const CString& path, DWORD* error = nullptr, CString* message = nullptr);
NVX_API int NvxFileMove(const CString& from, const CString& to, DWORD* error = nullptr, CString* message = nullptr);
NVX_API platform::fs::FindHandle NvxDirectoryFind(const CString& pattern, WIN32_FIND_DATAA* data,
                                                  DWORD* error = nullptr, CString* message = nullptr);
// The whole regular file (at most maxBytes) into bytes; false when it cannot be read.
NVX_API bool NvxReadWholeFile(const CString& path, std::string& bytes, unsigned long long maxBytes);

// Folder operations.
NVX_API UINT NvxFileCount(const CString& pattern, DWORD* error = nullptr, CString* message = nullptr);
// 1 when a matching file cannot be opened for writing: read-only, or held by another open
// that shares no writing (another process's lock).
NVX_API int NvxFileInUse(const CString& pattern, DWORD* error = nullptr, CString* message = nullptr);
// The files of from (no subfolders) into the new folder to; with failIfExists the first
// existing target ends the copy (80), what was copied stays. Refused before anything is
// written: a target that is the source folder or lies inside it, a target file that is any
// source file (a hard link, a link to it) (87), a source file that is no regular file (87) or
// whose name has no GBK form (123). An existing file is replaced only by a complete copy, a
// link at a target name is replaced, never written through; a failure names the file and the
// reason.
NVX_API int NvxDirectoryCopy(CString from, CString to, int failIfExists, DWORD* error = nullptr,
                             CString* message = nullptr);
// Deletes the folder's files, then the folder; a subfolder left makes it fail (145). A folder
// named by a link: the link goes, the folder behind it keeps its files; a link to a file or to
// nothing names no folder and stays (the call fails).
NVX_API int NvxDirectoryRemove(CString path, DWORD* error = nullptr, CString* message = nullptr);
// One rename on the same file system; across file systems the whole tree is copied (links
// as links) and the source removed only after a complete copy.
NVX_API int NvxDirectoryMove(CString from, CString to, DWORD* error = nullptr, CString* message = nullptr);
