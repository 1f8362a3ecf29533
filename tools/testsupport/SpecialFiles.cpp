/*
 * Makes the unusual files a test needs and, through a background thread, frees a writer stuck on a
 * FIFO. The makers turn a failed system call into an exception built from errno. The thread shares
 * two flags with its owner under one mutex, and a condition variable lets the destructor cut its
 * first wait short.
 */
#include "tools/testsupport/SpecialFiles.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace testsupport {
namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path) {
  throw std::runtime_error("cannot make " + what + " " + path + ": " + std::strerror(errno));
}

}  // namespace

std::string makeFifo(const std::string& path) {
  if (::mkfifo(path.c_str(), 0600) != 0) fail("FIFO", path);
  return path;
}

std::string makeSocketFile(const std::string& path) {
  sockaddr_un address {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    // fail() reads errno, which no system call has set here.
    errno = ENAMETOOLONG;
    fail("socket", path);
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) fail("socket", path);
  const int bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  // close() may overwrite errno, and the message needs the reason bind() gave.
  const int saved = errno;
  ::close(fd);
  errno = saved;
  if (bound != 0) fail("socket", path);
  return path;
}

bool isCharacterDevice(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

// thread_ is declared last in the class, so the mutex and the flags run() uses exist before it
// starts.
FifoRescue::FifoRescue(std::string path, std::chrono::milliseconds waitFor)
    : path_(std::move(path)), waitFor_(waitFor), thread_([this] { run(); }) {}

FifoRescue::~FifoRescue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  thread_.join();
}

bool FifoRescue::rescued() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return rescued_;
}

void FifoRescue::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (stop_.wait_for(lock, waitFor_, [this] { return stopping_; })) return;
  rescued_ = true;
  // Opening for reading without blocking succeeds even when no writer has come, so the thread can
  // still be joined.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  // Drained until the object goes, so that the writer let on never meets a closed pipe.
  while (!stopping_) {
    // Unlocked while it polls, so that rescued() and the destructor need not wait for the pause to
    // end.
    lock.unlock();
    pollfd ready{fd, POLLIN, 0};
    char buffer[4096];
    // Without a writer the FIFO reads as ended at once: a pause keeps this from spinning.
    if (::poll(&ready, 1, 50) > 0 && ::read(fd, buffer, sizeof buffer) <= 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    lock.lock();
  }
  ::close(fd);
}

}  // namespace testsupport
