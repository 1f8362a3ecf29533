// A file opened by fopen with its mode kept in a variable.
#include <cstdio>

std::FILE* openWithMode(const char* path, const char* mode) { return std::fopen(path, mode); }
