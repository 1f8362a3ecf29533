// The angle edit's degree, minute, second and hemisphere fields in a validating dialog:
// made and removed with the unit, split and composed values with the carry and the
// negative zero, the hemisphere letter's keys, the latitude's range, the mask that stays,
// the change notice and Tab through the fields.

#include "Nvx/Dll/controls/NvxEditInteger.h"
#include "Nvx/Dll/controls/NvxEditLatLon.h"
#include "Nvx/Dll/controls/NvxEditString.h"
#include "Nvx/Dll/controls/NvxEditValueAngle.h"
#include "Nvx/Dll/controls/tests/ValueEditHost.h"
#include "maker/qv32220/Qv32Angles.h"

#include <cmath>

namespace {

// The edits hold their values in radians; this factor lets the tests state them in degrees.
constexpr double kDegree = 3.141592653589793 / 180.0;
const RECT kPlace{10, 10, 260, 34};

using AngleEditFieldsTest = ValueEditHost;

// A missing field gives a readable text, so a comparison fails with a message instead of following
// a null pointer.
QString Text(CNvxEdit* edit) { return edit ? edit->LineEdit()->text() : QString("<none>"); }

// The value is set while the edit is still a single line, so the switch to unit 12 has to split an
// existing value, and the switch to 11 has to join it again without loss.
TEST_F(AngleEditFieldsTest, UnitTwelveMakesTheFieldsAndElevenRemovesThem) {
  CNvxEditValueAngle edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, kPlace, &dialog, 1001));
  EXPECT_FALSE(edit.ActiveChildEdit());
  edit.SetValue(10.5 * kDegree);
  ASSERT_TRUE(edit.SetUnit(12));
  ASSERT_TRUE(edit.ActiveChildEdit());
  // With fields present, the edit's own line shows a fixed mask and not the value; the fields are
  // child widgets lying on top of it.
  EXPECT_EQ(edit.LineEdit()->text(), QString::fromUtf8("-000° 00' 00.00000\""));
  EXPECT_EQ(Text(edit.DegreesField()), "10");
  EXPECT_EQ(Text(edit.MinutesField()), "30");
  // A plain angle shows its sign in the degrees field, so it has no hemisphere letter.
  EXPECT_EQ(edit.HemisphereField(), nullptr);
  for (CNvxEdit* field : {static_cast<CNvxEdit*>(edit.DegreesField()), static_cast<CNvxEdit*>(edit.MinutesField()),
                          static_cast<CNvxEdit*>(edit.SecondsField())}) {
    EXPECT_EQ(field->LineEdit()->parentWidget(), edit.LineEdit());
    EXPECT_GE(field->GetDlgCtrlID(), 1000);
  }
  EXPECT_NEAR(edit.GetValue(), 10.5 * kDegree, 1e-12);
  ASSERT_TRUE(edit.SetUnit(11));
  EXPECT_FALSE(edit.ActiveChildEdit());
  EXPECT_EQ(edit.DegreesField(), nullptr);
  EXPECT_TRUE(edit.LineEdit()->text().startsWith("10.5"));
  EXPECT_NEAR(edit.GetValue(), 10.5 * kDegree, 1e-12);
}

// The unit is chosen before the window is made, the reverse of the test above, so the fields have
// to come into being in Create.
TEST_F(AngleEditFieldsTest, SplitsCarryAndKeepTheSign) {
  struct Case {
    double radians;
    bool negativeZero;
    const char *degrees, *minutes, *seconds;
    double readBack;
  };
  // Half a degree south of zero leaves 0 in the degrees field, which cannot hold a sign as a
  // number, so the negative zero flag carries it. 1.5959999999 means 1° 59' 59.999999"; at five
  // decimals the seconds round to 60 and carry through the minutes up to 2° 0' 0". The last case
  // checks that minus appears on the degrees alone.
  for (const Case& c : {Case{-0.5 * kDegree, true, "-0", "30", "0.00000", -0.5 * kDegree},
                        Case{Qv32DMS2Rad(1.5959999999), false, "2", "0", "0.00000", 2.0 * kDegree},
                        Case{Qv32DMS2Rad(-12.3456789), false, "-12", "34", "56.78900", Qv32DMS2Rad(-12.3456789)}}) {
    CNvxEditValueAngle edit;
    ASSERT_TRUE(edit.SetUnit(12));
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, kPlace, &dialog, 1001));
    ASSERT_TRUE(edit.SetValue(c.radians));
    EXPECT_EQ(edit.DegreesField()->GetIsNegativeZero() != 0, c.negativeZero) << c.radians;
    EXPECT_EQ(Text(edit.DegreesField()), c.degrees);
    EXPECT_EQ(Text(edit.MinutesField()), c.minutes);
    EXPECT_EQ(Text(edit.SecondsField()), c.seconds);
    // One step of the last decimal, 0.00001 second, is about 4.8e-11 radian, so this tolerance
    // still catches a seconds field that is off by one step.
    EXPECT_NEAR(edit.GetValue(), c.readBack, 1e-11) << c.radians;
  }
}

