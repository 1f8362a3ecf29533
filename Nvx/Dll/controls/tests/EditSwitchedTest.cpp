// The switched edit on a line edit of the validating test dialog: switching keeps the
// window and its id and empties it, the edit of each type keeps its settings, the
// container validates by the current type, and every getter hands out a real edit.
#include "Nvx/Dll/controls/NvxEditSwitched.h"

#include "Nvx/Dll/controls/NvxEditFilename.h"
#include "Nvx/Dll/controls/NvxEditFloating.h"
#include "Nvx/Dll/controls/NvxEditInteger.h"
#include "Nvx/Dll/controls/NvxEditLatLon.h"
#include "Nvx/Dll/controls/NvxEditString.h"
#include "Nvx/Dll/controls/NvxEditValueAngle.h"
#include "Nvx/Dll/controls/NvxEditValueDistance.h"
#include "Nvx/Dll/controls/tests/ValueEditHost.h"

#include <QPointer>

namespace {

namespace ui = platform::ui;
using Switched = CNvxEditSwitched;

// Checks that a line edit can change its value type while its window stays the same. The fixture
// puts a QLineEdit with control id 1001 and some text into the validating dialog. A test binds a
// switched edit to it by that id, sets ranges or modes, calls Switch, and then compares three
// views: the widget's text, the edit's own answers and the dialog's verdict. Switch hands the
// window from one typed edit to the next, so a test must bind first where it looks at the window.
// The getters have a test without any window.
class EditSwitched : public ValueEditHost {
 protected:
  void SetUp() override {
    ValueEditHost::SetUp();
    // The dialog is the Qt parent and deletes the line edit, so the fixture keeps a bare pointer
    // and does not free it.
    line = new QLineEdit(&dialog);
    line->setGeometry(10, 10, 160, 24);
    // SubclassDlgItem finds the control by this id; without it none of the bindings to 1001 could
    // succeed.
    ui::SetDlgCtrlID(ui::windowHandle(line), 1001);
    // The text must not be empty, or the check that binding empties the field would prove nothing.
    line->setText("old text");
    show();
    line->show();
  }
  HWND lineHandle() const { return ui::windowHandle(line); }
  // The dialog's verdict: the control it finds invalid (null when all are valid).
  CWnd* invalidControl() {
    // The id and the message are required by the call but not read; the returned pointer alone is
    // the verdict.
    unsigned long errorId = 0;
    CString message;
    return dialog.ValidateAllDlgCtrls(0, IDOK, errorId, message);
  }

