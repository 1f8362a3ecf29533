// A file renamed by the system call's number, no function of its own named.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

bool renamedByNumber(const char* from, const char* to) {
  return ::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 0) == 0;
}
