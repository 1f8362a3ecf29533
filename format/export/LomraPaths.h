#pragma once
// The program's paths are Windows texts (GBK) in drive-letter form ("C:\Proj\JDQ"): a
// POSIX path would begin with "/" and read as an option. They reach the file system only
// through LomraNativePath, that is through platform/fs's drive map.

#include <optional>
#include <string>

namespace lomra {

// The native path of a path text; empty when the text is no GBK, its drive is not mapped
// or it climbs above its drive's folder.
std::optional<std::string> LomraNativePath(const std::string& text);
// A native path as the wide text the format run-time takes.
std::wstring LomraWidePath(const std::string& nativePath);

bool LomraFileExists(const std::string& text);    // a regular file
bool LomraFolderExists(const std::string& text);  // "" is the current folder
// The text before the last separator ("" when there is none).
std::string LomraFolderOf(const std::string& text);

// True unless the path has at least 5 characters and its fourth character from the end is
// not "." (a three-letter extension, or a path too short to tell).
bool LomraHasExtension(const std::string& path);

// A job or format name made safe to be part of a file name in the output folder:
// separators, ":" and ".." become "_".
std::string LomraSafeNamePart(const std::string& name);

}  // namespace lomra
