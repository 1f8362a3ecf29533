// CNvxButtonEvent: the replacement of a dialog button that counts clicks while the GUI
// thread is busy, holding other input and the click commands back until the event loop
// runs again.
#include "Nvx/Dll/dialogs/NvxButtonEvent.h"

#include "Nvx/Dll/NvxMessages.h"
#include "platform/process/Event.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

namespace ui = platform::ui;
constexpr UINT kAbortId = 26506;
constexpr UINT kOtherId = 1001;

// A window procedure is a plain function without access to the fixture, so the recorded commands
// and the previous procedure are globals.
std::vector<WPARAM> g_commands;
WNDPROC g_parentProc = nullptr;

// Records the command and still passes it on, so the parent behaves as before.
LRESULT recordCommands(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) g_commands.push_back(wParam);
  return ui::CallWindowProc(g_parentProc, hwnd, message, wParam, lParam);
}

// A parent window with an Abort button and another button, and the commands it receives.
class ButtonEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list outlives each test and would otherwise carry over commands from the one before.
    g_commands.clear();
    parent.resize(300, 120);
    abort = new QPushButton("Cancella", &parent);
    abort->setGeometry(85, 60, 75, 23);
    // ReplaceButton and GetDlgItem are given ids, so both buttons need theirs on the window
    // handle.
    ui::SetDlgCtrlID(ui::windowHandle(abort), kAbortId);
    other = new QPushButton("Other", &parent);
    other->setGeometry(5, 5, 60, 23);
    ui::SetDlgCtrlID(ui::windowHandle(other), kOtherId);
    QObject::connect(other, &QPushButton::clicked, [this] { ++otherClicks; });
    g_parentProc = ui::SetWindowProc(ui::windowHandle(&parent), recordCommands);
  }

  // Only queues a press and a release at the target's centre; nothing arrives until the event loop
  // or PumpInput runs. The release reports no button as still held, as Qt does for a real one.
  static void postClick(QWidget* target) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
      QCoreApplication::postEvent(target, new QMouseEvent(type, at, target->mapToGlobal(at), Qt::LeftButton,
                                                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                          Qt::NoModifier));
  }

  // Declared first and so destroyed last among the members; it owns both buttons as their parent.
  QWidget parent;
  QPushButton* abort = nullptr;
  QPushButton* other = nullptr;
  int otherClicks = 0;
  platform::process::Event event{true};
  std::atomic<long> counter{0};
};

// An id that no child has and a null parent both give null, and the original button can still be
// found under its id.
TEST_F(ButtonEventTest, ParentWithoutTheControlIsRefusedAndUnchanged) {
  EXPECT_EQ(CNvxButtonEvent::ReplaceButton(4711, &parent, &event, &counter), nullptr);
  EXPECT_EQ(CNvxButtonEvent::ReplaceButton(kAbortId, nullptr, &event, &counter), nullptr);
  EXPECT_EQ(ui::widgetFromHandle(ui::GetDlgItem(ui::windowHandle(&parent), kAbortId)), abort);
}

TEST_F(ButtonEventTest, ReplacementTakesIdCaptionAndGeometry) {
  // The pointer clears itself when the button is destroyed. No event loop runs before the check,
  // so a merely scheduled deletion would fail the test.
  QPointer<QPushButton> old = abort;
  auto button = CNvxButtonEvent::ReplaceButton(kAbortId, &parent, &event, &counter);
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(old.isNull()) << "the replaced button is destroyed";
  auto* replacement = qobject_cast<QPushButton*>(button->widget());
  ASSERT_NE(replacement, nullptr);
  // The lookup by id must now lead to the new widget, which also keeps the old caption and
  // rectangle.
  EXPECT_EQ(ui::widgetFromHandle(ui::GetDlgItem(ui::windowHandle(&parent), kAbortId)), replacement);
  EXPECT_EQ(replacement->text(), "Cancella");
  EXPECT_EQ(replacement->geometry(), QRect(85, 60, 75, 23));
  EXPECT_EQ(button->GetID(), kAbortId);
}

