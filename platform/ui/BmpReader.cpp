/*
 * Decodes a bitmap held in memory into a QImage, going front to back: header fields, then channel
 * masks or colour table, then rows. The offset at moves past each part as it is read, so the steps
 * can't be reordered; it ends where the pixels start when no file header names another place.
 * Sizes are compared with the bytes left before each part is read, and the first failure leaves
 * through fail() with ok still false.
 */
#include "platform/ui/BmpReader.h"

#include <array>
#include <bit>
#include <vector>

namespace platform::ui {

namespace {

// Bounds the arithmetic below: at 32 bits per pixel a row is at most 131072 bytes, but 32768 such
// rows make 4 GiB, which is why row offsets are computed in 64 bits.
constexpr std::uint32_t kMaxSide = 32768;

std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::int32_t s32(const std::uint8_t* p) { return static_cast<std::int32_t>(u32(p)); }

BmpReadResult fail(std::string what, std::size_t offset) {
  BmpReadResult r;
  r.error = what + " at offset " + std::to_string(offset);
  return r;
}

// One colour channel of a bit-field pixel, scaled to 0..255.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint32_t max = 0;
  // For the mask 0x07E0, shift becomes 5 and max 63. A zero mask returns early and leaves max 0,
  // which value() must not divide by.
  explicit Channel(std::uint32_t m) : mask(m) {
    if (!m) return;
    shift = std::countr_zero(m);
    max = m >> shift;
  }
  std::uint32_t value(std::uint32_t pixel) const {
    if (!mask) return 0;
    // 64 bits, because a wide mask times 255 overflows 32. Adding max / 2 rounds to nearest: with
    // max 63, a raw 32 gives (8160 + 31) / 63 = 130, and 63 gives 255.
    const std::uint64_t v = (pixel & mask) >> shift;
    return static_cast<std::uint32_t>((v * 255 + max / 2) / max);
  }
};

}  // namespace

bool looksLikeBmpFile(const std::uint8_t* data, std::size_t size) {
  return data && size >= 2 && data[0] == 'B' && data[1] == 'M';
}

