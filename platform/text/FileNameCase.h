#pragma once
// Case rules for file names as the file system holds them (UTF-8). Windows matched names
// without regard to ASCII case; here only the ASCII letters fold. Every byte of a UTF-8
// character beyond ASCII is 0x80 or above, so no ASCII letter hides inside one — unlike GBK,
// whose trail bytes can look like letters (Gbk.h keeps those rules for engine text).

#include <string>
#include <string_view>

namespace platform::text {

bool fileNamesEqualNoCase(std::string_view a, std::string_view b);
std::string fileNameLower(std::string_view name);

}  // namespace platform::text
