#pragma once
// A file name or path read from the disk as the user reads it (UTF-8). Names are the file
// system's bytes: UTF-8 as a rule, but a folder made by a program of code page 936 holds GBK
// bytes. Each part between separators ('\' and '/') that is UTF-8 stays as it is; a part
// that is no UTF-8 but GBK is decoded as GBK; bytes neither holds show as U+FFFD. What is
// shown never names a file: paths are built from the bytes the name came with.

#include <string>
#include <string_view>

namespace platform::text {

std::string shownName(std::string_view name);

}  // namespace platform::text
