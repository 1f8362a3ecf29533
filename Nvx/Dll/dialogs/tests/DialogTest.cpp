// CNvxDialog: modal runs from a named module, modeless creation and closing, the post-init
// step, moving controls, change notifications, context help and the OK request of an
// embedded dialog.
#include "Nvx/Dll/dialogs/NvxDialog.h"

#include "DialogHostFixture.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace nvxtest;
namespace ui = platform::ui;

// Records which hooks the dialog calls and lets a test steer them: endInInit ends the run during
// initialisation, verdict vetoes the OK button, and afterPostInit runs test code inside the
// post-init step.
class ProbeDialog : public CNvxDialog {
 public:
  explicit ProbeDialog(UINT templateId, QWidget* parent = nullptr) : CNvxDialog(templateId, parent) {}

  // The base class initialises first, so EndDialog() meets a dialog that is already set up.
  bool OnInitDialog() override {
    CNvxDialog::OnInitDialog();
    if (endInInit) EndDialog(endInInit);
    return true;
  }
  void OnPostInitDialog() override {
    ++postInits;
    // Taken at the moment of the call, because the dialog may be closed again by the time the test
    // looks.
    visibleAtPostInit = isVisible();
    if (afterPostInit) afterPostInit();
  }
  void OnComboBoxSelChange(UINT id) override { calls.push_back("combo sel " + std::to_string(id)); }
  void OnComboBoxEditChange(UINT id) override { calls.push_back("combo edit " + std::to_string(id)); }
  void OnListBoxSelChange(UINT id) override { calls.push_back("list sel " + std::to_string(id)); }
  // Each request is counted, even a refused one. With verdict FALSE the base class is not asked at
  // all; with TRUE its answer decides.
  BOOL OnEnableOkButton(BOOL quiet) override {
    ++verdicts;
    return verdict && CNvxDialog::OnEnableOkButton(quiet);
  }

  // 0 means that initialisation does not end the dialog, so 0 itself cannot be tested as a result.
  int endInInit = 0;
  int postInits = 0;
  bool visibleAtPostInit = false;
  int verdicts = 0;
  BOOL verdict = TRUE;
  std::vector<std::string> calls;
  std::function<void()> afterPostInit;
};

// Gives null when the id is missing or belongs to something other than a push button.
QPushButton* button(CDialog& dialog, int id) { return qobject_cast<QPushButton*>(dialog.GetDlgItem(id)); }

TEST(NvxDialog, AModuleWithoutTheTemplateGivesMinusOneAndLeavesTheParentEnabled) {
  QWidget parent;
  ProbeDialog dialog(kHostTemplate, &parent);
  // One object is run twice, with a module that lacks the template and then with no module. Both
  // must give -1, and the failed first run must not disturb the second.
  EXPECT_EQ(-1, dialog.DoModal(emptyModule()));
  EXPECT_EQ(-1, dialog.DoModal(nullptr));
  // A modal run blocks its parent. A run that fails to start must not leave it disabled, or the
  // user could no longer reach it.
  EXPECT_TRUE(parent.isEnabled());
  EXPECT_FALSE(dialog.IsDialogWindow());
  // Template id 0 fails too, even with a module that does have templates.
  ProbeDialog noTemplate(0, &parent);
  EXPECT_EQ(-1, noTemplate.DoModal(dialogHostModule()));
}

TEST(NvxDialog, EndDialogInOnInitDialogSkipsTheModalLoop) {
  ProbeDialog dialog(kStationTemplate);
  dialog.endInInit = 7;
  bool loopRan = false;
  // Only a running loop gets here; it ends the dialog so a fault shows as a wrong answer.
  QTimer::singleShot(0, &dialog, [&] {
    loopRan = true;
    dialog.EndDialog(-5);
  });
  // The result is the value given to EndDialog() during initialisation. If the loop had run, the
  // timer would have made it -5.
  EXPECT_EQ(7, dialog.DoModal(dialogHostModule()));
  EXPECT_FALSE(loopRan);
  // The post-init step belongs to a dialog that stays open, so it is skipped here.
  EXPECT_EQ(0, dialog.postInits);
}

TEST(NvxDialog, ModalRunShowsThenRunsThePostInitStepAndEndsWithOk) {
  QWidget parent;
  ProbeDialog dialog(kStationTemplate, &parent);
  // DoModal() blocks until the dialog ends, so the click has to come from inside the run. Had the
  // step not been called, the test would hang.
  dialog.afterPostInit = [&] { QTest::mouseClick(button(dialog, ui::IDOK), Qt::LeftButton); };
  EXPECT_EQ(ui::IDOK, dialog.DoModal(dialogHostModule()));
  EXPECT_EQ(1, dialog.postInits);
  EXPECT_TRUE(dialog.visibleAtPostInit);
  EXPECT_FALSE(dialog.isVisible());
  // A modal run must not leave the dialog marked as modeless.
  EXPECT_FALSE(dialog.Modeless());
  EXPECT_TRUE(parent.isEnabled());
}

