/*
 * Probes the serial ports into one function-local static vector and hands out its address, so a
 * caller's pointer stays good across refreshes while the entries behind it are replaced.
 */
#include "data-exchange/application/startup/PortList.h"

#include "platform/serial/Probe.h"

namespace {

constexpr std::size_t kPortCapacity = 255;

std::vector<ComPortEntry>& sharedList() {
  static std::vector<ComPortEntry> list;
  return list;
}

}  // namespace

int EnumerateComPorts(std::vector<ComPortEntry>** list, bool refresh) {
  std::vector<ComPortEntry>& ports = sharedList();
  static bool probed = false;
  if (refresh) {
    ports.clear();
    probed = false;
  }
  if (!probed) {
    ports.reserve(kPortCapacity);
    for (const platform::serial::PortInfo& port : platform::serial::probe()) {
      // Numbers 1 and 255 are kept; 0 and 256 are skipped.
      if (port.number < 1 || port.number > kPortCapacity) continue;
      ports.push_back({port.name});
    }
    probed = true;
  }
  if (list != nullptr) *list = &ports;
  return static_cast<int>(ports.size());
}
