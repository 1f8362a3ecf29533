// A file opened for writing by a call split over two lines.
#include <fcntl.h>

int openTwoLines(const char* path) {
  return ::open(path,
                O_WRONLY | O_CREAT | O_TRUNC, 0644);
}
