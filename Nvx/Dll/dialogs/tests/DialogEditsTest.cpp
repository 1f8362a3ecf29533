// Switched edits of a dialog: attached by control id, one per id, owned by the dialog;
// an id without edit gives the dialog's own spare edit without a field.
#include "DialogHostFixture.h"
#include "Nvx/Dll/controls/NvxEditFloating.h"
#include "Nvx/Dll/controls/NvxEditInteger.h"
#include "Nvx/Dll/controls/NvxEditSwitched.h"
#include "Nvx/Dll/dialogs/NvxDialog.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using namespace nvxtest;
namespace ui = platform::ui;

// The tests keep this dialog on the stack or in a unique_ptr, so its lifetime has to stay with
// them; AutoDelete(FALSE) is set for that.
class EditsDialog : public CNvxDialog {
 public:
  EditsDialog() : CNvxDialog(kHostTemplate, nullptr) { AutoDelete(FALSE); }
  // The result of Create is stored before the pending Qt events run, so the caller gets the
  // outcome of creation and finds a window whose queued events are already handled.
  BOOL openModeless() {
    const BOOL made = Create(dialogHostModule(), nullptr);
    QApplication::processEvents();
    return made;
  }
  // Gives null when control 1001 is absent or is not a QLineEdit, because qobject_cast passes null
  // through.
  QLineEdit* field() { return qobject_cast<QLineEdit*>(GetDlgItem(1001)); }
};

TEST(DialogEdits, ASecondAddEditReturnsTheFirstAndKeepsItsKind) {
  EditsDialog dialog;
  ASSERT_TRUE(dialog.openModeless());
  // The literal types choose the overload: 0L and 10L make a long edit, where 0.0 and 1.0 would
  // make a double one.
  CNvxEditSwitched* first = dialog.AddEdit(1001, 0L, 10L);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetType(), CNvxEditSwitched::eSwitchLong);
  // The edit attaches to the control the template already made, so both report the same window
  // handle.
  EXPECT_EQ(first->GetEdit().GetSafeHwnd(), ui::windowHandle(dialog.field()));
  // Both later calls ask for a double, and this one also passes TRUE. The id is already taken, so
  // the first edit comes back with its kind and its read-only mode unchanged.
  EXPECT_EQ(dialog.AddEdit(1001, CNvxDialogExtensions::eEditDouble, TRUE), first);
  EXPECT_EQ(dialog.AddEdit(1001, 0.0, 1.0), first);
  EXPECT_EQ(first->GetType(), CNvxEditSwitched::eSwitchLong);
  EXPECT_FALSE(first->GetReadOnlyMode());
  EXPECT_EQ(&dialog.Edit(1001), first);
}

// The field floating picks the overload and the getter, so type has to agree with it, or the Field
// comparison at the end of the test fails.
struct RangeCase {
  const char* name;
  bool floating;
  BOOL readOnly;
  CNvxEditSwitched::eType type;
};

class DialogEditRanges : public testing::TestWithParam<RangeCase> {};

TEST_P(DialogEditRanges, TheRangeAndTheReadOnlyModeReachTheEdit) {
  const RangeCase& c = GetParam();
  EditsDialog dialog;
  ASSERT_TRUE(dialog.openModeless());
  CNvxEditSwitched* edit = c.floating ? dialog.AddEdit(1001, -2.5, 2.5, c.readOnly) : dialog.AddEdit(1001, -3L, 3L, c.readOnly);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->GetType(), c.type);
  // BOOL is an integer type in which any nonzero value counts as true, so both sides are reduced
  // to bool before they are compared.
  EXPECT_EQ(edit->GetReadOnlyMode() != 0, c.readOnly != 0);
  EXPECT_EQ(dialog.field()->isReadOnly(), c.readOnly != 0);
  if (c.floating) {
    // Both start at 0, which matches neither bound, so a GetRange that wrote nothing would be
    // noticed.
    double minimum = 0, maximum = 0;
    edit->GetEditFloating().GetRange(minimum, maximum);
    EXPECT_DOUBLE_EQ(minimum, -2.5);
    EXPECT_DOUBLE_EQ(maximum, 2.5);
    // The typed getter and the lookup by kind must lead to one and the same object.
    EXPECT_EQ(&edit->GetEditFloating(), edit->Field(c.type));
  } else {
    long minimum = 0, maximum = 0;
    edit->GetEditInteger().GetRange(minimum, maximum);
    EXPECT_EQ(minimum, -3);
    EXPECT_EQ(maximum, 3);
    EXPECT_EQ(&edit->GetEditInteger(), edit->Field(c.type));
  }
}

