#pragma once
// Ending a process as a service manager stops a service: SIGTERM, a bounded wait for it to
// end by itself (its own clean-up: a pppd ends its connect script), then SIGKILL. The
// process is held by a pidfd, so no other process that got its id is ever signalled.

#include <cstdint>

#include <sys/types.h>

namespace platform::process {

// Ends the process pidfd refers to; the wait runs on the process's clock. True when it had
// ended, or ended within graceMs of the SIGTERM; false when it had to be killed.
bool endProcess(int pidfd, std::uint32_t graceMs);
// The same for a process group that pidfd's process leads (pidfd -1 once the leader is
// gone): SIGTERM to the group, up to graceMs for the leader and every process left in the
// group to end, then SIGKILL to the group. True when nothing had to be killed.
bool endProcessGroup(int pidfd, pid_t group, std::uint32_t graceMs);

}  // namespace platform::process
