/*
 * Runs one zlib CRC through name, path and date in turn, each result seeding the next call, so the
 * id depends on the exact bytes and their order.
 */
#include "codelist/library/storage/CodelistKey.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

std::uint32_t KdrCrc32(std::uint32_t seed, const void* bytes, std::size_t n) {
  uLong crc = seed;
  const auto* at = static_cast<const Bytef*>(bytes);
  while (n > 0) {
    // zlib takes the length as uInt; where that has 32 bits, a plain cast would turn 4 GiB into 0.
    const std::size_t piece = std::min<std::size_t>(n, std::numeric_limits<uInt>::max());
    crc = crc32(crc, at, static_cast<uInt>(piece));
    at += piece;
    n -= piece;
  }
  return static_cast<std::uint32_t>(crc);
}

std::uint32_t MakeCodelistKey(const std::string& name, const std::string& path, double date) {
  static_assert(sizeof(double) == 8);
  unsigned char dateBytes[8];
  std::uint64_t bits = 0;
  std::memcpy(&bits, &date, sizeof bits);
  // Shifts fix the byte order on any host: 1.0 gives six zeros, F0, 3F.
  for (int i = 0; i < 8; ++i) dateBytes[i] = static_cast<unsigned char>(bits >> (8 * i));
  std::uint32_t crc = KdrCrc32(0, name.data(), name.size());
  crc = KdrCrc32(crc, path.data(), path.size());
  return KdrCrc32(crc, dateBytes, sizeof dateBytes);
}

std::uint32_t MakeCodelistFileKey(const std::string& name, const std::string& diskPath, double date) {
  return MakeCodelistKey(name + std::string(1, '\0'), diskPath, date);
}
