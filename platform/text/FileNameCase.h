#pragma once
// Case rules for file names as the file system holds them (UTF-8). Windows matched names
// without regard to ASCII case; here only the ASCII letters fold. Every byte of a UTF-8
// character beyond ASCII is 0x80 or above, so no ASCII letter hides inside one — unlike GBK,
// whose trail bytes can look like letters (Gbk.h keeps those rules for engine text).
//
// Names are compared as they read: a name that is no UTF-8 but GBK (copied from a Chinese
// Windows machine) reads as its GBK characters, so "道路.crf" in GBK bytes is the same name
// as "道路.crf" in UTF-8, as it was for the Windows programs that wrote it; bytes that are
// neither compare as they are (ASCII letters folded).

#include <string>
#include <string_view>

namespace platform::text {

// Whether two names read the same, ASCII letters without regard to case.
bool fileNamesEqualNoCase(std::string_view a, std::string_view b);
// Whether two names are one spelling but for the case of ASCII letters: both UTF-8, or both
// in the same other bytes (GBK compared by its characters, so a trail byte that looks like a
// letter is no letter). A name in GBK bytes and its UTF-8 twin read the same, yet they are two
// files beside each other: a name whose bytes the disk does not hold is never taken for its
// twin in the other encoding.
bool fileNameSpellingsEqualNoCase(std::string_view a, std::string_view b);
std::string fileNameLower(std::string_view name);
// What every name that reads the same as name shares: the name as it reads (a name in GBK
// bytes as its characters), ASCII letters lowered. Two names with one key are one name to a
// user and to a Windows file system.
std::string fileNameKey(std::string_view name);
// The name a Windows file system gives a typed name: its trailing dots and blanks dropped
// ("tdot." names "tdot", "e.txt. " names "e.txt"); "" for a name of dots and blanks alone.
std::string fileNameAsStored(std::string_view typed);

}  // namespace platform::text
