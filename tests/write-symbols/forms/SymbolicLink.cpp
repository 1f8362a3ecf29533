// A link made at a name, where a file may be expected.
#include <unistd.h>

int linkTo(const char* target, const char* at) { return ::symlink(target, at); }
