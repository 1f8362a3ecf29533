#pragma once
// Separators in a name of the disk's bytes, in either form ("C:\测试\乗表.txt",
// "/home/u/乗表.txt"). Each part between separators is UTF-8 as a rule, but a file or folder
// that a program of code page 936 named holds GBK bytes, where 0x5C may be the second byte of
// a character ("乗" is 0x81 0x5C). A part is UTF-8 when its bytes up to the first '\' or '/'
// are; in any other part that could be GBK a '\' is a separator only where it stands as a
// character of its own (Gbk.h); in a part holding a byte GBK never holds as a character (0x80,
// 0xFF) every '\' is one. A '/' is always one: no character of either encoding holds 0x2F.
// Engine text, all GBK, is searched by Gbk.h alone.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

// The first separator at or after partStart, which is where a part begins (0, or just after a
// separator); npos when there is none.
std::size_t findNameSeparator(std::string_view name, std::size_t partStart = 0);
// The last separator; npos when there is none.
std::size_t findLastNameSeparator(std::string_view name);
// Whether the name ends in a separator ("C:\乗" does not).
bool endsInNameSeparator(std::string_view name);
// The name with each '\' that is a separator turned into '/'.
std::string withSlashSeparators(std::string_view name);

}  // namespace platform::text
