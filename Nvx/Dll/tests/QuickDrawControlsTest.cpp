// The quick-draw tree, list and header controls: painting through the drawing object,
// freezing through many inserts, the header's button-face background.
#include "Nvx/Dll/NvxHeaderCtrlQuickDraw.h"
#include "Nvx/Dll/NvxListCtrlQuickDraw.h"
#include "Nvx/Dll/NvxTreeCtrlQuickDraw.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Handling one event can post further ones, such as a paint after a layout, so the queue is run
// several times before paints are counted.
void settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// One quick-draw control in a shown parent: how to make it, fill it and count its paints.
struct ControlCase {
  const char* name;
  // Gives null when the window can't be created, which the test asserts on before using the
  // control.
  std::function<std::unique_ptr<CItemControl>(CWnd& parent, BOOL quick)> make;
  std::function<void(CItemControl&, int)> insert;
  std::function<int(CItemControl&)> paints;
  // Answers whether the control was already stopped before the call.
  std::function<BOOL(CItemControl&)> stop;
  std::function<void(CItemControl&, BOOL)> resume;
  std::function<const CNvxQuickDraw&(CItemControl&)> drawing;
};

// Builds the entry for one control class behind the common CItemControl type. The casts back to
// Control hold only for objects made by the same entry's make, so entries and controls must not be
// mixed.
template <class Control>
ControlCase caseOf(const char* name, std::function<void(Control&, int)> insert,
                   std::function<int(Control&)> paints) {
  ControlCase c;
  c.name = name;
  c.make = [](CWnd& parent, BOOL quick) -> std::unique_ptr<CItemControl> {
    auto control = std::make_unique<Control>(quick);
    if (!control->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, RECT{0, 0, 200, 150}, &parent, 7)) return nullptr;
    return control;
  };
  c.insert = [insert](CItemControl& control, int n) { insert(static_cast<Control&>(control), n); };
  c.paints = [paints](CItemControl& control) { return paints(static_cast<Control&>(control)); };
  c.stop = [](CItemControl& control) { return static_cast<Control&>(control).StopWindowUpdate(); };
  c.resume = [](CItemControl& control, BOOL erase) { static_cast<Control&>(control).ContinueWindowUpdate(erase); };
  c.drawing = [](CItemControl& control) -> const CNvxQuickDraw& {
    return static_cast<Control&>(control).GetDrawingObject();
  };
  return c;
}

std::vector<ControlCase> controlCases() {
  return {
      caseOf<CNvxTreeCtrlQuickDraw>(
          "tree", [](CNvxTreeCtrlQuickDraw& c, int n) { for (int i = 0; i < n; ++i) c.InsertItem("item " + std::to_string(i)); },
          [](CNvxTreeCtrlQuickDraw& c) { return c.treeView()->itemPaints(); }),
      caseOf<CNvxListCtrlQuickDraw>(
          "list",
          [](CNvxListCtrlQuickDraw& c, int n) {
            // The test inserts twice into the same list, first 3 rows and then 1000; the check
            // keeps the second call from adding another column.
            if (c.treeView()->itemModel()->columnCount() == 0) c.InsertColumn(0, "Name", LVCFMT_LEFT, 120);
            for (int i = 0; i < n; ++i) c.InsertItem(c.GetItemCount(), "row " + std::to_string(i));
          },
          [](CNvxListCtrlQuickDraw& c) { return c.treeView()->itemPaints(); }),
      caseOf<CNvxHeaderCtrlQuickDraw>(
          "header",
          [](CNvxHeaderCtrlQuickDraw& c, int n) {
            for (int i = 0; i < n; ++i) {
              // The item holds a bare pointer into title, so the string has to live until
              // InsertItem returns.
              std::string title = "column " + std::to_string(i);
              HDITEM item;
              item.mask = HDI_TEXT | HDI_WIDTH;
              item.pszText = title.data();
              item.cxy = 40;
              c.InsertItem(c.GetItemCount(), &item);
            }
          },
          [](CNvxHeaderCtrlQuickDraw& c) { return c.headerView()->itemPaints(); }),
  };
}

