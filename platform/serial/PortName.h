#pragma once
// Windows serial-port names. A COM name is "COM" (any case) and the port number in decimal,
// optionally behind the device prefix "\\.\" that call sites use for ports above 9.

#include <string>
#include <string_view>

namespace platform::serial {

// 3 for "COM3", 12 for "com12", 123 for "COM123", 12 for "\\.\COM12"; 0 for anything that is
// not a COM name ("LPT1", "COM", "COM0", "COM1a", "COM 1").
unsigned comNumber(std::string_view name);

// "COM3" for 3.
std::string comName(unsigned number);

}  // namespace platform::serial
