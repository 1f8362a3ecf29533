#include "platform/fs/ShareLock.h"

#include <cerrno>
#include <sys/file.h>

namespace platform::fs {

bool lockForSharing(int fd, bool writing, unsigned shareMode) {
  if ((shareMode & kShareWrite) != 0) return true;
  const int lock = writing || (shareMode & kShareRead) == 0 ? LOCK_EX : LOCK_SH;
  int result;
  do {
    result = ::flock(fd, lock | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace platform::fs
