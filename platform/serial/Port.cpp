/*
 * Drives one serial descriptor from opening to closing. Opening resolves the COM name through the
 * port map, takes the device with its lock and then applies the line settings; a failure at any
 * step leaves the port closed. Reads and writes try the non-blocking call first and sleep in
 * waitForDevice only when nothing moved, for as long as the time-outs still allow. Failures come
 * back as Status values built from name_, which open therefore sets before its first check.
 */
#include "platform/serial/Port.h"

#include "platform/process/Clock.h"
#include "platform/serial/DeviceAccess.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/PortName.h"
#include "platform/serial/ReadTimer.h"
#include "platform/serial/TermiosSetup.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform::serial {

namespace {

constexpr std::size_t kChunk = 4096;

std::uint64_t nowMs() { return platform::process::clock().tickMs(); }

// EINTR is counted here too, so an interrupted call is simply tried again through the same path as
// an empty or full queue.
bool wouldBlock(int err) { return err == EAGAIN || err == EWOULDBLOCK || err == EINTR; }

constexpr const char* kHungUp = "the line was hung up (peer gone or adapter unplugged)";
const std::string kHungUpReading = std::string(kHungUp) + " while reading";
const std::string kHungUpWriting = std::string(kHungUp) + " while writing";

}  // namespace

Port::~Port() { close(); }

// Leaves other with fd_ at -1, so its destructor closes nothing and the descriptor keeps a single
// owner.
Port::Port(Port&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      device_(std::move(other.device_)),
      timeouts_(other.timeouts_) {}

Port& Port::operator=(Port&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far must be released before fd_ is overwritten, or it would leak with
    // its lock still held.
    close();
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    device_ = std::move(other.device_);
    timeouts_ = other.timeouts_;
  }
  return *this;
}

Status Port::failure(const std::string& what) const {
  return Status{false, (name_.empty() ? std::string("serial port") : name_) + ": " + what, {}};
}

Status Port::failureErrno(const std::string& what) const { return failure(what + ": " + std::strerror(errno)); }

// A hung-up terminal fails reads and writes with EIO; say what happened rather than errno.
Status Port::hungUpOr(const std::string& what, const std::string& hungUp) const {
  // Saved because the poll inside lineHungUp can change errno before failureErrno turns it into
  // text.
  const int err = errno;
  if (err == EIO && lineHungUp(fd_)) return failure(hungUp);
  errno = err;
  return failureErrno(what);
}

Status Port::open(std::string_view name, const LineSettings& settings) {
  close();
  name_ = std::string(name);
  if (comNumber(name) == 0) return failure("not a serial port name (COM1, COM2, ...)");
  const auto port = findPort(name);
  if (!port) return failure("no such serial port");
  // From here on errors use the map's spelling: a port opened as "com3" is reported as "COM3".
  name_ = port->name;
  LockedDevice device = openLocked(port->device);
  if (device.fd < 0) return failure(device.error);
  fd_ = device.fd;
  device_ = port->device;
  // Keeps out openers outside the suite that do not look at the flock (root is not kept
  // out, the flock still stops the suite's own programs).
  ::ioctl(fd_, TIOCEXCL);
  timeouts_ = Timeouts{};
  Status configured = configure(settings);
  // The message in configured is already complete, so the calls made while closing cannot alter
  // it.
  if (!configured) close();
  return configured;
}

Status Port::configure(const LineSettings& settings) {
  if (!isOpen()) return failure("the port is not open");
  termios tio{};
  if (::tcgetattr(fd_, &tio) != 0) return failureErrno("cannot read the line settings of " + device_);
  // Works on the settings just read from the line, and they are written back only on success, so
  // refused settings leave the line as it was.
  const TermiosOutcome outcome = applyLineSettings(settings, tio);
  if (!outcome.ok) return failure(outcome.error);
  if (::tcsetattr(fd_, TCSANOW, &tio) != 0) return failureErrno("cannot set the line settings of " + device_);
  Status status;
  if (!outcome.note.empty()) status.note = name_ + ": " + outcome.note;
  return status;
}

Status Port::setTimeouts(const Timeouts& timeouts) {
  if (!isOpen()) return failure("the port is not open");
  timeouts_ = timeouts;
  return {};
}