// The host is shown before a control is created in it, so that paints really arrive. hostWnd lets
// go of the widget in the destructor body, before the members themselves are destroyed.
class QuickDrawControls : public ::testing::TestWithParam<bool> {
 protected:
  QuickDrawControls() {
    host.resize(240, 180);
    hostWnd.SubclassWindow(platform::ui::windowHandle(&host));
    host.show();
  }
  ~QuickDrawControls() override { hostWnd.UnsubclassWindow(); }

  QWidget host;
  CWnd hostWnd;
};

TEST_P(QuickDrawControls, AThousandInsertsWhileFrozenPaintNothingAndThawingRepaintsOnce) {
  const BOOL quick = GetParam();
  for (const ControlCase& c : controlCases()) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CItemControl> control = c.make(hostWnd, quick);
    ASSERT_TRUE(control);
    c.insert(*control, 3);
    settle();
    EXPECT_EQ(quick != FALSE, c.drawing(*control).IsHooked());
    // Later counts are compared with this one. It must be above 0, or an unchanged count during
    // the freeze would prove nothing.
    const int before = c.paints(*control);
    EXPECT_GT(before, 0);
    // Stops don't nest: the second one merely reports that updating was already stopped, and the
    // single resume below is enough to thaw the control.
    EXPECT_FALSE(c.stop(*control));
    EXPECT_TRUE(c.stop(*control));
    c.insert(*control, 1000);
    settle();
    EXPECT_EQ(before, c.paints(*control));
    // A paint that arrives anyway is answered without painting.
    EXPECT_EQ(TRUE, control->SendMessage(WM_ERASEBKGND));
    EXPECT_EQ(0, control->SendMessage(WM_PAINT));
    EXPECT_EQ(before, c.paints(*control));
    c.resume(*control, TRUE);
    settle();
    EXPECT_EQ(before + 1, c.paints(*control));
    // Continuing when not stopped does nothing.
    c.resume(*control, TRUE);
    settle();
    EXPECT_EQ(before + 1, c.paints(*control));
    // FALSE proves that the extra resume left no state behind; the last line then thaws the
    // control again before it is destroyed.
    EXPECT_FALSE(c.stop(*control));
    c.resume(*control, FALSE);
  }
}

// Freezing has to work with the drawing object unhooked as well, so the whole test also runs with
// quick drawing off.
INSTANTIATE_TEST_SUITE_P(QuickAndPlain, QuickDrawControls, ::testing::Values(true, false));

TEST(QuickDrawTree, ASubclassedDialogItemPaintsThroughTheDrawingObjectSizedToItsClientArea) {
  QWidget dialog;
  dialog.resize(300, 200);
  platform::ui::ControlTreeView* view = platform::ui::createTreeControlWindow(&dialog, 1001);
  view->setGeometry(10, 10, 180, 120);
  dialog.show();
  settle();
  CWnd dialogWnd;
  dialogWnd.SubclassWindow(platform::ui::windowHandle(&dialog));
  CNvxTreeCtrlQuickDraw tree;
  // The view got its geometry before this point and no events are run afterwards, so the buffer
  // size checked below has to come from the client area at the time of attaching.
  ASSERT_TRUE(tree.SubclassDlgItem(1001, &dialogWnd));
  CRect client;
  tree.GetClientRect(&client);
  ASSERT_GT(client.Width(), 0);
  EXPECT_EQ(&tree, tree.GetDrawingObject().GetWindow());
  EXPECT_EQ(CSize(client.Width(), client.Height()), tree.GetDrawingObject().GetSize());
  tree.InsertItem("Station 1");
  const int before = view->itemPaints();
  // A direct repaint paints at once, so the count can be read without running the event loop.
  view->viewport()->repaint();
  EXPECT_EQ(before + 1, view->itemPaints());
  tree.SetQuickDraw(FALSE);
  EXPECT_FALSE(tree.GetDrawingObject().IsHooked());
  tree.SetQuickDraw(TRUE);
  EXPECT_TRUE(tree.GetDrawingObject().IsHooked());
  tree.UnsubclassWindow();
  dialogWnd.UnsubclassWindow();
}

