/*
 * Moves integers and doubles to and from byte buffers by shifting, low byte first, so the pointers
 * need no alignment. Signed values travel through the unsigned functions. Nothing checks the
 * pointer or the room behind it: the caller provides 2, 4 or 8 bytes.
 */
#pragma once
// Packed little-endian fields of persisted images, independent of the host's byte order.

#include <cstdint>
#include <cstring>

namespace basics::le {

inline void putU32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
inline std::uint32_t getU32(const std::uint8_t* at) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(at[i]) << (8 * i);
  return v;
}
inline void putI32(std::uint8_t* at, std::int32_t v) { putU32(at, static_cast<std::uint32_t>(v)); }
inline std::int32_t getI32(const std::uint8_t* at) { return static_cast<std::int32_t>(getU32(at)); }

inline void putU16(std::uint8_t* at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}
inline std::uint16_t getU16(const std::uint8_t* at) {
  // The bytes 0x34, 0x12 give 0x1234.
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}

inline void putDouble(std::uint8_t* at, double v) {
  std::uint64_t bits = 0;
  // Copying the bit pattern keeps the value exact; a cast to an integer would drop the fraction.
  std::memcpy(&bits, &v, sizeof bits);
  for (int i = 0; i < 8; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}
inline double getDouble(const std::uint8_t* at) {
  std::uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(at[i]) << (8 * i);
  double v = 0.0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace basics::le
