#pragma once
// A record or decoded record structure as the bytes it holds, read and written field by field
// in little-endian order at fixed places (never by casting the bytes to a struct). Reads past
// the end give 0, writes past the end are dropped, so a short image can never be overrun.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class QrdImage {
 public:
  explicit QrdImage(std::size_t size = 0) : bytes_(size, 0) {}

  std::size_t size() const { return bytes_.size(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  std::uint8_t* data() { return bytes_.data(); }
  void resize(std::size_t size) { bytes_.assign(size, 0); }
  bool operator==(const QrdImage&) const = default;

  std::uint8_t u8(std::size_t at) const { return at < bytes_.size() ? bytes_[at] : 0; }
  std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(u8(at) | (u8(at + 1) << 8)); }
  std::int16_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
  std::uint32_t u32(std::size_t at) const {
    return static_cast<std::uint32_t>(u16(at)) | (static_cast<std::uint32_t>(u16(at + 2)) << 16);
  }
  std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
  float f32(std::size_t at) const;
  double f64(std::size_t at) const;
  // The text of a field of width bytes, ended by its first zero byte.
  std::string text(std::size_t at, std::size_t width) const;
  // A zero-terminated UTF-16 text of at most width bytes, in code page 936.
  std::string wideText(std::size_t at, std::size_t width) const;

  // Copies count bytes from from to at (what fits).
  void put(std::size_t at, const std::uint8_t* from, std::size_t count);
  void putU8(std::size_t at, std::uint8_t v) { put(at, &v, 1); }
  void putU16(std::size_t at, std::uint16_t v);
  void putU32(std::size_t at, std::uint32_t v);
  void putF64(std::size_t at, double v);

 private:
  std::vector<std::uint8_t> bytes_;
};

// Little-endian loads straight from record bytes that the caller has bounds-checked.
namespace qrd {
inline std::uint16_t loadU16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }
inline std::uint32_t loadU32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(loadU16(at)) | (static_cast<std::uint32_t>(loadU16(at + 2)) << 16);
}
}  // namespace qrd
