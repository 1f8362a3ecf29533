#pragma once
// The Windows directory search (FindFirstFileA, FindNextFileA, FindClose) over CFileFinder:
// the entries of one folder matching a pattern ("C:\Data\*.*", native folders too), folders
// and "." and ".." included, in directory order. As the ANSI functions of Windows, the
// pattern and the names are code page 936 (GBK) text: a name is given as it reads (one in GBK
// bytes, named by a program of code page 936, as its characters), and a folder of the pattern
// the disk holds in GBK bytes is found by its text (AnsiPath.h).

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::fs {

struct FILETIME {
  std::uint32_t dwLowDateTime = 0;
  std::uint32_t dwHighDateTime = 0;
};

struct WIN32_FIND_DATAA {
  std::uint32_t dwFileAttributes = 0;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  std::uint32_t nFileSizeHigh = 0;
  std::uint32_t nFileSizeLow = 0;
  std::uint32_t dwReserved0 = 0;
  std::uint32_t dwReserved1 = 0;
  char cFileName[260] = {};
  char cAlternateFileName[14] = {};
};

inline constexpr std::uint32_t kFileAttributeDirectory = 0x10;

struct FindSearch;
using FindHandle = FindSearch*;
// INVALID_HANDLE_VALUE of the search.
inline FindHandle const kInvalidFindHandle = nullptr;

// Which names a search gives. LeadingBack, the ANSI functions' answer: the names whose text
// opens them again; a name GBK cannot hold, one whose text holds a backslash (it would reach
// into a subfolder) and one in GBK bytes whose text names its UTF-8 twin beside it are
// skipped. Every: every name the disk holds, those by their shown text with '?' for each
// character GBK cannot hold, for a caller that opens each file by FindDiskPath.
enum class FindNames { LeadingBack, Every };

// The first match into data; kInvalidFindHandle with *error (when given) 2 when nothing
// matches, 3 when the folder is missing, 123 for a pattern that is no GBK text. A name
// longer than cFileName holds is skipped.
FindHandle FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data, std::uint32_t* error = nullptr,
                          FindNames names = FindNames::LeadingBack);
// The same in a folder known by its bytes (a subfolder a search found, FindDiskPath), the
// name pattern GBK text: twin folders and a folder whose name holds a backslash are searched
// each as itself.
FindHandle FindFirstFileIn(const std::string& nativeFolder, std::string_view namePattern, WIN32_FIND_DATAA* data,
                           std::uint32_t* error = nullptr, FindNames names = FindNames::LeadingBack);
// The next match; false (error 18) when there is none.
bool FindNextFileA(FindHandle search, WIN32_FIND_DATAA* data, std::uint32_t* error = nullptr);
bool FindClose(FindHandle search);
// The native path, by the disk's bytes, of the match the search filled in last.
std::string FindDiskPath(FindHandle search);

// Seconds since 1970 as a Windows file time (100 ns since 1601).
FILETIME fileTimeOf(std::int64_t unixSeconds);

}  // namespace platform::fs
