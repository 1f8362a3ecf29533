/*
 * Checks a 12 by 12 grip that keeps to the lower right corner of its parent window. The grip hooks
 * the parent to learn of its size changes, so the tests resize the parent panel and compare
 * rectangles, then end either side first and check that the hook is gone. The panel is a child of
 * a shown top window and is attached to a CWnd, which Create needs.
 */
#include "Nvx/Dll/NvxSizeGripper.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class NvxSizeGripperTest : public ::testing::Test {
 protected:
  NvxSizeGripperTest() {
    top.resize(400, 300);
    panel = new QWidget(&top);
    panel->setGeometry(0, 0, 200, 150);
    top.show();
    QCoreApplication::processEvents();
    parent.SubclassWindow(platform::ui::windowHandle(panel));
  }
  QRect geometryOf(CWnd& wnd) { return wnd.widget()->geometry(); }

  QWidget top;
  QWidget* panel;
  CWnd parent;
};

TEST_F(NvxSizeGripperTest, TheGripperSitsInTheCornerAfterEveryResize) {
  CNvxSizeGripper gripper;
  ASSERT_TRUE(gripper.Create(&parent));
  EXPECT_EQ(QRect(188, 138, 12, 12), geometryOf(gripper));
  // The size of 12 by 12 is the limit where the grip covers the whole panel, at (0, 0).
  const QSize sizes[] = {{300, 100}, {50, 40}, {12, 12}, {260, 290}};
  for (const QSize& size : sizes) {
    panel->resize(size);
    EXPECT_EQ(QRect(size.width() - 12, size.height() - 12, 12, 12), geometryOf(gripper)) << size.width();
  }
  EXPECT_EQ(panel, gripper.widget()->parentWidget());
  EXPECT_TRUE(gripper.widget()->isVisible());
}

TEST_F(NvxSizeGripperTest, TwoGrippersTakeDifferentIdsAndBothFollow) {
  CNvxSizeGripper first, second;
  ASSERT_TRUE(first.Create(&parent));
  ASSERT_TRUE(second.Create(&parent));
  EXPECT_NE(first.GetDlgCtrlID(), second.GetDlgCtrlID());
  EXPECT_NE(0, first.GetDlgCtrlID());
  panel->resize(150, 120);
  EXPECT_EQ(QRect(138, 108, 12, 12), geometryOf(first));
  // Both grips end up in the same corner, 150 - 12 and 120 - 12: the second hook does not cut off
  // the first.
  EXPECT_EQ(QRect(138, 108, 12, 12), geometryOf(second));
}

TEST_F(NvxSizeGripperTest, ANullParentMakesNoWindow) {
  CNvxSizeGripper gripper;
  EXPECT_FALSE(gripper.Create(nullptr));
  EXPECT_EQ(nullptr, gripper.GetSafeHwnd());
  CWnd unattached;
  EXPECT_FALSE(gripper.Create(&unattached));
}

TEST_F(NvxSizeGripperTest, TheMouseOverTheGripperShowsTheDiagonalCursor) {
  CNvxSizeGripper gripper;
  ASSERT_TRUE(gripper.Create(&parent));
  QWidget* grip = gripper.widget();
  // The arrow is set before each enter event, so the diagonal shape must come from that event.
  grip->setCursor(Qt::ArrowCursor);
  for (const QPointF at : {QPointF(1, 1), QPointF(11, 11), QPointF(6, 2)}) {
    QEnterEvent enter(at, grip->mapTo(&top, at), grip->mapToGlobal(at));
    QCoreApplication::sendEvent(grip, &enter);
    EXPECT_EQ(Qt::SizeFDiagCursor, grip->cursor().shape());
    grip->setCursor(Qt::ArrowCursor);
  }
}

TEST_F(NvxSizeGripperTest, DestroyingTheGripperLetsGoOfTheParent) {
  {
    CNvxSizeGripper gripper;
    ASSERT_TRUE(gripper.Create(&parent));
  }
  EXPECT_FALSE(CNvxSubclassWnd::IsWindowHooked(parent.GetSafeHwnd()));
  panel->resize(100, 100);  // nothing left to move
  EXPECT_TRUE(panel->findChildren<QWidget*>().isEmpty());
}

TEST_F(NvxSizeGripperTest, AParentDestroyedFirstTakesItsHookAlong) {
  CNvxSizeGripper gripper;
  ASSERT_TRUE(gripper.Create(&parent));
  // Kept in a variable because the CWnd loses its handle with the panel.
  const HWND panelHandle = parent.GetSafeHwnd();
  // Deleting the panel also takes it out of its parent's children, so the top window does not
  // delete it again.
  delete panel;
  EXPECT_FALSE(CNvxSubclassWnd::IsWindowHooked(panelHandle));
  EXPECT_EQ(nullptr, gripper.GetSafeHwnd());
  EXPECT_EQ(nullptr, parent.GetSafeHwnd());
}

}  // namespace
