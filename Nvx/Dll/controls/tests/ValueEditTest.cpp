// The value edits in a validating dialog (right-aligned, so the shown decimals stay): standard units in, display units shown, the
// abbreviation static, range messages with units, the default distance unit followed,
// spin steps in display units, seconds-only angles and unit round trips.

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/controls/NvxEditValueAngle.h"
#include "Nvx/Dll/controls/NvxEditValueDistance.h"
#include "Nvx/Dll/controls/tests/ValueEditHost.h"
#include "Nvx/Dll/units/NvxUnitComboBoxes.h"

#include <cmath>

namespace {

// Radians in one degree, to state expected angles in degrees while the edits take and return
// radians.
constexpr double kDegree = 3.141592653589793 / 180.0;

using ValueEditTest = ValueEditHost;

// The text as shown, rounded to the display format; GetValue is checked separately because it
// keeps more digits.
QString Text(CNvxEdit& edit) { return edit.LineEdit()->text(); }

// SetValue stores 150 although it is out of range; the range is judged only when Validate runs.
// The limits in the message use the edit's three decimals, and the upper limit itself is valid.
TEST_F(ValueEditTest, DistanceRangeMessageNamesTheUnit) {
  CNvxEditValueDistance edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_RIGHT, RECT{10, 10, 160, 34}, &dialog, 1001));
  edit.SetDisplayFormat(3u);
  ASSERT_TRUE(edit.SetRange(0.0, 100.0));
  edit.SetValue(150.0);
  CString message;
  EXPECT_EQ(edit.Validate(&message), CNvxInputControl::eStateInvalid);
  EXPECT_EQ(message, "Valid range is from 0.000 m to 100.000 m");
  edit.SetValue(100.0);
  EXPECT_EQ(edit.Validate(&message), CNvxInputControl::eStateValid);
}

// Follows a unit change from the combo through the default settings to the edits: the text, the
// abbreviation and the range change their unit, while the value in metres stays the same.
TEST_F(ValueEditTest, TheUnitComboReExpressesDistances) {
  CNvxEditValueDistance shown, empty;
  ASSERT_TRUE(shown.Create(WS_CHILD | WS_VISIBLE | ES_RIGHT, RECT{10, 10, 160, 34}, &dialog, 1001));
  ASSERT_TRUE(empty.Create(WS_CHILD | WS_VISIBLE | ES_RIGHT, RECT{10, 60, 160, 84}, &dialog, 1002));
  shown.SetDisplayFormat(3u);
  ASSERT_TRUE(shown.SetRange(0.0, 100.0));
  shown.SetValue(1.0);
  ASSERT_TRUE(shown.UnitAbbreviation(1003));
  EXPECT_EQ(abbreviation->text(), "m");
  EXPECT_EQ(Text(shown), "1.000");

  CNvxUnitSettingsDistance::CUnitDistanceComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD, RECT{10, 110, 160, 134}, dialogWindow, 1004));
  CNvxUnitSettingsDistance::Default().InitializeUnitDistanceComboBox(combo);
  combo.SetLong(22);
  // Stores the combo's choice as the default unit and lets the dialog's edits know. The edit then
  // shows 1 / 0.3048006 = 3.281 without a call on the edit itself.
  CNvxUnitSettingsDistance::Default().SaveCurrentSelection(combo, dialogWindow);
  ASSERT_EQ(CNvxUnitSettingsDistance::Default().Unit(), 22);
  EXPECT_EQ(Text(shown), "3.281");  // US survey feet
  EXPECT_NEAR(shown.GetValue(), 1.0, 1e-12);
  EXPECT_EQ(abbreviation->text(), "fts");
  double minimum = 0.0, maximum = 0.0;
  // The base class's GetRange gives the limits in display units, here about 328.08 feet; the cast
  // selects it over the distance edit's own version, which converts back to metres.
  static_cast<const CNvxEditFloating&>(shown).GetRange(minimum, maximum);
  EXPECT_NEAR(maximum, 100.0 / 0.3048006096012192, 1e-9);
  shown.GetRange(minimum, maximum);
  EXPECT_NEAR(maximum, 100.0, 1e-9);
  // An edit without a value must stay empty: converting it as zero would make it show a number.
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(Text(empty), "");
}

// A change message counts only if its previous unit is a different distance unit and its new unit
// is the one the settings hold. Otherwise a stray message would convert the shown number a second
// time.
TEST_F(ValueEditTest, DistanceMessagesOfOtherUnitsChangeNothing) {
  CNvxEditValueDistance edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_RIGHT, RECT{10, 10, 160, 34}, &dialog, 1001));
  edit.SetDisplayFormat(3u);
  edit.SetValue(2.0);
  // Setting the default directly does not touch the edit, which goes on showing metres until an
  // accepted message arrives.
  CNvxUnitSettingsDistance::Default().Unit(23);
  // 20 and 24 lie just outside the units 21 to 23, and 23 equals the new unit.
  for (WPARAM previous : {WPARAM{20}, WPARAM{24}, WPARAM{23}}) {
    edit.SendMessage(WM_NVX_UNIT_CHANGED_DISTANCE, previous, 23);
    EXPECT_EQ(Text(edit), "2.000") << previous;  // still the metres the edit showed
  }
  edit.SendMessage(WM_NVX_UNIT_CHANGED_DISTANCE, 21, 22);  // not the unit the settings hold
  EXPECT_EQ(Text(edit), "2.000");
  // From metres to international feet: 2 / 0.3048 = 6.562.
  edit.SendMessage(WM_NVX_UNIT_CHANGED_DISTANCE, 21, 23);
  EXPECT_EQ(Text(edit), "6.562");
}

