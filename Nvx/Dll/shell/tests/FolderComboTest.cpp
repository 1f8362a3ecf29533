// The folder drop-down: where the popup opens, what opens and closes it, and what the
// field shows.

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/shell/NvxComboBoxFolder.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include "FolderTreeFixture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

namespace {

// One placement: the field's rectangle and the screen height go in, the popup's rectangle is
// expected back.
struct PlaceCase {
  const char* name;
  QRect control;
  int screenHeight;
  QRect expected;
};

class PopupPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PopupPlaceTest, BelowUnlessItPassesTheBottom) {
  EXPECT_EQ(CNvxComboBoxFolder::PopupRect(GetParam().control, GetParam().screenHeight), GetParam().expected);
}

// The popup is a third of the screen high, here 300 of 900. From 600 it ends exactly at 900 and
// stays below. Below a field at 700 it would end at 1020, so its top moves to 700 - 300 = 400.
INSTANTIATE_TEST_SUITE_P(Places, PopupPlaceTest,
                         ::testing::Values(PlaceCase{"Below", QRect(10, 100, 200, 20), 900, QRect(10, 120, 200, 300)},
                                           PlaceCase{"JustFits", QRect(10, 580, 200, 20), 900, QRect(10, 600, 200, 300)},
                                           PlaceCase{"Above", QRect(10, 700, 200, 20), 900, QRect(10, 400, 200, 300)}),
                         [](const auto& info) { return std::string(info.param.name); });

// The combo is a child of parent and is deleted with it. Its tree is created in the constructor,
// so that tests can use it before the popup first opens.
class FolderComboTest : public FolderTreeFixture {
 protected:
  FolderComboTest() : combo(new CNvxComboBoxFolder(&parent)) {
    parent.resize(300, 60);
    combo->setGeometry(10, 10, 200, 24);
    parent.show();
    combo->EnsureTreeCtrlWindowCreated();
  }
  void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The event goes straight to the target and is handled before the call returns, so no focus is
    // needed and the result can be checked at once.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
  }
  void Click(QWidget* target, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
  }
  QWidget parent;
  CNvxComboBoxFolder* combo;
};

TEST_F(FolderComboTest, TheFieldIsEmptyUntilAFolderIsChosen) {
  EXPECT_EQ(combo->GetFolderSelected(), "");
  EXPECT_FALSE(combo->GetTreeCtrlFolders()->GetShowContextMenu());
  EXPECT_EQ(combo->GetTreeCtrlFolders()->Items().GetItemText(combo->GetTreeCtrlFolders()->GetRootItem()), "Desktop");
}

TEST_F(FolderComboTest, AltDownTogglesAndAClickOnTheFieldShutsIt) {
  Key(combo, Qt::Key_Down, Qt::AltModifier);
  EXPECT_TRUE(combo->IsDropped());
  Key(combo, Qt::Key_Down, Qt::AltModifier);
  EXPECT_FALSE(combo->IsDropped());
  // Without Alt the key leaves the closed popup closed.
  Key(combo, Qt::Key_Down);
  EXPECT_FALSE(combo->IsDropped());
  Click(combo, QPoint(5, 5));
  EXPECT_TRUE(combo->IsDropped());
  Click(combo, QPoint(5, 5));
  EXPECT_FALSE(combo->IsDropped());
}

TEST_F(FolderComboTest, ArrowsKeepItOpenAMouseChoiceShutsIt) {
  combo->Drop(TRUE);
  CNvxTreeCtrlFolders* tree = combo->GetTreeCtrlFolders();
  // The cause passed to SelectItem makes the difference: both choices reach the field, but only
  // the one by mouse closes the popup.
  ASSERT_TRUE(tree->SelectItem(tree->GetMyComputerItem(), TVC_BYKEYBOARD));
  EXPECT_TRUE(combo->IsDropped());
  EXPECT_EQ(combo->GetFolderSelected(), "My Computer");
  ASSERT_TRUE(tree->SelectItem(tree->GetMyDocumentsItem(), TVC_BYMOUSE));
  EXPECT_FALSE(combo->IsDropped());
  EXPECT_EQ(combo->GetFolderSelected(), "My Documents");
}

TEST_F(FolderComboTest, AClickOnTheSelectedFolderEscapeAndEnterShutIt) {
  CNvxTreeCtrlFolders* tree = combo->GetTreeCtrlFolders();
  combo->Drop(TRUE);
  // Stands in for the tree's notice that the selected item was clicked again, which changes no
  // selection.
  platform::ui::SendMessage(platform::ui::windowHandle(combo), WM_NVX_TREECTRL_LCLICKED_ON_SELECTED, 0, 0);
  EXPECT_FALSE(combo->IsDropped());
  for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
    combo->Drop(TRUE);
    Key(tree, key);
    EXPECT_FALSE(combo->IsDropped());
    // Closing hides the popup but keeps it for the next Drop.
    EXPECT_NE(combo->GetPopup(), nullptr);
  }
}

TEST_F(FolderComboTest, AClickElsewhereInTheParentShutsIt) {
  combo->Drop(TRUE);
  // The field covers x 10 to 209 and y 10 to 33, so this point lies on the parent alone.
  Click(&parent, QPoint(250, 50));
  EXPECT_FALSE(combo->IsDropped());
}

TEST_F(FolderComboTest, NearTheScreenBottomThePopupOpensAbove) {
  const QRect screen = parent.screen()->geometry();
  // The field ends some 46 pixels above the screen bottom, too little for a popup a third of the
  // screen high. The events are processed before Drop so that the move has taken effect.
  parent.move(screen.left(), screen.bottom() - 80);
  QApplication::processEvents();
  combo->Drop(TRUE);
  const QPoint fieldTop = combo->mapToGlobal(QPoint(0, 0));
  EXPECT_LT(combo->GetPopup()->geometry().bottom(), fieldTop.y());
  EXPECT_EQ(combo->GetPopup()->height(), screen.height() / 3);
  EXPECT_EQ(combo->GetPopup()->width(), combo->width());
}

}  // namespace
