#pragma once
// A file name or path read from the disk as the user reads it (UTF-8). Names are the file
// system's bytes: UTF-8 as a rule, but a folder made by a program of code page 936 holds GBK
// bytes. Each part between separators (NameSeparators.h) that is UTF-8 stays as it is; a part
// that is no UTF-8 but GBK is decoded as GBK; bytes neither holds show as U+FFFD. What is
// shown never names a file: paths are built from the bytes the name came with.

#include <functional>
#include <string>
#include <string_view>

namespace platform::text {

std::string shownName(std::string_view name);

// The mark a name in GBK bytes carries beside its UTF-8 twin, which reads the same.
inline constexpr std::string_view kGbkTwinMark = " (GBK)";
// shownName among the names of one folder: a name in GBK bytes that reads as a name spelt so
// beside it (its UTF-8 twin) is told apart, "测量.tesk (GBK)". spelt answers whether a name
// beside it holds those bytes.
std::string shownNameBeside(std::string_view name, const std::function<bool(const std::string&)>& spelt);

}  // namespace platform::text
