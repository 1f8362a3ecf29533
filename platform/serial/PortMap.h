#pragma once
// Which device stands behind a COM name. The map is the registry key
// HKLM\HARDWARE\DEVICEMAP\SERIALCOMM, as Windows keeps it: value name = device path,
// data = "COMn". Where that key holds no such value, the serial devices under /dev are
// numbered COM1, COM2, ... in the order of orderSerialDevices.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::serial {

inline constexpr const char* kSerialCommKey = "HARDWARE\\DEVICEMAP\\SERIALCOMM";

struct PortInfo {
  unsigned number = 0;  // n of COMn
  std::string name;     // "COMn"
  std::string device;   // "/dev/ttyUSB0"
};

// Every known port whose device is a character device, ordered by number. A COM number
// mapped twice keeps its first device.
std::vector<PortInfo> listPorts();

// The port of a COM name (see PortName.h); nullopt when the name is no COM name or unknown.
// The device is not checked here: opening it tells a mapped name that is no device.
std::optional<PortInfo> findPort(std::string_view name);

// Device names under /dev ("ttyS0", "ttyUSB1", ...) that are serial ports, ordered as they
// are numbered: on-board ports first, then USB adapters, modems, board UARTs and Bluetooth,
// each family by its number. Other names are dropped.
std::vector<std::string> orderSerialDevices(std::vector<std::string> names);

}  // namespace platform::serial