// A negative delta raises the value. Each edit starts at zero, so the value read back, in metres
// or radians, is the step itself.
TEST_F(ValueEditTest, SpinStepsAreDisplayUnits) {
  CNvxUnitSettingsDistance::Default().Unit(23);
  CNvxEditValueDistance distance;
  ASSERT_TRUE(distance.Create(WS_CHILD | WS_VISIBLE | ES_RIGHT, RECT{10, 10, 160, 34}, &dialog, 1001));
  distance.SetValue(0.0);
  distance.DispatchSpinDeltapos(TRUE, -1);
  EXPECT_NEAR(distance.GetValue(), 0.3048, 1e-12);  // one international foot

  CNvxEditValueAngle angle;
  ASSERT_TRUE(angle.SetUnit(11));
  ASSERT_TRUE(angle.Create(WS_CHILD | WS_VISIBLE | ES_RIGHT, RECT{10, 60, 160, 84}, &dialog, 1002));
  angle.SetValue(0.0);
  angle.DispatchSpinDeltapos(TRUE, -1);
  EXPECT_NEAR(angle.GetValue(), kDegree, 1e-12);
  angle.SetValue(0.0);
  // 200 steps of one degree would exceed half a turn, so the step is reduced to 20 degrees.
  angle.DispatchSpinDeltapos(TRUE, -200);  // divided until below half a turn
  EXPECT_NEAR(angle.GetValue(), 20.0 * kDegree, 1e-12);
}

TEST_F(ValueEditTest, HidingTheEditHidesItsAbbreviation) {
  CNvxEditValueDistance edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_RIGHT, RECT{10, 10, 160, 34}, &dialog, 1001));
  // isVisible is true only while the parents are shown as well, so the dialog has to be on screen
  // before the checks below.
  show();
  // No control has the id 1999, so the call fails and leaves the other static's text alone.
  EXPECT_FALSE(edit.UnitAbbreviation(1999));
  EXPECT_EQ(abbreviation->text(), "");
  ASSERT_TRUE(edit.UnitAbbreviation(1003));
  ASSERT_TRUE(abbreviation->isVisible());
  edit.LineEdit()->hide();
  EXPECT_FALSE(abbreviation->isVisible());
  edit.LineEdit()->show();
  EXPECT_TRUE(abbreviation->isVisible());
}

// Zero lies outside 5 to 10, so this passes only if an empty edit is not judged as the value 0.
// Validate also accepts a null message pointer.
TEST_F(ValueEditTest, AnEmptyAllowedEditIsValidOutsideItsRange) {
  CNvxEditValueDistance edit;
  edit.SetEmptyAllowed(TRUE);
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_RIGHT, RECT{10, 10, 160, 34}, &dialog, 1001));
  ASSERT_TRUE(edit.SetRange(5.0, 10.0));
  EXPECT_EQ(edit.Validate(nullptr), CNvxInputControl::eStateValid);
}

TEST_F(ValueEditTest, SecondsOnlyAnglesAndBack) {
  struct Case {
    UINT unit;
    double radians;
    const char* count;
    const char* abbreviation;
    const char* back;  // the unit's own number again
  };
  // One radian is 57.296 degrees, and times 3600 that is 206264.806 seconds. In unit 16 a value of
  // pi / 200 is 1, which is counted as 1000 thousandths.
  for (const Case& c : {Case{11, 1.0, "206264.806", "\"", "57.296"}, Case{16, 3.141592653589793 / 200.0, "1000.000",
                                                                          "mgon", "1.000"}}) {
    CNvxEditValueAngle edit;
    ASSERT_TRUE(edit.SetUnit(c.unit));
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_RIGHT, RECT{10, 10, 160, 34}, &dialog, 1001));
    edit.SetDisplayFormat(3u);
    ASSERT_TRUE(edit.UnitAbbreviation(1003));
    edit.SetValue(c.radians);
    edit.SetSecOnly(TRUE);
    EXPECT_EQ(Text(edit), c.count);
    EXPECT_EQ(abbreviation->text(), QString::fromUtf8(c.abbreviation));
    EXPECT_NEAR(edit.GetValue(), c.radians, 1e-8);
    edit.SetSecOnly(FALSE);
    EXPECT_EQ(Text(edit), c.back);
    // Reading the rounded text 57.296 back would be off by about 4e-6 radians, so this tolerance
    // shows that the value does not come from the text.
    EXPECT_NEAR(edit.GetValue(), c.radians, 1e-8);
  }
}

