#pragma once
// The program's paths are Windows texts in drive-letter form ("C:\Proj\JDQ"): a POSIX path
// would begin with "/" and read as an option. A text is the bytes it came with: an argument's
// (the terminal's UTF-8, or GBK bytes as a program of code page 936 passes them), a name's
// from the disk, the engine's GBK. They reach the file system only through LomraNativePath,
// that is through platform/fs's drive map.

#include <optional>
#include <string>
#include <string_view>

namespace lomra {

// The full native path of a path text: the file of the text's very bytes first, a reading of
// them (a UTF-8 text's GBK twin) only where no file has those bytes (platform/fs
// FileFromText.h); empty when the text is neither UTF-8 nor GBK, its drive is not mapped or
// it could name two files.
std::optional<std::string> LomraNativePath(const std::string& text);
// Why LomraNativePath gives no path for the text, naming the file(s) in drive form (both of
// the two it could name); empty where it gives one.
std::string LomraPathRefusal(const std::string& text);
// A program argument (bytes) as the program's text: its bytes, UTF-8 or GBK; none for bytes
// neither holds.
std::optional<std::string> LomraArgumentText(std::string_view argument);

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