// The name becomes the suffix of the test name, so it must be unique here and consist of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DialogEditRanges,
    testing::Values(RangeCase{"Long", false, FALSE, CNvxEditSwitched::eSwitchLong},
                    RangeCase{"LongReadOnly", false, TRUE, CNvxEditSwitched::eSwitchLong},
                    RangeCase{"Double", true, FALSE, CNvxEditSwitched::eSwitchDouble},
                    RangeCase{"DoubleReadOnly", true, TRUE, CNvxEditSwitched::eSwitchDouble}),
    [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST(DialogEdits, NoEditForAControlThatIsNoEditOrIsMissing) {
  EditsDialog dialog;
  ASSERT_TRUE(dialog.openModeless());
  EXPECT_EQ(dialog.AddEdit(1002, CNvxDialogExtensions::eEditString), nullptr);  // a combo box
  EXPECT_EQ(dialog.AddEdit(4711, 0L, 1L), nullptr);
  EXPECT_EQ(dialog.AddEdit(1001, CNvxDialogExtensions::eEditNone), nullptr);
  // The refused ids stay free: a later edit may still take 1001.
  CNvxEditSwitched* text = dialog.AddEdit(1001, CNvxDialogExtensions::eEditString);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetType(), CNvxEditSwitched::eSwitchString);
  // The refused id 4711 was not recorded either, so Edit falls back to the spare, whose kind is
  // eSwitchNone.
  EXPECT_EQ(dialog.Edit(4711).GetType(), CNvxEditSwitched::eSwitchNone);
}

TEST(DialogEdits, UnknownIdsGiveEachDialogItsOwnSpareWithoutAField) {
  EditsDialog first;
  EditsDialog second;
  ASSERT_TRUE(first.openModeless());
  ASSERT_TRUE(second.openModeless());
  // Control 1001 exists in the window, but no AddEdit was called for it, so Edit returns the spare
  // just as it does for the unknown id 2000.
  CNvxEditSwitched& spare = first.Edit(1001);
  EXPECT_EQ(&first.Edit(2000), &spare);
  EXPECT_NE(&second.Edit(1001), &spare);
  EXPECT_EQ(spare.GetType(), CNvxEditSwitched::eSwitchNone);
  EXPECT_EQ(spare.GetWnd(), nullptr);
  // Without a field there is nothing to check, and Validate reports invalid rather than failing on
  // the null argument.
  EXPECT_EQ(spare.Validate(nullptr), CNvxInputControl::eStateInvalid);
  // A spare changed through one dialog leaves the other dialog's spare alone.
  ASSERT_TRUE(spare.Switch(CNvxEditSwitched::eSwitchLong));
  EXPECT_EQ(second.Edit(1001).GetType(), CNvxEditSwitched::eSwitchNone);
}

TEST(DialogEdits, TheDialogOwnsItsEditsAndLeavesTheFieldToTheWindow) {
  auto dialog = std::make_unique<EditsDialog>();
  ASSERT_TRUE(dialog->openModeless());
  CNvxEditSwitched* edit = dialog->AddEdit(1001, 0.0, 5.0);
  ASSERT_NE(edit, nullptr);
  edit->SetDouble(1.5);
  // The QPointer has to be taken before the reset. It turns null when the QLineEdit is destroyed,
  // whereas the raw edit pointer must not be used after that point.
  QPointer<QLineEdit> field = dialog->field();
  EXPECT_EQ(field->text(), QString("1.5"));
  dialog.reset();
  EXPECT_TRUE(field.isNull());
}

}  // namespace
