#include "tools/testsupport/Unprivileged.h"

#include <cerrno>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

bool dropPrivileges() {
  if (::geteuid() != 0) return true;
  return ::setgroups(0, nullptr) == 0 && ::setresgid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) == 0 &&
         ::setresuid(kUnprivilegedId, kUnprivilegedId, kUnprivilegedId) == 0 && ::geteuid() == kUnprivilegedId;
}

}  // namespace

pid_t startUnprivileged(const std::function<int()>& check) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  // _exit: the child must not run the parent's exit handlers (GoogleTest's, the sanitizers').
  if (!dropPrivileges()) ::_exit(kNoUnprivilegedUser);
  ::_exit(check());
}

int finishUnprivileged(pid_t child) {
  if (child < 0) return -1;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int runUnprivileged(const std::function<int()>& check) { return finishUnprivileged(startUnprivileged(check)); }

}  // namespace testsupport