BmpReadResult readBmp(const std::uint8_t* data, std::size_t size) {
  if (!data) return fail("no bytes", 0);
  std::size_t dib = 0;  // offset of the info header
  std::size_t bitsAt = 0;
  const bool file = looksLikeBmpFile(data, size);
  if (file) {
    if (size < 14) return fail("file header cut short", size);
    dib = 14;
    bitsAt = u32(data + 10);
  }
  if (size < dib + 4) return fail("info header cut short", size);
  const std::uint32_t headerSize = u32(data + dib);
  std::int64_t width = 0, height = 0;
  unsigned planes = 0, bitCount = 0;
  std::uint32_t compression = 0, colorsUsed = 0;
  std::size_t tableEntry = 4;
  if (headerSize == 12) {
    if (size < dib + 12) return fail("core header cut short", size);
    width = u16(data + dib + 4);
    height = u16(data + dib + 6);
    planes = u16(data + dib + 8);
    bitCount = u16(data + dib + 10);
    tableEntry = 3;
  } else if (headerSize >= 40 && headerSize <= 124) {
    if (size < dib + headerSize) return fail("info header cut short", size);
    width = s32(data + dib + 4);
    height = s32(data + dib + 8);
    planes = u16(data + dib + 12);
    bitCount = u16(data + dib + 14);
    compression = u32(data + dib + 16);
    colorsUsed = u32(data + dib + 32);
  } else {
    return fail("unknown header size " + std::to_string(headerSize), dib);
  }
  const bool topDown = height < 0;
  // The height was widened to 64 bits when read, so negating even the lowest 32-bit value can't
  // overflow; the range check then refuses it.
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
    return fail("picture size " + std::to_string(width) + " x " + std::to_string(height) + " out of range", dib + 4);
  if (planes != 1) return fail("plane count " + std::to_string(planes), dib + 12);
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    return fail("bit count " + std::to_string(bitCount), dib + 14);
  if (compression != 0 && !(compression == 3 && (bitCount == 16 || bitCount == 32)))
    return fail("compression " + std::to_string(compression) + " not read", dib + 16);

  std::size_t at = dib + headerSize;
  std::uint32_t masks[3] = {0, 0, 0};
  if (compression == 3) {
    // The masks follow a 40-byte header; the longer headers hold them inside.
    if (size < dib + 40 + 12) return fail("bit-field masks cut short", size);
    for (int i = 0; i < 3; ++i) masks[i] = u32(data + dib + 40 + 4 * i);
    // Only here do the masks lie outside the header, so at must step over their 12 bytes; for the
    // longer headers headerSize has already covered them.
    if (headerSize == 40) at += 12;
  } else if (bitCount == 16) {
    masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
  } else if (bitCount >= 24) {
    masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
  }

  std::vector<QRgb> table;
  if (bitCount <= 8) {
    const std::uint32_t full = 1u << bitCount;
    std::uint32_t count = colorsUsed ? colorsUsed : full;
    if (count > full) return fail("colour table of " + std::to_string(count) + " entries", dib + 32);
    // The first test keeps size - at from wrapping below zero. tableEntry is 3 bytes after a core
    // header and 4 after the others.
    if (size < at || (size - at) / tableEntry < count) return fail("colour table cut short", size);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint8_t* e = data + at + i * tableEntry;
      table.push_back(qRgb(e[2], e[1], e[0]));
    }
    at += count * tableEntry;
    // Padding with black to the full count keeps every index a pixel can hold inside the table: a
    // 4-bit picture with 10 stored colours still gets 16 entries.
    table.resize(full, qRgb(0, 0, 0));
  }
  // A non-zero offset from the file header wins, since a gap may lie between the table and the
  // pixels.
  if (!file || bitsAt == 0) bitsAt = at;
  if (bitsAt > size) return fail("pixel offset " + std::to_string(bitsAt) + " past the end", file ? 10 : dib);

  // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
  // units, so 16 bytes.
  const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bitCount + 31) / 32) * 4;
  // Dividing avoids a product that might overflow. The stride is at least 4 because the width is
  // at least 1.
  if ((size - bitsAt) / stride < static_cast<std::uint64_t>(height))
    return fail("pixel rows cut short (" + std::to_string(height) + " rows of " + std::to_string(stride) + " bytes)",
                size);

  const bool mono = bitCount == 1 && colorsUsed <= 2;
  QImage image(static_cast<int>(width), static_cast<int>(height), mono ? QImage::Format_Mono : QImage::Format_RGB32);
  if (image.isNull()) return fail("no memory for the picture", 0);
  if (mono) image.setColorTable({table[0], table[1]});
  const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
  for (std::int64_t row = 0; row < height; ++row) {
    const std::uint8_t* src = data + bitsAt + row * stride;
    const int line = static_cast<int>(topDown ? row : height - 1 - row);
    if (mono) {
      // Both sides hold the leftmost pixel in the highest bit, so bytes copy unchanged. Only the
      // used bytes are taken, 2 for 10 pixels, not the row's padding.
      std::copy(src, src + (width + 7) / 8, image.scanLine(line));
      continue;
    }
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(line));
    for (std::int64_t x = 0; x < width; ++x) {
      QRgb c;
      switch (bitCount) {
        case 1: c = table[(src[x / 8] >> (7 - x % 8)) & 1]; break;
        // The even pixel of each pair sits in the high four bits.
        case 4: c = table[(src[x / 2] >> (x % 2 ? 0 : 4)) & 0xF]; break;
        case 8: c = table[src[x]]; break;
        case 16: {
          const std::uint32_t p = u16(src + 2 * x);
          c = qRgb(red.value(p), green.value(p), blue.value(p));
          break;
        }
        case 24: c = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]); break;
        default: {
          const std::uint32_t p = u32(src + 4 * x);
          c = qRgb(red.value(p), green.value(p), blue.value(p));
          break;
        }
      }
      out[x] = c;
    }
  }
  BmpReadResult r;
  r.ok = true;
  r.image = std::move(image);
  return r;
}

}  // namespace platform::ui
