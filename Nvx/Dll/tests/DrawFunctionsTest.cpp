/*
 * Tests the drawing helpers: shortening texts and paths to a pixel width, shadowed text, paper
 * sizes, print areas, clipping, the rubber band and the disabled look. Widths offered to the text
 * functions are measured on a device context at run time, so the expectations do not depend on a
 * particular font. Pixel effects are read back from a memory bitmap, and the paper and print cases
 * are tables of inputs with worked results.
 */
#include "Nvx/Dll/NvxCDCHelper.h"
#include "Nvx/Dll/NvxTextFit.h"

#include <QWidget>
#include "platform/text/Gbk.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A memory bitmap filled with a known colour, white by default, so that each changed pixel can be
// told apart. The destructor selects the bitmap out before the members are destroyed.
struct Canvas {
  explicit Canvas(int w = 20, int h = 20, COLORREF fill = 0xFFFFFF) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateBitmap(w, h, 1, 32, nullptr);
    previous = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, w, h, fill);
  }
  ~Canvas() { dc.SelectBitmap(previous); }
  QRgb pixel(int x, int y) const { return bitmap.image()->pixel(x, y) & 0xFFFFFF; }
  CDC dc;
  CBitmap bitmap;
  HBITMAP previous;
};

int Extent(CDC& dc, const std::string& text) { return dc.GetTextExtent(text).cx; }

TEST(NvxTextFit, TextsAreCutAtTheLongestHeadThatFitsWithItsDots) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  const std::string text = "Levelling";
  // Each case offers exactly the width of one candidate result, so that result must fit with
  // nothing to spare. The five extra pixels in the second case show that spare room changes
  // nothing. Below the width of three dots the dots themselves are cut, down to a single one.
  const struct {
    std::string fitting;  // the text whose width is offered
    int extra;
    std::string expected;
  } cases[] = {
      {"Levelling", 0, "Levelling"},
      {"Levelling", 5, "Levelling"},
      {"Level...", 0, "Level..."},
      {"L...", 0, "L..."},
      {"...", 0, "..."},
      {"..", 0, ".."},
      {".", 0, "."},
  };
  for (const auto& c : cases) {
    const int width = Extent(dc, c.fitting) + c.extra;
    // A head one character longer must not fit, or the expectation is no boundary.
    EXPECT_EQ(c.expected, NvxAdjustString(&dc, width, text)) << c.fitting;
  }
  EXPECT_EQ("", NvxAdjustString(&dc, 0, text));
  // A text of one character that is too wide gives way to the dots, since no head of it is left to
  // keep.
  EXPECT_EQ("...", NvxAdjustString(&dc, Extent(dc, "..."), "W"));
  EXPECT_EQ(9, NvxGetMaxStringLen(&dc, Extent(dc, text), text));
  EXPECT_EQ(5, NvxGetMaxStringLen(&dc, Extent(dc, "Level"), text));
  EXPECT_EQ(0, NvxGetMaxStringLen(&dc, 0, text));
}

TEST(NvxTextFit, ChineseTextIsCutOnCharacterBoundaries) {
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  const std::string text = "\xB2\xE2\xC1\xBF\xCA\xFD\xBE\xDD";  // four GBK characters
  const std::string two = text.substr(0, 4);
  // The answer counts bytes, not characters: two characters of two bytes each give 4.
  EXPECT_EQ(4, NvxGetMaxStringLen(&dc, Extent(dc, two), text));
  EXPECT_EQ(two + "...", NvxAdjustString(&dc, Extent(dc, two + "..."), text));
  // A lead byte without its trail byte is a character of its own, as every GBK walk takes it.
  const std::string broken = "\x81" "123";
  EXPECT_EQ(1, NvxGetMaxStringLen(&dc, Extent(dc, "\x81"), broken));
  // The literal is in two pieces because a hex escape takes in all hex digits that follow it, so
  // the 1 would otherwise become part of the escape.
  EXPECT_EQ(2, NvxGetMaxStringLen(&dc, Extent(dc, "\x81" "1"), broken));
}

