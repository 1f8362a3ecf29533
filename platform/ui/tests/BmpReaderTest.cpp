/*
 * Builds bitmaps byte by byte in memory and checks what readBmp makes of them, then checks how
 * device contexts convert between monochrome and colour. The reader tests start from a bare header
 * made by Info and append tables, masks and rows, so a test controls exactly which bytes are
 * present. The blit test needs no file: it writes pixels straight into selected bitmaps and reads
 * them back after each operation.
 */
#include "platform/ui/BmpReader.h"
#include "platform/ui/Gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as BMP fields are stored, whatever the host's own order: 0xF800 goes in as 00
// F8.
void Put16(Bytes& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}

// A packed DIB with a 40-byte header.
Bytes Info(int width, int height, unsigned bits, unsigned compression = 0, unsigned colours = 0) {
  // The fields add up to 40 bytes; tables, masks and rows are left for the caller to append. A
  // negative height, which means rows stored top-down, goes in as two's complement: -1 becomes
  // 0xFFFFFFFF.
  Bytes b;
  Put32(b, 40);
  Put32(b, static_cast<std::uint32_t>(width));
  Put32(b, static_cast<std::uint32_t>(height));
  Put16(b, 1);
  Put16(b, bits);
  Put32(b, compression);
  for (int i = 0; i < 3; ++i) Put32(b, 0);
  Put32(b, colours);
  Put32(b, 0);
  return b;
}

TEST(BmpReader, PicturesOfEveryDepthComeOutTopLineFirst) {
  // 24 bits, bottom-up, 2 x 2: bottom row blue, white; top row red, green.
  Bytes dib = Info(2, 2, 24);
  // Pixels are stored blue, green, red, and a row is padded to a multiple of four bytes: 2 x 3 = 6
  // bytes and two zeros.
  const std::uint8_t rows[] = {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
  dib.insert(dib.end(), rows, rows + sizeof rows);
  platform::ui::BmpReadResult read = platform::ui::readBmp(dib.data(), dib.size());
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(qRgb(255, 0, 0), read.image.pixel(0, 0));
  EXPECT_EQ(qRgb(0, 255, 0), read.image.pixel(1, 0));
  EXPECT_EQ(qRgb(0, 0, 255), read.image.pixel(0, 1));

  // 4 bits through a two-entry table, top-down, 3 x 1: indices 1, 0, 1.
  Bytes four = Info(3, -1, 4, 0, 2);
  const std::uint8_t table[] = {0, 0, 0, 0, 10, 20, 30, 0};
  four.insert(four.end(), table, table + 8);
  // The high half of a byte is the left pixel, so 0x10 0x10 reads 1, 0, 1, and the fourth index is
  // padding.
  const std::uint8_t pixels[] = {0x10, 0x10, 0, 0};
  four.insert(four.end(), pixels, pixels + 4);
  read = platform::ui::readBmp(four.data(), four.size());
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(qRgb(30, 20, 10), read.image.pixel(0, 0));
  EXPECT_EQ(qRgb(0, 0, 0), read.image.pixel(1, 0));
  EXPECT_EQ(qRgb(30, 20, 10), read.image.pixel(2, 0));

  // 16 bits with 5-6-5 bit fields.
  Bytes sixteen = Info(1, 1, 16, 3);
  Put32(sixteen, 0xF800);
  Put32(sixteen, 0x07E0);
  Put32(sixteen, 0x001F);
  // All five red bits set must widen to a full 255. The zero word after it pads the two-byte row
  // to four.
  Put16(sixteen, 0xF800);
  Put16(sixteen, 0);
  read = platform::ui::readBmp(sixteen.data(), sixteen.size());
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(qRgb(255, 0, 0), read.image.pixel(0, 0));

  // One bit: a monochrome image.
  Bytes mono = Info(9, 1, 1, 0, 2);
  // Two table entries, black and white, then one row. The top bit is the leftmost pixel, so pixel
  // 8 is the top bit of the second byte.
  const std::uint8_t bw[] = {0, 0, 0, 0, 255, 255, 255, 0, 0x80, 0x80, 0, 0};
  mono.insert(mono.end(), bw, bw + sizeof bw);
  read = platform::ui::readBmp(mono.data(), mono.size());
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(QImage::Format_Mono, read.image.format());
  EXPECT_EQ(1, read.image.pixelIndex(0, 0));
  EXPECT_EQ(0, read.image.pixelIndex(1, 0));
  EXPECT_EQ(1, read.image.pixelIndex(8, 0));
}

TEST(BmpReader, DamagedAndHostileHeadersFailWithTheirOffset) {
  // The bare headers have no pixel data after them. In the huge case the rows would need 300000 x
  // 100000 bytes, more than 32 bits can count, and the lowest int has no positive counterpart to
  // serve as a row count.
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"file header only", {'B', 'M', 0, 0}},
      {"unknown header", Bytes{7, 0, 0, 0, 1, 0, 0, 0}},
      {"zero width", Info(0, 1, 24)},
      {"huge", Info(100000, 100000, 24)},
      {"rows missing", Info(1000, 1000, 32)},
      {"run-length", Info(2, 2, 8, 1)},
      {"bit count 7", Info(2, 2, 7)},
      {"table too long", Info(2, 2, 8, 0, 300)},
      {"int-min height", Info(2, INT32_MIN, 24)},
  };
  for (const auto& c : cases) {
    const platform::ui::BmpReadResult read = platform::ui::readBmp(c.bytes.data(), c.bytes.size());
    EXPECT_FALSE(read.ok) << c.name;
    EXPECT_NE(std::string::npos, read.error.find("offset")) << c.name << ": " << read.error;
  }
  Bytes file = {'B', 'M'};
  Put32(file, 0);
  Put32(file, 0);
  Put32(file, 0xFFFFFFF0u);  // pixel offset past the end
  const Bytes info = Info(1, 1, 24);
  file.insert(file.end(), info.begin(), info.end());
  // One 3-byte pixel and its padding: the row is complete, which leaves the pixel offset as the
  // reason to refuse.
  file.insert(file.end(), 4, 0);
  EXPECT_FALSE(platform::ui::readBmp(file.data(), file.size()).ok);
}

