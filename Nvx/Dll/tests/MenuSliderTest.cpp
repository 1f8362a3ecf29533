/*
 * Checks a menu slider whose 16 items are drawn as bars of changing length and share one command.
 * Some tests call DrawItem directly on a picture and read single pixels to find the bars' edges
 * and colours. Others put the slider into a menu in place of a %SLIDER item and operate it with
 * mouse events. The slider remembers the selected slide between drawings, so the order in which
 * slides are drawn affects the first picture.
 */
#include "Nvx/Dll/NvxMenuSlider.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>
#include <gtest/gtest.h>

#include <string>

namespace {

namespace ui = platform::ui;

// Three colours that differ from each other and from the white picture, so one pixel tells which
// part was painted there, or that nothing was.
constexpr COLORREF kHighlight = RGB(200, 0, 0);
constexpr COLORREF kInactive = RGB(0, 0, 200);
constexpr COLORREF kMenu = RGB(0, 200, 0);

void colour(CNvxMenuSlider& slider) {
  slider.SetColorHighlight(kHighlight);
  slider.SetColorInactive(kInactive);
  slider.SetColorMenu(kMenu);
}

// Draws all slides as a menu window does on its first showing (each in its own item
// rectangle, one of them selected) into a picture 16 pixels wide, 4 per slide.
QImage drawSlides(CNvxMenuSlider& slider, int selected) {
  const int count = static_cast<int>(slider.GetCountSlides());
  QImage image(16, 4 * count, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // Slides are drawn from first to last. One before the selected slide is painted before the
  // slider has learnt of the selection.
  for (int i = 0; i < count; ++i) {
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_MENU;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = i == selected ? ODS_SELECTED : 0;
    draw.hDC = ui::dcOfPainter(&painter);
    draw.rcItem = RECT{0, 4 * i, 16, 4 * i + 4};
    // The item data carries the slide's index.
    draw.itemData = static_cast<std::uintptr_t>(i);
    slider.DrawItem(&draw);
  }
  return image;
}

COLORREF pixel(const QImage& image, int x, int y) { return ui::colorRefOf(QColor(image.pixel(x, y))); }

TEST(MenuSliderTest, ShrinkingBarsFromTheSelectedSlideOnAreHighlighted) {
  CNvxMenuSlider slider;
  colour(slider);
  slider.SetItemSize(16, 4);
  const QImage image = drawSlides(slider, 5);
  EXPECT_EQ(5, slider.GetSelectedSlide());
  for (int i = 0; i < 16; ++i) {
    // With the default selection style the selected slide and those after it are highlighted.
    // Column 15 lies inside all the bars, since even the last one starts at x = 15.
    EXPECT_EQ(i >= 5 ? kHighlight : kInactive, pixel(image, 15, 4 * i + 1)) << "slide " << i;
    EXPECT_EQ(kMenu, pixel(image, 15, 4 * i + 3)) << "the bottom line stays menu colour, slide " << i;
    // Bar i starts at 16 * i / 16 = i. For slide 5 the pixel at x = 4 is still menu colour.
    const int left = 16 * i / 16;
    if (left > 0) {
      EXPECT_EQ(kMenu, pixel(image, left - 1, 4 * i + 1)) << "slide " << i;
    }
  }
  EXPECT_EQ(kInactive, pixel(image, 0, 1)) << "slide 0 at full width";
  EXPECT_EQ(CRect(0, 0, 16, 64), slider.GetLayout()) << "learnt from the first and last slide";
}

TEST(MenuSliderTest, GrowingBarsAndSelectionUpToTheSlide) {
  struct Case {
    int index;
    int width;
  };
  CNvxMenuSlider slider;
  colour(slider);
  slider.SetShape(CNvxMenuSlider::eShapeGrowing);
  slider.SetStyleSelection(CNvxMenuSlider::eStyleSelectionUpToSelected);
  const QImage first = drawSlides(slider, 3);
  EXPECT_EQ(kInactive, pixel(first, 0, 4 * 1 + 1)) << "on the first showing slide 1 was drawn before 3 was chosen";
  // The second drawing starts with slide 3 already remembered, so slide 1 is now highlighted.
  const QImage image = drawSlides(slider, 3);
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{8, 8}, Case{15, 15}}) {
    // Counts pixels from the left edge up to the first in menu colour. Slide 8 gives 16 * 8 / 16 =
    // 8, and slide 0 has no bar.
    int width = 0;
    while (width < 16 && pixel(image, width, 4 * c.index + 1) != kMenu) ++width;
    EXPECT_EQ(c.width, width) << "slide " << c.index << " is index/16 of the width";
  }
  EXPECT_EQ(kHighlight, pixel(image, 0, 4 * 1 + 1));
  EXPECT_EQ(kInactive, pixel(image, 0, 4 * 8 + 1)) << "after the selected slide";
}

