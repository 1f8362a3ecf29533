#pragma once
// Which ports could be opened now. A probe opens each device without blocking and without
// touching modem lines or HUPCL, takes and drops the suite's lock, and closes it again; a
// port that another program holds is not listed.

#include "platform/serial/PortMap.h"

#include <string_view>
#include <vector>

namespace platform::serial {

// The ports of listPorts() that could be opened now, ordered by number.
std::vector<PortInfo> probe();

// Whether name could be opened now; false for an unknown name or a port someone holds.
bool canOpen(std::string_view name);

}  // namespace platform::serial
