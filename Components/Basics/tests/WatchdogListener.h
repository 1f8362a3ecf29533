/*
 * Receives watchdog notices on a datagram socket and turns them into records that a test can
 * check. Creating a listener points XDG_RUNTIME_DIR to its own folder and binds the socket there,
 * so it has to exist before the code under test sends; receive then collects the notices in the
 * order they arrive.
 */
#pragma once
// Plays the watchdog supervisor of this process in tests: binds "Watchdog_<pid>" in a
// private run-time folder and collects the notices.

#include "Components/Basics/LittleEndian.h"
#include "Components/Basics/WatchdogNotice.h"
#include "tools/testsupport/TestSupport.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

struct WatchdogRecord {
  std::uint32_t kind = 0;
  std::uint32_t threadId = 0;
  std::uint32_t flag = 0;
  std::string name;
};

class WatchdogListener {
 public:
  WatchdogListener() : runtime_("XDG_RUNTIME_DIR", dir_.path()) {
    const std::string path = CWatchdogNotifier::SocketPath();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zeroed and its last byte left out of the copy, so the path stays terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
      throw std::runtime_error("cannot bind the watchdog socket " + path);
  }
  ~WatchdogListener() { ::close(fd_); }

  // The notices that arrived until count were there or waitMs (real time) passed.
  std::vector<WatchdogRecord> receive(std::size_t count, int waitMs = 10000) {
    std::vector<WatchdogRecord> records;
    // waitMs starts anew for each datagram, so the whole call may take longer than that.
    while (records.size() < count) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, waitMs) <= 0) break;
      // The 16 spare bytes let a datagram that is too long show by its length and, being zero, end
      // a name that fills its field.
      unsigned char notice[kWatchdogNoticeBytes + 16] = {0};
      const ssize_t got = ::recv(fd_, notice, sizeof notice, 0);
      if (got != static_cast<ssize_t>(kWatchdogNoticeBytes)) continue;
      WatchdogRecord record;
      record.kind = basics::le::getU32(notice);
      record.threadId = basics::le::getU32(notice + 4);
      record.flag = basics::le::getU32(notice + 8);
      record.name = reinterpret_cast<const char*>(notice + 12);
      records.push_back(record);
    }
    return records;
  }

 private:
  // Declared before runtime_, whose initializer needs the path.
  testsupport::TempDir dir_;
  testsupport::ScopedEnv runtime_;
  int fd_ = -1;
};
