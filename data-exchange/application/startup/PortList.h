#pragma once
// The program's shared list of usable serial ports: one process-wide list, ascending port
// number, rebuilt in place on a refresh. A port that does not exist or that another program
// holds is not listed (platform/serial's probe). No Qt.

#include <string>
#include <vector>

struct ComPortEntry {
  std::string name;  // "COM1"
};

// Stores the list's address in list and answers its number of entries. The first call, and
// every call with refresh, probe the ports; other calls answer the list unchanged.
int EnumerateComPorts(std::vector<ComPortEntry>** list, bool refresh);