  QLineEdit* line = nullptr;
};

TEST_F(EditSwitched, LongToDoubleKeepsTheWindowEmptiesItAndTheContainerChecksTheDoubleRange) {
  Switched edit(Switched::eSwitchLong);
  ASSERT_TRUE(edit.SubclassDlgItem(1001, &dialog));
  EXPECT_EQ(line->text(), QString());
  ASSERT_TRUE(edit.GetEditInteger().SetRange(0, 100));
  edit.SetLong(50);
  EXPECT_EQ(line->text(), QString("50"));
  EXPECT_EQ(invalidControl(), nullptr);

  ASSERT_TRUE(edit.Switch(Switched::eSwitchDouble));
  EXPECT_EQ(edit.GetType(), Switched::eSwitchDouble);
  EXPECT_EQ(edit.GetEdit().GetSafeHwnd(), lineHandle());
  EXPECT_EQ(ui::GetDlgCtrlID(lineHandle()), 1001);
  EXPECT_EQ(line->text(), QString());
  EXPECT_TRUE(edit.IsEmpty());
  // The integer edit still exists after the switch, since Field gives an object, but it has let go
  // of the window. Just one typed edit is attached at a time.
  EXPECT_EQ(edit.Field(Switched::eSwitchLong)->GetSafeHwnd(), nullptr);

  // The floating edit has a range of its own. 0.25 lies in 0 to 1 and passes; 2.5 would pass the
  // integer range 0 to 100 set above, so its refusal shows that the container asks the current
  // type.
  ASSERT_TRUE(edit.GetEditFloating().SetRange(0.0, 1.0));
  edit.SetDouble(0.25);
  EXPECT_DOUBLE_EQ(edit.GetDouble(), 0.25);
  EXPECT_EQ(invalidControl(), nullptr);
  edit.SetDouble(2.5);
  EXPECT_EQ(invalidControl(), static_cast<CWnd*>(&edit.GetEdit()));
  CString message;
  // Asks the window itself by message instead of going through the dialog. WPARAM carries the
  // address of the string that receives the error text.
  EXPECT_EQ(ui::SendMessage(lineHandle(), WM_NVX_INPUT_CONTROL_VALIDATE, reinterpret_cast<WPARAM>(&message)),
            CNvxInputControl::eStateInvalid);
  EXPECT_FALSE(message.empty());
}

TEST_F(EditSwitched, BackToLongReusesTheIntegerEditWithItsRange) {
  Switched edit(Switched::eSwitchLong);
  ASSERT_TRUE(edit.SubclassDlgItem(1001, &dialog));
  ASSERT_TRUE(edit.GetEditInteger().SetRange(-5, 5));
  // Remembered before the type is left, so that the address can show later that the same object
  // came back, not a new one with copied settings.
  CNvxEdit* integer = edit.Field(Switched::eSwitchLong);
  ASSERT_TRUE(edit.Switch(Switched::eSwitchDouble));
  edit.SetDouble(3.5);
  ASSERT_TRUE(edit.Switch(Switched::eSwitchLong));
  EXPECT_EQ(&edit.GetEdit(), integer);
  EXPECT_EQ(line->text(), QString());
  long minimum = 0, maximum = 0;
  edit.GetEditInteger().GetRange(minimum, maximum);
  EXPECT_EQ(minimum, -5);
  EXPECT_EQ(maximum, 5);
  // 7 lies outside -5 to 5. The dialog must name the integer edit, which proves that the kept
  // range is applied and not merely reported by GetRange.
  edit.SetLong(7);
  EXPECT_EQ(invalidControl(), static_cast<CWnd*>(integer));
  EXPECT_EQ(edit.Field(Switched::eSwitchDouble)->GetSafeHwnd(), nullptr);
}

TEST_F(EditSwitched, RefusedTypesChangeNothing) {
  Switched edit(Switched::eSwitchLong);
  ASSERT_TRUE(edit.SubclassDlgItem(1001, &dialog));
  edit.SetLong(12);
  // A refusal must come before anything is released. If Switch let go of the old edit first, the
  // handle or the value 12 would be lost even though it returned false.
  for (long type : {0L, 15L, -1L}) {
    SCOPED_TRACE(type);
    EXPECT_FALSE(edit.Switch(static_cast<Switched::eType>(type)));
    EXPECT_EQ(edit.GetType(), Switched::eSwitchLong);
    EXPECT_EQ(edit.GetEdit().GetSafeHwnd(), lineHandle());
    EXPECT_EQ(edit.GetLong(), 12);
  }
  // Asking for the current type succeeds but is no real switch: 12 survives, whereas a change of
  // type empties the field.
  EXPECT_TRUE(edit.Switch(Switched::eSwitchLong));
  EXPECT_EQ(edit.GetLong(), 12);
}

TEST_F(EditSwitched, ModesSetBeforeBindingFollowEveryAttachedEdit) {
  Switched edit(Switched::eSwitchString);
  // No window exists yet, so the switched edit has to keep both modes itself and apply them when
  // it binds.
  edit.SetReadOnlyMode(TRUE);
  edit.SetEmptyAllowed(TRUE);
  ASSERT_TRUE(edit.SubclassDlgItem(1001, &dialog));
  EXPECT_TRUE(line->isReadOnly());
  EXPECT_TRUE(edit.GetEdit().GetEmptyAllowed());
  // These types use different edit classes, so the modes have to be handed on at each switch; one
  // that was missed would leave the line writable again.
  for (Switched::eType type : {Switched::eSwitchUint, Switched::eSwitchAngle, Switched::eSwitchFloat}) {
    SCOPED_TRACE(type);
    ASSERT_TRUE(edit.Switch(type));
    EXPECT_TRUE(line->isReadOnly());
    EXPECT_TRUE(edit.GetReadOnlyMode());
    EXPECT_TRUE(edit.GetEmptyAllowed());
  }
}

TEST_F(EditSwitched, TheAbbreviationStaticEmptiesWhenAValueTypeIsLeft) {
  Switched edit(Switched::eSwitchDistance);
  ASSERT_TRUE(edit.SubclassDlgItem(1001, &dialog));
  ASSERT_TRUE(edit.UnitAbbreviation(1003));
  EXPECT_EQ(abbreviation->text(), QString("m"));
  ASSERT_TRUE(edit.Switch(Switched::eSwitchLong));
  EXPECT_EQ(abbreviation->text(), QString());
  // Naming the static again while the type is long must not bring a unit back, because a long has
  // none.
  edit.UnitAbbreviation(1003);
  EXPECT_EQ(abbreviation->text(), QString());
  // The static is filled again by the switch alone, so the id given earlier is still known.
  ASSERT_TRUE(edit.Switch(Switched::eSwitchDistance));
  EXPECT_EQ(abbreviation->text(), QString("m"));
}

TEST_F(EditSwitched, AnAngleEditLeavesNoChildFieldsBehind) {
  CNvxUnitSettingsAngle::Default().Unit(12);
  Switched edit(Switched::eSwitchAngle);
  ASSERT_TRUE(edit.SubclassDlgItem(1001, &dialog));
  // Guards against an empty success: the angle edit must really have put child line edits into the
  // line before their removal can be checked.
  ASSERT_FALSE(line->findChildren<QLineEdit*>().isEmpty());
  ASSERT_TRUE(edit.Switch(Switched::eSwitchString));
  EXPECT_TRUE(line->findChildren<QLineEdit*>().isEmpty());
  edit = "levelling";
  EXPECT_EQ(line->text(), QString("levelling"));
}

TEST_F(EditSwitched, AFileNameEditBringsItsBrowseButtonAndTakesItAlongWhenLeft) {
  Switched edit(Switched::eSwitchLong);
  ASSERT_TRUE(edit.SubclassDlgItem(1001, &dialog));
  const int fullWidth = line->width();
  ASSERT_TRUE(edit.Switch(Switched::eSwitchFilename));
  EXPECT_EQ(edit.GetType(), Switched::eSwitchFilename);
  EXPECT_EQ(edit.GetEdit().GetSafeHwnd(), lineHandle());
  EXPECT_EQ(&edit.GetEdit(), static_cast<CNvxEdit*>(&edit.GetEditFilename()));
  ASSERT_NE(edit.GetEditFilename().EditButton(), nullptr);
  // A QPointer turns null when its widget is deleted, so it can tell a destroyed button from a
  // hidden one; a plain pointer would dangle.
  const QPointer<QWidget> button = edit.GetEditFilename().EditButton()->widget();
  ASSERT_FALSE(button.isNull());
  // The button takes its room from the line edit, and leaving the type has to give back the full
  // width measured above.
  EXPECT_LT(line->width(), fullWidth);

  ASSERT_TRUE(edit.Switch(Switched::eSwitchLong));
  EXPECT_EQ(edit.GetEditFilename().EditButton(), nullptr);
  EXPECT_TRUE(button.isNull());
  EXPECT_EQ(line->width(), fullWidth);
  EXPECT_EQ(edit.GetEdit().GetSafeHwnd(), lineHandle());
}

TEST_F(EditSwitched, CreateMakesAWindowOnceAndDestroyWindowStartsAfresh) {
  Switched edit;
  // This overload takes the type from the object, which has none yet, so there is no edit to
  // create.
  EXPECT_FALSE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{10, 50, 160, 74}, static_cast<QWidget*>(&dialog), 1005));
  ASSERT_TRUE(edit.Create(Switched::eSwitchLong, WS_CHILD | WS_VISIBLE, RECT{10, 50, 160, 74},
                          static_cast<QWidget*>(&dialog), 1005));
  const HWND made = edit.CreatedWindow();
  ASSERT_TRUE(ui::IsWindow(made));
  EXPECT_EQ(ui::GetDlgItem(ui::windowHandle(&dialog), 1005), made);
  EXPECT_EQ(edit.GetEdit().GetSafeHwnd(), made);
  // Refused because the edit already holds a window; DestroyWindow has to come before another
  // Create.
  EXPECT_FALSE(edit.Create(WS_CHILD, RECT{10, 80, 160, 104}, static_cast<QWidget*>(&dialog), 1006));
  // An unusual range, set so that the end of the test can tell a new integer edit from the old
  // one.
  ASSERT_TRUE(edit.GetEditInteger().SetRange(1, 3));

  ASSERT_TRUE(edit.DestroyWindow());
  EXPECT_FALSE(ui::IsWindow(made));
  // Switch keeps the edit of a type that is left, but DestroyWindow drops it: Field now gives
  // null, not an edit without a window.
  EXPECT_EQ(edit.Field(Switched::eSwitchLong), nullptr);
  EXPECT_EQ(edit.Validate(nullptr), CNvxInputControl::eStateInvalid);
  EXPECT_FALSE(edit.DestroyWindow());

  // The type outlives the window: a plain Create makes its edit again.
  EXPECT_EQ(edit.GetType(), Switched::eSwitchLong);
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, RECT{10, 50, 160, 74}, static_cast<QWidget*>(&dialog), 1005));
  ASSERT_NE(edit.Field(Switched::eSwitchLong), nullptr);
  long minimum = 0, maximum = 0;
  edit.GetEditInteger().GetRange(minimum, maximum);
  EXPECT_NE(std::make_pair(minimum, maximum), std::make_pair(1L, 3L));
  EXPECT_FALSE(edit.Create(WS_CHILD, RECT{}, static_cast<QWidget*>(nullptr), 1007));
}

