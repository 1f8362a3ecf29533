#pragma once
// Running a check as an unprivileged user. Tests run as root, for whom permission bits do
// not bite; a forked child that takes the "nobody" ids sees them as a user would. Run by a
// user already, the child keeps that user.

#include <functional>
#include <sys/types.h>

namespace testsupport {

inline constexpr uid_t kUnprivilegedId = 65534;
// The exit code of a child that could not take an unprivileged user.
inline constexpr int kNoUnprivilegedUser = 77;

// Forks a child that drops to kUnprivilegedId (user and group, no supplementary groups)
// when this process is root, runs check and exits with its result (0 for success).
// Returns the child's id; finishUnprivileged gives its exit code.
pid_t startUnprivileged(const std::function<int()>& check);
// Waits for the child; its exit code, or -1 when it did not exit normally.
int finishUnprivileged(pid_t child);
// Both at once.
int runUnprivileged(const std::function<int()>& check);

}  // namespace testsupport
