#pragma once
// Line settings turned into a termios record: raw bytes both ways, no flow control, the
// receiver on and modem-status lines ignored. HUPCL is left as the device has it, so
// closing never drops DTR unless the device was set up that way.

#include "platform/serial/LineSettings.h"

#include <string>

#include <termios.h>

namespace platform::serial {

struct TermiosOutcome {
  bool ok = true;
  std::string error;  // what is not supported, e.g. "baud rate 1000 is not supported"
  std::string note;   // what was changed on the way, e.g. 1.5 stop bits sent as 2
};

// Changes tio only when the settings are all supported.
TermiosOutcome applyLineSettings(const LineSettings& settings, termios& tio);

}  // namespace platform::serial
