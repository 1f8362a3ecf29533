/*
 * Tests a bar control whose labelled buttons share its client area with the window of the one
 * active bar. The layout functions are checked first, by numbers alone and without a window:
 * button sizes, button and window rectangles, label boxes. Most control tests then share a fixture
 * that puts the control in a host widget, sends it mouse messages and reads back the active index,
 * the rectangles and the visible window. The last suite exchanges a placeholder widget for the
 * control, once in a dialog and once in a form view.
 */
#include "PictureListFixture.h"

#include "Nvx/Dll/NvxShortcutCtrl.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxShortcutLayout.h"
#include "Nvx/Dll/dialogs/NvxDialogMetrics.h"
#include "Nvx/Dll/views/NvxFormViewBase.h"
#include "platform/ui/Dialog.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <type_traits>
#include <vector>

namespace {

// Two windows would delete one window object twice.
static_assert(!std::is_copy_constructible_v<CNvxShortcutCtrlBar>);
static_assert(!std::is_copy_assignable_v<CNvxShortcutCtrlBar>);

// The wider of the two font extents is taken whole, never mixed: (40, 13) and (44, 13) give 44 + 5
// by 13 + 5, so 49 by 18. Height decides only between equal widths, which is why (38, 20) loses to
// (40, 14). With vertical false the label is rotated, so width and height swap to (18, 49), while
// the extent, the length taken along the bar direction, stays 18.
TEST(NvxShortcutLayout, ButtonsTakeTheWiderFontsExtentPlusFive) {
  const struct {
    CSize inactive, active;
    bool vertical;
    CSize size;
    int extent;
  } cases[] = {
      {CSize(40, 13), CSize(44, 13), true, CSize(49, 18), 18},
      {CSize(40, 13), CSize(40, 14), true, CSize(45, 19), 19},  // as wide, higher: the active one
      {CSize(40, 14), CSize(38, 20), true, CSize(45, 19), 19},  // narrower: the inactive one
      {CSize(40, 13), CSize(44, 13), false, CSize(18, 49), 18},
  };
  for (const auto& c : cases) {
    const NvxShortcutButtonSize button = NvxShortcutButton(c.inactive, c.active, c.vertical);
    EXPECT_EQ(c.size, button.size);
    EXPECT_EQ(c.extent, button.extent);
  }
}

TEST(NvxShortcutLayout, TheActiveWindowTakesWhatTheButtonsLeaveFree) {
  // Three buttons of 20 in a height of 200 leave 140 free, which the active bar 1 gets as 40 to
  // 180. Button 2 follows at 180. The inactive bar 0 has a window of no height at the lower edge
  // of its button.
  const auto stacked = NvxShortcutLayout({20, 20, 20}, 1, CSize(100, 200), true);
  ASSERT_EQ(3u, stacked.size());
  EXPECT_EQ(CRect(0, 0, 100, 20), stacked[0].button);
  EXPECT_EQ(CRect(0, 20, 100, 20), stacked[0].window);
  EXPECT_EQ(CRect(0, 20, 100, 40), stacked[1].button);
  EXPECT_EQ(CRect(0, 40, 100, 180), stacked[1].window);
  EXPECT_EQ(CRect(0, 180, 100, 200), stacked[2].button);

  // Side by side the same sum runs along the width: 100 less two buttons of 20 leaves 60, so the
  // window spans 20 to 80.
  const auto side = NvxShortcutLayout({20, 20}, 0, CSize(100, 200), false);
  EXPECT_EQ(CRect(0, 0, 20, 200), side[0].button);
  EXPECT_EQ(CRect(20, 0, 80, 200), side[0].window);
  EXPECT_EQ(CRect(80, 0, 100, 200), side[1].button);

  // Too small: the free length is never negative.
  const auto crowded = NvxShortcutLayout({30, 30}, 0, CSize(100, 40), true);
  // Two buttons of 30 need 60 of the 40 available. The free length becomes 0 rather than -20, and
  // the second button keeps its full size and runs past the client area.
  EXPECT_EQ(CRect(0, 30, 100, 30), crowded[0].window);
  EXPECT_EQ(CRect(0, 30, 100, 60), crowded[1].button);
}

TEST(NvxShortcutLayout, LabelsAreCentredInTheirButtons) {
  // The left edge is (100 - 40) / 2 = 30 and the top (20 - 10) / 2 = 5. Right and bottom are the
  // button's edges less margins of 4 and 2, not the end of the text.
  EXPECT_EQ(CRect(30, 5, 96, 18), NvxShortcutLabelBox(CRect(0, 0, 100, 20), CSize(40, 10), false));
  // A label wider than its button would start at (100 - 120) / 2 = -10; the left edge stops at the
  // margin of 4 instead.
  EXPECT_EQ(CRect(4, 2, 96, 18), NvxShortcutLabelBox(CRect(0, 0, 100, 20), CSize(120, 16), false));
  // Rotated: the text runs upward, its height across the button.
  EXPECT_EQ(CRect(5, 30, 18, 70), NvxShortcutLabelBox(CRect(0, 0, 20, 100), CSize(40, 10), true));
}

// Holds the control inside a visible host window that records what is posted to it. The members
// are declared from the outside in, so the control goes before the host it lives in.
class ShortcutFixture : public ::testing::Test {
 protected:
  ShortcutFixture() {
    host.resize(220, 320);
    hostWnd.SubclassWindow(platform::ui::windowHandle(&host));
    // The rectangle gives a client area of 200 by 300, offset by 10 in the host. The tests below
    // rely on these numbers, for instance when they expect the last button to end at 300.
    ctrl.Create(&hostWnd, 5, CRect(10, 10, 210, 310), WS_VISIBLE);
    host.show();
    QApplication::setActiveWindow(&host);
  }
  ~ShortcutFixture() override {
    // The control's window goes while its parent is still subclassed; only then is the host let
    // go.
    ctrl.DestroyWindow();
    hostWnd.UnsubclassWindow();
  }
  void Click(CPoint down, CPoint up) {
    platform::ui::SendMessage(ctrl.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At(down.x, down.y));
    platform::ui::SendMessage(ctrl.GetSafeHwnd(), WM_LBUTTONUP, 0, At(up.x, up.y));
  }
  // The rectangle is read anew for each click, because activating another bar moves the buttons
  // that lie between the two.
  void ClickBar(UINT index) {
    const CRect button = ctrl.GetBar(index)->GetButtonRect();
    Click(CPoint(button.left + 3, button.top + 3), CPoint(button.left + 3, button.top + 3));
  }
  // A widget counts as visible only when its parents are too, so this depends on the constructor
  // having shown the host.
  bool Shown(UINT index) const { return ctrl.GetBarWnd(index)->widget()->isVisible(); }

