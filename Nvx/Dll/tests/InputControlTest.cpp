/*
 * Checks the container's focus and click rules with Qt mouse, key and focus actions, then single
 * controls without a container. In the container tests SetString puts an edit into a valid,
 * invalid or empty state, and a click or focus change makes the container judge the control being
 * left. The outcome is read from the focus widget, the click counters and the host's recorded
 * callbacks. Most container tests call hook() after SetUp, once their extra children and flags are
 * in place.
 */
#include "InputControlFixtures.h"
#include "Nvx/Dll/NvxMessages.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

namespace ui = platform::ui;

// A host window with two edits (ids 11, 12), a push button (13), OK and Cancel.
class ContainerTest : public testing::Test {
 protected:
  // Both edits start valid and hooked as controls, with the focus in the first. The container
  // isn't hooked yet, so a test can still add children or set flags.
  void SetUp() override {
    window.resize(300, 200);
    hostWnd.SubclassWindow(ui::windowHandle(&window));
    first = std::make_unique<TestEdit>(&window, 11);
    second = std::make_unique<TestEdit>(&window, 12);
    second->edit()->move(0, 40);
    button = new QPushButton("Go", &window);
    button->move(0, 80);
    ui::SetDlgCtrlID(ui::windowHandle(button), 13);
    ok = new QPushButton("OK", &window);
    ok->move(100, 80);
    ui::SetDlgCtrlID(ui::windowHandle(ok), IDOK);
    cancel = new QPushButton("Cancel", &window);
    cancel->move(200, 80);
    ui::SetDlgCtrlID(ui::windowHandle(cancel), IDCANCEL);
    // The counters show whether a click really reached its button or was swallowed on the way.
    QObject::connect(button, &QPushButton::clicked, [this] { ++buttonClicks; });
    QObject::connect(ok, &QPushButton::clicked, [this] { ++okClicks; });
    QObject::connect(cancel, &QPushButton::clicked, [this] { ++cancelClicks; });
    first->SetString("good");
    second->SetString("good");
    first->HookControl();
    second->HookControl();
    window.show();
    // Qt reports a focus widget only within the active window, so without this the focus checks
    // would find none.
    QApplication::setActiveWindow(&window);
    first->edit()->setFocus();
    QApplication::processEvents();
  }

  void hook() { host.Hook(); }

  QWidget window;
  CWnd hostWnd;
  // These wrappers are destroyed before the window, which owns the line edits they point to.
  std::unique_ptr<TestEdit> first, second;
  QPushButton* button = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  int buttonClicks = 0, okClicks = 0, cancelClicks = 0;
  // Declared last and so destroyed first, while the window and the controls it hooked still exist.
  TestHost host{&hostWnd};
};

TEST_F(ContainerTest, LeavingAnInvalidEditPutsTheFocusBackUntilCorrected) {
  hook();
  // Hooking takes over the control that already has the focus, so the first edit is guarded
  // without being entered again.
  ASSERT_EQ(first->GetSafeHwnd(), host.GetWndTopmostFocus());
  first->SetString("bad");
  QTest::mouseClick(second->edit(), Qt::LeftButton);
  EXPECT_EQ(first->edit(), QApplication::focusWidget()) << "the second edit never keeps the focus";
  EXPECT_EQ(std::vector<int>{1}, host.blockedChanges);
  EXPECT_EQ(std::vector<std::string>{"bad value"}, host.shown);
  // Saving an image doesn't create missing folders, so the directory is made first.
  QDir().mkpath(TERRAK_ARTIFACT_DIR);
  EXPECT_TRUE(window.grab().save(QString(TERRAK_ARTIFACT_DIR) + "/dialog-blocked-field.png"));
  QTest::keyClick(first->edit(), Qt::Key_Tab);
  EXPECT_EQ(first->edit(), QApplication::focusWidget()) << "Tab is refused too";
  second->edit()->setFocus();
  EXPECT_EQ(first->edit(), QApplication::focusWidget()) << "a focus set by a program is undone";
  EXPECT_EQ(std::vector<int>{1}, host.blockedChanges) << "reported once while blocked";
  EXPECT_TRUE(host.FocusIsBlocked());
  first->SetString("fine");
  QTest::mouseClick(second->edit(), Qt::LeftButton);
  EXPECT_EQ(second->edit(), QApplication::focusWidget());
  // The three refused attempts gave a single 1; the 0 comes after the text was corrected.
  EXPECT_EQ((std::vector<int>{1, 0}), host.blockedChanges);
  EXPECT_EQ(second->GetSafeHwnd(), host.GetWndTopmostFocus());
}

// A blocked click does nothing at all: the button doesn't fire and the focus stays. Cancel gets
// through although the text is still "bad", so a user can leave the dialog without correcting it.
TEST_F(ContainerTest, ClicksAreSwallowedWhileBlockedButCancelAlwaysWorks) {
  hook();
  first->SetString("bad");
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(0, buttonClicks);
  EXPECT_EQ(first->edit(), QApplication::focusWidget());
  QTest::mouseClick(cancel, Qt::LeftButton);
  EXPECT_EQ(1, cancelClicks);
}

