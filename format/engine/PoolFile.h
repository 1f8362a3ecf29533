#pragma once
// The string pool's file, pool.dat: little-endian, no header. A 32-bit count, then per
// string in key order: 640 and the five 128-byte texts (NUL-terminated); 6 and the string
// key (kind, sub-kind, block type, a reserved byte, 16-bit code); the text's length
// (0..1927) and the text without NUL; the variable count and per variable 6 and the
// reference (16-bit code, unit kind, value type, unit, flags).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "format/engine/FrtFormatString.h"

namespace format {

// The most a pool file may hold. The reader refuses a larger file, and a save that would
// write one is refused before anything is written, so a pool saved can always be read back.
inline constexpr std::size_t kPoolFileLimit = std::size_t{16} << 20;

struct PoolFileError {
  std::size_t offset = 0;  // where the damaged field starts
  std::string reason;
};

// Reads bytes; each string read goes to accept. False with error on a damaged file (a
// length field that does not hold its fixed value or exceeds its field, a record that
// ends early, bytes after the last record); the strings accepted before stay accepted.
bool ReadPoolFile(std::string_view bytes, const std::function<void(std::unique_ptr<FrtFormatString>)>& accept,
                  PoolFileError& error);

// The bytes of count strings, given in key order by next (which answers null at the end).
std::string WritePoolFile(std::uint32_t count, const std::function<const FrtFormatString*()>& next);

}  // namespace format
