#pragma once
// Reading Windows bitmaps: a bitmap file ("BM", a file header, then a packed DIB) or a
// packed DIB alone (an info header, its colour table and the rows, as bitmap resources
// hold them). Core (12-byte), info (40-byte) and the longer V4/V5 headers; 1, 4 and 8 bits
// per pixel through a colour table, 16 bits (5-5-5 or bit fields), 24 and 32 bits (plain
// or bit fields); rows bottom-up or top-down. Compressed rows (RLE) are refused. A
// monochrome picture (1 bit, two colours) becomes a Format_Mono image, everything else
// Format_RGB32 in picture order (top line first). Every size is checked against the bytes
// that are really there before anything is allocated.

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::ui {

struct BmpReadResult {
  bool ok = false;
  std::string error;  // what failed and at which offset
  QImage image;
};

BmpReadResult readBmp(const std::uint8_t* data, std::size_t size);
// True when the bytes begin like a bitmap file ("BM").
bool looksLikeBmpFile(const std::uint8_t* data, std::size_t size);

}  // namespace platform::ui