TEST(NvxDialog, ModelessWithAutoDeleteGoesWithItsWindow) {
  // Made with new because a modeless dialog deletes itself by default. The QPointer shows when
  // that happens without touching freed memory.
  QPointer<ProbeDialog> dialog = new ProbeDialog(kStationTemplate);
  ASSERT_TRUE(dialog->Create(dialogHostModule(), nullptr));
  EXPECT_TRUE(dialog->Modeless());
  EXPECT_TRUE(dialog->isVisible());
  // Create() returns with the window visible but before the step has run, so callers cannot rely
  // on its effects yet.
  EXPECT_EQ(0, dialog->postInits) << "the post-init step waits for the queue";
  QApplication::processEvents();
  EXPECT_EQ(1, dialog->postInits);
  EXPECT_TRUE(dialog->visibleAtPostInit);
  QTest::mouseClick(button(*dialog, ui::IDOK), Qt::LeftButton);
  ASSERT_TRUE(dialog) << "the object lives until control is back in the loop";
  EXPECT_FALSE(dialog->IsDialogWindow());
  // No event loop runs in the test, so the pending deletion is delivered by hand.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dialog.isNull());
}

TEST(NvxDialog, ModelessWithoutAutoDeleteSurvivesItsWindow) {
  ProbeDialog dialog(kStationTemplate);
  // The object lives on the stack, so it must not delete itself; the later tests with stack
  // dialogs switch this off for the same reason.
  dialog.AutoDelete(FALSE);
  ASSERT_TRUE(dialog.Create(dialogHostModule(), kStationTemplate, nullptr));
  EXPECT_EQ(static_cast<DWORD>(kStationTemplate), dialog.GetHelpID()) << "the template number is the help id";
  QTest::mouseClick(button(dialog, ui::IDCANCEL), Qt::LeftButton);
  // Delivers any deletion still pending. With auto-delete off the object must survive this.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(dialog.IsDialogWindow());
  EXPECT_FALSE(dialog.isVisible());
  // Closing also resets the initialised state, so that the next Create() starts afresh.
  EXPECT_FALSE(dialog.InitDialogDone());
  ASSERT_TRUE(dialog.Create(dialogHostModule(), nullptr)) << "the same object makes a new window";
  EXPECT_TRUE(dialog.IsDialogWindow());
}

// first and second are the arguments in call order, dx and dy the expected movement. {-3, 4, 4,
// -3} reads: 3 up and 4 to the right.
struct ShiftCase {
  long first, second;
  int dx, dy;
};

// Shares its name with the method under test; the cases come from the table below.
class ShiftDlgItem : public testing::TestWithParam<ShiftCase> {};

// The first offset is vertical, the second horizontal.
TEST_P(ShiftDlgItem, MovesDownByTheFirstOffset) {
  const ShiftCase c = GetParam();
  ProbeDialog dialog(kStationTemplate);
  dialog.AutoDelete(FALSE);
  ASSERT_TRUE(dialog.Create(dialogHostModule(), nullptr));
  QWidget* field = dialog.GetDlgItem(1301);
  ASSERT_NE(nullptr, field);
  // The move is relative, so the test needs the starting position and no fixed coordinates.
  const QPoint before = field->pos();
  dialog.ShiftDlgItem(1301, c.first, c.second);
  EXPECT_EQ(before + QPoint(c.dx, c.dy), field->pos());
  EXPECT_EQ(before.y() + c.dy, field->y());
}

INSTANTIATE_TEST_SUITE_P(Table, ShiftDlgItem,
                         testing::Values(ShiftCase{10, 0, 0, 10}, ShiftCase{0, 10, 10, 0}, ShiftCase{0, 0, 0, 0},
                                         ShiftCase{-3, 4, 4, -3}));

// One notification sent by a control and the single handler call it should cause, written as
// ProbeDialog records it.
struct NotificationCase {
  UINT control;
  WORD code;
  const char* expected;  // null: nothing is called
};

class ChangeNotifications : public testing::TestWithParam<NotificationCase> {};