TEST(NvxTextFit, PathsLoseTheirLeadingFoldersFirst) {
  QWidget widget;
  CWnd window;
  // The path function takes a window, so a widget is attached to one here and detached again at
  // the end, before both objects are destroyed.
  ASSERT_TRUE(window.SubclassWindow(platform::ui::windowHandle(&widget)));
  CClientDC dc(&window);
  const std::string path = "C:\\dir1\\dir2\\file.txt";
  // The cases walk down the stages of shortening: the whole path, then without dir1, then without
  // dir2, and last without the separator before the file name.
  const struct {
    std::string fitting;
    std::string expected;
  } cases[] = {
      {path, path},
      {"C:\\ ...\\dir2\\file.txt", "C:\\ ...\\dir2\\file.txt"},
      {"C:\\ ...\\file.txt", "C:\\ ...\\file.txt"},
      {"C:\\ ...file.txt", "C:\\ ...file.txt"},
      {"C:", "C:\\ ...file.txt"},  // the last form even when still too wide
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, NvxAdjustPathString(path, &window, static_cast<UINT>(Extent(dc, c.fitting)))) << c.fitting;
  // A bare root has nothing to shorten and comes back whole even at a width of one pixel.
  EXPECT_EQ("C:\\", NvxAdjustPathString("C:\\", &window, 1));
  // Without a window there is nothing to measure with, so the path is returned unchanged.
  EXPECT_EQ(path, NvxAdjustPathString(path, nullptr, 1));
  window.UnsubclassWindow();
}

