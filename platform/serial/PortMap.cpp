/*
 * Builds the table of COM numbers and device paths anew on each call. Registry entries come first,
 * and /dev is scanned only when they yield no usable port, so the two sources are never mixed.
 * Both listPorts and findPort start from mappedPorts, but only listPorts drops registry entries
 * whose device is not a character device.
 */
#include "platform/serial/PortMap.h"

#include "platform/registry/Registry.h"
#include "platform/serial/DeviceAccess.h"
#include "platform/serial/PortName.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace platform::serial {

namespace {

// The position in this array is the sort rank of a family, so changing the order renumbers the
// ports found under /dev.
constexpr std::array<std::string_view, 5> kFamilies{"ttyS", "ttyUSB", "ttyACM", "ttyAMA", "rfcomm"};

struct DeviceKey {
  std::size_t family;
  unsigned number;
};

// Splits a name into family rank and number: "ttyUSB12" gives family 1 and number 12. A name with
// no digits or with other characters after the prefix, such as "ttyS0a", gives nullopt.
std::optional<DeviceKey> deviceKey(std::string_view name) {
  for (std::size_t f = 0; f < kFamilies.size(); ++f) {
    if (name.substr(0, kFamilies[f].size()) != kFamilies[f]) continue;
    const std::string_view digits = name.substr(kFamilies[f].size());
    // Six digits at most keep the number at or below 999999, well inside unsigned.
    if (digits.empty() || digits.size() > 6) continue;
    unsigned number = 0;
    bool allDigits = true;
    for (char c : digits) {
      if (c < '0' || c > '9') allDigits = false;
      number = number * 10 + static_cast<unsigned>(c - '0');
    }
    if (allDigits) return DeviceKey{f, number};
  }
  return std::nullopt;
}

// ttyS0..ttyS31 exist whether or not a UART stands behind them; the kernel gives those
// without one the port type 0 (unknown).
bool hasHardware(const std::string& name) {
  if (name.rfind("ttyS", 0) != 0) return true;
  std::ifstream type("/sys/class/tty/" + name + "/type");
  int value = 1;
  // Only a type that was read as 0 hides a port; a file that cannot be opened or parsed leaves it
  // listed.
  if (type >> value) return value != 0;
  return true;
}

std::vector<PortInfo> portsFromRegistry() {
  using platform::registry::Hive;
  std::vector<PortInfo> ports;
  for (const std::string& device : platform::registry::valueNames(Hive::LocalMachine, kSerialCommKey)) {
    const auto data = platform::registry::readString(Hive::LocalMachine, kSerialCommKey, device);
    if (!data) continue;
    const unsigned number = comNumber(*data);
    // comNumber gives 0 for data that is no COM name, so such values are skipped instead of
    // failing the whole map.
    if (number == 0 || device.empty()) continue;
    const bool taken = std::any_of(ports.begin(), ports.end(), [&](const PortInfo& p) { return p.number == number; });
    if (!taken) ports.push_back({number, comName(number), device});
  }
  return ports;
}

std::vector<PortInfo> portsFromDevices() {
  std::vector<std::string> names;
  std::error_code ec;
  // With ec given, a /dev that cannot be opened produces an empty loop and so no ports, instead of
  // an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev", ec))
    names.push_back(entry.path().filename().string());
  std::vector<PortInfo> ports;
  unsigned number = 0;
  for (const std::string& name : orderSerialDevices(std::move(names))) {
    if (!isCharacterDevice("/dev/" + name) || !hasHardware(name)) continue;
    // Counts accepted devices only, so the numbers have no gaps: with ttyS0 usable, ttyS1 without
    // hardware and ttyUSB0 plugged in, ttyS0 is COM1 and ttyUSB0 is COM2.
    ++number;
    ports.push_back({number, comName(number), "/dev/" + name});
  }
  return ports;
}

}  // namespace

std::vector<std::string> orderSerialDevices(std::vector<std::string> names) {
  std::vector<std::pair<DeviceKey, std::string>> keyed;
  for (std::string& name : names)
    if (const auto key = deviceKey(name)) keyed.emplace_back(*key, std::move(name));
  // Compares numbers, not text, so ttyUSB2 comes before ttyUSB10.
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first.family != b.first.family) return a.first.family < b.first.family;
    return a.first.number < b.first.number;
  });
  std::vector<std::string> ordered;
  for (auto& [key, name] : keyed) ordered.push_back(std::move(name));
  return ordered;
}

namespace {

// The map as configured, devices unchecked: opening a mapped name that is no device says so.
std::vector<PortInfo> mappedPorts() {
  std::vector<PortInfo> ports = portsFromRegistry();
  if (ports.empty()) ports = portsFromDevices();
  std::stable_sort(ports.begin(), ports.end(), [](const PortInfo& a, const PortInfo& b) { return a.number < b.number; });
  return ports;
}

}  // namespace

std::vector<PortInfo> listPorts() {
  std::vector<PortInfo> ports = mappedPorts();
  ports.erase(std::remove_if(ports.begin(), ports.end(), [](const PortInfo& p) { return !isCharacterDevice(p.device); }),
              ports.end());
  return ports;
}

std::optional<PortInfo> findPort(std::string_view name) {
  const unsigned number = comNumber(name);
  if (number == 0) return std::nullopt;
  // The loop keeps the temporary vector alive until it ends, so the matching entry can be moved
  // out.
  for (PortInfo& port : mappedPorts())
    if (port.number == number) return std::move(port);
  return std::nullopt;
}

}  // namespace platform::serial