TEST_F(AngleEditFieldsTest, GonFieldsRoundTrip) {
  CNvxEditValueAngle edit;
  ASSERT_TRUE(edit.SetUnit(15));
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, kPlace, &dialog, 1001));
  EXPECT_EQ(edit.LineEdit()->text(), "-000g 00c 00.00001cc");
  // 200 gon are half a turn. The decimals split in pairs: 123.4567 gon is 123 gon, 45 hundredths
  // and 67 hundredths of those.
  const double radians = 123.4567 * 3.141592653589793 / 200.0;
  ASSERT_TRUE(edit.SetValue(radians));
  EXPECT_EQ(Text(edit.DegreesField()), "123");
  EXPECT_EQ(Text(edit.MinutesField()), "45");
  EXPECT_NEAR(edit.GetValue(), radians, 1e-11);
}

// In a latitude the letter carries the sign, so the degrees field shows 10 without a minus while
// GetValue is negative.
TEST_F(AngleEditFieldsTest, TheHemisphereLetterOfALatitude) {
  CNvxEditLatitude edit;
  ASSERT_TRUE(edit.SetUnit(12));
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, kPlace, &dialog, 1001));
  show();
  CNvxEditString* letter = edit.HemisphereField();
  ASSERT_NE(letter, nullptr);
  EXPECT_EQ(Text(letter), "N");
  const double south = -Qv32DMS2Rad(10.2030);
  ASSERT_TRUE(edit.SetValue(south));
  EXPECT_EQ(Text(letter), "S");
  EXPECT_EQ(Text(edit.DegreesField()), "10");
  EXPECT_LT(edit.GetValue(), 0.0);
  EXPECT_NEAR(edit.GetValue(), south, 1e-11);

  letter->LineEdit()->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  // Typing the other letter flips the sign of the value and leaves the size of the angle as it
  // was.
  QTest::keyClick(letter->LineEdit(), Qt::Key_N);
  EXPECT_EQ(Text(letter), "N");
  EXPECT_NEAR(edit.GetValue(), -south, 1e-11);
  struct Key {
    Qt::Key key;
    const char* after;
  };
  // The keys build on each other, each starting from the letter the one before left, beginning
  // with N. Space, Up and Down change it; Delete and Backspace cannot empty the field; X and E are
  // not letters of a latitude and leave S standing.
  for (const Key& k : {Key{Qt::Key_Space, "S"}, Key{Qt::Key_Up, "N"}, Key{Qt::Key_Down, "S"}, Key{Qt::Key_Delete, "S"},
                       Key{Qt::Key_Backspace, "S"}, Key{Qt::Key_X, "S"}, Key{Qt::Key_E, "S"}, Key{Qt::Key_N, "N"}}) {
    QTest::keyClick(letter->LineEdit(), k.key);
    EXPECT_EQ(Text(letter), k.after) << k.key;
  }
  EXPECT_FALSE(beeps.Types().empty());  // the refused letters
  EXPECT_TRUE(letter->GetChangedByUser());
}

TEST_F(AngleEditFieldsTest, ALatitudeStopsJustBeforeTheQuarterTurn) {
  CNvxUnitSettingsAngleLatLon::Default().Unit(18);  // radians show the bounds unrounded
  CNvxEditLatitude edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, kPlace, &dialog, 1001));
  // This is the double nearest to a quarter turn and must already be refused. The value accepted
  // below is only about 5e-16 smaller, so the bound is tested almost to the last bit.
  edit.SetValue(1.5707963267948966);
  CString message;
  EXPECT_EQ(edit.Validate(&message), CNvxInputControl::eStateInvalid);
  EXPECT_EQ(message.find("Valid range is from "), 0u);
  edit.SetValue(1.5707963267948961);
  EXPECT_EQ(edit.Validate(nullptr), CNvxInputControl::eStateValid);
  // A reset has to bring back the latitude's own range and its north and south sign, not those of
  // a plain angle. The maximum is compared exactly.
  edit.ResetAttributes();
  double minimum = 0.0, maximum = 0.0;
  edit.GetRange(minimum, maximum);
  EXPECT_EQ(maximum, 1.5707963267948961);
  EXPECT_EQ(edit.GetSignType(), CNvxEditValueAngle::eSignNorthSouth);
}

