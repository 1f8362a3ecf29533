#pragma once
// Cursor files (.cur) for tests: Qt writes the icon file, which becomes a cursor file by
// its type word and the hot spot in its directory entry.
#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace uitest {

// A cursor file of a 32 x 32 picture (red, a blue pixel at the hot spot).
inline std::vector<std::uint8_t> cursorFile(int hotX, int hotY) {
  QImage picture(32, 32, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  picture.setPixel(std::min(hotX, 31), std::min(hotY, 31), qRgb(0, 0, 255));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Empty when Qt cannot write it (the cursor then fails to load, and the test with it).
  if (!picture.save(&buffer, "ICO") || bytes.size() < 22) return {};
  std::vector<std::uint8_t> file(bytes.begin(), bytes.end());
  // An icon file becomes a cursor file: type 2, the hot spot in the entry's first words.
  file[2] = 2;
  file[10] = static_cast<std::uint8_t>(hotX), file[11] = static_cast<std::uint8_t>(hotX >> 8);
  file[12] = static_cast<std::uint8_t>(hotY), file[13] = static_cast<std::uint8_t>(hotY >> 8);
  return file;
}

}  // namespace uitest