  QWidget host;
  RecordingHost hostWnd;
  CNvxShortcutCtrl ctrl;
};

TEST_F(ShortcutFixture, TheFirstBarIsActiveAndBarsStackTopToBottom) {
  ASSERT_NE(nullptr, ctrl.AddBar("Jobs", TRUE, FALSE));
  EXPECT_EQ(0u, ctrl.GetActiveBarIndex());
  ASSERT_NE(nullptr, ctrl.AddBar("Codes", TRUE, FALSE));
  EXPECT_EQ(0u, ctrl.GetActiveBarIndex());
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
  // No window was passed to AddBar, so the bar has made its own, and that one is a picture list.
  EXPECT_NE(nullptr, ctrl.GetBar(0)->GetSafePictureListCtrl());
  const CRect first = ctrl.GetBar(0)->GetButtonRect();
  const CRect second = ctrl.GetBar(1)->GetButtonRect();
  EXPECT_EQ(0, first.top);
  EXPECT_EQ(200, first.Width());
  EXPECT_EQ(300, second.bottom);
  // The active window fills the gap between the two buttons exactly, without overlap. A point in
  // that gap therefore hits no bar, which the hit test below relies on.
  EXPECT_EQ(first.bottom, ctrl.GetBar(0)->GetWindowRect().top);
  EXPECT_EQ(second.top, ctrl.GetBar(0)->GetWindowRect().bottom);
  EXPECT_EQ(CNvxShortcutCtrl::kNone, ctrl.BarHitTest(CPoint(5, first.bottom + 5)));
  EXPECT_EQ(1u, ctrl.BarHitTest(CPoint(5, second.top + 1)));
}

TEST_F(ShortcutFixture, RemovingABarKeepsOrMovesTheActiveBar) {
  for (const char* label : {"A", "B", "C"}) ctrl.AddBar(label, TRUE, FALSE);
  ctrl.ActivateBar(1, FALSE);
  // The bar is remembered by pointer because its index changes: with A gone, B moves from 1 to 0
  // and must still be the active one.
  CNvxShortcutCtrlBar* b = ctrl.GetBar(1);
  ctrl.RemoveBar(0, FALSE);
  EXPECT_EQ(0u, ctrl.GetActiveBarIndex());
  EXPECT_EQ(b, ctrl.GetActiveBar());
  ctrl.ActivateBar(1, FALSE);
  ctrl.RemoveBar(1, FALSE);  // the active last bar: the one before it takes over
  EXPECT_EQ(0u, ctrl.GetActiveBarIndex());
  EXPECT_TRUE(ctrl.GetBar(0)->IsActive());
  EXPECT_TRUE(Shown(0));
  // An index past the end removes nothing, so the one remaining bar is still counted.
  ctrl.RemoveBar(5, FALSE);
  EXPECT_EQ(1u, ctrl.GetBarCount());
  // Without a bar there is no active index, and kNone is returned instead of 0.
  ctrl.RemoveBar(0, FALSE);
  EXPECT_EQ(CNvxShortcutCtrl::kNone, ctrl.GetActiveBarIndex());
  // Inserting before the active bar moves the active index up.
  ctrl.AddBar("X", TRUE, FALSE);
  // X was active at 0. W takes that place, so the index becomes 1 and the active bar itself stays
  // the same.
  ctrl.InsertBar("W", TRUE, 0, FALSE);
  EXPECT_EQ(1u, ctrl.GetActiveBarIndex());
  EXPECT_EQ("X", ctrl.GetActiveBar()->GetLabel());
}

TEST_F(ShortcutFixture, ADisabledBarIgnoresClicksAndStaysActiveWhenDisabled) {
  ctrl.AddBar("A", TRUE, FALSE);
  ctrl.AddBar("B", TRUE, FALSE);
  ctrl.EnableBar(1, FALSE);
  ClickBar(1);
  EXPECT_EQ(0u, ctrl.GetActiveBarIndex());
  EXPECT_FALSE(ctrl.GetBar(1)->IsPressed());
  // Disabling the active bar does not hand activity to another one; bar 1 is disabled too at this
  // point.
  ctrl.EnableBar(0, FALSE);
  EXPECT_EQ(0u, ctrl.GetActiveBarIndex());
  ctrl.EnableBar(1, TRUE);
  ClickBar(1);
  EXPECT_EQ(1u, ctrl.GetActiveBarIndex());
  EXPECT_TRUE(Shown(1));
  EXPECT_FALSE(Shown(0));
}

TEST_F(ShortcutFixture, WithFeedbackAReleaseOutsideTheButtonActivatesNothing) {
  ctrl.AddBar("A", TRUE, FALSE);
  ctrl.AddBar("B", TRUE, FALSE);
  // One reading serves the whole test, since the layout does not change until the last press
  // activates bar 1.
  const CRect button = ctrl.GetBar(1)->GetButtonRect();
  // Press and release are sent separately here, so that the pressed state between them can be
  // checked: the bar is pressed but not yet active.
  platform::ui::SendMessage(ctrl.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At(button.left + 3, button.top + 3));
  EXPECT_TRUE(ctrl.GetBar(1)->IsPressed());
  EXPECT_EQ(0u, ctrl.GetActiveBarIndex());
  // 30 above the top of button 1 lies over the window of bar 0, so the release ends the press
  // without activating.
  platform::ui::SendMessage(ctrl.GetSafeHwnd(), WM_LBUTTONUP, 0, At(button.left + 3, button.top - 30));
  EXPECT_FALSE(ctrl.GetBar(1)->IsPressed());
  EXPECT_EQ(0u, ctrl.GetActiveBarIndex());
  // Without feedback the press alone activates.
  ctrl.SetButtonFeedback(FALSE);
  platform::ui::SendMessage(ctrl.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At(button.left + 3, button.top + 3));
  EXPECT_EQ(1u, ctrl.GetActiveBarIndex());
}

TEST_F(ShortcutFixture, ABarsMenuOpensOnlyOverItsButtonAndCommandsItsWindow) {
  ctrl.AddBar("A", TRUE, FALSE);
  ctrl.AddBar("B", TRUE, FALSE);
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, 812, "Rename");
  ctrl.GetBar(1)->SetMenu(&menu, -1);
  QStringList shown;
  // Replaces the interactive menu: it notes the entries that would be shown and returns the first
  // as the user's choice, or null for an empty menu.
  platform::ui::setMenuTracker([&shown](QMenu& popup, const QPoint&) -> QAction* {
    for (QAction* action : popup.actions()) shown << action->text();
    return popup.actions().value(0);
  });
  std::vector<WPARAM> commands;
  platform::ui::setMessageHandler(ctrl.GetBarWnd(1)->GetSafeHwnd(), WM_COMMAND, [&commands](WPARAM w, LPARAM) -> LRESULT {
    commands.push_back(w);
    return 0;
  });
  // Takes client coordinates like the mouse helpers, but maps them to the screen first, because a
  // context menu message carries screen positions.
  const auto contextMenuAt = [this](CPoint client) {
    const QPoint screen = ctrl.widget()->mapToGlobal(QPoint(client.x, client.y));
    platform::ui::SendMessage(ctrl.GetSafeHwnd(), 0x007B, reinterpret_cast<WPARAM>(ctrl.GetSafeHwnd()),
                              At(static_cast<unsigned>(screen.x()), static_cast<unsigned>(screen.y())));
  };
  const CRect first = ctrl.GetBar(0)->GetButtonRect();
  contextMenuAt(CPoint(first.left + 3, first.top + 3));
  EXPECT_TRUE(shown.isEmpty());
  const CRect second = ctrl.GetBar(1)->GetButtonRect();
  contextMenuAt(CPoint(second.left + 3, second.top + 3));
  // The tracker is global and refers to a local list, so it must be taken out before this test
  // ends.
  platform::ui::setMenuTracker({});
  // A single entry also shows that the first request, over the button of bar 0 without a menu,
  // opened nothing.
  EXPECT_EQ(QStringList{"Rename"}, shown);
  EXPECT_EQ(std::vector<WPARAM>{812}, commands) << "the chosen command goes to the bar's window";
}

