/*
 * Finds out whether a port is free by opening and locking its device, then closing it at once. The
 * answer describes that moment only: another program can take the port before the caller opens it.
 */
#include "platform/serial/Probe.h"

#include "platform/serial/DeviceAccess.h"

#include <unistd.h>

namespace platform::serial {

namespace {

bool deviceFree(const std::string& device) {
  const LockedDevice opened = openLocked(device);
  if (opened.fd < 0) return false;
  ::close(opened.fd);
  return true;
}

}  // namespace

std::vector<PortInfo> probe() {
  std::vector<PortInfo> free;
  for (PortInfo& port : listPorts())
    if (deviceFree(port.device)) free.push_back(std::move(port));
  return free;
}

bool canOpen(std::string_view name) {
  const auto port = findPort(name);
  return port && deviceFree(port->device);
}

}  // namespace platform::serial
