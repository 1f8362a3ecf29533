/*
 * Reads and writes numbers and text in a byte buffer, independent of the host's byte order and
 * alignment. Larger numbers are built from u32 or putU16, which end in bounds-checked single-byte
 * reads or in put.
 */
#include "Components/Brevin/raw/QrdImage.h"

#include "platform/text/Codepage.h"

#include <algorithm>
#include <cstring>

// memcpy moves the bit pattern unchanged, which a numeric cast would not do.
float QrdImage::f32(std::size_t at) const {
  const std::uint32_t bits = u32(at);
  float v = 0.0f;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

double QrdImage::f64(std::size_t at) const {
  const std::uint64_t bits = static_cast<std::uint64_t>(u32(at)) | (static_cast<std::uint64_t>(u32(at + 4)) << 32);
  double v = 0.0;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

std::string QrdImage::text(std::size_t at, std::size_t width) const {
  std::string out;
  for (std::size_t i = 0; i < width && at + i < bytes_.size() && bytes_[at + i] != 0; ++i)
    out.push_back(static_cast<char>(bytes_[at + i]));
  return out;
}

// Needs both bytes of a unit, so an odd last byte is ignored: a width of 5 gives at most two
// units.
std::string QrdImage::wideText(std::size_t at, std::size_t width) const {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < width && at + i + 1 < bytes_.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(u16(at + i));
    if (unit == 0) break;
    units.push_back(unit);
  }
  return platform::text::utf16ToGbk(units);
}

void QrdImage::put(std::size_t at, const std::uint8_t* from, std::size_t count) {
  // Checked first so that the subtraction below cannot wrap. Four bytes put at 8 in a 10-byte
  // image write only two.
  if (at >= bytes_.size() || !from) return;
  std::memcpy(bytes_.data() + at, from, std::min(count, bytes_.size() - at));
}

void QrdImage::putU16(std::size_t at, std::uint16_t v) {
  const std::uint8_t b[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
  put(at, b, 2);
}

void QrdImage::putU32(std::size_t at, std::uint32_t v) {
  putU16(at, static_cast<std::uint16_t>(v));
  putU16(at + 2, static_cast<std::uint16_t>(v >> 16));
}

void QrdImage::putF64(std::size_t at, double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  putU32(at, static_cast<std::uint32_t>(bits));
  putU32(at + 4, static_cast<std::uint32_t>(bits >> 32));
}
