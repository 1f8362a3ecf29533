/*
 * Creates toolbars from a resource inside a host dialog and checks their buttons, placement,
 * commands and cleanup. The tests share one module whose toolbar and bitmap are registered on
 * first use. Each test makes a host first and then the toolbar object that refers to it, calls
 * Create, and inspects the resulting Qt toolbar through its actions and geometry. Placement
 * depends on whether the host is a window of its own or embedded in another widget.
 */
#include "Nvx/Dll/dialogs/NvxDlgToolBar.h"

#include "Nvx/Dll/dialogs/NvxDialogMetrics.h"
#include "Nvx/Dll/tests/PictureFixtures.h"
#include "NvxDialogTestHostStrings.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <QAction>

namespace {

using platform::ui::ResourceType;

// Toolbar 400: {10, separator, 11} over a red and a blue 16 x 15 image; string 10 only.
HINSTANCE toolbarModule() {
  // The static initializer runs once per process, so the resources are added a single time however
  // many tests ask for the module.
  static HINSTANCE module = [] {
    NvxDialogTestHostStrings();
    HINSTANCE m = platform::ui::resourceModule("NvxDialogTestHost");
    m->addResource(ResourceType::Toolbar, 400, {1, 0, 16, 0, 15, 0, 3, 0, 10, 0, 0, 0, 11, 0});
    m->addResource(ResourceType::Bitmap, 400, nvxtest::PictureBytes("toolbar-strip-32x15.bmp"));
    return m;
  }();
  return module;
}

QRgb centreOf(const QAction* action) {
  const QImage image = action->icon().pixmap(16, 15).toImage();
  // Masks off the alpha byte so that an opaque red pixel compares equal to 0xFF0000.
  return image.pixel(8, 7) & 0xFFFFFF;
}

struct HostDialog : platform::ui::Dialog {
  HostDialog() { resize(300, 200); }
};

TEST(DlgToolBar, ButtonsImagesAndTooltipsFollowTheResource) {
  HostDialog host;
  CNvxDlgToolBar toolbar(&host);
  ASSERT_TRUE(toolbar.Create(toolbarModule(), 400, 900, 5));
  const QList<QAction*> actions = toolbar.GetToolbarCtrl()->actions();
  ASSERT_EQ(3, actions.size());
  EXPECT_EQ(10u, actions[0]->data().toUInt());
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_EQ(11u, actions[2]->data().toUInt());
  EXPECT_EQ(0xFF0000u, centreOf(actions[0])) << "image 0";
  // The separator takes an action but no image, so the action at index 2 shows image 1.
  EXPECT_EQ(0x0000FFu, centreOf(actions[2])) << "image 1";
  EXPECT_EQ("New job", actions[0]->toolTip());
  EXPECT_EQ("", actions[2]->toolTip()) << "no string, no tooltip";
  EXPECT_EQ(toolbar.GetToolbarCtrl(), host.GetDlgItem(900));
  EXPECT_FALSE(toolbar.Create(toolbarModule(), 400, 900, 5)) << "one toolbar at a time";
  // Addressed by command id, not by position in the bar.
  toolbar.EnableButton(11, FALSE);
  EXPECT_FALSE(actions[2]->isEnabled());
}

TEST(DlgToolBar, AlignmentPlacesItInACornerAtTheMargin) {
  const int m = CNvxDialogMetrics::Margin();
  // With a zero margin the checks below could not tell a margin from the dialog's edge.
  ASSERT_GT(m, 0);
  HostDialog host;
  CNvxDlgToolBar toolbar(&host);
  ASSERT_TRUE(toolbar.Create(toolbarModule(), 400, 900, 5));
  const QRect topLeft = toolbar.GetToolbarCtrl()->geometry();
  EXPECT_EQ(m, topLeft.left());
  EXPECT_EQ(m - 2, topLeft.top());
  // The bar starts 2 pixels higher and is 2 taller, so its lower edge stays at margin + hint: with
  // a margin of 10 and a hint of 26 it runs from 8 to 36.
  EXPECT_EQ(toolbar.GetToolbarCtrl()->sizeHint().height() + 2, topLeft.height());
  toolbar.ArrangeToolbar(0);
  const QRect bottomRight = toolbar.GetToolbarCtrl()->geometry();
  // For a host 300 wide, a margin of 10 and a bar 60 wide, the left edge is 300 - 10 - 60 + 1 =
  // 231.
  EXPECT_EQ(host.width() - m - bottomRight.width() + 1, bottomRight.left());
  EXPECT_EQ(host.height() - m - bottomRight.height(), bottomRight.top());
}

TEST(DlgToolBar, AnEmbeddedDialogsToolbarTouchesItsEdges) {
  QWidget parent;
  parent.resize(400, 300);
  auto* child = new HostDialog;
  // Qt::Widget clears the dialog's window flag, making it a plain child that the parent deletes.
  // The toolbar object below is destroyed before that.
  child->setParent(&parent, Qt::Widget);
  child->resize(200, 100);
  ASSERT_FALSE(child->isWindow());
  CNvxDlgToolBar toolbar(child);
  ASSERT_TRUE(toolbar.Create(toolbarModule(), 400, 900, 5));
  // The same placement as in a top-level dialog, with the margin taken as 0.
  EXPECT_EQ(QPoint(0, -2), toolbar.GetToolbarCtrl()->geometry().topLeft());
  toolbar.ArrangeToolbar(0);
  const QRect r = toolbar.GetToolbarCtrl()->geometry();
  EXPECT_EQ(QPoint(200 - r.width() + 1, 100 - r.height()), r.topLeft());
}

TEST(DlgToolBar, AClickReachesTheHostAsACommand) {
  HostDialog host;
  CNvxDlgToolBar toolbar(&host);
  ASSERT_TRUE(toolbar.Create(toolbarModule(), 400, 900, 0));
  WPARAM received = 0;
  platform::ui::setMessageHandler(platform::ui::windowHandle(&host), WM_COMMAND, [&](WPARAM w, LPARAM) {
    received = w;
    return LRESULT{0};
  });
  toolbar.GetToolbarCtrl()->actions()[2]->trigger();
  // The low word of WPARAM carries the command id; received starts at 0, so a message that never
  // arrives fails here.
  EXPECT_EQ(11u, received & 0xFFFF);
}

TEST(DlgToolBar, AMissingResourceLeavesNothing) {
  HostDialog host;
  CNvxDlgToolBar toolbar(&host);
  EXPECT_FALSE(toolbar.Create(toolbarModule(), 401, 900, 0));
  EXPECT_EQ(nullptr, toolbar.GetToolbarCtrl());
  EXPECT_TRUE(host.findChildren<QToolBar*>().isEmpty());
  EXPECT_TRUE(toolbar.Create(toolbarModule(), 400, 900, 0)) << "a failed Create leaves it ready";
  toolbar.Destroy();
  EXPECT_EQ(nullptr, host.GetDlgItem(900));
}

}  // namespace
