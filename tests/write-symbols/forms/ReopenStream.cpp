// A standard stream sent to a file by name.
#include <cstdio>

bool logToFile(const char* path) { return std::freopen(path, "w", stdout) != nullptr; }
