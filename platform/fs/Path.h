#pragma once
// Paths as the suite's data carries them: either separator may appear ("\Global\ulm.ini",
// "C:\data\job.tesk" from a profile, "/home/u/job.tesk" from a dialog). These helpers accept
// both; toNative gives the form the file system takes. A separator is one by platform/text's
// NameSeparators: in a part named in code page 936, 乗's second byte 0x5C is none.

#include <string>
#include <string_view>

namespace platform::fs {

bool isSeparator(char c);
// Backslashes turned into slashes; a drive prefix ("C:") is kept as it is.
std::string toNative(std::string_view path);
// Joins with one separator ('/'), whatever separators a and b end or start with.
std::string join(std::string_view a, std::string_view b);
// The part after the last separator of either kind.
std::string fileName(std::string_view path);
// The part before the last separator of either kind ("" when there is none), for paths in the
// Windows form the suite's data carries ("C:\data\job.tesk", "\Global\ulm.ini").
std::string windowsDirectoryOf(std::string_view path);
// Native paths, as the disk takes them: only '/' separates, and a backslash is a byte of a
// name ("a\b.tesk" is one file). The part after the last '/', and the part before it ("" when
// there is none).
std::string nativeFileName(std::string_view path);
std::string directoryOf(std::string_view path);
// Where the link at path leads, as a native path (a relative link read from the link's
// folder); "" where path is no link that can be read.
std::string linkTarget(std::string_view path);
// Extension without the dot, "" when the file name has none.
std::string extension(std::string_view path);
std::string withoutExtension(std::string_view path);
// Whether a name that outside input gives (an instrument's listing, a caller, a package) stays
// a name inside its folder: no separator of either kind, no drive colon and no "..".
bool staysInFolder(std::string_view name);

// The existing path whose components match path without regard to case (each component
// compared as Windows would), or path unchanged when there is no such file.
std::string resolveNoCase(std::string_view path);

bool fileExists(std::string_view path);       // a regular file, tested literally (no wildcards)
bool directoryExists(std::string_view path);  // tested literally

}  // namespace platform::fs
