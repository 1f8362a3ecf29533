#pragma once
// The descriptor-level steps Port and the probe share: opening a device held by nobody
// else, and waiting for it against the process clock.

#include <cstdint>
#include <optional>
#include <string>

namespace platform::serial {

struct LockedDevice {
  int fd = -1;     // open, non-blocking, flock held; -1 on failure
  bool busy = false;  // another holder has the port
  std::string error;  // why it failed, without the port name
};

// Whether path names a character device (symbolic links followed). Only those can be
// serial ports: a regular file or FIFO left where a device was expected is no port.
bool isCharacterDevice(const std::string& path);

// Opens the device for reading and writing (O_NOCTTY | O_NONBLOCK, so neither a missing
// carrier nor a controlling terminal gets in the way) and takes a non-blocking exclusive
// flock on the descriptor. Only terminal devices are opened. Modem lines and HUPCL are not
// touched (the kernel alone raises DTR/RTS at a first open and drops them at the last close
// when HUPCL is set, so a probe ends with the lines as it found them).
LockedDevice openLocked(const std::string& device);

// Whether the line is hung up (peer gone, adapter unplugged), asked without waiting.
// With VMIN and VTIME zero, read() answers 0 both when nothing waits and when the line is
// gone, and poll reports a hung-up line as readable too: only POLLHUP/POLLERR tell them apart.
bool lineHungUp(int fd);

// Waits until the descriptor is ready for events or waitMs passes (nullopt: no limit).
// Returns poll's revents, 0 on time-out, -1 with errno on failure. Time is the process
// clock's: with the real clock poll itself waits, with a test clock the wait advances it.
int waitForDevice(int fd, short events, std::optional<std::uint64_t> waitMs);

}  // namespace platform::serial
