/*
 * Runs one thread that sleeps in poll on two descriptors, one for inotify and one for the stop
 * signal, and calls notify_ with the drive's index when folder entries change. A start that
 * succeeds comes before watchFolder has any effect; stop ends the thread and closes both
 * descriptors.
 */
#include "data-exchange/application/explorer/DriveWatcher.h"

#include <cerrno>
#include <pthread.h>
#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace explorer {
namespace {

// The last two flags report nothing; they make the kernel refuse a path whose last part is a link
// or no folder.
constexpr std::uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                   IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW;

}  // namespace

DriveWatcher::DriveWatcher(int driveIndex, std::function<void(int)> notify)
    : driveIndex_(driveIndex), notify_(std::move(notify)) {}

DriveWatcher::~DriveWatcher() { stop(); }

bool DriveWatcher::start(const std::string& nativeRoot) {
  if (running()) return true;
  inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  stopEvent_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (inotify_ < 0 || stopEvent_ < 0 || ::inotify_add_watch(inotify_, nativeRoot.c_str(), kChanges) < 0) {
    if (inotify_ >= 0) ::close(inotify_);
    if (stopEvent_ >= 0) ::close(stopEvent_);
    inotify_ = stopEvent_ = -1;
    return false;
  }
  thread_ = std::thread([this] { run(); });
  return true;
}

void DriveWatcher::watchFolder(const std::string& nativeFolder) {
  if (inotify_ >= 0) ::inotify_add_watch(inotify_, nativeFolder.c_str(), kChanges);
}

void DriveWatcher::stop() {
  if (thread_.joinable()) {
    // Nothing reads the eventfd, so it stays readable and the signal holds even when written
    // before the thread reaches poll. Closing waits for the join, or the thread could poll a
    // closed descriptor.
    const std::uint64_t one = 1;
    (void)!::write(stopEvent_, &one, sizeof one);
    thread_.join();
  }
  if (inotify_ >= 0) ::close(inotify_);
  if (stopEvent_ >= 0) ::close(stopEvent_);
  inotify_ = stopEvent_ = -1;
}

void DriveWatcher::run() {
  sched_param idle{};
  pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    pollfd fds[2] = {{stopEvent_, POLLIN, 0}, {inotify_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[0].revents != 0) return;
    if (fds[1].revents == 0) continue;
    // Empties the queue until the non-blocking read fails, so a burst of events usually makes one
    // call.
    bool changed = false;
    while (::read(inotify_, buffer, sizeof buffer) > 0) changed = true;
    if (changed) notify_(driveIndex_);
  }
}

}  // namespace explorer