// 100 degrees breaks a range given in radians, and the message has to name the bound in degrees.
// MAX or a percent sign in it would be a placeholder left unfilled.
TEST_F(AngleEditFieldsTest, OutOfRangeFieldsNameTheBoundsAsAngles) {
  CNvxEditValueAngle edit;
  ASSERT_TRUE(edit.SetUnit(12));
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, kPlace, &dialog, 1001));
  ASSERT_TRUE(edit.SetRange(0.0, 90.0 * kDegree));
  edit.SetValue(100.0 * kDegree);
  CString message;
  EXPECT_EQ(edit.Validate(&message), CNvxInputControl::eStateInvalid);
  EXPECT_NE(message.find("90"), CString::npos) << message;
  EXPECT_EQ(message.find("MAX"), CString::npos) << message;
  EXPECT_EQ(message.find('%'), CString::npos) << message;
}

// Half a turn is 180 in degrees and 200 in gon, so the limit has to follow the unit. The minimum
// is 0 because east and west carry the sign.
TEST_F(AngleEditFieldsTest, ALongitudesDegreesFieldTakesAHalfTurn) {
  struct Case {
    UINT unit;
    long maximum;
  };
  for (const Case& c : {Case{12, 180}, Case{15, 200}}) {
    CNvxEditLongitude edit;
    ASSERT_TRUE(edit.SetUnit(c.unit));
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, kPlace, &dialog, 1001));
    // Starting at -1 makes the test fail if GetRange leaves either value unwritten.
    long minimum = -1, maximum = -1;
    edit.DegreesField()->GetRange(minimum, maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, c.maximum);
    ASSERT_NE(edit.HemisphereField(), nullptr);
    EXPECT_EQ(Text(edit.HemisphereField()), "E");
  }
}

TEST_F(AngleEditFieldsTest, TypingInAFieldNotifiesTheDialogOnceAsTheAngleEdit) {
  CNvxEditValueAngle edit;
  ASSERT_TRUE(edit.SetUnit(12));
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, kPlace, &dialog, 1001));
  show();
  QLineEdit* minutes = edit.MinutesField()->LineEdit();
  minutes->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  // Cleared after the focus has settled, so that only what the key press causes is counted.
  dialogCommands.commands.clear();
  QTest::keyClick(minutes, Qt::Key_5);
  // Both the field and the compound edit change, yet the dialog may hear of it only once, with the
  // id and window handle of the compound edit and not of the field.
  ASSERT_EQ(dialogCommands.commands.size(), 1u);
  EXPECT_EQ(LOWORD(dialogCommands.commands[0].first), 1001);
  EXPECT_EQ(HIWORD(dialogCommands.commands[0].first), CNvxEditValueAngle::kEditChange);
  EXPECT_EQ(reinterpret_cast<HWND>(dialogCommands.commands[0].second), edit.GetSafeHwnd());
  EXPECT_TRUE(edit.GetChangedByUser());
  // Only the minutes were typed; the untouched degrees and seconds count as zero, which makes 5/60
  // of a degree.
  EXPECT_NEAR(edit.GetValue(), 5.0 / 60.0 * kDegree, 1e-12);
}

TEST_F(AngleEditFieldsTest, TypingIntoEmptyFieldsPostsOneEmptyNotice) {
  CNvxEditValueAngle edit;
  ASSERT_TRUE(edit.SetUnit(12));
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, kPlace, &dialog, 1001));
  show();
  ASSERT_TRUE(edit.IsEmpty());
  EXPECT_TRUE(edit.SecondsField()->GetEmptyAllowed());  // the compound decides
  QLineEdit* seconds = edit.SecondsField()->LineEdit();
  seconds->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
  dialogCommands.emptyNotices.clear();
  QTest::keyClick(seconds, Qt::Key_7);
  // The second digit must add no notice, as the edit stopped being empty with the first.
  QTest::keyClick(seconds, Qt::Key_5);
  QApplication::processEvents();  // the notice is posted
  EXPECT_FALSE(edit.IsEmpty());
  ASSERT_EQ(dialogCommands.emptyNotices.size(), 1u);
  // The first number is the control's id; the second is 0 when the edit has become filled and 1
  // when it has become empty.
  EXPECT_EQ(dialogCommands.emptyNotices[0], (std::pair<WPARAM, LPARAM>{1001, 0}));
  QTest::keyClick(seconds, Qt::Key_Backspace);
  // The first Backspace still leaves a 7, so the notice of emptiness comes from this one.
  QTest::keyClick(seconds, Qt::Key_Backspace);
  QApplication::processEvents();
  EXPECT_TRUE(edit.IsEmpty());
  ASSERT_EQ(dialogCommands.emptyNotices.size(), 2u);
  EXPECT_EQ(dialogCommands.emptyNotices[1], (std::pair<WPARAM, LPARAM>{1001, 1}));
}

