// The colour, hatch, line-style and line-width combos: their lists (made and subclassed),
// the nearest colour, the disabled look, pen widths, width texts and the empty GetString.

#include "Nvx/Dll/NvxGraphicSamples.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/controls/NvxComboBoxGraphic.h"
#include "platform/ui/Gdi.h"

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace ui = platform::ui;

// The combos need a parent window, so a real widget is wrapped in a CWnd that both helpers below
// pass on.
class ComboBoxGraphicTest : public testing::Test {
 protected:
  void SetUp() override {
    window.resize(300, 200);
    parent.SubclassWindow(ui::windowHandle(&window));
    window.show();
  }

  template <class TCombo>
  void create(TCombo& combo) {
    // A failed ASSERT leaves only this helper; the calling test goes on with a combo that has no
    // window.
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{0, 0, 200, 24}, &parent, 101));
  }

  template <class TCombo>
  void subclass(TCombo& combo) {
    // The widget belongs to the fixture's window. It gets a fresh control id, 201 for the first,
    // because SubclassDlgItem looks the control up by id and a repeated one could find an earlier
    // combo.
    auto* made = new QComboBox(&window);
    ui::SetDlgCtrlID(ui::windowHandle(made), ++lastId);
    ASSERT_TRUE(combo.SubclassDlgItem(static_cast<UINT>(lastId), &parent));
  }

  // Draws entry index of combo into a 120 × 24 picture of the given dpi.
  static QImage drawEntry(CNvxComboBoxGraphic& combo, int index, UINT state = 0, int dpi = 96) {
    QImage image(120, 24, QImage::Format_RGB32);
    // Pen widths depend on the picture's resolution, which Qt keeps in dots per metre: 96 dpi is
    // 96 / 0.0254, rounded to 3780.
    image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254 + 0.5));
    // Pixels that DrawItem leaves alone stay magenta, so an unpainted background is not mistaken
    // for a painted one.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_COMBOBOX;
    draw.itemID = static_cast<UINT>(index);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = state;
    draw.hDC = ui::dcOfPainter(&painter);
    draw.rcItem = RECT{0, 0, 120, 24};
    draw.itemData = static_cast<std::uintptr_t>(combo.GetItemData(index));
    combo.DrawItem(&draw);
    return image;
  }

  // Members are destroyed in reverse order, so the CWnd wrapper goes before the widget it is
  // attached to.
  QWidget window;
  CWnd parent;
  int lastId = 200;
};

TEST_F(ComboBoxGraphicTest, ListsAreFilledWhetherMadeOrSubclassed) {
  // A combo reaches its window by Create or by subclassing an existing control, and the list must
  // be filled on either path.
  for (bool made : {true, false}) {
    CNvxComboBoxHatchStyle hatches;
    CNvxComboBoxColor colours;
    CNvxComboBoxLineStyle lines;
    CNvxComboBoxLineWidth widths;
    if (made) {
      create(hatches), create(colours), create(lines), create(widths);
    } else {
      subclass(hatches), subclass(colours), subclass(lines), subclass(widths);
    }
    EXPECT_EQ(hatches.GetCount(), 7) << made;
    EXPECT_EQ(hatches.GetHatchStyleAt(0), NVX_HATCH_NONE);
    EXPECT_EQ(colours.GetCount(), 49) << made;
    EXPECT_EQ(lines.GetCount(), 5) << made;
    EXPECT_EQ(widths.GetCount(), 9) << made;
    EXPECT_EQ(widths.GetLineWidthAt(8), 600);
  }
}

TEST_F(ComboBoxGraphicTest, SetColorSelectsTheFirstNearestEntry) {
  CNvxComboBoxColor combo;
  create(combo);
  const std::vector<COLORREF>& colours = NvxComboColors();
  // Exact colours select their own entry. The two oranges differ by 12 in green only and still
  // fall to entries 1 and 2, so the border between these entries is crossed between them. White is
  // the last of the 49 entries.
  const struct {
    COLORREF asked;
    int index;
  } cases[] = {{RGB(255, 0, 0), 0}, {colours[5], 5}, {RGB(255, 40, 0), 1}, {RGB(255, 52, 0), 2}, {RGB(255, 255, 255), 48}};
  for (const auto& c : cases) {
    EXPECT_TRUE(combo.SetColor(c.asked));
    EXPECT_EQ(combo.GetCurSel(), c.index) << std::hex << c.asked;
    // The combo reports the colour of the chosen entry, not the colour that was asked for.
    EXPECT_EQ(combo.GetColor(), colours[static_cast<size_t>(c.index)]);
  }
}

