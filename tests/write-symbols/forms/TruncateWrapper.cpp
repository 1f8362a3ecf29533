// A file emptied through a wrapper of one line.
#include <unistd.h>

bool emptied(int fd) { return ::ftruncate(fd, 0) == 0; }