TEST_F(AngleEditFieldsTest, TheMaskStaysWhileFieldsExist) {
  CNvxEditValueAngle edit;
  ASSERT_TRUE(edit.SetUnit(12));
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, kPlace, &dialog, 1001));
  edit.SetValue(kDegree);
  const QString mask = edit.LineEdit()->text();
  // Text set on the edit's own line is replaced by the mask again, and the value still comes from
  // the fields.
  edit.LineEdit()->setText("12");
  EXPECT_EQ(edit.LineEdit()->text(), mask);
  EXPECT_NEAR(edit.GetValue(), kDegree, 1e-12);
}

// The three controls are made in the order in which Tab should visit them. The fields come last,
// so they have to be fitted in between their neighbours and not appended after them.
TEST_F(AngleEditFieldsTest, TabMovesIntoThroughAndOutOfTheFields) {
  CNvxEditString before;
  ASSERT_TRUE(before.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{10, 50, 160, 74}, &dialog, 1000));
  CNvxEditValueAngle edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, kPlace, &dialog, 1001));
  CNvxEditString after;
  ASSERT_TRUE(after.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, RECT{10, 90, 160, 114}, &dialog, 1002));
  ASSERT_TRUE(edit.SetUnit(12));  // fields made after the next control exists
  show();
  // Gives the widget that has the focus after one Tab from the given start. Events are processed
  // before and after the key so that focus changes passed on by the edit are finished.
  const auto tab = [](QWidget* from, Qt::KeyboardModifiers modifiers) {
    from->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QTest::keyClick(from, Qt::Key_Tab, modifiers);
    QApplication::processEvents();
    return QApplication::focusWidget();
  };
  EXPECT_EQ(tab(before.LineEdit(), Qt::NoModifier), edit.DegreesField()->LineEdit());
  EXPECT_EQ(tab(edit.DegreesField()->LineEdit(), Qt::NoModifier), edit.MinutesField()->LineEdit());
  // Going backwards enters the compound at its last field, and the last line of this group leaves
  // it from its first.
  EXPECT_EQ(tab(after.LineEdit(), Qt::ShiftModifier), edit.SecondsField()->LineEdit());
  EXPECT_EQ(tab(edit.SecondsField()->LineEdit(), Qt::NoModifier), after.LineEdit());
  EXPECT_EQ(tab(edit.DegreesField()->LineEdit(), Qt::ShiftModifier), before.LineEdit());
  edit.LineEdit()->setFocus(Qt::OtherFocusReason);  // the program's focus goes on to a field
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), edit.DegreesField()->LineEdit());
  // A click on the mask goes to the nearest field; a new font reaches the fields.
  const QRect minutes = edit.MinutesField()->LineEdit()->geometry();
  // The point lies 3 pixels right of the minutes field, so the click lands on the mask and not on
  // a field.
  QTest::mouseClick(edit.LineEdit(), Qt::LeftButton, Qt::NoModifier, QPoint(minutes.right() + 3, minutes.center().y()));
  EXPECT_EQ(QApplication::focusWidget(), edit.MinutesField()->LineEdit());
  QFont bigger = edit.LineEdit()->font();
  bigger.setPointSize(bigger.pointSize() + 4);
  edit.LineEdit()->setFont(bigger);
  EXPECT_EQ(edit.SecondsField()->LineEdit()->font().pointSize(), bigger.pointSize());
  // The fields are placed by the text of the mask, so a larger font must move the minutes to the
  // right as well as enlarge them.
  EXPECT_GT(edit.MinutesField()->LineEdit()->geometry().left(), minutes.left());
}

}  // namespace