TEST(GdiBlit, MonochromeAndColourConvertThroughTheDcColours) {
  CDC colour;
  colour.CreateCompatibleDC(nullptr);
  CBitmap picture;
  picture.CreateBitmap(2, 1, 1, 32, nullptr);
  picture.image()->setPixel(0, 0, qRgb(9, 9, 9));
  picture.image()->setPixel(1, 0, qRgb(1, 1, 1));
  const HBITMAP oldColour = colour.SelectObject(&picture);
  CDC mono;
  mono.CreateCompatibleDC(nullptr);
  CBitmap mask;
  mask.CreateBitmap(2, 1, 1, 1, nullptr);
  const HBITMAP oldMono = mono.SelectObject(&mask);
  colour.SetBkColor(RGB(9, 9, 9));
  // Colour to monochrome: a pixel equal to the source context's background colour becomes 1,
  // another becomes 0.
  ASSERT_TRUE(mono.BitBlt(0, 0, 2, 1, &colour, 0, 0, SRCCOPY));
  EXPECT_EQ(1, mask.image()->pixelIndex(0, 0));  // the source's background colour
  EXPECT_EQ(0, mask.image()->pixelIndex(1, 0));
  colour.SetBkColor(RGB(200, 0, 0));
  colour.SetTextColor(RGB(0, 0, 200));
  // The other way the destination's colours count: 1 takes its background colour and 0 its text
  // colour.
  ASSERT_TRUE(colour.BitBlt(0, 0, 2, 1, &mono, 0, 0, SRCCOPY));
  EXPECT_EQ(qRgb(200, 0, 0), picture.image()->pixel(0, 0));
  EXPECT_EQ(qRgb(0, 0, 200), picture.image()->pixel(1, 0));
  ASSERT_TRUE(colour.PatBlt(0, 0, 2, 1, DSTINVERT));
  EXPECT_EQ(qRgb(55, 255, 255), picture.image()->pixel(0, 0));
  // The bitmaps are declared after their contexts and so destroyed first; putting the old ones
  // back keeps them from going while still selected.
  mono.SelectBitmap(oldMono);
  colour.SelectBitmap(oldColour);
}

}  // namespace
