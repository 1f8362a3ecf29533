#pragma once
// The program's paths are Windows texts (GBK) in drive-letter form ("C:\Proj\JDQ"): a
// POSIX path would begin with "/" and read as an option. They reach the file system only
// through LomraNativePath, that is through platform/fs's drive map.

#include <optional>
#include <string>
#include <string_view>

namespace lomra {

// The native path of a path text (platform/fs FileFromText.h: a name in GBK bytes by those
// bytes); empty when the text is no GBK, its drive is not mapped or it names two files.
std::optional<std::string> LomraNativePath(const std::string& text);
// A program argument (bytes) as the program's text: UTF-8 as GBK, GBK bytes as they are;
// none for bytes neither holds or a character GBK lacks.
std::optional<std::string> LomraArgumentText(std::string_view argument);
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
