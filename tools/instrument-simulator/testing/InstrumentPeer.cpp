#include "tools/instrument-simulator/testing/InstrumentPeer.h"

#include <poll.h>
#include <unistd.h>

namespace simulator::testing {

InstrumentPeer::InstrumentPeer(const nlohmann::json& upload, const nlohmann::json& files)
    : service_(upload, files) {
  thread_ = std::thread([this] { run(); });
}

InstrumentPeer::~InstrumentPeer() {
  stop_ = true;
  thread_.join();
}

void InstrumentPeer::run() {
  while (!stop_) {
    pollfd p{pty_.masterFd(), POLLIN, 0};
    if (::poll(&p, 1, 2) <= 0 || (p.revents & POLLIN) == 0) continue;
    char bytes[1024];
    const ssize_t n = ::read(pty_.masterFd(), bytes, sizeof bytes);
    if (n <= 0 || silent_) continue;
    simulator::EngineOutput out;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      out = service_.feed(std::string(bytes, static_cast<std::size_t>(n)));
    }
    if (!out.bytes.empty()) pty_.writeMaster(out.bytes);
  }
}

std::vector<std::string> InstrumentPeer::transcript() {
  std::lock_guard<std::mutex> lock(mutex_);
  return service_.transcript();
}

nlohmann::json InstrumentPeer::state() {
  std::lock_guard<std::mutex> lock(mutex_);
  return service_.state();
}

int InstrumentPeer::count(const std::string& call) {
  int n = 0;
  for (const std::string& line : transcript()) {
    if (line.rfind("PC: " + call + " #", 0) == 0) ++n;
  }
  return n;
}

}  // namespace simulator::testing
