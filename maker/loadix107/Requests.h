#pragma once
// The request codes of the upload library's own calls on maker/lkr106's connection
// (README.md), shared with the instrument simulator. No I/O.

#include <cstdint>

namespace loadix107 {

enum Request : std::uint8_t {
  kGetBaudRate = 0x40,
  kSetBaudRate = 0x41,
  kGetSwVersion = 0x42,
  kLocalMode = 0x43,
};

}  // namespace loadix107