// By default an empty field may be left, and the check waits for OK. OK's click is then swallowed,
// the message names field 12 and the focus goes there. Once the field holds "x", the same click
// passes and the count becomes 1.
TEST_F(ContainerTest, OkReportsAnEmptyMandatoryFieldAndFocusesIt) {
  hook();
  second->SetString("");
  QTest::mouseClick(second->edit(), Qt::LeftButton);
  first->edit()->setFocus();
  EXPECT_EQ(first->edit(), QApplication::focusWidget()) << "leaving an empty field is allowed";
  EXPECT_TRUE(host.blockedChanges.empty());
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(0, okClicks);
  EXPECT_EQ(second->edit(), QApplication::focusWidget());
  ASSERT_FALSE(host.shown.empty());
  EXPECT_EQ("Field must not be empty", host.shown.back());
  EXPECT_EQ(12u, host.shownIds.back());
  second->SetString("x");
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(1, okClicks);
}

TEST_F(ContainerTest, LeavingAnEmptyFieldIsRefusedWhenTheHostAsksForIt) {
  // With this flag an empty field is treated on leaving as an invalid one is, using the message
  // that OK would give.
  host.m_bValidateEmptyOnLeave = 1;
  hook();
  first->SetString("");
  QTest::mouseClick(second->edit(), Qt::LeftButton);
  EXPECT_EQ(first->edit(), QApplication::focusWidget());
  EXPECT_EQ(std::vector<std::string>{"Field must not be empty"}, host.shown);
}

// Read-only lets the first edit be left with "bad" in it, and hiding makes the second pass both
// checks with the same text.
TEST_F(ContainerTest, HiddenAndReadOnlyControlsNeverBlock) {
  hook();
  first->SetString("bad");
  first->SetReadOnlyMode(1);
  QTest::mouseClick(second->edit(), Qt::LeftButton);
  EXPECT_EQ(second->edit(), QApplication::focusWidget());
  second->SetString("bad");
  second->edit()->hide();
  EXPECT_EQ(CNvxInputControl::eStateValid, second->Validate(nullptr));
  EXPECT_EQ(0, second->ValidateEmpty());
  EXPECT_TRUE(host.blockedChanges.empty());
  unsigned long errorId = 0;
  CString message;
  first->SetReadOnlyMode(0);
  // The first edit still holds "bad", so making it writable is enough for the full check to return
  // it. The second is hidden and is passed over.
  EXPECT_EQ(first.get(), host.ValidateAllDlgCtrls(0, 0, errorId, message)) << "visible and writable again";
}

// The combo is added before hook(), so the container finds it along with the other children.
TEST_F(ContainerTest, ComboChildrenCountAsTheCombo) {
  auto* combo = new QComboBox(&window);
  combo->setEditable(true);
  combo->move(0, 120);
  combo->show();
  ui::SetDlgCtrlID(ui::windowHandle(combo), 14);
  hook();
  const HWND comboHwnd = ui::windowHandle(combo);
  EXPECT_EQ(comboHwnd, host.ControlOf(ui::windowHandle(combo->lineEdit())));
  // Its dropped list is a window of its own, as on Windows, and no window the container
  // hooks (hooked, it painted nothing and took no click: NvxModalInput).
  EXPECT_EQ(nullptr, host.ControlOf(ui::windowHandle(combo->view())));
  // The way into a combo is blocked like the way into an edit, even though the click lands on its
  // inner line edit.
  first->SetString("bad");
  QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
  EXPECT_EQ(first->edit(), QApplication::focusWidget());
  first->SetString("ok");
  QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
  EXPECT_EQ(comboHwnd, host.GetWndTopmostFocus()) << "the edit inside stands for the combo";
}

class ExcludedPane : public CWnd {
  // Gives the class the runtime information that RUNTIME_CLASS needs for the exclusion.
  DECLARE_DYNAMIC(ExcludedPane)
};
IMPLEMENT_DYNAMIC(ExcludedPane, CWnd)

TEST_F(ContainerTest, ExcludedClassStaysUnhookedAndAnnouncedChildrenAreHooked) {
  auto* pane = new QWidget(&window);
  ExcludedPane paneWnd;
  paneWnd.SubclassWindow(ui::windowHandle(pane));
  auto* browse = new QPushButton("...", &window);
  // The two hooking steps are called separately here, not through Hook(), to announce a child
  // between them.
  host.HookContainer();
  // The container is already hooked and can take the announcement, but the children haven't been
  // walked yet. The later walk must leave the browse button assigned to the first edit.
  first->OnDlgCtrlChildAdded(ui::windowHandle(browse));
  host.HookAllDlgCtrls(RUNTIME_CLASS(ExcludedPane));
  EXPECT_EQ(nullptr, host.ControlOf(ui::windowHandle(pane)));
  EXPECT_EQ(first->GetSafeHwnd(), host.ControlOf(first->GetSafeHwnd()));
  EXPECT_EQ(first->GetSafeHwnd(), host.ControlOf(ui::windowHandle(browse))) << "the announced child is the edit's";
}