// The same code means different things by control: code 5 reaches the edit handler from the combo
// box but nothing from the list box, and code 1 from the plain field is ignored. The dialog
// therefore has to look at the kind of control as well as the code.
TEST_P(ChangeNotifications, ReachTheHandlersOfComboAndListBoxes) {
  const NotificationCase c = GetParam();
  ProbeDialog dialog(kHostTemplate);
  dialog.AutoDelete(FALSE);
  ASSERT_TRUE(dialog.Create(dialogHostModule(), nullptr));
  QWidget* control = dialog.GetDlgItem(static_cast<int>(c.control));
  ASSERT_NE(nullptr, control);
  // WM_COMMAND carries the control id in the low word and the code in the high word of wParam,
  // with the control's window in lParam.
  ui::SendMessage(dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(c.control, c.code),
                  reinterpret_cast<LPARAM>(ui::windowHandle(control)));
  // The whole list is compared, so a second call or one made during Create() would fail too.
  if (c.expected) EXPECT_EQ(std::vector<std::string>{c.expected}, dialog.calls);
  else EXPECT_TRUE(dialog.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, ChangeNotifications,
                         testing::Values(NotificationCase{kHostCombo, 1, "combo sel 1002"},
                                         NotificationCase{kHostCombo, 5, "combo edit 1002"},
                                         NotificationCase{kHostList, 1, "list sel 1003"},
                                         NotificationCase{kHostList, 5, nullptr},
                                         NotificationCase{kHostCombo, 2, nullptr},
                                         NotificationCase{kHostField, 1, nullptr}));

TEST(NvxDialog, F1ShowsTheHelpIdPlusTheResourceBaseAndTheHelpButtonAPopup) {
  // Installs itself as the help port and removes itself when destroyed. Declared before the
  // dialog, it is still there while the dialog is torn down.
  RecordingHelpPort help;
  ProbeDialog dialog(kStationTemplate);
  dialog.AutoDelete(FALSE);
  dialog.SetHelpID(100);
  ASSERT_TRUE(dialog.Create(dialogHostModule(), nullptr));
  QWidget* field = dialog.GetDlgItem(1301);
  field->setFocus();
  QTest::keyClick(field, Qt::Key_F1);
  ASSERT_EQ(1u, help.requests.size());
  // 100 is 0x64; added to the base 0x20000 it gives 0x20064.
  EXPECT_EQ(std::make_pair(DWORD{0x20064}, UINT{HELP_CONTEXT}), help.requests.back());
  // The caption's help button, then a control with a context id.
  ui::SendMessage(dialog.GetSafeHwnd(), WM_NCLBUTTONDOWN, HTHELP, 0);
  EXPECT_TRUE(dialog.HelpState());
  HELPINFO info;
  info.dwContextId = 4711;
  ui::SendMessage(dialog.GetSafeHwnd(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  ASSERT_EQ(2u, help.requests.size());
  EXPECT_EQ(std::make_pair(DWORD{4711}, UINT{HELP_CONTEXTPOPUP}), help.requests.back());
  // The help button's state lasts for one request: the WM_HELP above used it up.
  EXPECT_FALSE(dialog.HelpState());
  // Without the help button the context id is not a popup.
  ui::SendMessage(dialog.GetSafeHwnd(), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  // The same message now leads to the dialog's own help id, and 4711 is ignored.
  EXPECT_EQ(std::make_pair(DWORD{0x20064}, UINT{HELP_CONTEXT}), help.requests.back());
}

TEST(NvxDialog, AnEmbeddedDialogsOkRequestReEvaluatesItsParent) {
  ProbeDialog host(kHostTemplate);
  host.AutoDelete(FALSE);
  // The placeholder and the child are registered before Create(), which then builds the child
  // together with the host's window.
  host.ExchangeChildDialogId(kPlaceholder, TRUE);
  host.AddChildDialog(RUNTIME_CLASS(CNvxDialog), dialogHostModule(), kChildTemplate, TRUE);
  ASSERT_TRUE(host.Create(dialogHostModule(), nullptr));
  auto* child = dynamic_cast<CNvxDialog*>(host.ChildDialog(0, FALSE));
  ASSERT_NE(nullptr, child);
  // The child is an ordinary widget inside the host and not a window of its own.
  EXPECT_FALSE(child->isWindow());
  EXPECT_EQ(static_cast<QWidget*>(&host), child->parentWidget());
  EXPECT_TRUE(child->IsChildDialog());
  EXPECT_FALSE(host.IsChildDialog());
  host.verdict = FALSE;
  // Creation may already have asked for verdicts, so only the difference is checked.
  const int before = host.verdicts;
  // The child passes the request on: the host is asked exactly once, its refusal comes back
  // through the child, and the host's own OK button is disabled.
  EXPECT_FALSE(child->EnableOkButton());
  EXPECT_EQ(before + 1, host.verdicts);
  EXPECT_FALSE(host.GetDlgItem(ui::IDOK)->isEnabled());
  host.verdict = TRUE;
  EXPECT_TRUE(child->EnableOkButton());
  EXPECT_TRUE(host.GetDlgItem(ui::IDOK)->isEnabled());
  // An embedded dialog's help goes to its parent.
  child->SetHelpStateFromChild(FALSE);
  // The message goes to the child's window, but the help state must appear on the host and not on
  // the child.
  ui::SendMessage(child->GetSafeHwnd(), WM_NCLBUTTONDOWN, HTHELP, 0);
  EXPECT_TRUE(host.HelpState());
  EXPECT_FALSE(child->HelpState());
}

}  // namespace