TEST(NvxShortcutCtrlBar, AMenuOrOneOfItsSubmenusIsKept) {
  CMenu menu, sub;
  menu.CreatePopupMenu();
  sub.CreatePopupMenu();
  sub.AppendMenu(MF_STRING, 1, "x");
  // The handle is read before Detach below, which leaves sub without one. Detaching passes the
  // submenu to its parent menu, so that sub does not destroy it as well.
  const HMENU subHandle = sub.GetSafeHmenu();
  menu.AppendMenu(MF_STRING, 2, "y");
  menu.AppendMenu(MF_POPUP, reinterpret_cast<std::uintptr_t>(sub.Detach()), "sub");
  const struct {
    CMenu* menu;
    int submenu;
    HMENU kept;
  } cases[] = {
      {&menu, -1, menu.GetSafeHmenu()},
      {&menu, 1, subHandle},
      {&menu, 0, nullptr},  // a command, no submenu
      {&menu, 5, nullptr},
      {nullptr, -1, nullptr},
  };
  for (const auto& c : cases) {
    CNvxShortcutCtrlBar bar;
    // With a non-null handle set beforehand, the nullptr cases show that the old menu is dropped
    // and not merely that none was ever set. The handle is compared only, not used as a menu.
    bar.SetMenu(reinterpret_cast<HMENU>(&bar));  // something to replace
    bar.SetMenu(c.menu, c.submenu);
    EXPECT_EQ(c.kept, bar.GetMenu()) << c.submenu;
  }
}

