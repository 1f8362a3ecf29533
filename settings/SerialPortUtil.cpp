/*
 * Answers whether a port can be opened and keeps one list of usable ports for the whole process.
 */
#include "settings/SerialPortUtil.h"

#include "platform/serial/Probe.h"

namespace {

constexpr unsigned kHighestProbedPort = 255;

std::vector<PortEntry>& portList() {
  static std::vector<PortEntry> list = [] {
    std::vector<PortEntry> initial;
    initial.reserve(4);
    return initial;
  }();
  return list;
}

}  // namespace

int CSerialPortUtil::IsOpen(const char* portName) {
  return portName == nullptr || !platform::serial::canOpen(portName);
}

int EnumeratePorts(const std::vector<PortEntry>** ports, int refresh) {
  std::vector<PortEntry>& list = portList();
  // An empty list is probed again even without refresh, so a port plugged in later is found.
  if (list.empty() || refresh) {
    list.clear();
    for (const platform::serial::PortInfo& port : platform::serial::probe())
      if (port.number <= kHighestProbedPort) list.push_back({port.name, 1});
  }
  // The caller gets the shared list itself, which a later refresh rewrites.
  if (ports != nullptr) *ports = &list;
  return static_cast<int>(list.size());
}