TEST_F(EditSwitched, SubclassingRefusesAMissingItemAndASecondWindow) {
  Switched none;
  // With no type chosen there is no typed edit that could take the window.
  EXPECT_FALSE(none.SubclassDlgItem(1001, &dialog));
  Switched edit(Switched::eSwitchString);
  EXPECT_FALSE(edit.SubclassDlgItem(4711, &dialog));
  EXPECT_FALSE(edit.SubclassDlgItem(1001, static_cast<QWidget*>(nullptr)));
  ASSERT_TRUE(edit.SubclassDlgItem(1001, &dialog));
  // The refused call names another type. It must not take that type over before it fails, so the
  // type is still string afterwards.
  EXPECT_FALSE(edit.SubclassDlgItem(Switched::eSwitchLong, 1001, &dialog));
  EXPECT_EQ(edit.GetType(), Switched::eSwitchString);
}

// Without a window: every getter gives an edit that exists; the spares are this object's.
TEST(EditSwitchedGetters, EveryGetterHandsOutAnEditThatExists) {
  Switched text(Switched::eSwitchString);
  Switched other(Switched::eSwitchString);
  // The current type is string, so these getters hand out spare edits of a default type. The
  // spares belong to the object: two switched edits do not share them, and asking again gives the
  // same one.
  EXPECT_EQ(text.GetEditInteger().GetType(), CNvxEditInteger::eTypeLong);
  EXPECT_EQ(text.GetEditFloating().GetType(), CNvxEditFloating::eTypeDouble);
  EXPECT_NE(&text.GetEditInteger(), &other.GetEditInteger());
  EXPECT_NE(&text.GetEditFloating(), &other.GetEditFloating());
  EXPECT_EQ(&text.GetEditInteger(), &text.GetEditInteger());

  // Field only looks up and gives null for an edit not made yet. The getter makes it, after which
  // Field finds that same object; the current type does not change.
  EXPECT_EQ(text.Field(Switched::eSwitchAngle), nullptr);
  CNvxEditValueAngle& angle = text.GetEditValueAngle();
  EXPECT_EQ(text.Field(Switched::eSwitchAngle), &angle);
  EXPECT_EQ(text.GetType(), Switched::eSwitchString);
  EXPECT_NE(static_cast<CNvxEdit*>(&text.GetEditLatitude()), static_cast<CNvxEdit*>(&text.GetEditLongitude()));
  // With no value type current, the general value getter falls back to the distance edit.
  EXPECT_EQ(&text.GetEditValue(), static_cast<CNvxEditValue*>(&text.GetEditValueDistance()));
  EXPECT_EQ(&text.GetEdit(), static_cast<CNvxEdit*>(&text.GetEditString()));

  Switched none;
  EXPECT_EQ(none.GetType(), Switched::eSwitchNone);
  EXPECT_EQ(none.Validate(nullptr), CNvxInputControl::eStateInvalid);
  EXPECT_EQ(none.GetString(), CString());
  EXPECT_EQ(none.GetWnd(), nullptr);
  EXPECT_FALSE(none.ValidateEmpty());
  // Without a type the string edit stands in, and handing it out must not turn the type from none
  // into string.
  EXPECT_EQ(&none.GetEdit(), static_cast<CNvxEdit*>(&none.GetEditString()));
  EXPECT_EQ(none.GetType(), Switched::eSwitchNone);

  Switched integer(Switched::eSwitchShort);
  // When the current type belongs to the family asked for, the getter gives the current edit and
  // not a spare, so its type is short here and float after the switch.
  EXPECT_EQ(&integer.GetEditInteger(), integer.Field(Switched::eSwitchShort));
  EXPECT_EQ(integer.GetEditInteger().GetType(), CNvxEditInteger::eTypeShort);
  ASSERT_TRUE(integer.Switch(Switched::eSwitchFloat));
  EXPECT_EQ(&integer.GetEditFloating(), integer.Field(Switched::eSwitchFloat));
  EXPECT_EQ(integer.GetEditFloating().GetType(), CNvxEditFloating::eTypeFloat);
}

}  // namespace