TEST(NvxShortcutCtrlFonts, LabelsUseTheLibrarysDialogFont) {
  const QFont* dialogFont = CNvxDialogMetrics::Font();
  ASSERT_NE(nullptr, dialogFont);
  const QFont saved = QApplication::font();
  QFont large = saved;
  // The application font is made 13 points larger than the dialog font, so a control that took its
  // fonts from the application would fail the size checks.
  large.setPointSize(dialogFont->pointSize() + 13);
  QApplication::setFont(large);
  QWidget host;
  CWnd hostWnd;
  hostWnd.SubclassWindow(platform::ui::windowHandle(&host));
  CNvxShortcutCtrl ctrl;
  ctrl.Create(&hostWnd, 5, CRect(0, 0, 200, 300), WS_VISIBLE);
  // The application font is shared by the whole process and is put back as soon as the control has
  // been created.
  QApplication::setFont(saved);
  EXPECT_EQ(dialogFont->pointSize(), ctrl.GetInactiveFont().pointSize());
  EXPECT_EQ(dialogFont->pointSize(), ctrl.GetActiveFont().pointSize());
  EXPECT_EQ(QStringLiteral("MS Shell Dlg"), ctrl.GetInactiveFont().family());
  EXPECT_EQ(QFont::Bold, ctrl.GetActiveFont().weight());
  ctrl.DestroyWindow();
  hostWnd.UnsubclassWindow();
}

