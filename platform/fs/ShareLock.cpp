#include "platform/fs/ShareLock.h"

#include <cerrno>
#include <sys/file.h>
#include <sys/stat.h>

namespace platform::fs {

bool lockForSharing(int fd, bool writing, unsigned shareMode) {
  if ((shareMode & kShareWrite) != 0) return true;
  // Sharing is about documents: a device such as /dev/full or a terminal is one node for the
  // whole machine, and locking it would make unrelated programs refuse each other.
  struct stat st {};
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) return true;
  const int lock = writing || (shareMode & kShareRead) == 0 ? LOCK_EX : LOCK_SH;
  int result;
  do {
    result = ::flock(fd, lock | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

}  // namespace platform::fs
