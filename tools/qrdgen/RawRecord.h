#pragma once
// One raw record being written: the frame (sync 0xAE9C, length L, type), fields put at their
// offsets in little-endian order, and the checksum at L that makes the 16-bit sum of bytes
// 2 to L - 1 plus the checksum 0.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qrdgen {

class RawRecord {
 public:
  // A record of length L (bytes before the checksum) and the given type.
  RawRecord(std::uint8_t type, std::uint16_t length);

  RawRecord& u8(std::size_t at, std::uint8_t v);
  RawRecord& u16(std::size_t at, std::uint16_t v);
  RawRecord& i16(std::size_t at, std::int16_t v) { return u16(at, static_cast<std::uint16_t>(v)); }
  RawRecord& u32(std::size_t at, std::uint32_t v);
  RawRecord& i32(std::size_t at, std::int32_t v) { return u32(at, static_cast<std::uint32_t>(v)); }
  RawRecord& f32(std::size_t at, float v);
  RawRecord& f64(std::size_t at, double v);
  // An 8-bit text, zero-terminated within width bytes.
  RawRecord& text(std::size_t at, const std::string& v, std::size_t width);
  // A code page 936 text as UTF-16 little-endian, zero-terminated within width bytes.
  RawRecord& wide(std::size_t at, const std::string& v, std::size_t width);
  RawRecord& bytes(std::size_t at, const std::vector<std::uint8_t>& v);

  // The bytes as put, without a checksum: for the parts of a record built on their own
  // (channels), whose frame bytes the caller overwrites.
  const std::vector<std::uint8_t>& unsealed() const { return bytes_; }
  // The whole record with its checksum.
  std::vector<std::uint8_t> sealed() const;
  std::uint16_t length() const { return length_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::uint16_t length_;
};

// The checksum word of a record whose first length bytes are given.
std::uint16_t checksumOf(const std::vector<std::uint8_t>& record, std::uint16_t length);

}  // namespace qrdgen