TEST_F(ShortcutFixture, AWindowThatIsNoLiveWindowMakesNoBar) {
  // An explicit null window is refused, unlike the call without this argument, which makes a
  // window of its own. A CWnd with no window attached is refused as well, and neither attempt
  // leaves a bar behind.
  EXPECT_EQ(nullptr, ctrl.AddBar("A", TRUE, FALSE, nullptr));
  CWnd dead;
  EXPECT_EQ(nullptr, ctrl.AddBar("A", TRUE, FALSE, &dead));
  EXPECT_EQ(0u, ctrl.GetBarCount());
}

TEST_F(ShortcutFixture, LongLabelsAreShortenedAndRotatedLabelsStandSideBySide) {
  ctrl.AddBar("Coordinate editor and road alignment and levelling report", TRUE, FALSE);
  ctrl.AddBar("Codes", TRUE, FALSE);
  // The label as drawn is known only after painting, and grab forces a paint.
  ctrl.widget()->grab();
  const std::string drawn = ctrl.GetBar(0)->GetLastDrawnLabel();
  EXPECT_EQ("...", drawn.substr(drawn.size() - 3));
  EXPECT_EQ("Codes", ctrl.GetBar(1)->GetLastDrawnLabel());

  // The buttons now run the full height of 300 from left to right, with the active window starting
  // where the first button ends. The paint below has to be repeated, since the text box still
  // belongs to the old direction.
  ctrl.SetShowVertical(FALSE);
  const CRect first = ctrl.GetBar(0)->GetButtonRect();
  const CRect second = ctrl.GetBar(1)->GetButtonRect();
  EXPECT_EQ(0, first.left);
  EXPECT_EQ(300, first.Height());
  EXPECT_EQ(200, second.right);
  EXPECT_LT(first.Width(), 40);
  EXPECT_EQ(first.right, ctrl.GetBar(0)->GetWindowRect().left);
  ctrl.widget()->grab();
  // The rotated label of "Codes" is taller than it is wide.
  const CRect box = ctrl.GetBar(1)->GetLastTextBox();
  EXPECT_GT(box.Height(), box.Width());
}

