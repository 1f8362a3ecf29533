// The in-place editing popup: placement over the cell, Tab and Shift+Tab leaving with their
// directions, Tab left to the control, deactivation saving or cancelling with a beep, a
// pending dialog box, a combo opening its list.

#include "Nvx/Dll/NvxBeep.h"
#include "Nvx/Dll/NvxComboBox.h"
#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/dialogs/NvxInlineControlContainer.h"
#include "Nvx/Dll/pickers/NvxDateTimeCtrl.h"
#include "Nvx/Dll/pickers/NvxTimeSpanCtrl.h"
#include "Nvx/Dll/tests/InputControlFixtures.h"
#include "tools/testsupport/TestSupport.h"
#include "platform/text/qt/QtText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The owner of the popup: records the save and cancel messages posted to it.
class Owner : public CWnd {
 public:
  Owner() : widget_(std::make_unique<QWidget>()) {
    widget_->setGeometry(100, 100, 400, 300);
    HWND hwnd = platform::ui::windowHandle(widget_.get());
    platform::ui::setMessageHandler(hwnd, WM_NVX_INPUT_CONTROL_SAVE_VALUE_INLINE, [this](WPARAM w, LPARAM l) {
      // The pair keeps WPARAM and LPARAM as sent: {1, 0} for leaving forward, {0, 1} for backward
      // and {0, 0} for a save without a direction.
      saves.emplace_back(static_cast<int>(w), static_cast<int>(l));
      return LRESULT{0};
    });
    platform::ui::setMessageHandler(hwnd, WM_NVX_INPUT_CONTROL_CANCEL_INLINE, [this](WPARAM, LPARAM) {
      ++cancels;
      return LRESULT{0};
    });
    SubclassWindow(hwnd);
  }
  // Runs before widget_ is destroyed, so the window is still there to be detached from.
  ~Owner() override { UnsubclassWindow(); }
  std::vector<std::pair<int, int>> saves;
  int cancels = 0;

 private:
  std::unique_ptr<QWidget> widget_;
};

// The fixtures' validated line edit made in the popup (invalid while it holds "bad"),
// placed over the cell 120 pixels wide.
class InlineEdit : public TestEdit {
 public:
  InlineEdit(CWnd* popup, int id, const char* text) : TestEdit(popup->widget(), id) {
    edit()->setText(QString::fromUtf8(text));
    // Lets the edit take the keyboard focus by Tab as well as by click, which the navigation tests
    // rely on.
    edit()->setFocusPolicy(Qt::StrongFocus);
    edit()->show();
    HookControl();
  }
  // Widens the popup from its left edge whatever the cell's width: a cell from 150 to 250 gives a
  // popup from 150 to 270. The control fills the popup.
  int SetupInlineRect(CRect& container, CRect& control, HFONT, unsigned long) override {
    container.right = container.left + 120;
    control = container;
    return 1;
  }
};

// Save and cancel messages are posted, so they reach the owner only when events are processed.
// Several rounds are run because handling one event can post another.
void Settle() {
  for (int round = 0; round < 5; ++round) QApplication::processEvents();
}

// Sends the event straight to the popup, so the result does not depend on the window system really
// moving the activation, then lets the posted messages arrive.
void Deactivate(QWidget* popup) {
  QEvent deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(popup, &deactivate);
  Settle();
}

class InlinePopupTest : public ::testing::Test {
 protected:
  // Follows the order the popup needs: initialize the container, create the controls as children
  // of its window, then place the first one. A failed ASSERT here ends only this helper, not the
  // test that called it.
  void Open(int tabNavigation, const char* first, const char* second = nullptr) {
    ASSERT_TRUE(popup_.InitializeContainer(&owner_, tabNavigation));
    first_ = std::make_unique<InlineEdit>(popup_.PopupWnd(), 1, first);
    if (second) second_ = std::make_unique<InlineEdit>(popup_.PopupWnd(), 2, second);
    // The cell is 100 by 20 pixels, narrower than the 120 the edit asks for.
    ASSERT_TRUE(popup_.InitializeControl(RECT{150, 150, 250, 170}, first_.get(), nullptr, FALSE, 0));
    first_->edit()->setFocus();
  }
  // Members are destroyed in reverse order: the edits before the popup that is their parent, and
  // the popup before its owner.
  Owner owner_;
  CNvxInlineControlContainer popup_;
  std::unique_ptr<InlineEdit> first_;
  std::unique_ptr<InlineEdit> second_;
};

