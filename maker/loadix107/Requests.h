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
  kGetApplHandle = 0x44,
  kDelPrgm = 0x45,
  kGetPrgmInfo = 0x46,
  kGetPrgmInfoFx = 0x47,
  kGetMemoryResources = 0x48,
  kGetMemInfo = 0x49,
  kFlashStatus = 0x4A,
};

}  // namespace loadix107
