/*
 * Makes renames and removals fail on demand by defining renameat2 and unlink in the test program
 * itself. A MoveFaults object fills one process-wide record, both functions look there first, and
 * a call that matches no fault goes on to the kernel. As there is one record, a second object
 * replaces the first one's faults, and the end of either disarms both.
 */
#include "MoveFaults.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct Faults {
  std::string from;
  std::string to;
  std::vector<std::pair<std::string, int>> removals;
};

std::optional<Faults>& armed() {
  static std::optional<Faults> faults;
  return faults;
}

// /a/b holds /a/b and /a/b/c but not /a/bc: the character after the prefix must be a slash.
bool inside(const char* path, const std::string& folder) {
  const std::string p(path ? path : "");
  return p == folder || (p.size() > folder.size() && p.compare(0, folder.size(), folder) == 0 && p[folder.size()] == '/');
}

}  // namespace

namespace orvik::test {

MoveFaults::MoveFaults(std::string fromFolder, std::string toFolder) {
  armed() = Faults{std::move(fromFolder), std::move(toFolder), {}};
}

MoveFaults::~MoveFaults() { armed().reset(); }

void MoveFaults::failRemoving(std::string path, int error) { armed()->removals.emplace_back(std::move(path), error); }

}  // namespace orvik::test

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) noexcept {
  // Between two devices, either way.
  if (const auto& faults = armed(); faults && ((inside(from, faults->from) && inside(to, faults->to)) ||
                                               (inside(from, faults->to) && inside(to, faults->from)))) {
    errno = EXDEV;
    return -1;
  }
  // The raw system call is needed because calling renameat2 by name would come back here.
  return static_cast<int>(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
}

extern "C" int unlink(const char* path) noexcept {
  if (const auto& faults = armed())
    for (const auto& [named, error] : faults->removals)
      if (inside(path, named)) {
        errno = error;
        return -1;
      }
  return static_cast<int>(::syscall(SYS_unlinkat, AT_FDCWD, path, 0));
}