// Each SetString has a guard of its own, nested in the outer one. The text goes from "good" to
// empty, to "x" and to empty again, but just the net change is reported, as a single 1 when the
// outer guard ends.
TEST_F(ContainerTest, NestedEmptyGuardsReportOnceAndOnlyARealChange) {
  hook();
  {
    CNvxInputControl::CNvxNotifyEmptyChanged outer(first.get());
    first->SetString("");
    first->SetString("x");
    first->SetString("");
    EXPECT_TRUE(host.emptyReports.empty()) << "nothing while the outer change runs";
  }
  EXPECT_EQ(std::vector<int>{1}, host.emptyReports);
  EXPECT_EQ(std::vector<int>{1}, host.emptyChanges);
  // The reported value means empty and not allowed, so permitting empty turns it to 0 although the
  // text hasn't changed.
  first->SetEmptyAllowed(1);
  EXPECT_EQ((std::vector<int>{1, 0}), host.emptyReports);
  EXPECT_EQ((std::vector<int>{1, 0}), host.emptyChanges);
  first->SetEmptyAllowed(1);
  EXPECT_EQ(2u, host.emptyReports.size()) << "no change, no report";
}

TEST(InputControlTest, ResetRefusedWhileHookedAndTheGuardsRestore) {
  QWidget parent;
  TestEdit edit(&parent, 5);
  edit.SetEmptyAllowed(1);
  edit.SetReadOnlyMode(1);
  edit.HookControl();
  // A hooked control refuses the reset with 0 and keeps its attributes. After unhooking, the same
  // call returns 1 and clears both.
  EXPECT_EQ(0, edit.ResetAttributes());
  EXPECT_EQ(1, edit.GetEmptyAllowed());
  edit.UnhookControl();
  EXPECT_EQ(1, edit.ResetAttributes());
  EXPECT_EQ(0, edit.GetEmptyAllowed());
  EXPECT_EQ(0, edit.GetReadOnlyMode());
  {
    // The guard remembers the flag on entry, 0 here, and puts it back at the end of the block,
    // discarding the 1 set inside.
    CNvxInputControl::CNvxKeepChangedByUserStatus keep(&edit);
    edit.SetChangedByUser(1);
  }
  EXPECT_EQ(0, edit.GetChangedByUser());
}

TEST(InputControlTest, ValidationMessagesReachTheHookedControl) {
  QWidget parent;
  TestEdit edit(&parent, 5);
  edit.SetString("bad");
  edit.HookControl();
  // A hidden control passes validation whatever it holds, so the parent must be shown for "bad" to
  // be reported.
  parent.show();
  CString message;
  // wParam carries the address of the message string; the result 2 means invalid.
  EXPECT_EQ(2, ui::SendMessage(edit.GetSafeHwnd(), WM_NVX_INPUT_CONTROL_VALIDATE, reinterpret_cast<WPARAM>(&message)));
  EXPECT_EQ("bad value", message);
  EXPECT_EQ(2, ui::SendMessage(edit.GetSafeHwnd(), WM_NVX_INPUT_CONTROL_VALIDATE, 0)) << "no message pointer";
  edit.SetString("");
  EXPECT_EQ(1, ui::SendMessage(edit.GetSafeHwnd(), WM_NVX_INPUT_CONTROL_VALIDATE_EMPTY));
  // Blanks and tabs go from both ends, while the space inside stays.
  EXPECT_EQ(CString("x y"), [&] { edit.SetString("  x y \t"); return edit.GetStringTrimmed(); }());
}

// The move is half the missing space, rounded up: 15 needed and 10 available lack 5, which gives
// 3, and a lack of 1 gives 1. With enough space it is 0, never negative.
TEST(InputControlTest, InlineMoveUpAndBaseValues) {
  QWidget parent;
  TestEdit edit(&parent, 5);
  struct Case { long available, needed, expected; };
  for (const Case& c : {Case{10, 15, 3}, Case{15, 10, 0}, Case{10, 10, 0}, Case{0, 1, 1}})
    EXPECT_EQ(c.expected, edit.GetInlineMoveUp(c.available, c.needed)) << c.available << " " << c.needed;
  // The base reference is needed because the derived class's own assignment operator hides the one
  // taking an integer.
  CNvxInputControl& control = edit;
  control = 7;
  EXPECT_EQ(0, static_cast<int>(control)) << "the base keeps no integer";
  EXPECT_EQ(0.0, static_cast<double>(control));
}

}  // namespace