TEST(MenuSliderTest, SettersRefuseValuesOutOfRange) {
  CNvxMenuSlider slider;
  slider.SetCountSlides(1);
  EXPECT_EQ(16u, slider.GetCountSlides());
  // 16 is one past the last index, so the slider stays at -1, nothing selected.
  slider.SetSelectedSlide(16);
  EXPECT_EQ(-1, slider.GetSelectedSlide());
  slider.SetItemSize(0, 5);
  // One bad value refuses the pair: the height stays 4 although 5 alone is not zero.
  EXPECT_EQ(CSize(12, 4), slider.GetItemSize());
  slider.SetSelectedSlide(15);
  EXPECT_EQ(15, slider.GetSelectedSlide());
}

TEST(MenuSliderTest, InsertionNeedsThePlaceholderAndTakesItsCommand) {
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 77, "Zoom");
  CNvxMenuSlider slider;
  EXPECT_FALSE(slider.InsertIntoMenu(menu, "Level"));
  EXPECT_EQ(1, menu.GetMenuItemCount()) << "nothing changed";
  EXPECT_FALSE(CNvxMenuSlider::RemoveFromMenu(menu));
  menu.AppendMenu(MF_STRING, 78, "%SLIDER");
  // An empty title is refused and the placeholder stays, or the next call could not succeed.
  EXPECT_FALSE(slider.InsertIntoMenu(menu, ""));
  ASSERT_TRUE(slider.InsertIntoMenu(menu, "Level"));
  CMenu* popup = menu.GetSubMenu(1);
  ASSERT_NE(nullptr, popup);
  EXPECT_EQ(&slider, popup) << "the menu's entry opens the slider itself";
  EXPECT_EQ(16, popup->GetMenuItemCount());
  // The slides share the placeholder's id 78, so a command alone does not tell which was chosen.
  // The index is in the item data.
  for (UINT i = 0; i < 16; ++i) {
    EXPECT_EQ(78u, popup->GetMenuItemID(static_cast<int>(i)));
    EXPECT_EQ(i, popup->GetMenuItemData(i, MF_BYPOSITION));
  }
  std::string title;
  menu.GetMenuString(1, title, MF_BYPOSITION);
  EXPECT_EQ("Level", title);
}

TEST(MenuSliderTest, TrackedSliderIsOneWidgetActionAndAClickChoosesASlide) {
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 90, "%SLIDER");
  CNvxMenuSlider slider;
  colour(slider);
  ASSERT_TRUE(slider.InsertIntoMenu(menu, "Level"));
  ui::setMenuTracker([](QMenu& top, const QPoint&) -> QAction* {
    // If the menu is not built as expected the function returns early without a click, and the
    // check of the chosen command fails afterwards.
    QMenu* sub = top.actions().value(0) ? top.actions().value(0)->menu() : nullptr;
    if (!sub || sub->actions().size() != 1) return nullptr;
    auto* action = qobject_cast<QWidgetAction*>(sub->actions().value(0));
    QWidget* run = action ? action->defaultWidget() : nullptr;
    if (!run) return nullptr;
    // Slides are 4 pixels high by default, so y = 37 falls into slide 9.
    const QPoint at(3, 4 * 9 + 1);
    QMouseEvent move(QEvent::MouseMove, at, run->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(run, &move);
    QImage picture(run->size(), QImage::Format_RGB32);
    run->render(&picture);
    QMouseEvent release(QEvent::MouseButtonRelease, at, run->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(run, &release);
    // No action is answered here, so the 90 returned by TrackPopupMenu must come from the click on
    // the widget.
    return nullptr;
  });
  const BOOL chosen = menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, nullptr);
  ui::setMenuTracker({});
  EXPECT_EQ(90, chosen);
  EXPECT_EQ(9, slider.GetSelectedSlide());
}

}  // namespace
