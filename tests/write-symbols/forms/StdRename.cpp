// A file renamed through the C++ library's name for the system's rename.
#include <cstdio>

int renameTheStdWay(const char* from, const char* to) { return std::rename(from, to); }
