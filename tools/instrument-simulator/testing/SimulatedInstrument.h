#pragma once
// tools/instrument-simulator started on a scenario, its pseudo-terminal registered as a COM
// port in a temporary registry; stopped (state and transcript written) on request or when
// the object goes. An instrument that acts on its own starts each session on nextSession().
//
// The object keeps the pseudo-terminal's slave end open from before the registration until
// after it is deleted. The kernel gives a freed /dev/pts number to the next pseudo-terminal
// opened anywhere on the machine, so a registration that outlives its device (the simulator
// stopped, or gone after a hang-up, while the test still opens or probes the COM port) would
// name another test's line: its flock taken, bytes written into it. Held here, the number
// stays taken, and once the simulator has ended the path is gone, so such an open fails as
// "no device" in this test alone.

#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "tools/testsupport/TestSupport.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace simulator::testing {

class SimulatedInstrument {
 public:
  SimulatedInstrument(const nlohmann::json& scenario, const std::string& comName, unsigned baud = 38400) {
    const std::string baudText = std::to_string(baud);
    scenarioPath_ = dir_.write("scenario.json", scenario.dump());
    // Everything the child needs is made before the fork: it only execs.
    const std::string program = std::string(TERRAK_BINARY_DIR) + "/tools/instrument-simulator/instrument-simulator";
    const std::string state = dir_.file("state.json");
    const std::string transcript = dir_.file("transcript.txt");
    // The simulator ends with this process, should it die before it stops the simulator (the
    // system tells the end of the thread that starts it: a test's own thread, which lives on).
    const std::string parent = std::to_string(::getpid());
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], 1);
      ::execl(program.c_str(), program.c_str(), "--scenario", scenarioPath_.c_str(), "--state-out", state.c_str(),
              "--transcript", transcript.c_str(), "--baud", baudText.c_str(), "--parent", parent.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    std::string device;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') device += c;
    ::close(out[0]);
    if (device.empty()) return;
    slaveHold_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slaveHold_ < 0) return;
    device_ = device;
    platform::registry::writeString(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey, device_,
                                    comName);
  }
  // The registration goes before the hold on the device's number.
  ~SimulatedInstrument() {
    stop();
    if (!device_.empty())
      platform::registry::deleteValue(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey, device_);
    if (slaveHold_ >= 0) ::close(slaveHold_);
  }
  SimulatedInstrument(const SimulatedInstrument&) = delete;
  SimulatedInstrument& operator=(const SimulatedInstrument&) = delete;

  bool started() const { return pid_ > 0 && !device_.empty(); }
  const std::string& device() const { return device_; }
  pid_t pid() const { return pid_; }
  // An instrument that acts on its own (the road-alignment one) starts its next session.
  void nextSession() {
    if (pid_ > 0) ::kill(pid_, SIGUSR1);
  }
  // Ends the simulator (if still running) and waits until it has written its files.
  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  nlohmann::json state() { return nlohmann::json::parse(dir_.read("state.json"), nullptr, false); }
  std::string transcript() { return dir_.read("transcript.txt"); }

 private:
  testsupport::TempDir dir_;
  std::string scenarioPath_;
  std::string device_;
  int slaveHold_ = -1;  // keeps the device's number from other pseudo-terminals while registered
  pid_t pid_ = -1;
};

}  // namespace simulator::testing