TEST(QuickDrawTree, ItemsPaintedIntoTheMemoryBufferReachTheScreen) {
  QWidget host;
  host.resize(200, 150);
  CWnd hostWnd;
  hostWnd.SubclassWindow(platform::ui::windowHandle(&host));
  CNvxTreeCtrlQuickDraw tree;
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 150}, &hostWnd, 3));
  tree.InsertItem("Station 1");
  host.show();
  settle();
  const QImage shot = tree.widget()->grab().toImage();
  // The buffer's background is the window colour; the item's text leaves darker pixels.
  bool ink = false;
  // Only the top-left corner is searched, where the first item's text lies, and both loops stop at
  // the first pixel darker than middle grey.
  for (int y = 0; y < 20 && !ink; ++y)
    for (int x = 0; x < 100 && !ink; ++x) ink = qGray(shot.pixel(x, y)) < 128;
  EXPECT_TRUE(ink);
  tree.DestroyWindow();
  hostWnd.UnsubclassWindow();
}

TEST(QuickDrawHeader, TheBackgroundFollowsTheButtonFaceAlsoAfterAColourChange) {
  // The palette belongs to the whole application and is put back at the end, so that later tests
  // see the usual colours.
  const QPalette saved = QApplication::palette();
  QWidget host;
  CWnd hostWnd;
  hostWnd.SubclassWindow(platform::ui::windowHandle(&host));
  CNvxHeaderCtrlQuickDraw header;
  ASSERT_TRUE(header.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 24}, &hostWnd, 5));
  EXPECT_EQ(platform::ui::GetSysColor(COLOR_BTNFACE), header.GetDrawingObject().GetBkColor());
  QPalette changed = saved;
  changed.setColor(QPalette::Button, QColor(10, 200, 30));
  // Base gets a different colour too, so a background taken from that palette role would fail the
  // comparison.
  changed.setColor(QPalette::Base, QColor(250, 1, 2));
  QApplication::setPalette(changed);
  header.SendMessage(WM_SYSCOLORCHANGE);
  EXPECT_EQ(RGB(10, 200, 30), header.GetDrawingObject().GetBkColor());
  QApplication::setPalette(saved);
  header.DestroyWindow();
  hostWnd.UnsubclassWindow();
}

TEST(QuickDrawHeader, HitTestNamesTheItemOrMinusOne) {
  QWidget host;
  CWnd hostWnd;
  hostWnd.SubclassWindow(platform::ui::windowHandle(&host));
  CNvxHeaderCtrlQuickDraw header;
  ASSERT_TRUE(header.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 24}, &hostWnd, 5));
  std::string title = "Punkt";
  HDITEM item;
  item.mask = HDI_TEXT | HDI_WIDTH;
  item.pszText = title.data();
  item.cxy = 60;
  header.InsertItem(0, &item);
  HD_HITTESTINFO info;
  // The item covers x from 0 to 59. At 20 the hit is on its body, at 59 on the divider at its
  // right edge, which still names item 0; 150 lies past the last item, so both the answer and
  // iItem are -1.
  EXPECT_EQ(0, header.HitTest(POINT{20, 5}, info));
  EXPECT_EQ(HHT_ONHEADER, info.flags);
  EXPECT_EQ(0, header.HitTest(POINT{59, 5}, info));
  EXPECT_EQ(HHT_ONDIVIDER, info.flags);
  EXPECT_EQ(-1, header.HitTest(POINT{150, 5}, info));
  EXPECT_EQ(-1, info.iItem);
  header.DestroyWindow();
  hostWnd.UnsubclassWindow();
}

}  // namespace