TEST_F(ShortcutFixture, AShortcutBarWithPictureListsIsKeptAsAPicture) {
  CImageList images;
  FillImageList(images);
  for (const char* label : {"Jobs", "Codes", "Formats"}) ctrl.AddBar(label, TRUE, FALSE);
  CNvxPictureListCtrl* list = ctrl.GetBar(0)->GetSafePictureListCtrl();
  ASSERT_NE(nullptr, list);
  list->AddImageList(&images);
  list->SetCurrentImageList(0, TRUE);
  list->AddRealItem(new CNvxPictureListCtrlItem(list, 0, "Measured points"));
  list->AddRealItem(new CNvxPictureListCtrlItem(list, 1, "Fixed points and stations"));
  list->DisplayRealItems();
  const QImage shot = host.grab().toImage();
  EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::artifactPath("nvx-shortcut-bar.png"))));
  const CRect image = list->GetRealItem(0)->ImageRect();
  const CRect window = ctrl.GetBar(0)->GetWindowRect();
  // The pixel is found by adding up offsets: 10 for the control in the host, then the bar's
  // window, then the item's image, then 4 to get inside the image. Setting the alpha bits leaves
  // only the colour to compare.
  EXPECT_EQ(qRgb(255, 0, 0), shot.pixel(10 + window.left + image.left + 4, 10 + window.top + image.top + 4) | 0xFF000000);
}

}  // namespace

namespace {

// The window a placeholder is exchanged in: a dialog or a form view.
enum class ExchangeHost { Dialog, Form };

class NvxShortcutExchange : public testing::TestWithParam<ExchangeHost> {};

TEST_P(NvxShortcutExchange, ThePlaceholderGoesAndTheHostHearsOfIt) {
  platform::ui::Dialog dialog;
  CFormView form(0);
  const bool inForm = GetParam() == ExchangeHost::Form;
  QWidget* host = inForm ? static_cast<QWidget*>(&form) : &dialog;
  platform::ui::ControlMap& controls = inForm ? form.Controls() : dialog.Controls();
  // In a dialog the controls live in the template area, not directly in the dialog, so the
  // placeholder's parent differs between the two hosts.
  auto* placeholder = new QWidget(inForm ? static_cast<QWidget*>(&form) : dialog.TemplateArea());
  placeholder->setGeometry(4, 4, 120, 200);
  placeholder->setFocusPolicy(Qt::StrongFocus);
  controls.add(1200, placeholder);
  RecordingHost hostWnd;
  // The host is subclassed before the exchange, or the message posted during it would not be
  // recorded.
  hostWnd.SubclassWindow(platform::ui::windowHandle(host));
  auto exchange = [&](CNvxShortcutCtrl& ctrl, UINT id) {
    // The condition stands outside the calls because the two hosts have different types and the
    // call needs the pointer of the right one.
    return inForm ? ctrl.ExchangeDlgItem(&form, id, WS_VISIBLE) : ctrl.ExchangeDlgItem(&dialog, id, WS_VISIBLE);
  };
  CNvxShortcutCtrl ctrl;
  ASSERT_TRUE(exchange(ctrl, 1200));
  EXPECT_EQ(ctrl.widget(), controls.find(1200));
  EXPECT_EQ(ctrl.widget()->parentWidget(), inForm ? host : dialog.TemplateArea()) << "in the placeholder's place";
  EXPECT_EQ(QRect(4, 4, 120, 200), ctrl.widget()->geometry());
  EXPECT_TRUE(ctrl.widget()->focusPolicy() & Qt::TabFocus);
  // The notice is posted, not sent, so it arrives only once events are processed.
  QCoreApplication::processEvents();
  ASSERT_EQ(1u, hostWnd.posted.size());
  EXPECT_EQ(WM_NVX_VIEW_DLGITEM_EXCHANGED, hostWnd.posted[0].message);
  CNvxShortcutCtrl missing;
  // No control is registered under 1201, so there is nothing to replace and the exchange fails.
  EXPECT_FALSE(exchange(missing, 1201));
  ctrl.DestroyWindow();
  hostWnd.UnsubclassWindow();
}

INSTANTIATE_TEST_SUITE_P(Hosts, NvxShortcutExchange, testing::Values(ExchangeHost::Dialog, ExchangeHost::Form));

}  // namespace