TEST(InlinePopupPlacement, AlignmentsLeftRightAndCentred) {
  struct Case {
    const char* name;
    unsigned long alignment;
    CRect popup, control;
    CRect expectedPopup, expectedControl;
  } cases[] = {
      {"leftKeepsBoth", 0, {10, 5, 150, 25}, {12, 5, 148, 25}, {10, 5, 150, 25}, {12, 5, 148, 25}},
      {"rightEndsAtTheCell", 2, {10, 5, 150, 25}, {12, 5, 148, 25}, {-40, 5, 100, 25}, {-38, 5, 98, 25}},
      {"centredEachOnTheCell", 1, {10, 5, 151, 25}, {12, 5, 146, 25}, {-15, 5, 126, 25}, {-12, 5, 122, 25}},
      {"asWideAsTheCellStays", 2, {10, 5, 100, 25}, {10, 5, 100, 25}, {10, 5, 100, 25}, {10, 5, 100, 25}},
  };
  const CRect cell(10, 10, 100, 20);
  for (const Case& c : cases) {
    CRect popup = c.popup;
    CRect control = c.control;
    NvxPlaceInlinePopup(cell, popup, control, c.alignment);
    EXPECT_EQ(popup, c.expectedPopup) << c.name;
    EXPECT_EQ(control, c.expectedControl) << c.name;
  }
}

TEST_F(InlinePopupTest, TheControlGetsItsIdAndThePopupTheCell) {
  Open(TRUE, "ok");
  // The edit was created with id 1; placing it gives it 4711, the id by which other tests ask
  // whether the popup still has its control.
  EXPECT_EQ(first_->GetDlgCtrlID(), 4711);
  EXPECT_EQ(popup_.geometry(), QRect(150, 150, 120, 20));
  // Relative to the popup, hence the origin at 0, 0.
  EXPECT_EQ(first_->edit()->geometry(), QRect(0, 0, 120, 20));
}

TEST_F(InlinePopupTest, TabPastTheLastControlSavesForward) {
  Open(TRUE, "ok");
  // The argument is 0 for Tab and 1 for Shift+Tab. A result of 1 means the popup handled the key,
  // 0 that it did not leave the control.
  EXPECT_EQ(popup_.OnNextDlgCtl(0), 1);
  Settle();
  EXPECT_EQ(owner_.saves, (std::vector<std::pair<int, int>>{{1, 0}}));
  EXPECT_EQ(platform::ui::GetDlgItem(popup_.GetSafeHwnd(), 4711), nullptr);
}

TEST_F(InlinePopupTest, ShiftTabOnTheFirstOfTwoSavesBackward) {
  Open(TRUE, "ok", "two");
  // Nothing comes before the first control, so going backward leaves the popup although a second
  // control exists.
  EXPECT_EQ(popup_.OnNextDlgCtl(1), 1);
  Settle();
  EXPECT_EQ(owner_.saves, (std::vector<std::pair<int, int>>{{0, 1}}));
}

TEST_F(InlinePopupTest, TabOnTheFirstOfTwoMovesToTheSecond) {
  Open(TRUE, "ok", "two");
  popup_.show();
  // QApplication::focusWidget() reports a widget only in the active window, so the popup is shown
  // and activated first, and the focus is set again after that.
  QApplication::setActiveWindow(&popup_);
  first_->edit()->setFocus();
  Settle();
  ASSERT_EQ(QApplication::focusWidget(), first_->edit()) << "the first control has the keyboard focus";
  EXPECT_EQ(popup_.OnNextDlgCtl(0), 1);
  // Checked before events are processed: the focus moves within the call. The Settle() after it
  // gives a wrongly posted save time to show up.
  EXPECT_EQ(QApplication::focusWidget(), second_->edit());
  Settle();
  EXPECT_TRUE(owner_.saves.empty());
}

TEST_F(InlinePopupTest, WithoutTabNavigationTheControlKeepsTab) {
  Open(FALSE, "ok");
  EXPECT_EQ(popup_.OnNextDlgCtl(0), 0);
  Settle();
  EXPECT_TRUE(owner_.saves.empty());
  EXPECT_NE(platform::ui::GetDlgItem(popup_.GetSafeHwnd(), 4711), nullptr);
}

TEST_F(InlinePopupTest, TabWithAnInvalidValueStaysAndSavesNothing) {
  Open(TRUE, "bad");
  // The value is checked before leaving, so the result is 0 and the control keeps its place and
  // its id.
  EXPECT_EQ(popup_.OnNextDlgCtl(0), 0);
  Settle();
  EXPECT_TRUE(owner_.saves.empty());
  EXPECT_NE(platform::ui::GetDlgItem(popup_.GetSafeHwnd(), 4711), nullptr);
}

TEST_F(InlinePopupTest, EnterInTheControlSavesAndCloses) {
  Open(TRUE, "ok");
  QTest::keyClick(first_->edit(), Qt::Key_Return);
  Settle();
  EXPECT_EQ(owner_.saves, (std::vector<std::pair<int, int>>{{0, 0}}));
  EXPECT_TRUE(popup_.IsClosing());
  EXPECT_FALSE(popup_.isVisible());
}

