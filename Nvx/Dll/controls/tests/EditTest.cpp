// The validated edit in a dialog: filtering, the length limit, undo and redo, commands,
// trimming, the display form and the length messages.

#include "Nvx/Dll/controls/NvxEditString.h"
#include "Nvx/Dll/controls/tests/EditFixture.h"
#include "platform/ui/Gdi.h"

// Drives a string edit in a dialog with typed keys, the clipboard and changes of focus, as a user
// would. The fixture supplies the edit, its window and a beep counter that adds up over a whole
// test, so a later count includes the earlier beeps. Options are mostly set before make() creates
// the window; type, key, leave and focusEdit then act on it. Results are read as the text shown,
// the raw text behind it and the number of beeps. Validation by length and the colours are checked
// by direct calls.
IMPLEMENT_DYNCREATE(TestDlg, CNvxDialogCV)

namespace {

using EditStringTest = EditFixture<CNvxEditString>;

TEST_F(EditStringTest, DigitsOnlyBeepsOnALetterAndPasteKeepsTheDigits) {
  edit.SetAllowedChars(CNvxEdit::eAllowedDigits);
  make();
  type("1a");
  EXPECT_EQ("1", shown());
  EXPECT_EQ(1, beeps.Count());
  setClipboard("12ab3");
  // The letters are dropped and the digits go in at the caret: 1 followed by 123 gives 1123. A
  // paste that keeps something makes no beep, so the next beep counted is that of the paste "ab".
  key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ("1123", shown());
  EXPECT_EQ("1123", edit.GetRawString());
  setClipboard("ab");
  key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ("1123", shown()) << "nothing of it is allowed";
  EXPECT_EQ(2, beeps.Count());
}

TEST_F(EditStringTest, RefusedConvertedAndUnholdableCharactersAreFilteredByCharacter) {
  edit.SetConversion(CNvxEdit::eConversionUpper);
  // Only the capital X is listed, yet a typed x is refused while the conversion to upper case is
  // on.
  edit.SetNotAllowedChars("X");
  make();
  // The literal is split before the last b because a hex escape swallows all hex digits that
  // follow it, and b is one.
  type("a\xE6\xB5\x8B" "x\xF0\x9F\x98\x80" "b");  // a, 测, x (X is refused), an emoji (no GBK), b
  EXPECT_EQ(QString::fromUtf8("A\xE6\xB5\x8B" "B"), shown());
  EXPECT_EQ(2, beeps.Count());
}

TEST_F(EditStringTest, PasteIsCutToTheLengthLimit) {
  edit.SetMaxChars(5);
  make();
  type("abc");
  // Three of five places are taken, so 12 goes in and the rest is cut without a beep. A beep comes
  // only when nothing fits.
  setClipboard("12345");
  key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ("abc12", shown());
  EXPECT_EQ(5, line()->cursorPosition());
  EXPECT_EQ(0, beeps.Count());
  key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ("abc12", shown());
  EXPECT_EQ(1, beeps.Count()) << "no room left";
  type("z");
  EXPECT_EQ("abc12", shown());
  EXPECT_EQ(2, beeps.Count()) << "typing beyond the limit beeps too";
  // Selects "bc1" of "abc12". Replacing it leaves a and 2, which makes room for three characters:
  // a, 123, 2.
  line()->setSelection(1, 3);
  key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ("a1232", shown()) << "the selection counts as room";
}

TEST_F(EditStringTest, UndoAndRedoStepThroughEachTypedCharacter) {
  make();
  type("abc");
  const char* states[] = {"ab", "a", ""};
  for (const char* state : states) {
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(state, shown());
  }
  // Three characters gave three steps, so the fourth undo finds nothing and beeps.
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(1, beeps.Count()) << "nothing left to undo";
  const char* redone[] = {"a", "ab", "abc"};
  for (const char* state : redone) {
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(state, shown());
  }
  // Going back to "ab" leaves "abc" to redo; typing x starts another line of edits, in which that
  // state no longer has a place.
  key(Qt::Key_Z, Qt::ControlModifier);
  type("x");
  EXPECT_EQ("abx", shown());
  EXPECT_FALSE(edit.CanRedo()) << "typing after an undo empties the redo stack";
  leave();
  EXPECT_FALSE(edit.Undo()) << "no undo without the focus";
  EXPECT_EQ(1, beeps.Count()) << "and no beep";
}

TEST_F(EditStringTest, DeleteAtTheEndAndBackspaceAtTheStartBeep) {
  make();
  type("ab");
  key(Qt::Key_Delete);
  EXPECT_EQ(1, beeps.Count());
  // Home puts the caret before the a, so Backspace has nothing to its left. The Delete that
  // follows removes the a and leaves the caret at 0.
  key(Qt::Key_Home);
  key(Qt::Key_Backspace);
  EXPECT_EQ(2, beeps.Count());
  key(Qt::Key_Delete);
  EXPECT_EQ("b", shown());
  EXPECT_EQ(0, line()->cursorPosition());
}

TEST_F(EditStringTest, APasswordEditRefusesCutCopyAndLastItems) {
  make(WS_CHILD | WS_VISIBLE | ES_PASSWORD);
  type("secret");
  key(Qt::Key_A, Qt::ControlModifier);
  // A known text on the clipboard makes a leaked copy visible.
  setClipboard("before");
  key(Qt::Key_C, Qt::ControlModifier);
  key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(2, beeps.Count());
  EXPECT_EQ("before", QGuiApplication::clipboard()->text());
  EXPECT_EQ("secret", shown());
  // Leaving the field is the moment at which its text could be stored as a last item; after coming
  // back there must be none to insert.
  leave();
  focusEdit();
  EXPECT_EQ(0u, edit.CanInsert()) << "a password is never kept";
}

TEST_F(EditStringTest, BlanksAreTrimmedOnLeavingWithoutAnUndoStep) {
  edit.SetTrimLeft(TRUE);
  edit.SetTrimRight(TRUE);
  make();
  type("  ab ");
  leave();
  EXPECT_EQ("ab", shown());
  EXPECT_EQ("ab", edit.GetRawString());
  focusEdit();
  // Two blanks, a, b and one blank make five typed characters and so five undo steps. If trimming
  // had added a step, the sixth undo would find it and not beep.
  for (int step = 0; step < 5; ++step) key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(0, beeps.Count()) << "one undo step per typed character";
  EXPECT_EQ("", shown());
  key(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(1, beeps.Count()) << "the trimming made no step of its own";
}

TEST_F(EditStringTest, TheDisplayFormIsShownUnfocusedAndAClickLandsOnTheSameCharacter) {
  ASSERT_TRUE(edit.SetDisplayFormat(CString("[%s]")));
  EXPECT_FALSE(edit.SetDisplayFormat(CString("%s %s"))) << "two conversions";
  EXPECT_FALSE(edit.SetDisplayFormat(CString("%d")));
  edit.SetMaxChars(5);
  make();
  type("abc");
  leave();
  EXPECT_EQ("[abc]", shown());
  // The two brackets are added to the limit of 5 while the display form is shown; with the focus
  // the limit is 5 again.
  EXPECT_EQ(7, line()->maxLength());
  // A point whose nearest character boundary is the one before the b of "[abc]".
  QPoint atB(0, line()->height() / 2);
  while (atB.x() < line()->width() && line()->cursorPositionAt(atB) != 2) atB.rx() += 1;
  // Stops the test if the search ran to the edge without a hit. Position 2 of "[abc]" stands after
  // the bracket and the a; less the one-character prefix this is position 1 of "abc".
  ASSERT_EQ(2, line()->cursorPositionAt(atB));
  QTest::mouseClick(line(), Qt::LeftButton, Qt::NoModifier, atB);
  EXPECT_EQ("abc", shown());
  EXPECT_EQ(1, line()->cursorPosition()) << "the caret stands before the b";
  EXPECT_EQ(5, line()->maxLength());
}

// One row of the table: the two limits, the text, and the state and message expected for it.
struct LengthCase {
  UINT minimum;
  UINT maximum;
  const char* text;
  CNvxInputControl::eState state;
  const char* message;
};

TEST_F(EditStringTest, TooShortAndTooLongTextsGiveTheLengthMessages) {
  const LengthCase cases[] = {
      {3, 0xFFFFFFFF, "ab", CNvxInputControl::eStateInvalid, "Field contains 2 characters, minimum is 3 characters"},
      {0, 5, "abcdef", CNvxInputControl::eStateInvalid, "Field contains 6 characters, maximum is 5 characters"},
      {0, 0xFFFFFFFF, "abcdefghijkl", CNvxInputControl::eStateValid, ""},
      {3, 5, "", CNvxInputControl::eStateEmpty, ""},
  };
  make();
  for (const LengthCase& c : cases) {
    edit.SetMinChars(c.minimum);
    edit.SetMaxChars(c.maximum);
    // Starts with a leftover text, so that a valid or empty result must clear the message and not
    // just leave it alone.
    CString message = "stale";
    EXPECT_EQ(c.state, edit.InternalValidate(CString(c.text), &message)) << c.text;
    EXPECT_EQ(c.message, message) << c.text;
  }
  // The limits 3 and 5 of the last row still hold, yet an empty text now counts as valid:
  // permission to be empty goes before the minimum. The message pointer may be null.
  edit.SetEmptyAllowed(TRUE);
  EXPECT_EQ(CNvxInputControl::eStateValid, edit.InternalValidate(CString(), nullptr));
}

TEST_F(EditStringTest, SubclassingADialogItemIgnoresItsTextAndAWindowKeepsIt) {
  auto* item = new QLineEdit("given", &window);
  platform::ui::SetDlgCtrlID(platform::ui::windowHandle(item), 1003);
  CNvxEditString fromItem;
  ASSERT_TRUE(fromItem.SubclassDlgItem(1003, &window));
  EXPECT_EQ("", fromItem.GetRawString());
  // The first edit must let go before the second can take the same window. The widget still holds
  // "given", which the second edit reads.
  fromItem.UnsubclassWindow();
  CNvxEditString fromWindow;
  ASSERT_TRUE(fromWindow.SubclassWindow(platform::ui::windowHandle(item)));
  EXPECT_EQ("given", fromWindow.GetRawString());
  EXPECT_FALSE(fromWindow.ResetAttributes()) << "not while it has a window";
}

}  // namespace

namespace {

TEST_F(EditStringTest, ATextColourAloneTakesTheWindowColourOfThatMomentAsItsBackground) {
  make();
  const QColor red(200, 0, 0);
  edit.SetColorText(RGB(200, 0, 0));
  EXPECT_EQ(platform::ui::GetSysColor(COLOR_WINDOW), edit.GetColorBk());
  EXPECT_EQ(0xFFFFFFFFu, edit.GetColorBkReadOnly()) << "the read-only state has no colour of its own";
  EXPECT_EQ(red, line()->palette().color(QPalette::Text));
  edit.SetReadOnlyMode(TRUE);
  EXPECT_NE(red, line()->palette().color(QPalette::Text)) << "read-only uses its own (unset) colours";
  // As above, a text colour alone brings a background with it, but for the read-only state it is
  // the button face colour and not the window colour.
  edit.SetColorTextReadOnly(RGB(0, 0, 200));
  EXPECT_EQ(platform::ui::GetSysColor(COLOR_BTNFACE), edit.GetColorBkReadOnly());
  EXPECT_EQ(QColor(0, 0, 200), line()->palette().color(QPalette::Text));
}

}  // namespace
