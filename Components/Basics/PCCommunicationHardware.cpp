/*
 * Gathers serial ports, dial-up devices and connections into one list and converts that list to
 * and from a byte image. ScanComHW fills the list through CSerialPorts and the dial-up classes,
 * then adds two fixed entries. SaveData writes what getSize measures, and LoadData reads the same
 * layout back. The port names are a process-wide list behind a mutex, rebuilt on every query.
 */
#include "Components/Basics/PCCommunicationHardware.h"

#include "Components/Basics/LittleEndian.h"
#include "Components/Basics/RasDialup.h"
#include "platform/serial/PortMap.h"

#include <cstring>
#include <mutex>

namespace {

constexpr std::size_t kNameLimit = 260;

std::mutex g_portsMutex;
std::vector<std::string> g_ports;

// The caller holds g_portsMutex. The names are built in a local list and then replace the old ones
// in one move.
void rescanPorts() {
  std::vector<std::string> names;
  for (const platform::serial::PortInfo& port : platform::serial::listPorts()) CSerialPorts::InsertSorted(names, port.name);
  g_ports = std::move(names);
}

}  // namespace

// Expects names to be in order already, so an equal name is met before any greater one. "COM3" put
// into "COM1", "COM10" stops at the longer "COM10" and lands between them.
void CSerialPorts::InsertSorted(std::vector<std::string>& names, const std::string& name) {
  for (auto it = names.begin(); it != names.end(); ++it) {
    if (*it == name) return;
    if (it->size() > name.size() || (it->size() == name.size() && *it > name)) {
      names.insert(it, name);
      return;
    }
  }
  names.push_back(name);
}

int CSerialPorts::GetSerialPortCount() {
  std::lock_guard<std::mutex> lock(g_portsMutex);
  rescanPorts();
  return static_cast<int>(g_ports.size());
}

bool CSerialPorts::GetSerialPortName(int index, char* buffer) {
  if (!buffer) return false;
  std::lock_guard<std::mutex> lock(g_portsMutex);
  // The list may have changed since the count was taken, so an index can name another port or fall
  // past the end, which gives an empty name.
  rescanPorts();
  const std::string name = index >= 0 && static_cast<std::size_t>(index) < g_ports.size()
                               ? g_ports[static_cast<std::size_t>(index)].substr(0, kNameLimit)
                               : std::string();
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return true;
}

void CPCCommunicationHardware::ScanComHW() {
  char name[kNameLimit + 1];
  const int ports = CSerialPorts::GetSerialPortCount();
  // The test for an empty name skips ports that vanished after the count.
  for (int i = 0; i < ports; ++i)
    if (CSerialPorts::GetSerialPortName(i, name) && name[0]) entries_.push_back({0, name});
  const CRasDevices devices;
  char device[129];
  // Modems and ISDN adapters are numbered from 1, the connections below from 0.
  for (int n = 1; n <= devices.GetModemCount(); ++n)
    if (devices.GetModemName(n, device)) entries_.push_back({1, device});
  for (int n = 1; n <= devices.GetISDNCount(); ++n)
    if (devices.GetISDNName(n, device)) entries_.push_back({1, device});
  const CRasConnections connections;
  char entry[257];
  for (int i = 0; i < connections.GetRasConnectionCount(); ++i)
    if (connections.GetRasConnectionName(i, entry)) entries_.push_back({2, std::string(entry).substr(0, kNameLimit)});
  entries_.push_back({3, "TCP/IP"});
  entries_.push_back({4, "AccessRouter"});
}

int CPCCommunicationHardware::getSize() {
  // Eight bytes for header word and count; each entry adds four for its kind and one for the
  // terminating zero. A single "COM3" gives 8 + 4 + 5 = 17.
  std::size_t size = 8;
  for (const CommunicationHardwareEntry& e : entries_) size += e.name.size() + 5;
  return static_cast<int>(size);
}

void CPCCommunicationHardware::SaveData(BYTE* buffer) {
  if (!buffer) return;
  basics::le::putI32(buffer, header_);
  basics::le::putU32(buffer + 4, static_cast<std::uint32_t>(entries_.size()));
  BYTE* at = buffer + 8;
  for (const CommunicationHardwareEntry& e : entries_) {
    basics::le::putI32(at, e.kind);
    std::memcpy(at + 4, e.name.c_str(), e.name.size() + 1);
    at += e.name.size() + 5;
  }
}

bool CPCCommunicationHardware::LoadData(const BYTE* buffer, std::size_t length) {
  if (!buffer || length < 8) return false;
  const std::int32_t header = basics::le::getI32(buffer);
  const std::uint32_t count = basics::le::getU32(buffer + 4);
  // Entries are parsed into a local list, so a refused image leaves the current entries and header
  // untouched.
  std::vector<CommunicationHardwareEntry> entries;
  std::size_t at = 8;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Five bytes is the smallest record, a kind and an empty name. The offset never passes length,
    // so the subtraction cannot wrap.
    if (length - at < 5) return false;
    const BYTE* name = buffer + at + 4;
    const void* end = std::memchr(name, 0, length - at - 4);
    if (!end) return false;
    const std::size_t nameLength = static_cast<std::size_t>(static_cast<const BYTE*>(end) - name);
    entries.push_back({basics::le::getI32(buffer + at),
                       std::string(reinterpret_cast<const char*>(name), std::min(nameLength, kNameLimit))});
    // Advances by the stored length, even when the name kept was cut to the limit.
    at += nameLength + 5;
  }
  entries_ = std::move(entries);
  header_ = header;
  return true;
}