// GBK paths are counted in characters and cut only at backslashes that are characters of
// their own: the prefix is whole, and the trail byte 0x5C of 乗 is no separator.
TEST(NvxTextFit, GbkPathsAreCutAtWholeCharactersAndRealSeparators) {
  QWidget widget;
  CWnd window;
  ASSERT_TRUE(window.SubclassWindow(platform::ui::windowHandle(&widget)));
  CClientDC dc(&window);
  const std::string chinese = "\xd6\xd0\xce\xc4";   // 中文
  const std::string measure = "\xb2\xe2\xc1\xbf";   // 测量
  const std::string jo = "\x81\x5c";               // 乗: its trail byte is a backslash
  // The kept prefix is three characters, as in C:\. For the Chinese path these take five bytes, d6
  // d0 ce c4 5c, and a cut after three bytes would split the second character. In the last two
  // cases a plain byte search for a backslash would also stop inside the two-byte character and
  // start the tail at b or d.
  const struct {
    std::string path;
    std::string fitting;
    std::string expected;
  } cases[] = {
      {chinese + "\\dir1\\dir2\\file.txt", chinese + "\\ ...\\file.txt", chinese + "\\ ...\\file.txt"},
      {chinese + "\\dir1\\dir2\\file.txt", "C", chinese + "\\ ...file.txt"},
      {"C:\\" + measure + "\\" + measure + "\\job.tesk", "C:\\ ...\\" + measure + "\\job.tesk",
       "C:\\ ...\\" + measure + "\\job.tesk"},
      {"C:\\" + measure + "\\" + measure + "\\job.tesk", "C:\\ ...\\job.tesk", "C:\\ ...\\job.tesk"},
      {"C:\\a" + jo + "b\\c" + jo + "d\\job.tesk", "C:\\ ...\\c" + jo + "d\\job.tesk",
       "C:\\ ...\\c" + jo + "d\\job.tesk"},
      {"C:\\a" + jo + "b\\c" + jo + "d\\job.tesk", "C", "C:\\ ...job.tesk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    const std::string fitted = NvxAdjustPathString(c.path, &window, static_cast<UINT>(Extent(dc, c.fitting)));
    EXPECT_EQ(c.expected, fitted);
    // The cut length equals the full size when the text ends on a whole character, and would be
    // smaller if a lead byte were left alone at the end.
    EXPECT_EQ(platform::text::gbkCutLength(fitted, fitted.size()), fitted.size()) << "no half character";
  }
  EXPECT_EQ(chinese + "\\", NvxAdjustPathString(chinese + "\\", &window, 1)) << "three characters stay";
  window.UnsubclassWindow();
}

TEST(NvxTextFit, AShadowedStringRestoresTheTextColour) {
  Canvas canvas(60, 30);
  canvas.dc.SetTextColor(RGB(1, 2, 3));
  canvas.dc.SetBkMode(TRANSPARENT);
  NvxDraw3dString(&canvas.dc, 5, 5, "WW", TRUE, RGB(0, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(RGB(1, 2, 3), canvas.dc.GetTextColor());
  EXPECT_EQ(TRANSPARENT, canvas.dc.GetBkMode());
  // The whole canvas is scanned because glyph shapes depend on the font. The background is white
  // and the other colour passed is black, so a pure red pixel can come from the red argument
  // alone.
  bool red = false;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) red = red || canvas.pixel(x, y) == 0xFF0000u;
  EXPECT_TRUE(red);
}

TEST(NvxPaper, CodesGiveTheTableSizesInInches) {
  // Several codes share one size, such as 1, 2 and 18, while 3 and 4 are the same sheet with its
  // sides swapped. Metric sizes are millimetres divided by 25.4, so 210 becomes about 8.268
  // inches.
  const struct {
    int code;
    double width, height;
  } cases[] = {
      {1, 8.5, 11},           {2, 8.5, 11},          {18, 8.5, 11},        {3, 11, 17},
      {17, 11, 17},           {4, 17, 11},           {5, 8.5, 14},         {6, 5.5, 8.5},
      {7, 7.25, 10.5},        {8, 297 / 25.4, 420 / 25.4},                 {9, 210 / 25.4, 297 / 25.4},
      {10, 210 / 25.4, 297 / 25.4},                  {118, 210 / 25.4, 297 / 25.4},
      {11, 148 / 25.4, 210 / 25.4},                  {13, 182 / 25.4, 257 / 25.4},
      {14, 8.5, 13},          {41, 8.5, 13},         {15, 215 / 25.4, 275 / 25.4},
      {16, 10, 14},           {19, 3.875, 8.875},    {20, 4.125, 9.5},     {21, 4.5, 10.375},
      {22, 4.75, 11},         {23, 5, 11.5},         {24, 17, 22},         {25, 22, 34},
      {26, 34, 44},           {27, 110 / 25.4, 220 / 25.4},                {28, 162 / 25.4, 229 / 25.4},
      {29, 324 / 25.4, 458 / 25.4},                  {30, 229 / 25.4, 324 / 25.4},
      {31, 114 / 25.4, 162 / 25.4},                  {32, 114 / 25.4, 229 / 25.4},
      {33, 250 / 25.4, 353 / 25.4},                  {34, 176 / 25.4, 250 / 25.4},
      {36, 110 / 25.4, 230 / 25.4},                  {37, 3.875, 7.5},     {38, 3.625, 6.5},
      {39, 14.875, 11},       {40, 8.5, 12},
  };
  for (const auto& c : cases) {
    // The negative start values show that both outputs were really written.
    double w = -1, h = -1;
    EXPECT_TRUE(CNvxCDCHelper::PaperSizeOfCode(c.code, w, h)) << c.code;
    EXPECT_NEAR(c.width, w, 1e-9) << c.code;
    EXPECT_NEAR(c.height, h, 1e-9) << c.code;
  }
  // These are the gaps in the table, 12 and 35, and values next to or beyond its accepted codes. A
  // refused code still writes zero to the width.
  for (int code : {0, 12, 35, 42, 117, -1}) {
    double w = -1, h = -1;
    EXPECT_FALSE(CNvxCDCHelper::PaperSizeOfCode(code, w, h)) << code;
    EXPECT_EQ(0.0, w);
  }
}

TEST(NvxPaper, DeviceModesFillFromTheTableAndFallBackToA4) {
  const double a4w = 8.267716535433072, a4h = 11.692913385826772;
  // Lengths in the mode are tenths of a millimetre, so 2794 / 254 gives 11 inches and 2159 / 254
  // gives 8.5. The flags decide which fields count: a length overrides the height from the table,
  // as 10 replaces 11 for code 1, and a code without its flag is ignored. An unknown code fills in
  // A4 but still answers FALSE.
  const struct {
    const char* name;
    DEVMODE mode;
    BOOL result;
    double width, height;
  } cases[] = {
      {"code 9", {DM_PAPERSIZE, 9, 0, 0}, TRUE, a4w, a4h},
      {"code 12", {DM_PAPERSIZE, 12, 0, 0}, FALSE, a4w, a4h},
      {"length and width", {DM_PAPERLENGTH | DM_PAPERWIDTH, 1, 2794, 2159}, TRUE, 8.5, 11},
      {"length only, code 1", {DM_PAPERLENGTH | DM_PAPERSIZE, 1, 2540, 0}, TRUE, 8.5, 10},
      {"length only, no code", {DM_PAPERLENGTH, 1, 2540, 0}, FALSE, 0, 10},
      {"nothing", {0, 9, 0, 0}, FALSE, 0, 0},
  };
  for (const auto& c : cases) {
    double w = -1, h = -1;
    EXPECT_EQ(c.result, CNvxCDCHelper::GetPaperSizeInInches(&c.mode, w, h)) << c.name;
    EXPECT_NEAR(c.width, w, 1e-9) << c.name;
    EXPECT_NEAR(c.height, h, 1e-9) << c.name;
  }
  double w = 1, h = 1;
  // The cast picks the overload, since a bare nullptr would fit both pointer types.
  EXPECT_FALSE(CNvxCDCHelper::GetPaperSizeInInches(static_cast<const DEVMODE*>(nullptr), w, h));
  EXPECT_EQ(0.0, w);
  EXPECT_FALSE(CNvxCDCHelper::GetPaperSizeInInches(static_cast<platform::ui::PrintInfo*>(nullptr), w, h));
}

TEST(NvxPaper, PrintAreasRaiseMarginsToThePrintersOwnBorder) {
  // Half the difference between paper and printable size is the printer's border: 8.5 inches at
  // 100 dpi are 850 dots, less 800, which leaves 25 a side. A margin of 1000 thousandths of an
  // inch is 100 dots, so the area starts at 100 - 25 = 75 and ends at 800 - 75 = 725. With metric
  // 1 the unit is a hundredth of a millimetre: at 254 dpi 1000 is 100 dots, and the border of
  // (2032 - 2000) / 2 = 16 leaves 84. Margins smaller than the border give the full printable
  // area.
  const struct {
    const char* name;
    int dpi, rx, ry;
    double paperWidth, paperHeight;
    CRect margins;
    int metric;
    CRect expected;
  } cases[] = {
      {"no border, no margins", 100, 850, 1100, 8.5, 11, CRect(0, 0, 0, 0), 0, CRect(0, 0, 850, 1100)},
      {"border 25 each side", 100, 800, 1050, 8.5, 11, CRect(0, 0, 0, 0), 0, CRect(0, 0, 800, 1050)},
      {"inch margins", 100, 800, 1050, 8.5, 11, CRect(1000, 500, 1000, 500), 0, CRect(75, 25, 725, 1025)},
      {"odd border", 100, 849, 1099, 8.5, 11, CRect(0, 0, 0, 0), 0, CRect(0, 0, 849, 1099)},
      {"millimetres", 254, 2000, 2000, 8, 8, CRect(1000, 1000, 0, 0), 1, CRect(84, 84, 2000, 2000)},
      {"millimetres past the border", 254, 2000, 2000, 8, 8, CRect(2540, 0, 2540, 0), 1, CRect(238, 0, 1762, 2000)},
  };
  for (const auto& c : cases) {
    CDC printer;
    printer.CreateCompatibleDC(nullptr);
    printer.SetDeviceCaps(LOGPIXELSX, c.dpi);
    printer.SetDeviceCaps(LOGPIXELSY, c.dpi);
    printer.SetDeviceCaps(HORZRES, c.rx);
    printer.SetDeviceCaps(VERTRES, c.ry);
    EXPECT_EQ(c.expected, CNvxCDCHelper::CalculatePrintArea(&printer, c.paperWidth, c.paperHeight, c.margins,
                                                            c.metric))
        << c.name;
  }
}

TEST(NvxCDCHelper, ClippingAnswersThePreviousBoxAndConvertsPreviewUnits) {
  Canvas canvas;
  // With no clip set before, the previous box is empty.
  EXPECT_EQ(CRect(), CNvxCDCHelper::SelectClipRect(&canvas.dc, CRect(2, 2, 10, 10)));
  EXPECT_EQ(CRect(2, 2, 10, 10), CNvxCDCHelper::SelectClipRect(&canvas.dc, CRect(0, 0, 5, 5)));
  canvas.dc.FillSolidRect(0, 0, 20, 20, RGB(0, 0, 255));
  EXPECT_EQ(0x0000FFu, canvas.pixel(4, 4));
  // The right and bottom edges are exclusive, so with a clip ending at 5 pixel 4 is painted and
  // pixel 5 is not.
  EXPECT_EQ(0xFFFFFFu, canvas.pixel(5, 5));

  Canvas preview;
  preview.dc.SetPrintPreview(true, 0.5, 0.25);
  preview.dc.SetViewportOrg(3, 1);
  CNvxCDCHelper::SelectClipRect(&preview.dc, CRect(0, 0, 20, 40));
  CRect box;
  preview.dc.GetClipBox(&box);
  // The rectangle is scaled first and then moved by the viewport origin, which is not scaled
  // itself: 20 * 0.5 + 3 = 13 and 40 * 0.25 + 1 = 11.
  EXPECT_EQ(CRect(3, 1, 13, 11), box);
}

TEST(NvxCDCHelper, ARubberBandDrawnTwiceLeavesNothing) {
  Canvas canvas(12, 12, RGB(40, 80, 120));
  const QImage before = *canvas.bitmap.image();
  // The corners are given in reverse, yet the second call with ordered corners erases the same
  // frame, so the order of the corners must not matter.
  CNvxCDCHelper::DrawRubberBand(&canvas.dc, CRect(9, 9, 2, 2));
  EXPECT_NE(before, *canvas.bitmap.image());
  EXPECT_EQ(before.pixel(5, 5), canvas.bitmap.image()->pixel(5, 5));
  CNvxCDCHelper::DrawRubberBand(&canvas.dc, CRect(2, 2, 9, 9));
  EXPECT_EQ(before, *canvas.bitmap.image());
  // A rectangle without width draws nothing, so no second call is needed to erase it.
  CNvxCDCHelper::DrawRubberBand(&canvas.dc, CRect(4, 4, 4, 9));
  EXPECT_EQ(before, *canvas.bitmap.image());
}

TEST(NvxCDCHelper, TheDisabledLookEmbossesWhatIsNeitherFaceNorHighlight) {
  const COLORREF face = platform::ui::GetSysColor(COLOR_BTNFACE);
  const COLORREF shadow = platform::ui::GetSysColor(COLOR_BTNSHADOW);
  const COLORREF highlight = platform::ui::GetSysColor(COLOR_BTNHIGHLIGHT);
  Canvas canvas(10, 10, face);
  canvas.dc.FillSolidRect(4, 4, 2, 2, RGB(0, 0, 0));
  CNvxCDCHelper::MakeDlgDisabled(&canvas.dc, CRect(0, 0, 10, 10));
  // COLORREF keeps red in its low byte and QRgb in its high one, so the channels are rebuilt
  // before comparing.
  auto ref = [](COLORREF c) { return static_cast<QRgb>(qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFF); };
  EXPECT_EQ(ref(shadow), canvas.pixel(4, 4));
  // The highlight copy of the 2x2 block covers 5 to 6 and overlaps the shadow at (5,5). Shadow is
  // expected there, so it has to be painted after the highlight.
  EXPECT_EQ(ref(shadow), canvas.pixel(5, 5));
  EXPECT_EQ(ref(highlight), canvas.pixel(6, 6));  // the highlight copy, one pixel down and right
  EXPECT_EQ(ref(face), canvas.pixel(1, 1));
  EXPECT_EQ(ref(face), canvas.pixel(8, 2));
}

}  // namespace
