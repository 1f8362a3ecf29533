// The floating-point and integer edits in a dialog: typed numbers, range messages, spin
// steps, negative zero, formats.

#include "Nvx/Dll/controls/NvxEditFloating.h"
#include "Nvx/Dll/controls/NvxEditInteger.h"
#include "Nvx/Dll/controls/tests/EditFixture.h"

namespace {

using EditFloatingTest = EditFixture<CNvxEditFloating>;
using EditIntegerTest = EditFixture<CNvxEditInteger>;

// One row of typed input. The value is checked for invalid input as well, because the edit still
// holds a number then.
struct TypedDouble {
  const char* typed;
  double value;
  CNvxInputControl::eState state;
};

// A minus may follow the digits, so "12-" reads as -12, and "-+5" reads as -5. "1E999" is too
// large for a double and leaves 0. "1.2.3" yields 1.2 from its leading part but is invalid because
// text remains after it.
TEST_F(EditFloatingTest, TypedTextIsReadWholeAndWhatIsNoNumberIsInvalid) {
  const TypedDouble cases[] = {
      {"12-", -12.0, CNvxInputControl::eStateValid},
      {"-+5", -5.0, CNvxInputControl::eStateValid},
      {"1e-5", 1e-5, CNvxInputControl::eStateValid},
      {"1E999", 0.0, CNvxInputControl::eStateInvalid},
      {"1.2.3", 1.2, CNvxInputControl::eStateInvalid},
  };
  make();
  for (const TypedDouble& c : cases) {
    focusEdit();
    key(Qt::Key_A, Qt::ControlModifier);
    type(c.typed);
    leave();
    EXPECT_DOUBLE_EQ(c.value, edit.GetDouble()) << c.typed;
    CString message;
    EXPECT_EQ(c.state, edit.Validate(&message)) << c.typed;
    if (c.state == CNvxInputControl::eStateInvalid) {
      // Position 0 means that the message starts with this text; the bounds after it are not
      // compared here.
      EXPECT_EQ(0u, message.find("Valid range is from ")) << message;
    }
  }
}

// Display format 1 shows one decimal, which appears in the bounds as well as in the text. The
// refused formats and the reversed range must leave the earlier settings alone, or the final
// message would differ.
TEST_F(EditFloatingTest, TheRangeMessageShowsTheBoundsInTheDisplayFormat) {
  ASSERT_TRUE(edit.SetRange(0.0, 100.0));
  ASSERT_TRUE(edit.SetDisplayFormat(1u));
  EXPECT_FALSE(edit.SetDisplayFormat(CString("%s"))) << "not a floating conversion";
  EXPECT_FALSE(edit.SetInputFormat(CString("%f%n")));
  EXPECT_FALSE(edit.SetRange(2.0, 1.0));
  make();
  type("150");
  leave();
  CString message;
  EXPECT_EQ(CNvxInputControl::eStateInvalid, edit.Validate(&message));
  EXPECT_EQ("Valid range is from 0.0 to 100.0", message);
  // The out-of-range number is kept and reformatted, not cut to the upper bound.
  EXPECT_EQ("150.0", shown());
}

// Starting at the upper bound, Up has nowhere to go without wrapping, so it beeps and the value
// stays 10. Down then moves by one step to 9, and a key step counts as a change by the user.
TEST_F(EditFloatingTest, ArrowKeysStepAndBeepAtTheEndWithoutWrapping) {
  ASSERT_TRUE(edit.SetRange(0.0, 10.0));
  edit.SetWrapRange(FALSE);
  make();
  edit.SetDouble(10.0);
  key(Qt::Key_Up);
  EXPECT_DOUBLE_EQ(10.0, edit.GetDouble());
  EXPECT_EQ(1, beeps.Count());
  key(Qt::Key_Down);
  EXPECT_DOUBLE_EQ(9.0, edit.GetDouble());
  EXPECT_TRUE(edit.GetChangedByUser());
}

// The second edit is created without ES_RIGHT, so it shows the contrast: trailing zeros are
// dropped there, while the right-aligned edit keeps six decimals.
TEST_F(EditFloatingTest, ARightAlignedEditKeepsItsDecimals) {
  make(WS_CHILD | WS_VISIBLE | ES_RIGHT);
  edit.SetDouble(2.5);
  EXPECT_EQ("2.500000", shown());
  other.SetDouble(2.5);
  EXPECT_EQ("2.5", other.LineEdit()->text());
}

TEST_F(EditFloatingTest, AReadOnlyEditIgnoresSpinAndArrowsAndDisablesItsButton) {
  make();
  ASSERT_TRUE(edit.CreateSpinButton());
  edit.SetDouble(5.0);
  auto* up = edit.Spin()->widget()->findChild<QToolButton*>("up");
  ASSERT_NE(nullptr, up);
  // This first click shows that the button works. Without it, the unchanged 6 after the switch to
  // read-only would prove nothing.
  QTest::mouseClick(up, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(6.0, edit.GetDouble()) << "an editable edit steps";
  edit.SetReadOnlyMode(TRUE);
  QTest::mouseClick(up, Qt::LeftButton);
  key(Qt::Key_Up);
  EXPECT_DOUBLE_EQ(6.0, edit.GetDouble());
  EXPECT_FALSE(edit.Spin()->widget()->isEnabled());
  // A button made while the edit is already read-only must start out disabled, and it is enabled
  // again when the mode ends.
  ASSERT_TRUE(edit.CreateEditButton("..."));
  EXPECT_FALSE(edit.EditButton()->widget()->isEnabled());
  edit.SetReadOnlyMode(FALSE);
  EXPECT_TRUE(edit.EditButton()->widget()->isEnabled());
}

TEST_F(EditFloatingTest, ASecondButtonCreateKeepsOneButton) {
  make();
  // Buttons that the dialog already has are counted first, so the test measures just what the two
  // calls add.
  const qsizetype before = window.findChildren<QPushButton*>().size();
  ASSERT_TRUE(edit.CreateEditButton("..."));
  ASSERT_TRUE(edit.CreateEditButton("..."));
  EXPECT_EQ(before + 1, window.findChildren<QPushButton*>().size());
}

TEST_F(EditFloatingTest, AnInlineButtonFitsItsCaptionInsideTheEditsWidth) {
  window.show();
  const QFont font = window.font();
  ASSERT_TRUE(edit.CreateInline(0, CRect(20, 5, 140, 25), &window, 1001, nullptr));
  ASSERT_TRUE(edit.CreateEditButton("..."));
  const QFontMetrics metrics(line()->font());
  // The button is as wide as its caption plus 12 pixels, but at least as wide as the font is high,
  // so a short caption does not give a sliver.
  const int expected = std::max(metrics.horizontalAdvance("...") + 12, metrics.height());
  const QRect button = edit.EditButton()->widget()->geometry();
  EXPECT_EQ(expected, button.width());
  EXPECT_EQ(140, button.x() + button.width()) << "inside the width W";
  // The rectangle runs from 20 to 140, which is 120 wide. The edit and its button share that width
  // and overlap by one pixel, hence the -1.
  EXPECT_EQ(120, line()->width() + button.width() - 1);
  EXPECT_TRUE(static_cast<QPushButton*>(edit.EditButton()->widget())->isFlat());
}

// An edit whose button cannot be made.
class NoButtonEdit : public CNvxEditFloating {
 public:
  class FailingButton : public CNvxEditButton {
   public:
    using CNvxEditButton::CNvxEditButton;
    BOOL Create(const CString&, QWidget*, UINT) override { return FALSE; }
  };
  using CNvxEditFloating::CreateEditButton;

 protected:
  // Supplying the button through this factory method lets the test drive the failure path of
  // CreateEditButton without changing that method.
  CNvxEditButton* NewEditButton() override { return new FailingButton(this); }
};

// The edit is 160 - 10 = 150 wide. After the failed creation it must have that full width again
// and hold no button.
TEST_F(EditFloatingTest, AButtonThatCannotBeMadeGivesTheWidthBack) {
  make();
  NoButtonEdit failing;
  ASSERT_TRUE(failing.Create(WS_CHILD | WS_VISIBLE, RECT{10, 100, 160, 124}, &window, 1004));
  EXPECT_FALSE(failing.CreateEditButton("..."));
  EXPECT_EQ(nullptr, failing.EditButton());
  EXPECT_EQ(150, failing.LineEdit()->width());
}

// Hiding the line edit removes the spin button and returns its share of the width; showing it
// creates a new one and narrows the edit to the same width as before. The spin must be fetched
// again afterwards, since the earlier object is gone.
TEST_F(EditFloatingTest, HidingDropsTheSpinAndShowingMakesItAgain) {
  make();
  ASSERT_TRUE(edit.CreateSpinButton());
  const int narrowed = line()->width();
  EXPECT_LT(narrowed, 150);
  line()->hide();
  EXPECT_EQ(nullptr, edit.Spin());
  EXPECT_EQ(150, line()->width());
  line()->show();
  ASSERT_NE(nullptr, edit.Spin());
  EXPECT_TRUE(edit.Spin()->widget()->isVisible());
  EXPECT_EQ(narrowed, line()->width());
}

struct TypedInteger {
  CNvxEditInteger::eType type;
  const char* typed;
  CNvxInputControl::eState state;
  const char* message;
};

// The type sets the limits: 3000000000 is too large for the signed 32-bit type but fits the
// unsigned one, while 5000000000 exceeds 4294967295 and fits neither. The valid rows also expect
// an empty message.
TEST_F(EditIntegerTest, TypedNumbersBeyondTheTypeOr32BitsAreReported) {
  const TypedInteger cases[] = {
      {CNvxEditInteger::eTypeShort, "40000", CNvxInputControl::eStateInvalid, "Valid range is from -32768 to 32767"},
      {CNvxEditInteger::eTypeLong, "3000000000", CNvxInputControl::eStateInvalid,
       "Valid range is from -2147483648 to 2147483647"},
      {CNvxEditInteger::eTypeUlong, "3000000000", CNvxInputControl::eStateValid, ""},
      {CNvxEditInteger::eTypeUlong, "5000000000", CNvxInputControl::eStateInvalid, "Valid range is from 0 to 4294967295"},
      {CNvxEditInteger::eTypeLong, "12-", CNvxInputControl::eStateValid, ""},
  };
  make();
  for (const TypedInteger& c : cases) {
    edit.SetType(c.type);
    focusEdit();
    key(Qt::Key_A, Qt::ControlModifier);
    type(c.typed);
    leave();
    CString message;
    EXPECT_EQ(c.state, edit.Validate(&message)) << c.typed;
    EXPECT_EQ(c.message, message) << c.typed;
  }
  // The value comes from the last row, "12-", so this check depends on the order of the table.
  EXPECT_EQ(-12, edit.GetLong());
}

TEST_F(EditIntegerTest, AnOutOfRangeValueKeepsTheFocusInTheDialogUntilMended) {
  ASSERT_TRUE(edit.SetRange(0, 10));
  make();
  // The edits were created after the dialog opened, so they must be hooked before its validation
  // can hold the focus.
  dialog.HookDlgCtrl(edit.GetSafeHwnd());
  dialog.HookDlgCtrl(other.GetSafeHwnd());
  focusEdit();
  type("50");
  QTest::mouseClick(other.LineEdit(), Qt::LeftButton);
  EXPECT_EQ(line(), QApplication::focusWidget()) << "the other edit never keeps the focus";
  EXPECT_TRUE(dialog.FocusIsBlocked());
  // Removing the last digit turns 50 into 5, which lies within 0 to 10, so the next click may move
  // the focus.
  key(Qt::Key_Backspace);
  QTest::mouseClick(other.LineEdit(), Qt::LeftButton);
  EXPECT_EQ(other.LineEdit(), QApplication::focusWidget());
  EXPECT_FALSE(dialog.FocusIsBlocked());
  EXPECT_EQ(5, edit.GetLong());
}

// Bounds must fit the current type: -40000 and 40000 lie outside -32768 to 32767, and 70000 is
// above 65535. The unsigned long type takes 4000000000 but still refuses a lower bound above the
// upper one.
TEST_F(EditIntegerTest, ShortBoundsOutsideTheTypeAreRefused) {
  edit.SetType(CNvxEditInteger::eTypeShort);
  EXPECT_FALSE(edit.SetRange(-40000, 0));
  EXPECT_FALSE(edit.SetRange(0, 40000));
  EXPECT_TRUE(edit.SetRange(-10, 0));
  EXPECT_EQ(CNvxEdit::eAllowedCustom, edit.GetAllowedChars());
  edit.SetType(CNvxEditInteger::eTypeUshort);
  EXPECT_FALSE(edit.SetRange(0, 70000));
  edit.SetType(CNvxEditInteger::eTypeUlong);
  EXPECT_FALSE(edit.SetRange(20, 10));
  EXPECT_TRUE(edit.SetRange(10, 4000000000L));
  EXPECT_FALSE(edit.SetDisplayFormat(CString("%f"))) << "not an integer conversion";
}

// One step below 0 gives 4294967295, which is 2^32 - 1, and one step up returns to 0. Wrapping is
// not an error, so there is no beep.
TEST_F(EditIntegerTest, UnsignedStepsWrapAroundIn32Bits) {
  edit.SetType(CNvxEditInteger::eTypeUlong);
  make();
  edit.SetUlong(0);
  key(Qt::Key_Down);
  EXPECT_EQ(4294967295ul, edit.GetUlong());
  EXPECT_EQ("4294967295", shown());
  key(Qt::Key_Up);
  EXPECT_EQ(0ul, edit.GetUlong());
  EXPECT_EQ(0, beeps.Count());
}

TEST_F(EditIntegerTest, MinusZeroStaysOnlyWithNegativeZeroSupport) {
  edit.SetSupportNegativeZero(TRUE);
  make();
  type("-0");
  leave();
  EXPECT_EQ("-0", shown());
  EXPECT_TRUE(edit.GetIsNegativeZero());
  focusEdit();
  // Typing another number must clear the negative-zero mark, or a later value would still be taken
  // for -0.
  key(Qt::Key_A, Qt::ControlModifier);
  type("-5");
  leave();
  EXPECT_FALSE(edit.GetIsNegativeZero());
  other.LineEdit()->setFocus();
  QTest::keyClicks(other.LineEdit(), "-0");
  // Moving the focus away makes the second edit read and reformat its text, which is when its
  // minus sign is dropped.
  line()->setFocus();
  QApplication::processEvents();
  EXPECT_EQ("0", other.LineEdit()->text()) << "without support a minus zero is a zero";
}

}  // namespace
