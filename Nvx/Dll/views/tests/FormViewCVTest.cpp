// CNvxFormViewCV: OK follows the required fields from the post-initial update on, a click
// on the disabled OK tells why under the field for 3 s, and a form inside a validating
// dialog shares the dialog's active container and reports its empty fields to it.
// Also the form view's change hooks for combo and list box notifications.
#include "Nvx/Dll/views/NvxFormViewCV.h"

#include "DialogHostFixture.h"
#include "Nvx/Dll/NvxClockTimer.h"
#include "Nvx/Dll/dialogs/NvxDialogCV.h"
#include "NvxFormFixtures.h"
#include "platform/process/Clock.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using nvxtest::RequiredField;
namespace ui = platform::ui;

// These ids belong to dialog template 402. The numbers also stand as text in the expected calls
// below, such as "combo sel 1403", so changing an id here means changing those strings too.
enum : UINT { kTargetForm = 402, kTargetId = 1401, kHeightId = 1402, kKindCombo = 1403, kPrismCombo = 1404,
              kPrismList = 1405 };

// The static is set once, on the first call, so NvxFormFixtures runs a single time and before a
// form gets the handle. Later calls return the same module.
HINSTANCE Fixtures() {
  static HINSTANCE module = [] {
    HINSTANCE m = ui::resourceModule("NvxFormFixtures");
    NvxFormFixtures(m);
    return m;
  }();
  return module;
}

// A validating target form whose two edits are required fields with the given texts.
class TargetForm : public CNvxFormViewCV {
 public:
  TargetForm() : CNvxFormViewCV(Fixtures(), kTargetForm) {}

  // Makes the form in parent, attaches the fields and runs the initial update; the
  // post-initial update comes with the next events.
  bool Open(QWidget* parent, const QString& target, const QString& height) {
    // A refused creation ends Open before a field is attached, so fields stays empty.
    if (!Create(0, CRect(0, 0, 400, 260), parent, 7)) return false;
    // The order of this list fixes the indexes the tests use: field(0) is the target edit and
    // field(1) the height edit.
    for (UINT id : {kTargetId, kHeightId}) {
      // Each field lives on the heap, so its address stays the same when the vector grows after an
      // earlier field has been attached.
      fields.push_back(std::make_unique<RequiredField>());
      if (!fields.back()->Attach(GetDlgItem(static_cast<int>(id)))) return false;
    }
    // Both texts are in place before the initial update, so the first check already sees the
    // values the test asked for.
    field(0).edit()->setText(target);
    field(1).edit()->setText(height);
    OnInitialUpdate();
    return true;
  }
  // An index past the attached fields throws std::out_of_range instead of reading beyond the
  // vector.
  RequiredField& field(std::size_t index) { return *fields.at(index); }
  QWidget* ok() const { return GetDlgItem(IDOK); }
  QWidget* apply() const { return GetDlgItem(ID_APPLY_NOW); }
  CNvxWndToolTip& tip() { return ToolTip(); }
  // A click as the form's window hears it.
  void ClickAt(QWidget* control) {
    // geometry() is relative to the control's parent, so the point is in the form's coordinates
    // only for direct children of the form. The message goes to the form's window, not to the
    // control, because the case of interest is a disabled button.
    const QPoint at = control->geometry().center();
    ui::SendMessage(ui::windowHandle(this), WM_LBUTTONDOWN, 0, MAKELPARAM(at.x(), at.y()));
  }

  std::vector<std::unique_ptr<RequiredField>> fields;
  // Hook calls in the order they came. Tests compare the whole vector, so an extra or repeated
  // call fails as surely as a missing one.
  std::vector<std::string> calls;

 protected:
  // The three hooks only record their kind and id, and do not call the base class.
  void OnComboBoxSelChange(UINT id) override { calls.push_back("combo sel " + std::to_string(id)); }
  void OnComboBoxEditChange(UINT id) override { calls.push_back("combo edit " + std::to_string(id)); }
  void OnListBoxSelChange(UINT id) override { calls.push_back("list sel " + std::to_string(id)); }
};

