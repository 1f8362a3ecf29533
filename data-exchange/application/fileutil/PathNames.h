#pragma once
// Names and parts of Windows-form paths ("C:\Data\job.tesk"), as the views and drivers
// show and compare them.

#include <cstddef>
#include <string>

namespace fileutil {

// The separators of a path of the trees: a PC path ("C:\Data\job.tesk", or a native one
// starting with '/') is the disk's bytes, its parts UTF-8 or GBK (platform/text
// NameSeparators); an instrument path ("COM3: OstraE\Memory Card\JOBS") is engine text in
// GBK with '\' its only separator (platform/text Gbk.h). Either way the second byte of a GBK
// character ("乗" is 0x81 0x5C) is no separator.
std::size_t PathFindSeparator(const std::string& path, std::size_t partStart = 0);
std::size_t PathFindLastSeparator(const std::string& path);
bool PathEndsInSeparator(const std::string& path);
// path with a backslash after it, unless it ends in a separator already.
std::string PathWithBackslash(std::string path);
// A folder path without the separator it ends in ("C:\out\" is "C:\out"), as the trees name
// folders; a drive root ("C:\") keeps it.
std::string PathWithoutBackslash(std::string path);

std::string PathFileName(const std::string& path);   // after the last separator; "" without one
std::string PathFolder(const std::string& path);     // up to and with the last separator; "" without one
std::string PathExtension(const std::string& path);  // up to three characters after the last dot
// TRUE for "*", else when the text after the name's first dot equals extension (any case).
bool MatchExtension(const std::string& name, const std::string& extension);
// The display form of path in about maximum characters: "C:\...\survey.txt".
std::string ShortenPath(const std::string& path, int maximum);

}  // namespace fileutil
