/*
 * Checks the geometry of the picture list without showing a window. Plain numbers for client size,
 * margins and caption extents go through the functions that give caption boxes, item rows and
 * total height, and the results are compared pixel by pixel. Scroll strips and offsets are worked
 * out from the total height, the visible height and the current offset. The last test splits
 * captions into lines with a real device context, so its boxes are built from measured text
 * instead of fixed pixels.
 */
#include "Nvx/Dll/NvxPictureListLayout.h"

#include <gtest/gtest.h>

namespace {

// The fixed margins keep the sums easy to follow: a width of 100 leaves 100 - 2 * 4 = 92 usable
// pixels, and a caption beside the 32-pixel picture also gives up the picture's width and the
// inner gap of 2, leaving 58.
NvxPictureListMetrics Metrics(int width, int height, bool centred) {
  NvxPictureListMetrics m;
  m.clientWidth = width;
  m.clientHeight = height;
  m.outer = 4;
  m.inner = 2;
  m.image = CSize(32, 32);
  m.lineHeight = 14;
  m.centred = centred;
  return m;
}

TEST(NvxPictureListLayout, CaptionBoxesWrapWhenCentredAndAreCutBesideThePicture) {
  const struct {
    bool centred;
    int extentWidth;
    CSize expected;
  } cases[] = {
      {true, 50, CSize(50, 14)},    // fits the 92 pixels between the margins
      {true, 92, CSize(92, 14)},    // exactly fits
      {true, 93, CSize(92, 28)},    // wraps to two lines of the usable width
      {false, 40, CSize(40, 14)},   // beside the picture: 100 - 8 - 2 - 32 = 58
      {false, 90, CSize(58, 14)},   // one line, cut to the usable width
  };
  for (const auto& c : cases) {
    const CSize box = NvxPictureListCaptionBox(Metrics(100, 200, c.centred), CSize(c.extentWidth, 14));
    EXPECT_EQ(c.expected, box) << c.centred << " " << c.extentWidth;
  }
}

TEST(NvxPictureListLayout, RowsTouchAndPlacePictureAndCaption) {
  const std::vector<CSize> boxes{CSize(50, 14), CSize(92, 28)};
  const auto centred = NvxPictureListRows(Metrics(100, 200, true), boxes);
  ASSERT_EQ(2u, centred.size());
  EXPECT_EQ(CRect(0, 0, 100, 8 + 2 + 32 + 14), centred[0].item);
  // Picture and caption are centred in the 92 usable pixels: the picture starts (92 - 32) / 2 = 30
  // past the margin, the caption (92 - 50) / 2 = 21.
  EXPECT_EQ(CRect(4 + 30, 4, 4 + 30 + 32, 36), centred[0].image);
  EXPECT_EQ(CRect(4 + 21, 38, 4 + 21 + 50, 52), centred[0].text);
  EXPECT_EQ(56, centred[1].item.top);
  EXPECT_EQ(56 + 8 + 2 + 32 + 28, centred[1].item.bottom);

  const auto left = NvxPictureListRows(Metrics(100, 200, false), {CSize(40, 14), CSize(58, 14)});
  // A one-line caption beside the picture adds no height, so the item is 4 + 32 + 4 = 40 high.
  EXPECT_EQ(CRect(0, 0, 100, 40), left[0].item);
  EXPECT_EQ(CRect(4, 4, 36, 36), left[0].image);
  // The caption line is centred on the picture: top + (32 - 14) / 2.
  EXPECT_EQ(CRect(38, 13, 78, 27), left[0].text);
  EXPECT_EQ(CRect(0, 40, 100, 80), left[1].item);
}

TEST(NvxPictureListLayout, APictureWiderThanTheClientAreaStartsAtTheOuterMargin) {
  // Only 20 - 8 = 12 pixels are usable, so plain centring would put the picture at 4 + (12 - 32) /
  // 2 = -6; the margin is the lower limit. With a width of 6 the usable width would be -2 and is
  // given as 0.
  const auto rows = NvxPictureListRows(Metrics(20, 200, true), {CSize(0, 14)});
  EXPECT_EQ(4, rows[0].image.left);
  EXPECT_EQ(0, NvxPictureListCaptionWidth(Metrics(6, 200, true)));
}

TEST(NvxPictureListLayout, TotalHeightIsAtLeastTheClientHeight) {
  EXPECT_EQ(300, NvxPictureListTotalHeight({}, 300));
  const auto rows = NvxPictureListRows(Metrics(100, 100, true), {CSize(10, 14), CSize(10, 14), CSize(10, 14)});
  EXPECT_EQ(300, NvxPictureListTotalHeight(rows, 300));
  EXPECT_EQ(168, NvxPictureListTotalHeight(rows, 100));
}

TEST(NvxPictureListLayout, ScrollStripsSitAtTheVisibleEdges) {
  const CRect client(0, 0, 100, 100);
  // The strips are 14 high and move with the offset: at 30 the visible part runs from 30 to 130,
  // so the lower strip covers 116 to 130. The largest offset is 168 - 100 = 68, where nothing is
  // left below.
  const struct {
    int total, offset;
    CRect up, down;
  } cases[] = {
      {100, 0, CRect(), CRect()},                       // all fits: no strips
      {80, 0, CRect(), CRect()},
      {168, 0, CRect(), CRect(0, 86, 100, 100)},        // more below
      {168, 30, CRect(0, 30, 100, 44), CRect(0, 116, 100, 130)},
      {168, 68, CRect(0, 68, 100, 82), CRect()},        // at the bottom
  };
  for (const auto& c : cases) {
    // Both start as non-empty rectangles, so a strip that isn't needed must be emptied by the
    // call, not merely left alone.
    CRect up(1, 1, 2, 2), down(1, 1, 2, 2);
    NvxPictureListScrollStrips(client, c.total, c.offset, up, down);
    EXPECT_EQ(c.up, up) << c.total << " " << c.offset;
    EXPECT_EQ(c.down, down) << c.total << " " << c.offset;
  }
}

TEST(NvxPictureListLayout, ScrollStepsAndTheOffsetStayWithinTheContent) {
  EXPECT_EQ(0, NvxPictureListScrollUp(20, 32));
  EXPECT_EQ(8, NvxPictureListScrollUp(40, 32));
  EXPECT_EQ(32, NvxPictureListScrollDown(0, 32, 168, 100));
  // 64 + 32 = 96 would pass the last offset of 68, so the step is cut short.
  EXPECT_EQ(68, NvxPictureListScrollDown(64, 32, 168, 100));
  EXPECT_EQ(0, NvxPictureListScrollDown(0, 32, 100, 100));
  // Enlarging the window shrinks the offset so that no empty space is scrolled in.
  EXPECT_EQ(68, NvxPictureListClampOffset(68, 168, 100));
  EXPECT_EQ(18, NvxPictureListClampOffset(68, 168, 150));
  EXPECT_EQ(0, NvxPictureListClampOffset(68, 200, 200));
}

struct MeasuringDc {
  MeasuringDc() { dc.CreateCompatibleDC(nullptr); }
  CDC dc;
};

TEST(NvxPictureListLayout, CaptionsSplitByCharactersAndShortenTheLastLine) {
  MeasuringDc m;
  const int line = m.dc.GetTextExtent("Ag").cy;
  const std::string caption = "Instrument settings and transfer";
  // The box is exactly as wide as the first 13 characters, which puts the break inside the word
  // "settings" and shows that lines don't end at spaces.
  const int width = m.dc.GetTextExtent("Instrument se").cx;

  const NvxCaptionLayout empty = NvxLayoutCaption(&m.dc, line, "", CRect(0, 0, width, 2 * line), true);
  EXPECT_TRUE(empty.lines.empty());
  EXPECT_FALSE(empty.shortened);

  // One pixel too low for a line: nothing is laid out, yet the caption counts as shortened, unlike
  // the empty text above.
  const NvxCaptionLayout none = NvxLayoutCaption(&m.dc, line, caption, CRect(0, 0, width, line - 1), true);
  EXPECT_TRUE(none.lines.empty());
  EXPECT_TRUE(none.shortened);

  const NvxCaptionLayout fits = NvxLayoutCaption(&m.dc, line, "Job", CRect(10, 5, 10 + width, 5 + line), false);
  ASSERT_EQ(1u, fits.lines.size());
  EXPECT_EQ(10, fits.lines[0].x);
  EXPECT_FALSE(fits.shortened);

  const NvxCaptionLayout one = NvxLayoutCaption(&m.dc, line, caption, CRect(0, 0, width, line), false);
  ASSERT_EQ(1u, one.lines.size());
  EXPECT_EQ("...", one.lines[0].text.substr(one.lines[0].text.size() - 3));
  EXPECT_TRUE(one.shortened);

  const NvxCaptionLayout two = NvxLayoutCaption(&m.dc, line, caption, CRect(0, 0, width, 2 * line), true);
  ASSERT_EQ(2u, two.lines.size());
  EXPECT_EQ("Instrument se", two.lines[0].text);
  EXPECT_EQ(line, two.lines[1].y);
  EXPECT_EQ("...", two.lines[1].text.substr(two.lines[1].text.size() - 3));
  EXPECT_TRUE(two.shortened);

  // The rest fits on the last line: nothing is shortened.
  const NvxCaptionLayout exact = NvxLayoutCaption(&m.dc, line, "Instrument setup", CRect(0, 0, width, 2 * line), true);
  ASSERT_EQ(2u, exact.lines.size());
  EXPECT_EQ("tup", exact.lines[1].text);
  EXPECT_FALSE(exact.shortened);

  // A box narrower than one character still ends, one character a line.
  const NvxCaptionLayout narrow = NvxLayoutCaption(&m.dc, line, "WWW", CRect(0, 0, 1, 3 * line), false);
  EXPECT_EQ(3u, narrow.lines.size());
  // Whole GBK characters only ("\xB5\xE3\xBC\xAF" is two characters).
  const NvxCaptionLayout chinese = NvxLayoutCaption(&m.dc, line, "\xB5\xE3\xBC\xAF", CRect(0, 0, 1, 3 * line), false);
  ASSERT_EQ(2u, chinese.lines.size());
  EXPECT_EQ("\xB5\xE3", chinese.lines[0].text);
  EXPECT_EQ("\xBC\xAF", chinese.lines[1].text);
}

}  // namespace
