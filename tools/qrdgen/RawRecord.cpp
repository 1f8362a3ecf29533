/*
 * Builds one binary record in a zero-filled buffer: the constructor writes the header, the chained
 * setters place little-endian values at byte offsets, and sealed puts the checksum on a copy.
 * Setters write through u8, whose bound check silently drops bytes beyond the buffer.
 */
#include "tools/qrdgen/RawRecord.h"

#include "platform/text/Codepage.h"

#include <cstring>

namespace qrdgen {

// The length counts from the sync word to the end of the body; the 2 extra bytes hold the
// checksum.
RawRecord::RawRecord(std::uint8_t type, std::uint16_t length) : bytes_(length + 2u, 0), length_(length) {
  u16(0, 0xAE9C);
  u16(2, length);
  u8(4, type);
}

RawRecord& RawRecord::u8(std::size_t at, std::uint8_t v) {
  if (at < bytes_.size()) bytes_[at] = v;
  return *this;
}

RawRecord& RawRecord::u16(std::size_t at, std::uint16_t v) {
  u8(at, static_cast<std::uint8_t>(v));
  return u8(at + 1, static_cast<std::uint8_t>(v >> 8));
}

RawRecord& RawRecord::u32(std::size_t at, std::uint32_t v) {
  u16(at, static_cast<std::uint16_t>(v));
  return u16(at + 2, static_cast<std::uint16_t>(v >> 16));
}

RawRecord& RawRecord::f32(std::size_t at, float v) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return u32(at, bits);
}

RawRecord& RawRecord::f64(std::size_t at, double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  u32(at, static_cast<std::uint32_t>(bits));
  return u32(at + 4, static_cast<std::uint32_t>(bits >> 32));
}

// Writes at most width - 1 characters, so a fresh field keeps a closing zero: width 8 takes 7.
RawRecord& RawRecord::text(std::size_t at, const std::string& v, std::size_t width) {
  for (std::size_t i = 0; i + 1 < width && i < v.size(); ++i) u8(at + i, static_cast<std::uint8_t>(v[i]));
  return *this;
}

// Counts in 16-bit units: width 8 takes 3 and leaves 2 zero bytes.
RawRecord& RawRecord::wide(std::size_t at, const std::string& v, std::size_t width) {
  const std::u16string units = platform::text::gbkToUtf16(v);
  for (std::size_t i = 0; 2 * i + 3 < width && i < units.size(); ++i) u16(at + 2 * i, units[i]);
  return *this;
}

RawRecord& RawRecord::bytes(std::size_t at, const std::vector<std::uint8_t>& v) {
  for (std::size_t i = 0; i < v.size(); ++i) u8(at + i, v[i]);
  return *this;
}

// The sum from byte 2 on, without the sync word, is negated modulo 65536: 0x0123 gives 0xFEDD, and
// 0 stays 0.
std::uint16_t checksumOf(const std::vector<std::uint8_t>& record, std::uint16_t length) {
  std::uint32_t sum = 0;
  for (std::size_t i = 2; i < length; ++i) sum += record[i];
  return static_cast<std::uint16_t>((0x10000u - (sum & 0xFFFFu)) & 0xFFFFu);
}

std::vector<std::uint8_t> RawRecord::sealed() const {
  std::vector<std::uint8_t> out = bytes_;
  const std::uint16_t sum = checksumOf(out, length_);
  out[length_] = static_cast<std::uint8_t>(sum);
  out[length_ + 1u] = static_cast<std::uint8_t>(sum >> 8);
  return out;
}

}  // namespace qrdgen
