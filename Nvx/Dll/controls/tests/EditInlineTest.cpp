// The in-place edit: its rectangle inside a list or tree cell and the font it is made with.

#include "Nvx/Dll/controls/NvxEditString.h"
#include "Nvx/Dll/controls/tests/EditFixture.h"

#include <QFontMetrics>

namespace {

using EditInlineTest = EditFixture<CNvxEditString>;

// A cell of (h + heightOffset) by width, h the sample's text height + 4 in the font; the
// edit sits `moveUp` higher, is h high and `width` wide (widened to 5 h when narrower).
struct InlineCase {
  const char* name;
  long heightOffset;
  long widthInUnits;  // the cell's width as a multiple of h, plus widthExtra
  long widthExtra;
  long moveUp;
  long resultWidthInUnits;
  long resultWidthExtra;
};

constexpr InlineCase kInlineCases[] = {
    {"cell as high as the edit", 0, 6, 0, 0, 6, 0},
    {"cell 4 lower: half the missing height up", -4, 6, 0, 2, 6, 0},
    {"cell 5 lower: the odd half rounded up", -5, 6, 0, 3, 6, 0},
    {"cell 1 lower", -1, 6, 0, 1, 6, 0},
    {"taller cell: not moved, cut to the edit's height", 10, 6, 3, 0, 6, 3},
    {"narrower than 5 h: widened", 0, 5, -1, 0, 5, 0},
    {"exactly 5 h: kept", 0, 5, 0, 0, 5, 0},
    {"empty width: widened", -3, 0, 0, 2, 5, 0},
};

TEST_F(EditInlineTest, TheInlineRectangleIsOneLineHighAndAtLeastFiveUnitsWide) {
  LOGFONT log;
  log.lfHeight = -17;
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&log));
  const long h = QFontMetrics(font.qfont()).height() + 4;
  ASSERT_GT(h, 8);
  for (const InlineCase& c : kInlineCases) {
    SCOPED_TRACE(c.name);
    const long top = 40, left = 7;
    CRect item(left, top, left + c.widthInUnits * h + c.widthExtra, top + h + c.heightOffset);
    CRect result(0, 0, 0, 0);
    EXPECT_TRUE(edit.SetupInlineRect(item, result, font, 0));
    EXPECT_EQ(item.top, top - c.moveUp);
    EXPECT_EQ(item.Height(), h);
    EXPECT_EQ(item.left, left);
    EXPECT_EQ(item.Width(), c.resultWidthInUnits * h + c.resultWidthExtra);
    EXPECT_EQ(result, item);
  }
}

TEST_F(EditInlineTest, AnInlineEditTakesTheGivenFont) {
  LOGFONT log;
  log.lfHeight = -23;
  log.lfWeight = FW_BOLD;
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&log));
  ASSERT_TRUE(edit.CreateInline(0, CRect(10, 10, 160, 34), &window, 1001, font));
  EXPECT_TRUE(edit.IsInline());
  EXPECT_EQ(line()->font(), font.qfont());
  EXPECT_TRUE(line()->font().bold());
}

}  // namespace