TEST_F(ButtonEventTest, HiddenParentGetsPictureAndVisibilityOnRequest) {
  auto button = CNvxButtonEvent::ReplaceButton(kAbortId, &parent, &event, &counter);
  ASSERT_NE(button, nullptr);
  QWidget* replacement = button->widget();
  // isVisibleTo ignores that the parent is not shown yet, so this proves that the replacement
  // itself is hidden.
  EXPECT_FALSE(replacement->isVisibleTo(&parent));
  EXPECT_EQ(button->Image().image(), nullptr) << "no picture while hidden";
  parent.show();
  // The message is posted, so it takes effect only in processEvents; by then the parent is visible
  // and the picture gets the button's 75 by 23 size.
  ui::PostMessage(button->m_hWnd, WM_NVX_BTNEVENT_CREATEIMAGE);
  QCoreApplication::processEvents();
  EXPECT_TRUE(replacement->isVisible());
  ASSERT_NE(button->Image().image(), nullptr);
  EXPECT_EQ(button->Image().image()->size(), QSize(75, 23));
}

TEST_F(ButtonEventTest, BusyLoopCountsClicksAndDeliversCommandsAfterwards) {
  parent.show();
  auto button = CNvxButtonEvent::ReplaceButton(kAbortId, &parent, &event, &counter);
  ASSERT_NE(button, nullptr);
  // The click on the other button sits between two on the replacement, so the pump must hold it
  // back and still reach the second one.
  postClick(button->widget());
  postClick(other);
  postClick(button->widget());
  for (int step = 0; step < 5; ++step) button->PumpInput();
  // Counter and event change during the pumping itself, while the two click commands are only kept
  // as pending.
  EXPECT_EQ(counter.load(), 2);
  EXPECT_TRUE(event.isSet());
  EXPECT_TRUE(g_commands.empty()) << "the commands wait for the event loop";
  EXPECT_EQ(otherClicks, 0) << "other input is held back while busy";
  EXPECT_EQ(button->PendingCommands(), 2);

  QCoreApplication::processEvents();
  // Both commands arrive once each, with the id in the low word and 0 as the notification code.
  EXPECT_EQ(g_commands, (std::vector<WPARAM>{MAKEWPARAM(kAbortId, 0), MAKEWPARAM(kAbortId, 0)}));
  EXPECT_EQ(otherClicks, 1);
  EXPECT_EQ(button->PendingCommands(), 0);
}

TEST_F(ButtonEventTest, PressAndReleaseNeverReachTheStandardButton) {
  parent.show();
  // Passes no event: counting has to work with the counter alone.
  auto button = CNvxButtonEvent::ReplaceButton(kAbortId, &parent, nullptr, &counter);
  ASSERT_NE(button, nullptr);
  auto* replacement = qobject_cast<QPushButton*>(button->widget());
  int clicked = 0;
  QObject::connect(replacement, &QPushButton::clicked, [&] { ++clicked; });
  QTest::mousePress(replacement, Qt::LeftButton);
  // The press must not push the button down, and the whole press and release adds one to the
  // counter without a clicked signal.
  EXPECT_FALSE(replacement->isDown());
  QTest::mouseRelease(replacement, Qt::LeftButton);
  EXPECT_EQ(clicked, 0);
  EXPECT_EQ(counter.load(), 1);
}

TEST_F(ButtonEventTest, DestroyButtonEndsTheReplacement) {
  auto button = CNvxButtonEvent::ReplaceButton(kAbortId, &parent, &event, &counter);
  ASSERT_NE(button, nullptr);
  // The handle is saved first, because it is checked after the button is gone.
  const HWND hwnd = button->m_hWnd;
  button->DestroyButton();
  EXPECT_FALSE(ui::IsWindow(hwnd));
  // The id finds nothing afterwards: the original button does not come back.
  EXPECT_EQ(ui::GetDlgItem(ui::windowHandle(&parent), kAbortId), nullptr);
}

}  // namespace
