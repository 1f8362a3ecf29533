// CNvxDialogCV: OK follows the required fields, a click on the disabled OK tells why, the
// tooltip goes with timer 1, and a visible child dialog's fields count for its host.
#include "Nvx/Dll/dialogs/NvxDialogCV.h"

#include "DialogHostFixture.h"
#include "Nvx/Dll/NvxClockTimer.h"
#include "platform/process/Clock.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace nvxtest;
namespace ui = platform::ui;

// A validating dialog whose listed edits are required fields, filled with the given texts.
class FieldsDialog : public CNvxDialogCV {
 public:
  // The texts are only stored here; OnInitDialog puts them in once the base class has set the
  // dialog up and each id can be attached.
  FieldsDialog(UINT templateId, std::vector<std::pair<UINT, QString>> fields)
      : CNvxDialogCV(templateId, nullptr), texts_(std::move(fields)) {
    // The tests hold these dialogs as locals, so one that deleted itself would free storage that
    // did not come from new.
    AutoDelete(FALSE);
  }
  bool OnInitDialog() override {
    CNvxDialogCV::OnInitDialog();
    // Starting from an empty list keeps the indices of field() in step with the constructor's
    // list, should the dialog be initialised again.
    fields.clear();
    for (const auto& [id, text] : texts_) {
      // Each field lives on the heap, so its address stays the same while the vector grows around
      // it.
      fields.push_back(std::make_unique<RequiredField>());
      fields.back()->Attach(id, *this);
      fields.back()->edit()->setText(text);
    }
    return true;
  }
  // The index is the position in the constructor's list, not the control id; at() throws when it
  // is out of range.
  RequiredField& field(std::size_t index) { return *fields.at(index); }
  QWidget* ok() const { return GetDlgItem(ui::IDOK); }

  std::vector<std::unique_ptr<RequiredField>> fields;

 private:
  std::vector<std::pair<UINT, QString>> texts_;
};

// Child dialogs: one with an empty required field, one without required fields.
class EmptyChild : public FieldsDialog {
  DECLARE_DYNCREATE(EmptyChild)
 public:
  EmptyChild() : FieldsDialog(0, {{1101, QString()}}) {}
};
// FieldsDialog declares no runtime class of its own, so the chain names CNvxDialogCV, the next
// base up.
IMPLEMENT_DYNCREATE(EmptyChild, CNvxDialogCV)

class CompleteChild : public FieldsDialog {
  DECLARE_DYNCREATE(CompleteChild)
 public:
  CompleteChild() : FieldsDialog(0, {}) {}
};
IMPLEMENT_DYNCREATE(CompleteChild, CNvxDialogCV)

class DialogCVTest : public testing::Test {
 protected:
  DialogCVTest() : guard(clock) {}

  // Shows the dialog and lets its post-init step run.
  void open(FieldsDialog& dialog) {
    ASSERT_TRUE(dialog.Create(dialogHostModule(), nullptr));
    // Qt gives keyboard focus only within the active window; without this the setFocus calls and
    // focusWidget checks of the tests would not hold.
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
  }
  // A click on the (disabled) OK button as the dialog hears it.
  void clickOk(FieldsDialog& dialog) {
    const QPoint at = dialog.ok()->geometry().center();
    // Qt delivers no mouse click to a disabled button, so the press goes to the dialog itself, at
    // the button's centre in the dialog's coordinates. SendMessage returns after handling, so
    // callers can check the tooltip at once.
    ui::SendMessage(dialog.GetSafeHwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(at.x(), at.y()));
  }
  // In screen coordinates, like the tooltip's rectangle; y = height is the first pixel row below
  // the field.
  static QPoint lowerLeft(QWidget* field) { return field->mapToGlobal(QPoint(0, field->height())); }

  platform::process::ManualClock clock;
  // Declared after clock, so it is destroyed first and never outlives the clock it was given.
  platform::process::ScopedClock guard;
};

TEST_F(DialogCVTest, AnEmptyRequiredFieldKeepsOkOffUntilTyped) {
  FieldsDialog dialog(kStationTemplate, {{1301, QString()}});
  open(dialog);
  EXPECT_TRUE(dialog.HasEmptyFields());
  EXPECT_FALSE(dialog.ok()->isEnabled());
  dialog.field(0).edit()->setFocus();
  QTest::keyClicks(dialog.field(0).edit(), "P1");
  EXPECT_TRUE(dialog.ok()->isEnabled());
  dialog.field(0).edit()->clear();
  EXPECT_FALSE(dialog.ok()->isEnabled());
}