Status Port::read(std::size_t count, std::string& received) {
  if (!isOpen()) return failure("the port is not open");
  // The total time-out is fixed here from count and the start time; later calls of setTimeouts
  // affect only later reads.
  ReadTimer timer(timeouts_, count, nowMs());
  std::size_t got = 0;
  char buffer[kChunk];
  while (got < count) {
    // The limit keeps bytes beyond count in the queue for the next read. For a count of 5000 the
    // first call asks for 4096 bytes and, if all arrive, the second for 904.
    const ssize_t n = ::read(fd_, buffer, std::min(sizeof buffer, count - got));
    if (n > 0) {
      received.append(buffer, static_cast<std::size_t>(n));
      got += static_cast<std::size_t>(n);
      // The time-out is not looked at after a successful read: the loop drains what is already
      // waiting first, even in the mode that returns at once.
      timer.bytesArrived(nowMs());
      continue;
    }
    if (n < 0 && !wouldBlock(errno)) return hungUpOr("read failed", kHungUpReading);
    // Nothing was read: a gone line answers so for ever, so it ends the read as an error
    // instead of an endless or "successful" empty wait.
    if (lineHungUp(fd_)) return failure(kHungUpReading);
    // Zero means the time-outs have ended the read. That is a success, with received holding
    // whatever came, possibly nothing.
    const auto wait = timer.waitMs(nowMs());
    if (wait && *wait == 0) break;
    // Only a failed wait matters here. After a time-out or a hang-up the loop reads once more, and
    // the checks above then decide how the read ends.
    if (waitForDevice(fd_, POLLIN, wait) < 0) return failureErrno("waiting for data failed");
  }
  return {};
}

Status Port::write(std::string_view bytes, std::size_t& written) {
  written = 0;
  if (!isOpen()) return failure("the port is not open");
  auto& clock = platform::process::clock();
  // One deadline covers the whole write; sending a part of the bytes does not extend it.
  const auto deadline = writeDeadline(timeouts_, bytes.size(), clock.tickMs());
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && !wouldBlock(errno)) return hungUpOr("write failed", kHungUpWriting);
    std::optional<std::uint64_t> wait;
    if (deadline) {
      const std::uint64_t now = clock.tickMs();
      // A time-out is a success with written below bytes.size(), so callers must compare the two.
      if (now >= *deadline) break;
      wait = *deadline - now;
    }
    const int ready = waitForDevice(fd_, POLLOUT, wait);
    if (ready < 0) return failureErrno("waiting to send failed");
    // When POLLOUT is reported together with an error flag, the next write is left to find out
    // what is wrong.
    if ((ready & (POLLHUP | POLLERR | POLLNVAL)) && !(ready & POLLOUT)) return failure(kHungUpWriting);
  }
  return {};
}

Status Port::purge(unsigned what) {
  if (!isOpen()) return failure("the port is not open");
  const bool input = what & kPurgeInput;
  const bool output = what & kPurgeOutput;
  if (!input && !output) return {};
  const int queue = input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH;
  if (::tcflush(fd_, queue) != 0) return failureErrno("cannot purge the queues");
  return {};
}

std::size_t Port::inputWaiting() const {
  int count = 0;
  // A negative count is refused because the cast to std::size_t would turn it into a huge number.
  if (!isOpen() || ::ioctl(fd_, FIONREAD, &count) != 0 || count < 0) return 0;
  return static_cast<std::size_t>(count);
}

std::optional<bool> Port::carrier() const {
  int bits = 0;
  if (!isOpen() || ::ioctl(fd_, TIOCMGET, &bits) != 0) return std::nullopt;
  return (bits & TIOCM_CAR) != 0;
}

// A second call does nothing. name_ is kept, so a later "the port is not open" still says which
// port.
void Port::close() {
  if (fd_ < 0) return;
  // The exclusive flag lives on the device, not the descriptor: a device that stays open
  // elsewhere (a pseudo-terminal's other users) would otherwise keep refusing openers.
  ::ioctl(fd_, TIOCNXCL);
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
  device_.clear();
}

}  // namespace platform::serial
