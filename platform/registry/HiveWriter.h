#pragma once
// Writes a hive in the REGEDIT4 export format with CR LF line ends, keys and values in
// their order. Texts holding a line break or a NUL byte cannot stand between quotes; they
// are written as hex(1) so that they read back unchanged.

#include "platform/registry/HiveContent.h"

#include <string>

namespace platform::registry {

std::string writeHive(const HiveContent& hive);

}  // namespace platform::registry
