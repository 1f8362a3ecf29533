/*
 * Runs the file service on a background thread that polls the pseudo-terminal's master end, feeds
 * in arriving bytes and writes the answers back, with a mutex guarding the service while a test
 * reads its transcript.
 */
#include "FileServicePeer.h"

#include <poll.h>
#include <unistd.h>

namespace upload::testing {

FileServicePeer::FileServicePeer(const nlohmann::json& config) : service_(config) {
  thread_ = std::thread([this] { run(); });
}

FileServicePeer::~FileServicePeer() {
  // The loop sees this flag after a poll of at most 20 ms, so the join does not wait for more
  // input.
  stop_ = true;
  thread_.join();
}

void FileServicePeer::run() {
  while (!stop_) {
    pollfd p{pty_.masterFd(), POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0 || (p.revents & POLLIN) == 0) continue;
    char bytes[1024];
    const ssize_t n = ::read(pty_.masterFd(), bytes, sizeof bytes);
    if (n <= 0) continue;
    simulator::Routed routed;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      routed = service_.feed(std::string(bytes, static_cast<std::size_t>(n)));
    }
    if (!routed.out.bytes.empty()) pty_.writeMaster(routed.out.bytes);
  }
}

std::vector<std::string> FileServicePeer::transcript() {
  std::lock_guard<std::mutex> lock(mutex_);
  return service_.transcript();
}

int FileServicePeer::count(const std::string& call) {
  int n = 0;
  for (const std::string& line : transcript()) {
    // The space and # after the name keep a longer call name with the same beginning from being
    // counted.
    if (line.rfind("PC: " + call + " #", 0) == 0) ++n;
  }
  return n;
}

}  // namespace upload::testing
