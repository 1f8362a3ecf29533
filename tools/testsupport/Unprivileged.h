#pragma once
// Checks that rest on file permissions (a read-only file, a folder nobody may write) prove
// nothing as root, who passes every permission check, and the tests run as root. Such a
// check runs here as the unprivileged user "nobody" (uid and gid 65534): in a forked child
// that dropped to that user when the tests run as root, in the test's own process otherwise.

#include <functional>
#include <string>

namespace testsupport {

struct UnprivilegedRun {
  // False only when the tests run as root and the machine has no unprivileged user: skip.
  bool ran = false;
  // What the check found wrong; empty when it passed.
  std::string failures;
};

// The check returns what it found wrong (empty: passed). Run as another user, it cannot use
// GoogleTest's assertions: their failures would stay in the child.
UnprivilegedRun runUnprivileged(const std::function<std::string()>& check);

// Gives path and everything under it to the user runUnprivileged runs as, so that the check
// can work in a test's temporary folder. Nothing happens when the tests do not run as root.
// Returns false (with why) when ownership could not be changed.
bool handOverToUnprivileged(const std::string& path, std::string* why = nullptr);

}  // namespace testsupport