TEST_F(ComboBoxGraphicTest, ADisabledColourComboDrawsOnTheMenuColourWithUnchangedSwatches) {
  const struct {
    bool enabled;
    int background;
  } cases[] = {{true, COLOR_WINDOW}, {false, COLOR_MENU}};
  for (const auto& c : cases) {
    CNvxComboBoxColor combo;
    create(combo);
    combo.widget()->setEnabled(c.enabled);
    const QImage image = drawEntry(combo, 10);
    // The corner pixel lies outside the swatch and shows the background; the pixel at (60, 12) is
    // the middle of the 120 × 24 picture and lies in the swatch, which must keep its colour when
    // disabled.
    EXPECT_EQ(image.pixelColor(0, 0), ui::colorOf(ui::GetSysColor(c.background))) << c.enabled;
    EXPECT_EQ(image.pixelColor(60, 12), ui::colorOf(combo.GetColorAt(10))) << c.enabled;
  }
}

TEST_F(ComboBoxGraphicTest, TheNoHatchEntryHasAnEmptySample) {
  CNvxComboBoxHatchStyle combo;
  create(combo);
  const QColor window = ui::colorOf(ui::GetSysColor(COLOR_WINDOW));
  for (int index : {0, 5}) {
    const QImage image = drawEntry(combo, index);
    int marked = 0;
    // Two pixels are left out on each side, so only marks inside the entry count. Entry 0 must
    // have none and entry 5 at least one.
    for (int y = 2; y < 22; ++y)
      for (int x = 2; x < 118; ++x) marked += image.pixelColor(x, y) != window;
    EXPECT_EQ(marked == 0, index == 0) << index;
  }
}

// Rows of the line's colour in a column right of every width text.
int lineRows(const QImage& image) {
  // One column is read from top to bottom and each row adds at most one, so for a horizontal line
  // the count is its thickness in pixels.
  const QColor text = ui::colorOf(ui::GetSysColor(COLOR_WINDOWTEXT));
  int rows = 0;
  for (int y = 0; y < image.height(); ++y) rows += image.pixelColor(112, y) == text;
  return rows;
}

TEST_F(ComboBoxGraphicTest, PenWidthsAt96DpiAreThinnestAndEightPixels) {
  CNvxComboBoxLineWidth combo;
  create(combo);
  // Widths are hundredths of a point. Entry 0 is 25, a quarter point or a third of a pixel at 96
  // dpi, which becomes 0; a pen of width 0 still draws one pixel. Entry 8 is 600: 6 * 96 / 72 = 8
  // pixels.
  EXPECT_EQ(NvxLineWidthPixels(96, combo.GetLineWidthAt(0)), 0);
  EXPECT_EQ(lineRows(drawEntry(combo, 0)), 1) << "the thinnest pen";
  EXPECT_EQ(lineRows(drawEntry(combo, 8)), 8);
}

TEST_F(ComboBoxGraphicTest, WidthTextsWriteTheFractions) {
  CNvxComboBoxLineWidth combo;
  create(combo);
  // Quarters, halves and three quarters get a fraction sign, whole points get no decimals, and
  // other widths such as 110 get two. The trailing space is part of the text.
  const struct {
    UINT width;
    const char* text;
  } cases[] = {{150, "1½ pt "}, {25, "¼ pt "}, {75, "¾ pt "}, {600, "6 pt "}, {110, "1.10 pt "}};
  for (const auto& c : cases) EXPECT_EQ(combo.LineWidthAsString(c.width), QString::fromUtf8(c.text)) << c.width;
}

TEST_F(ComboBoxGraphicTest, SetLongZeroSelectsTheQuarterPoint) {
  CNvxComboBoxLineWidth combo;
  create(combo);
  // Another entry is selected first, so that index 0 afterwards can only come from SetLong(0).
  ASSERT_TRUE(combo.SetLong(300));
  EXPECT_TRUE(combo.SetLong(0));
  EXPECT_EQ(combo.GetCurSel(), 0);
  EXPECT_EQ(combo.GetLong(), 25);
}

TEST_F(ComboBoxGraphicTest, GetStringIsEmptyWithASelection) {
  CNvxComboBoxColor colours;
  CNvxComboBoxHatchStyle hatches;
  CNvxComboBoxLineStyle lines;
  CNvxComboBoxLineWidth widths;
  CNvxComboBoxGraphic* combos[] = {&colours, &hatches, &lines, &widths};
  for (CNvxComboBoxGraphic* combo : combos) {
    create(*combo);
    combo->SetCurSel(1);
    // Without a selection an empty text would prove nothing, so the selection is asserted first.
    ASSERT_EQ(combo->GetCurSel(), 1);
    EXPECT_EQ(combo->GetString(), CString());
  }
}

}  // namespace