// The point lies on the first row below the field, in screen coordinates: a field at (10, 20) that
// is 24 high gives (10, 44).
QPoint lowerLeft(QWidget* field) { return field->mapToGlobal(QPoint(0, field->height())); }

// Holds the manual clock and the parent window for the tests. Members are built in declaration
// order, so the clock exists before the guard that takes it. A form local to a test is destroyed
// before frame, which therefore never deletes a form on the stack as its child.
class FormViewCVTest : public testing::Test {
 protected:
  FormViewCVTest() : guard(clock) { frame.resize(420, 280); }
  // ASSERT_TRUE needs a void function and leaves only this helper, not the calling test.
  void open(TargetForm& form, const QString& target, const QString& height) {
    ASSERT_TRUE(form.Open(&frame, target, height));
    frame.show();
    // Focus moves within the active window, so the frame is activated before a test sets the
    // focus. The events processed next bring the post-initial update.
    QApplication::setActiveWindow(&frame);
    QApplication::processEvents();
  }

  platform::process::ManualClock clock;
  platform::process::ScopedClock guard;
  QWidget frame;
};

TEST_F(FormViewCVTest, AnEmptyRequiredFieldDisablesOkFromThePostInitialUpdateUntilFilled) {
  TargetForm form;
  // Open is called directly because the fixture's open() would process events, and the state
  // before the post-initial update could no longer be seen.
  ASSERT_TRUE(form.Open(&frame, "T7", QString()));
  EXPECT_TRUE(form.ok()->isEnabled()) << "nothing is checked before the post-initial update";
  QApplication::processEvents();
  EXPECT_TRUE(form.HasEmptyFields());
  EXPECT_FALSE(form.ok()->isEnabled());
  EXPECT_FALSE(form.apply()->isEnabled());
  form.field(1).edit()->setFocus();
  // No events are processed between the typing and the checks, so the buttons must follow within
  // the change itself.
  QTest::keyClicks(form.field(1).edit(), "1.5");
  EXPECT_TRUE(form.ok()->isEnabled());
  EXPECT_TRUE(form.apply()->isEnabled());
  // Clearing by program code counts like typing: the field is empty again and OK goes back to
  // disabled.
  form.field(1).edit()->clear();
  EXPECT_FALSE(form.ok()->isEnabled());
}

TEST_F(FormViewCVTest, AClickOnTheDisabledOkShowsWhyUnderTheEmptyFieldForThreeSeconds) {
  TargetForm form;
  open(form, "T7", QString());
  ASSERT_FALSE(form.ok()->isEnabled());
  form.field(0).edit()->setFocus();
  // The focus starts on the filled field, so finding it on the empty one after the click proves
  // that the click moved it.
  ASSERT_EQ(form.field(0).GetSafeHwnd(), form.GetWndTopmostFocus());
  form.ClickAt(form.ok());
  QWidget* empty = form.field(1).edit();
  EXPECT_EQ(empty, QApplication::focusWidget());
  ASSERT_TRUE(form.tip().IsTooltipVisible());
  EXPECT_EQ(" Field must not be empty ", form.tip().DisplayText());
  EXPECT_EQ(lowerLeft(empty), QPoint(form.tip().ShownRect().left, form.tip().ShownRect().top));
  // Time moves only by these calls. At 2999 ms the text must still stand; one more millisecond
  // makes 3000, and exactly one timer is delivered, which hides it.
  clock.advanceMs(2999);
  NvxDeliverDueTimers();
  EXPECT_TRUE(form.tip().IsTooltipVisible());
  clock.advanceMs(1);
  EXPECT_EQ(1, NvxDeliverDueTimers());
  EXPECT_FALSE(form.tip().IsTooltipVisible());
}

TEST_F(FormViewCVTest, AnInvalidCurrentControlShowsItsOwnTextAtItself) {
  TargetForm form;
  // Both fields are at fault here: the first holds a refused value and has the focus, the second
  // is empty. The text must come from the first, so the current control's own fault goes before
  // the search for empty fields.
  open(form, "bad", QString());
  form.field(0).edit()->setFocus();
  form.ClickAt(form.apply());
  ASSERT_TRUE(form.tip().IsTooltipVisible());
  EXPECT_EQ(" bad value ", form.tip().DisplayText());
  EXPECT_EQ(lowerLeft(form.field(0).edit()), QPoint(form.tip().ShownRect().left, form.tip().ShownRect().top));
}

