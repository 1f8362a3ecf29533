// A file opened for writing with its flags kept in a variable.
#include <fcntl.h>

int openWithFlags(const char* path) {
  const int flags = O_WRONLY | O_CREAT;
  return ::open(path, flags, 0644);
}
