// A second name made for a file.
#include <unistd.h>

int linkIt(const char* from, const char* to) { return ::link(from, to); }