// A field just above OK and Apply: the text goes over the field, the buttons stay in sight.
TEST_F(FormViewCVTest, TheTextUnderAFieldAboveOkLeavesOkAndApplyInSight) {
  TargetForm form;
  open(form, "T7", QString());
  QWidget* empty = form.field(1).edit();
  // The field's lower edge now touches the top of OK, so a text in its usual place below the field
  // would cover the button.
  empty->move(empty->x(), form.ok()->y() - empty->height());
  form.field(0).edit()->setFocus();
  form.ClickAt(form.ok());
  ASSERT_TRUE(form.tip().IsTooltipVisible());
  const CRect shown = form.tip().ShownRect();
  // Built from width and height because QRect::bottom() is top + height - 1, while the bottom of a
  // CRect is one past the last row.
  const QRect tip(shown.left, shown.top, shown.Width(), shown.Height());
  for (QWidget* button : {form.ok(), form.apply()})
    EXPECT_FALSE(tip.intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
        << button->objectName().toStdString();
  // As shown.bottom is exclusive, equality with the field's top means the text ends on the row
  // just above the field.
  EXPECT_EQ(empty->mapToGlobal(QPoint(0, 0)), QPoint(shown.left, shown.bottom)) << "over the field's upper-left corner";
}

TEST_F(FormViewCVTest, ClicksElsewhereShowNothing) {
  TargetForm form;
  open(form, "T7", QString());
  form.field(0).edit()->setFocus();
  QWidget* list = form.GetDlgItem(kPrismList);
  // Disabled like OK in the other tests, so the lack of a text here comes from which control it
  // is, not from its state.
  list->setEnabled(false);
  form.ClickAt(list);
  EXPECT_FALSE(form.tip().IsTooltipVisible()) << "a disabled control that is neither OK nor Apply";
  // Filling the last empty field enables OK, and the same click that explained a disabled button
  // now shows nothing.
  form.field(1).edit()->setText("2");
  ASSERT_TRUE(form.ok()->isEnabled());
  form.ClickAt(form.ok());
  EXPECT_FALSE(form.tip().IsTooltipVisible()) << "an enabled OK";
}

// A validating dialog that holds a target form.
class FormDialog : public CNvxDialogCV {
 public:
  // The dialog is a local of the test, so it must not delete itself when its window goes.
  FormDialog() : CNvxDialogCV(nvxtest::kStationTemplate, nullptr) { AutoDelete(FALSE); }
  bool OnInitDialog() override {
    CNvxDialogCV::OnInitDialog();
    // The base class runs first, and the field is then attached to control 1301 of the dialog.
    // With "S1" in it, the form's height edit is the only empty required field left.
    station.Attach(1301, *this);
    station.edit()->setText("S1");
    // The result is kept for the test to assert, since the return value here is true either way.
    opened = form.Open(this, "T7", QString());
    return true;
  }
  QWidget* ok() const { return GetDlgItem(IDOK); }

  RequiredField station;
  // The form is both a member and a child widget of the dialog. Members are destroyed before the
  // QWidget base deletes its children, so the form has left the child list by then.
  TargetForm form;
  bool opened = false;
};

TEST_F(FormViewCVTest, InAValidatingDialogTheFormSharesItsActiveContainerAndItsOk) {
  FormDialog dialog;
  ASSERT_TRUE(dialog.Create(nvxtest::dialogHostModule(), nullptr));
  QApplication::setActiveWindow(&dialog);
  QApplication::processEvents();
  ASSERT_TRUE(dialog.opened);
  EXPECT_FALSE(dialog.ok()->isEnabled()) << "the form's empty field counts for the dialog";
  EXPECT_TRUE(dialog.form.ok()->isEnabled()) << "the dialog decides, not the form's own OK";
  // The container is set through one object and read through the other, in both directions, which
  // a mere copy in either would not pass.
  dialog.form.SetActiveContainer(&dialog.form);
  EXPECT_EQ(static_cast<CNvxInputControlContainer*>(&dialog.form), dialog.GetActiveContainer());
  dialog.SetActiveContainer(&dialog);
  EXPECT_EQ(static_cast<CNvxInputControlContainer*>(&dialog), dialog.form.GetActiveContainer());
  dialog.form.field(1).edit()->setText("4");
  EXPECT_TRUE(dialog.ok()->isEnabled()) << "the form reports the filled field to the dialog";
  dialog.form.field(1).edit()->clear();
  EXPECT_FALSE(dialog.ok()->isEnabled());
}

TEST_F(FormViewCVTest, OutsideADialogTheFormKeepsItsOwnActiveContainer) {
  TargetForm form;
  open(form, "T7", "2");
  // This form is never created; it only lends its address as a container.
  TargetForm other;
  form.SetActiveContainer(&other);
  EXPECT_EQ(static_cast<CNvxInputControlContainer*>(&other), form.GetActiveContainer());
  EXPECT_EQ(nullptr, other.GetActiveContainer());
}

// One WM_COMMAND to send and the single hook call it should cause.
struct NotificationCase {
  const char* name;
  UINT control;
  WORD code;
  const char* expected;  // null: nothing is called
};

class FormChangeNotifications : public FormViewCVTest, public testing::WithParamInterface<NotificationCase> {};

TEST_P(FormChangeNotifications, ReachTheHooksOfComboAndListBoxesOnly) {
  // The notification is sent by hand, with the id in the low word and the code in the high word of
  // wParam, and the control's handle in lParam.
  const NotificationCase c = GetParam();
  TargetForm form;
  open(form, "T7", "2");
  QWidget* control = form.GetDlgItem(static_cast<int>(c.control));
  ASSERT_NE(nullptr, control);
  ui::SendMessage(ui::windowHandle(&form), WM_COMMAND, MAKEWPARAM(c.control, c.code),
                  reinterpret_cast<LPARAM>(ui::windowHandle(control)));
  if (c.expected) EXPECT_EQ(std::vector<std::string>{c.expected}, form.calls);
  else EXPECT_TRUE(form.calls.empty());
}

// Code 1 gives "combo sel" from a combo and "list sel" from a list, and nothing from an edit, so
// the kind of the control decides and not the code alone. The names become test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, FormChangeNotifications,
                         testing::Values(NotificationCase{"ComboSelection", kKindCombo, 1, "combo sel 1403"},
                                         NotificationCase{"ComboEdit", kPrismCombo, 5, "combo edit 1404"},
                                         NotificationCase{"ListSelection", kPrismList, 1, "list sel 1405"},
                                         NotificationCase{"ListEdit", kPrismList, 5, nullptr},
                                         NotificationCase{"ComboOtherCode", kKindCombo, 2, nullptr},
                                         NotificationCase{"EditSelection", kTargetId, 1, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormViewCVTest, UserChangesOfTheTemplatesBoxesReachTheHooks) {
  TargetForm form;
  open(form, "T7", "2");
  auto* kind = qobject_cast<QComboBox*>(form.GetDlgItem(kKindCombo));
  auto* prism = qobject_cast<QComboBox*>(form.GetDlgItem(kPrismCombo));
  auto* list = qobject_cast<QListWidget*>(form.GetDlgItem(kPrismList));
  // lineEdit() is null for a combo that cannot be edited, and the typing below needs it.
  ASSERT_TRUE(kind && prism && list && prism->lineEdit());
  kind->addItems({"Prism", "Tape"});
  list->addItems({"Round", "Mini"});
  // Adding entries to an empty combo makes the first one current, which can already reach a hook,
  // so the record starts afresh here.
  form.calls.clear();
  kind->setFocus();
  // Moves from "Prism" to "Tape", one selection change. The single letter typed next likewise
  // gives one edit change.
  QTest::keyClick(kind, Qt::Key_Down);
  QTest::keyClicks(prism->lineEdit(), "G");
  list->setCurrentRow(1);
  EXPECT_EQ((std::vector<std::string>{"combo sel 1403", "combo edit 1404", "list sel 1405"}), form.calls);
}

}  // namespace