TEST_F(DialogCVTest, AClickOnTheDisabledOkShowsWhyAtTheFieldUntilTimerOne) {
  FieldsDialog dialog(kTargetTemplate, {{1401, "T7"}, {1402, QString()}});
  open(dialog);
  ASSERT_FALSE(dialog.ok()->isEnabled());
  // Focus starts on the filled field, so finding it on the empty one afterwards proves that the
  // click moved it.
  dialog.field(0).edit()->setFocus();
  clickOk(dialog);
  QWidget* empty = dialog.field(1).edit();
  EXPECT_EQ(empty, QApplication::focusWidget());
  ASSERT_TRUE(dialog.Tooltip().IsTooltipVisible());
  EXPECT_EQ(" Field must not be empty ", dialog.Tooltip().DisplayText());
  EXPECT_EQ(lowerLeft(empty), QPoint(dialog.Tooltip().ShownRect().left, dialog.Tooltip().ShownRect().top));
  // The clock moves only by hand: at 2999 ms the timer is not yet due, and one more millisecond
  // reaches 3000 and delivers exactly one timer.
  clock.advanceMs(2999);
  NvxDeliverDueTimers();
  EXPECT_TRUE(dialog.Tooltip().IsTooltipVisible());
  clock.advanceMs(1);
  EXPECT_EQ(1, NvxDeliverDueTimers());
  EXPECT_FALSE(dialog.Tooltip().IsTooltipVisible());
  EXPECT_FALSE(NvxHasClockTimer(dialog.GetSafeHwnd(), 1)) << "timer 1 is killed when it fires";
}

TEST_F(DialogCVTest, AnInvalidCurrentControlShowsItsOwnText) {
  // Both fields fail here, "bad" by its value and the second by being empty; the focused one
  // decides which text is shown and where.
  FieldsDialog dialog(kTargetTemplate, {{1401, "bad"}, {1402, QString()}});
  open(dialog);
  dialog.field(0).edit()->setFocus();
  ASSERT_EQ(dialog.field(0).GetSafeHwnd(), dialog.GetWndTopmostFocus());
  clickOk(dialog);
  ASSERT_TRUE(dialog.Tooltip().IsTooltipVisible());
  EXPECT_EQ(" bad value ", dialog.Tooltip().DisplayText());
  QWidget* current = dialog.field(0).edit();
  EXPECT_EQ(lowerLeft(current), QPoint(dialog.Tooltip().ShownRect().left, dialog.Tooltip().ShownRect().top));
}

TEST_F(DialogCVTest, AVisibleChildWithAnEmptyFieldDisablesOk) {
  FieldsDialog host(kHostTemplate, {{kHostField, "J1"}});
  host.ExchangeChildDialogId(kPlaceholder, TRUE);
  host.AddChildDialog(RUNTIME_CLASS(EmptyChild), dialogHostModule(), kChildTemplate);
  host.AddChildDialog(RUNTIME_CLASS(CompleteChild), dialogHostModule(), kSecondChildTemplate, TRUE);
  open(host);
  EXPECT_TRUE(host.ok()->isEnabled()) << "the complete child is shown first";
  // With TRUE the first argument is a template id, with FALSE an index in the order of adding, as
  // in ChildDialog(0, FALSE) below.
  ASSERT_TRUE(host.SwitchChildDialog(kChildTemplate, TRUE));
  // The host's own field holds "J1", so only the child's empty field can have turned OK off.
  EXPECT_FALSE(host.ok()->isEnabled());
  auto* child = dynamic_cast<EmptyChild*>(host.ChildDialog(0, FALSE));
  ASSERT_NE(nullptr, child);
  EXPECT_TRUE(child->IsChildDialog());
  child->field(0).edit()->setText("L4");
  EXPECT_TRUE(host.ok()->isEnabled()) << "the child reports its filled field to its host";
  child->field(0).edit()->clear();
  EXPECT_FALSE(host.ok()->isEnabled());
  // The first child's field was just cleared and stays empty; OK comes back because a hidden
  // child's fields no longer count.
  ASSERT_TRUE(host.SwitchChildDialog(1, FALSE));
  EXPECT_TRUE(host.ok()->isEnabled());
}

}  // namespace
