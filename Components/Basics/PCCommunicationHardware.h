#pragma once
// Every way this PC can reach a remote station: its serial ports, modems and ISDN
// adapters, dial-up connections, TCP/IP and an access router, kept as one list that is
// saved into and loaded from a byte image. CSerialPorts lists the serial ports from
// platform/serial's port list, sorted by name length, then text ("COM2" before "COM10").

#include "Components/Basics/IPersistData.h"

#include <cstdint>
#include <string>
#include <vector>

struct CommunicationHardwareEntry {
  std::int32_t kind = 0;  // 0 serial port, 1 modem or ISDN adapter, 2 dial-up, 3 network, 4 access router
  std::string name;       // at most 260 characters
};

class CPCCommunicationHardware : public IPersistData {
 public:
  CPCCommunicationHardware() = default;
  ~CPCCommunicationHardware() override = default;

  // Appends what this PC offers; a second scan appends everything again.
  void ScanComHW();
  bool LoadData(const BYTE* buffer, std::size_t length) override;
  void SaveData(BYTE* buffer) override;
  int getSize() override;

  const std::vector<CommunicationHardwareEntry>& Entries() const { return entries_; }
  std::int32_t HeaderWord() const { return header_; }

 private:
  std::vector<CommunicationHardwareEntry> entries_;
  std::int32_t header_ = 0;
};

class CSerialPorts {
 public:
  // Lists the ports anew; their number.
  static int GetSerialPortCount();
  // The name of the port at index (empty outside the list); false only for a null buffer,
  // which holds at least 261 bytes.
  static bool GetSerialPortName(int index, char* buffer);
  // Names inserted keeping the order: shorter first, then by text; a name already there is
  // not added again.
  static void InsertSorted(std::vector<std::string>& names, const std::string& name);
};
