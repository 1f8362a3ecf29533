#pragma once
// The program's own file and folder, by the bytes of the executable's path as the kernel
// gives them (/proc/self/exe): a suite installed in a folder named in GBK bytes finds its
// files there. Qt's text of it (applicationDirPath) holds such a name as U+FFFD and names
// nothing.

#include <filesystem>

namespace platform::fs {

// Empty where the kernel does not tell.
std::filesystem::path programFile();
std::filesystem::path programFolder();

}  // namespace platform::fs
