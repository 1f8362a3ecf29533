#pragma once
// The two port utilities of the settings page: whether a port is taken, and the list of
// ports that could be opened, kept between calls.

#include <string>
#include <vector>

class CSerialPortUtil {
 public:
  // 1 when the port cannot be opened now (held by another program, or no such port).
  static int IsOpen(const char* portName);
};

struct PortEntry {
  std::string name;   // "COM3"
  int available = 1;  // always 1: ports that cannot be opened are not listed
};

// Probes COM1 to COM255 when the list is empty or refresh is set, else keeps the last
// probe's list. ports (may be null) receives the list; answers its size.
int EnumeratePorts(const std::vector<PortEntry>** ports, int refresh);
