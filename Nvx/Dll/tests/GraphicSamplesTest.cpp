// The colour, hatch, line-style and line-width entries and samples as plain functions.
#include "Nvx/Dll/NvxGraphicSamples.h"

#include "platform/ui/Gdi.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The first 40 entries walk round the colour circle in steps of 32. Entry 7 is 7 * 32 = 224 green
// on the way to yellow; entry 15 has 255 - 224 = 31 red left. From 40 on come greys, 32 apart,
// with white at the end.
TEST(GraphicSamples, FortyNineColoursInListOrder) {
  const std::vector<COLORREF>& colors = NvxComboColors();
  ASSERT_EQ(49u, colors.size());
  EXPECT_EQ(RGB(255, 0, 0), colors[0]);
  EXPECT_EQ(RGB(255, 224, 0), colors[7]);
  EXPECT_EQ(RGB(255, 255, 0), colors[8]);
  EXPECT_EQ(RGB(31, 255, 0), colors[15]);
  EXPECT_EQ(RGB(0, 255, 0), colors[16]);
  EXPECT_EQ(RGB(0, 31, 255), colors[31]);
  EXPECT_EQ(RGB(224, 0, 255), colors[39]);
  EXPECT_EQ(RGB(0, 0, 0), colors[40]);
  EXPECT_EQ(RGB(224, 224, 224), colors[47]);
  EXPECT_EQ(RGB(255, 255, 255), colors[48]);
}

// (255, 50, 0) is 18 away from green 32 and 14 from green 64, hence entry 2. Grey 100 is 4 away
// from 96, which is entry 40 + 3. An empty list gives -1.
TEST(GraphicSamples, NearestColourTakesTheFirstOfTheClosest) {
  const std::vector<COLORREF>& colors = NvxComboColors();
  struct Case {
    const char* name;
    COLORREF color;
    int index;
  } cases[] = {
      {"pure red is the first entry", RGB(255, 0, 0), 0},
      {"an exact entry", RGB(0, 255, 96), 19},
      {"between two entries, nearer the second", RGB(255, 50, 0), 2},
      {"between two entries, nearer the first", RGB(255, 40, 0), 1},
      {"only the low 24 bits count", 0xFF000000u | RGB(64, 64, 64), 42},
      {"grey 100 is nearest to 96", RGB(100, 100, 100), 43},
  };
  for (const Case& c : cases) EXPECT_EQ(c.index, NvxNearestColorIndex(colors, c.color)) << c.name;
  // A tie keeps the earlier entry: (255, 16, 0) lies as far from (255, 0, 0) as from (255, 32, 0).
  EXPECT_EQ(0, NvxNearestColorIndex(colors, RGB(255, 16, 0)));
  EXPECT_EQ(-1, NvxNearestColorIndex({}, RGB(1, 2, 3)));
}

TEST(GraphicSamples, FixedEntryLists) {
  EXPECT_EQ((std::vector<long>{16, 0, 1, 2, 3, 4, 5}), NvxComboHatchStyles());
  EXPECT_EQ((std::vector<long>{0, 1, 2, 3, 4}), NvxComboLineStyles());
  EXPECT_EQ((std::vector<long>{25, 50, 75, 100, 150, 225, 300, 450, 600}), NvxComboLineWidths());
  // 0 is not an offered width and becomes the thinnest one, 25.
  EXPECT_EQ(25, NvxComboLineWidthValue(0));
  EXPECT_EQ(150, NvxComboLineWidthValue(150));
}

// Widths are hundredths of a point, 72 points to the inch: 600 gives 6 * 96 / 72 = 8 pixels, 75
// gives 1, and 25, a third of a pixel, gives 0.
TEST(GraphicSamples, PenWidthsAtNinetySixDotsPerInch) {
  EXPECT_EQ(0, NvxLineWidthPixels(96, 25));
  EXPECT_EQ(1, NvxLineWidthPixels(96, 75));
  EXPECT_EQ(8, NvxLineWidthPixels(96, 600));
}

// Remainders of 25, 50 and 75 use the caller's texts, so 275 becomes "2t", and a whole part of 0
// is dropped before them. Other remainders are written with two decimals.
TEST(GraphicSamples, WidthTexts) {
  const NvxLineWidthTexts texts{"q", "h", "t", " pt "};
  EXPECT_EQ("1h pt ", NvxLineWidthText(150, texts));
  EXPECT_EQ("q pt ", NvxLineWidthText(25, texts));
  EXPECT_EQ("2t pt ", NvxLineWidthText(275, texts));
  EXPECT_EQ("6 pt ", NvxLineWidthText(600, texts));
  EXPECT_EQ("1.10 pt ", NvxLineWidthText(110, texts));
  EXPECT_EQ("0.10 pt ", NvxLineWidthText(10, texts));
}

QImage Blank() {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// Counts the pixels that are not white. The mask drops the top byte, which holds no colour.
int InkIn(const QImage& image) {
  int ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  return ink;
}

TEST(GraphicSamples, SamplesDrawTheirEntry) {
  const RECT r{2, 2, 38, 18};
  QImage none = Blank();
  {
    // The inner scope ends the painter before the picture is read; the blocks below do the same.
    QPainter painter(&none);
    NvxDrawHatchSample(painter, r, NVX_HATCH_NONE, RGB(0, 0, 0));
  }
  EXPECT_EQ(0, InkIn(none));

  QImage cross = Blank();
  {
    QPainter painter(&cross);
    NvxDrawHatchSample(painter, r, HS_CROSS, RGB(0, 0, 0));
  }
  EXPECT_GT(InkIn(cross), 0);

  QImage swatch = Blank();
  {
    QPainter painter(&swatch);
    NvxDrawColorSample(painter, r, RGB(255, 0, 0));
  }
  // The corner belongs to the black frame, the middle to the filling.
  EXPECT_EQ(0x000000u, swatch.pixel(2, 2) & 0xFFFFFF);
  EXPECT_EQ(0xFF0000u, swatch.pixel(20, 10) & 0xFFFFFF);

  QImage line = Blank();
  {
    QPainter painter(&line);
    NvxDrawLineStyleSample(painter, r, PS_SOLID, RGB(0, 0, 0));
  }
  EXPECT_EQ(0x000000u, line.pixel(20, 10) & 0xFFFFFF);
  EXPECT_EQ(0xFFFFFFu, line.pixel(20, 5) & 0xFFFFFF);

  QImage wide = Blank();
  {
    QPainter painter(&wide);
    NvxDrawLineWidthSample(painter, r, 600, "", 10, 96, RGB(0, 0, 0));
  }
  // 600 is 8 pixels thick here, so the line around the middle row 10 reaches row 7. On row 10
  // itself x = 5 stays white, because the line starts further right.
  EXPECT_EQ(0x000000u, wide.pixel(20, 7) & 0xFFFFFF);
  EXPECT_EQ(0xFFFFFFu, wide.pixel(5, 10) & 0xFFFFFF);
}

}  // namespace