TEST_F(InlinePopupTest, DeactivationSavesAValidValue) {
  // Created before the popup opens, so that a beep at any point of the editing is counted.
  CNvxBeepRecorder beeps;
  Open(TRUE, "ok");
  Deactivate(&popup_);
  EXPECT_EQ(owner_.saves, (std::vector<std::pair<int, int>>{{0, 0}}));
  EXPECT_EQ(owner_.cancels, 0);
  EXPECT_EQ(beeps.Count(), 0);
  EXPECT_TRUE(popup_.IsClosing());
}

TEST_F(InlinePopupTest, DeactivationCancelsAnInvalidValueWithABeep) {
  CNvxBeepRecorder beeps;
  Open(TRUE, "bad");
  Deactivate(&popup_);
  EXPECT_TRUE(owner_.saves.empty());
  EXPECT_EQ(owner_.cancels, 1);
  EXPECT_EQ(beeps.Types(), std::vector<UINT>{0xFFFFFFFFu});
}

TEST_F(InlinePopupTest, APendingDialogBoxKeepsTheEditing) {
  CNvxBeepRecorder beeps;
  Open(TRUE, "ok");
  // A dialog box opened from the control deactivates the popup too; while this is set, that must
  // neither save, cancel nor close.
  first_->SetInlineControlContainerDialogBoxPending(1);
  Deactivate(&popup_);
  EXPECT_TRUE(owner_.saves.empty());
  EXPECT_EQ(owner_.cancels, 0);
  EXPECT_FALSE(popup_.IsClosing());
  first_->SetInlineControlContainerDialogBoxPending(0);
  // With the mark cleared, the same deactivation ends the editing again, with a single save in
  // total.
  Deactivate(&popup_);
  EXPECT_EQ(owner_.saves.size(), 1u);
}

TEST_F(InlinePopupTest, AComboOpensItsListWhenPlaced) {
  ASSERT_TRUE(popup_.InitializeContainer(&owner_, TRUE));
  CNvxComboBox combo;
  // The size given here is only provisional; InitializeControl places the combo over the cell.
  ASSERT_TRUE(combo.CreateInline(CBS_DROPDOWNLIST, CRect(0, 0, 10, 10), popup_.PopupWnd(), 1, nullptr));
  combo.AddString(1, "one");
  combo.AddString(2, "two");
  ASSERT_TRUE(popup_.InitializeControl(RECT{150, 150, 250, 170}, &combo, nullptr, FALSE, 0));
  // Still open once the popup's showing and activation were served, below the placed field.
  QTest::qWait(50);
  EXPECT_TRUE(combo.GetDroppedState());
  auto* box = qobject_cast<QComboBox*>(combo.widget());
  ASSERT_NE(box, nullptr);
  const QWidget* list = box->view()->window();
  EXPECT_TRUE(list->isVisible());
  EXPECT_TRUE(box->isVisible()) << "the field the list drops from is shown";
  const QRect field(box->mapToGlobal(QPoint(0, 0)), box->size());
  EXPECT_LE(std::abs(list->geometry().left() - field.left()), 2) << "the list starts under the field";
  // Doubles the field's height downward, so a list that starts right below the field counts as
  // lying at it.
  EXPECT_TRUE(list->geometry().intersects(field.adjusted(0, 0, 0, field.height()))) << "the list lies at the field";
  // Closes the list while the combo and the popup are both still alive.
  combo.ShowDropDown(FALSE);
}

TEST_F(InlinePopupTest, BothPickersInPlaceInThePopupWithScreenshots) {
  struct Case {
    const char* file;
    bool span;
  } cases[] = {{"nvx-popup-date-time.png", false}, {"nvx-popup-time-span.png", true}};
  for (const Case& c : cases) {
    // The same popup serves both pickers, so it is initialized afresh for each round.
    ASSERT_TRUE(popup_.InitializeContainer(&owner_, TRUE));
    CNvxDateTimeCtrl date;
    CNvxTimeSpanCtrl span;
    // The cast gives the conditional expression one common type, since the two pickers' pointer
    // types differ.
    CNvxInputControl* control = c.span ? static_cast<CNvxInputControl*>(&span) : &date;
    ASSERT_TRUE(control->CreateInline(0, CRect(0, 0, 10, 10), popup_.PopupWnd(), 1, nullptr)) << c.file;
    if (c.span) span.SetLong(3909);
    // A cell only 50 pixels wide, so the width check below proves that the picker enlarged the
    // popup.
    ASSERT_TRUE(popup_.InitializeControl(RECT{150, 150, 200, 166}, control, nullptr, FALSE, 0)) << c.file;
    EXPECT_GT(popup_.width(), 50) << c.file;  // widened to the sample text
    EXPECT_EQ(control->GetWnd()->GetDlgCtrlID(), 4711) << c.file;
    const QImage shot = popup_.grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::artifactPath(c.file)))) << c.file;
    // Takes the control out of the popup before the picker objects go out of scope and the next
    // round reuses the popup.
    control->GetWnd()->DestroyWindow();
  }
}

}  // namespace