// 9 and 19 are refused and leave the unit as it was, the default 11 from SetUp. 18, the last
// accepted unit, can be set even after Create.
TEST_F(ValueEditTest, UnitsOutsideTheAngleUnitsAreRefused) {
  CNvxEditValueAngle edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_RIGHT, RECT{10, 10, 160, 34}, &dialog, 1001));
  EXPECT_FALSE(edit.SetUnit(9));
  EXPECT_FALSE(edit.SetUnit(19));
  EXPECT_EQ(edit.Unit(), 11);
  EXPECT_TRUE(edit.SetUnit(18));
  EXPECT_EQ(edit.Unit(), 18);
}

TEST_F(ValueEditTest, ValuesRoundTripInEveryUnit) {
  for (UINT unit = 11; unit <= 18; ++unit) {
    CNvxEditValueAngle edit;
    ASSERT_TRUE(edit.SetUnit(unit));
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_RIGHT, RECT{10, 10, 260, 34}, &dialog, 1001));
    edit.SetDisplayFormat(1u);  // the shown precision does not limit the value
    for (double radians : {1.2345678901, -0.25, 0.0}) {
      ASSERT_TRUE(edit.SetValue(radians));
      EXPECT_NEAR(edit.GetValue(), radians, 1e-10) << "unit " << unit << ", " << radians;
    }
  }
  // Distance edits take their unit from the default settings, so it is set before each edit is
  // created; TearDown puts the earlier unit back.
  for (long unit = 21; unit <= 23; ++unit) {
    CNvxUnitSettingsDistance::Default().Unit(unit);
    CNvxEditValueDistance edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_RIGHT, RECT{10, 10, 160, 34}, &dialog, 1001));
    edit.SetDisplayFormat(1u);
    ASSERT_TRUE(edit.SetValue(1234.56789));
    EXPECT_NEAR(edit.GetValue(), 1234.56789, 1e-9) << "unit " << unit;
  }
}

// An edit given a unit by SetUnit keeps it, while one without follows the default settings. Unit
// 18 shows radians unconverted, so the following edit goes from 57.296 to 1.000 with the same
// value.
TEST_F(ValueEditTest, AngleUnitMessagesReachOnlyEditsOnTheDefaultSettings) {
  CNvxEditValueAngle following, own;
  ASSERT_TRUE(own.SetUnit(11));
  ASSERT_TRUE(following.Create(WS_CHILD | WS_VISIBLE | ES_RIGHT, RECT{10, 10, 160, 34}, &dialog, 1001));
  ASSERT_TRUE(own.Create(WS_CHILD | WS_VISIBLE | ES_RIGHT, RECT{10, 60, 160, 84}, &dialog, 1002));
  following.SetDisplayFormat(3u);
  own.SetDisplayFormat(3u);
  following.SetValue(1.0);
  own.SetValue(1.0);
  // The settings change first, because an edit compares the message's new unit with them.
  CNvxUnitSettingsAngle::Default().Unit(18);
  following.SendMessage(WM_NVX_UNIT_CHANGED_ANGLE, 19, 18);  // a previous unit that is none
  EXPECT_EQ(Text(following), "57.296");
  following.SendMessage(WM_NVX_UNIT_CHANGED_ANGLE, 11, 18);
  own.SendMessage(WM_NVX_UNIT_CHANGED_ANGLE, 11, 18);
  EXPECT_EQ(Text(following), "1.000");
  EXPECT_EQ(Text(own), "57.296");
  EXPECT_NEAR(following.GetValue(), 1.0, 1e-12);
}

// Unit 18 needs no conversion, so the limits can be compared exactly. The literal is slightly
// below the double nearest to two pi; computing it as 2 * M_PI would fail the comparison.
TEST_F(ValueEditTest, AFreshAngleEditTakesAFullTurn) {
  CNvxEditValueAngle edit;
  ASSERT_TRUE(edit.SetUnit(18));
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_RIGHT, RECT{10, 10, 160, 34}, &dialog, 1001));
  double minimum = 0.0, maximum = 0.0;
  edit.GetRange(minimum, maximum);
  EXPECT_EQ(minimum, -6.2831853071795845);
  EXPECT_EQ(maximum, 6.2831853071795845);
  ASSERT_TRUE(edit.SetRange(1.0, 2.0));
  // A range of 0 to 0 does not confine the edit to zero but brings back the full turn both ways.
  ASSERT_TRUE(edit.SetRange(0.0, 0.0));
  edit.GetRange(minimum, maximum);
  EXPECT_EQ(maximum, 6.2831853071795845);
  edit.SetValue(-6.2831853071795845);
  EXPECT_EQ(edit.Validate(nullptr), CNvxInputControl::eStateValid);
  ASSERT_TRUE(edit.SetRange(1.0, 2.0));
  edit.SetValue(2.5);
  EXPECT_EQ(edit.Validate(nullptr), CNvxInputControl::eStateInvalid);
}

}  // namespace
