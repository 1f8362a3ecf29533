// A file removed through the C library's remove.
#include <cstdio>

int removeTheStdWay(const char* path) { return std::remove(path); }
