// The format-string editor on the fixture format: keystrokes, paste and undo keep the
// tokens and the variable models in step; the variable list inserts at the caret; the
// limits of each string kind hold; moving on stores text and codes, and the saved format
// equals the golden file.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include "DraloFixture.h"
#include "format/editor/DraloDoc.h"
#include "format/editor/DraloViewEdit.h"
#include "format/editor/DraloViewTree.h"
#include "format/editor/FormatStringText.h"
#include "format/editor/InsertVariableDlg.h"
#include "format/editor/MainFrame.h"
#include "format/editor/UTreeCtrl.h"
#include "format/engine/DocFormat.h"
#include "platform/text/qt/QtText.h"

namespace dralo::test {
namespace {

// Display texts are written with the marks they show: « » for the token bytes, · for a
// space, ¬ for a tab.
QString Shown(const QString& display) {
  QString shown = display;
  // Each character is replaced by exactly one other, so the shown text has the same length as the
  // display text and a position in one is valid in the other.
  for (QChar& c : shown) c = CDraloEditControl::Shown(c);
  return shown;
}

// Every test calls Start first and Open second, because Open works through app_, and then asserts
// that the returned document is not null.
class EditorTokenTest : public DraloAppTest {
 protected:
  // Works on a copy named edit.frt, so a test may save over the opened path and the fixture under
  // the source tree stays as it is. Returns null when no document is open afterwards.
  CDraloDoc* Open(const std::string& fixture = "fixture.frt") {
    const std::string path = suite_.write(
        "edit.frt", ReadBytes(std::string(TERRAK_SOURCE_DIR) + "/format/editor/tests/data/" + fixture));
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so cannot
    // stand in a function that returns one. The caller's null check stops the test instead.
    EXPECT_NE(app_->OpenDocumentFile(path), nullptr);
    const auto documents = EditDocuments();
    return documents.empty() ? nullptr : documents.back();
  }
  // A failed ASSERT leaves only this helper, and the test goes on. A result of 1 does not prove
  // that the selection moved: the limits test also comes through here for a move that is refused,
  // and therefore checks SelectedId separately.
  static void Select(CDraloViewTree& tree, int blockId) { ASSERT_EQ(tree.TreeCtrl()->SelectByData(blockId), 1); }
  // With the default position of -1 this sets a bare caret. Otherwise the characters from anchor
  // up to, but not including, position become selected: Caret(editor, 3, 8) takes characters 3 to
  // 7.
  static void Caret(CDraloViewEdit& editor, int anchor, int position = -1) {
    QTextCursor cursor = editor.Control().textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position < 0 ? anchor : position, QTextCursor::KeepAnchor);
    editor.Control().setTextCursor(cursor);
  }
  // The models follow the tokens: same number, same names, same order.
  static void ExpectInStep(const CDraloViewEdit& editor) {
    // The names are read back from the text itself, so the comparison below sets two independent
    // sources against each other. No value here means the text could not be read as tokens, and
    // the failure then prints it with visible marks.
    const auto names = tokens::TokenNames(editor.DisplayText());
    ASSERT_TRUE(names.has_value()) << Shown(editor.DisplayText()).toStdString();
    std::vector<std::string> expected;
    // The models hold their names in GBK, the display text is a QString, so the names are
    // converted before they are compared.
    for (const QString& name : *names) expected.push_back(platform::text::toGbk(name));
    EXPECT_EQ(editor.VariableNames(), expected);
  }
  // Goes through the list's own widgets, as a user would, so the button's connection to the editor
  // is tested too. The list is asked for again on each call because the tree may close it or show
  // another one when the selection changes.
  void InsertFromList(CDraloViewTree& tree, const char* name) {
    CInsertVariableDlg* list = tree.VariableList();
    ASSERT_NE(list, nullptr);
    auto* variables = qobject_cast<QListWidget*>(list->GetDlgItem(CInsertVariableDlg::IDC_VARIABLES));
    ASSERT_NE(variables, nullptr);
    const auto found = variables->findItems(QString::fromUtf8(name), Qt::MatchExactly);
    // Exactly one hit is required: a missing name would leave nothing to select, and a duplicate
    // would make it unclear which variable goes in.
    ASSERT_EQ(found.size(), 1) << name;
    variables->setCurrentItem(found.front());
    QTest::mouseClick(qobject_cast<QPushButton*>(list->GetDlgItem(CInsertVariableDlg::IDC_INSERT)), Qt::LeftButton);
  }
};

// One keystroke script on output string 1 of the measurements ("PT·«斜距»·«点号»",
// codes 209201031 011000002).
struct Step {
  // The kind decides which of the other fields count: Key reads key and modifiers, Type and Paste
  // read text as UTF-8, Select reads from and to, and Undo reads none. Fields a step leaves out
  // keep their defaults.
  enum Kind { Key, Type, Paste, Undo, Select } kind;
  int key = 0;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  const char* text = "";
  int from = 0;
  int to = 0;
};
Step KeyStep(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { return {Step::Key, key, modifiers}; }
Step TypeStep(const char* text) { return {Step::Type, 0, Qt::NoModifier, text}; }
Step PasteStep(const char* text) { return {Step::Paste, 0, Qt::NoModifier, text}; }
Step UndoStep() { return {Step::Undo}; }
// Equal values give a caret without a selection, so SelectStep(5, 5) only places the caret while
// SelectStep(4, 5) selects one character.
Step SelectStep(int from, int to) { return {Step::Select, 0, Qt::NoModifier, "", from, to}; }

// The steps run in order on a freshly loaded string, and only the result after the last step is
// compared.
struct Script {
  const char* what;
  std::vector<Step> steps;
  const char* shown;  // the display text as the control shows it
  const char* codes;
};

// The codes as the format describes the string of the fixture file.
constexpr const char* kBoth = "120209031000011002";
// Each variable takes nine digits, in the order of the tokens: this is the first half of kBoth and
// kPoint is the second. A script that deletes one token must therefore leave exactly the other
// half.
constexpr const char* kSlope = "120209031";
constexpr const char* kPoint = "000011002";

// All scripts share one document and one control, so whatever a script leaves behind, such as
// text, models or overwrite mode, has to be reset before the next one starts.
TEST_F(EditorTokenTest, KeystrokeScriptsKeepTokensAndVariablesInStep) {
  // Positions in the start text: P 0, T 1, space 2, the first token 3 to 6, space 7, the second
  // token 8 to 11, end 12. Caret 3 is thus just before the first token, 5 is inside it and 12 just
  // after the second. Undo takes back one typed character, so "ab" leaves "a", but a paste as a
  // whole. In the pasted "A\x01X\x02 B\tC" the two token bytes are dropped and the rest goes in.
  const Script scripts[] = {
      {"backspace after a token deletes it whole", {SelectStep(12, 12), KeyStep(Qt::Key_Backspace)}, "PT·«斜距»·", kSlope},
      {"delete before a token deletes it whole", {SelectStep(3, 3), KeyStep(Qt::Key_Delete)}, "PT··«点号»", kPoint},
      {"backspace inside a token deletes it whole", {SelectStep(5, 5), KeyStep(Qt::Key_Backspace)}, "PT··«点号»", kPoint},
      {"backspace with a selection does nothing", {SelectStep(0, 2), KeyStep(Qt::Key_Backspace)}, "PT·«斜距»·«点号»", kBoth},
      {"typing over a selection that cuts a token is undone", {SelectStep(1, 5), TypeStep("x")}, "PT·«斜距»·«点号»", kBoth},
      {"typing over the end byte of one token is undone",
       {SelectStep(6, 8), TypeStep("x")}, "PT·«斜距»·«点号»", kBoth},
      {"typing over plain text replaces it", {SelectStep(0, 2), TypeStep("Q")}, "Q·«斜距»·«点号»", kBoth},
      {"typing inside a token changes nothing", {SelectStep(5, 5), TypeStep("ab")}, "PT·«斜距»·«点号»", kBoth},
      {"typing a selected part of a token changes nothing", {SelectStep(4, 5), TypeStep("a")}, "PT·«斜距»·«点号»", kBoth},
      {"space and tab become marks", {SelectStep(2, 2), TypeStep(" \t")}, "PT·¬·«斜距»·«点号»", kBoth},
      {"delete over a selection holding a token byte does nothing",
       {SelectStep(2, 4), KeyStep(Qt::Key_Delete)}, "PT·«斜距»·«点号»", kBoth},
      {"enter inside a token inserts nothing", {SelectStep(5, 5), KeyStep(Qt::Key_Return)}, "PT·«斜距»·«点号»", kBoth},
      {"enter between tokens breaks the line", {SelectStep(8, 8), KeyStep(Qt::Key_Return)}, "PT·«斜距»·\n«点号»", kBoth},
      {"undo after typing takes the text back", {SelectStep(0, 0), TypeStep("ab"), UndoStep()}, "aPT·«斜距»·«点号»", kBoth},
      {"undo never brings back a deleted token",
       {SelectStep(12, 12), KeyStep(Qt::Key_Backspace), UndoStep()}, "PT·«斜距»·", kSlope},
      {"pasted text goes in at the caret", {SelectStep(0, 0), PasteStep("AB")}, "ABPT·«斜距»·«点号»", kBoth},
      {"pasted token bytes never forge a token",
       {SelectStep(12, 12), PasteStep("A\x01X\x02 B\tC")}, "PT·«斜距»·«点号»AX·B¬C", kBoth},
      {"paste over a selection does nothing", {SelectStep(0, 2), PasteStep("Z")}, "PT·«斜距»·«点号»", kBoth},
      {"paste inside a token does nothing", {SelectStep(5, 5), PasteStep("Z")}, "PT·«斜距»·«点号»", kBoth},
      {"undo of a paste takes it back", {SelectStep(0, 0), PasteStep("AB"), UndoStep()}, "PT·«斜距»·«点号»", kBoth},
      {"cut does nothing",
       {SelectStep(0, 12), KeyStep(Qt::Key_X, Qt::ControlModifier)}, "PT·«斜距»·«点号»", kBoth},
      {"overwrite refuses a character before a token",
       {KeyStep(Qt::Key_Insert), SelectStep(3, 3), TypeStep("x")}, "PT·«斜距»·«点号»", kBoth},
      {"overwrite replaces plain text", {KeyStep(Qt::Key_Insert), SelectStep(0, 0), TypeStep("QR")}, "QR·«斜距»·«点号»", kBoth},
  };
  ASSERT_TRUE(Start());
  CDraloDoc* document = Open();
  ASSERT_NE(document, nullptr);
  CDraloViewTree& tree = *document->GetTreeView();
  CDraloViewEdit& editor = *document->GetEditView();
  for (const Script& script : scripts) {
    SCOPED_TRACE(script.what);
    // Going to another item first makes the second selection a real change, so the editor loads
    // the string again. Item 3 has no string of its own: SelectedId is -1 there.
    Select(tree, 3);
    Select(tree, 11010001);
    ASSERT_EQ(Shown(editor.DisplayText()), QString::fromUtf8("PT·«斜距»·«点号»"));
    // The Insert key toggles, and the mode outlives a reload of the string. It is pressed only
    // when a previous script left overwrite on; pressing it regardless would turn the mode on for
    // every other script.
    if (editor.Control().overwriteMode()) QTest::keyClick(&editor.Control(), Qt::Key_Insert);
    for (const Step& step : script.steps) {
      switch (step.kind) {
        case Step::Key: {
          // Enter inside a token opens the variable's options, which the script cancels.
          QTimer cancel;
          // If the key opens a modal dialog, keyClick does not return until that dialog closes, so
          // the cancel has to be queued beforehand. The timer fires inside the dialog's own event
          // loop. Without a dialog the cast gives null or the timer is destroyed with this block.
          cancel.setSingleShot(true);
          QObject::connect(&cancel, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
          });
          cancel.start(0);
          QTest::keyClick(&editor.Control(), Qt::Key(step.key), step.modifiers);
          break;
        }
        case Step::Type: QTest::keyClicks(&editor.Control(), QString::fromUtf8(step.text)); break;
        case Step::Select: Caret(editor, step.from, step.to); break;
        case Step::Undo: QTest::keyClick(&editor.Control(), Qt::Key_Z, Qt::ControlModifier); break;
        case Step::Paste:
          // Pasting takes the real route over the system clipboard and Ctrl+V, so the editor's own
          // filtering of clipboard text is what gets tested.
          QApplication::clipboard()->setText(QString::fromUtf8(step.text));
          QTest::keyClick(&editor.Control(), Qt::Key_V, Qt::ControlModifier);
          break;
      }
    }
    // The std::string on the left makes this a comparison by content in UTF-8, not of pointers,
    // and keeps a failure message readable.
    EXPECT_EQ(Shown(editor.DisplayText()).toStdString(), script.shown);
    EXPECT_EQ(editor.Control().toPlainText(), Shown(editor.DisplayText()));
    // The text alone would not show a model left behind by a deleted token. After the second token
    // is deleted, the codes must have shrunk from 18 digits to the 9 of kSlope.
    EXPECT_EQ(editor.VariableCodes(), script.codes);
    ExpectInStep(editor);
    // Put the slot back as it was for the next script.
    std::string text, codes, applications;
    document->GetFormat()->DescribeFormatString(11010001, text, codes, applications, nullptr);
    // The script's edits are still only in the editor, so the format can supply the untouched
    // string. Without this, the next change of selection would store the edited text in the slot
    // and the following script would start from it.
    editor.SetFormatString(11010001, 3, text, codes, applications, false);
  }
  // The last script ends in overwrite mode, and no further pass of the loop follows to switch it
  // off.
  if (editor.Control().overwriteMode()) QTest::keyClick(&editor.Control(), Qt::Key_Insert);
}

// Whatever changes the control's text other than the editor (a drop, an input method, the
// control's own editing) is put back: the control always shows the editor's text.
TEST_F(EditorTokenTest, ChangesBehindTheEditorsBackArePutBack) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = Open();
  ASSERT_NE(document, nullptr);
  Select(*document->GetTreeView(), 11010001);
  CDraloViewEdit& editor = *document->GetEditView();
  const QString before = editor.DisplayText();
  // Selects characters 3 to 7, the whole first token and the space after it, so that the removal
  // would take a token without its model if it were accepted.
  Caret(editor, 3, 8);
  // textCursor returns a copy, but it edits the same document, so the text changes without any key
  // event reaching the editor.
  editor.Control().textCursor().removeSelectedText();
  // These guillemets are only the marks a token is shown with, not the token bytes. Taking the
  // control's text over as it stands would confuse the two.
  editor.Control().insertPlainText(QString::fromUtf8("«X»"));
  EXPECT_EQ(editor.DisplayText(), before);
  EXPECT_EQ(editor.Control().toPlainText(), Shown(before));
  ExpectInStep(editor);
  EXPECT_FALSE(editor.IsModified());
}

TEST_F(EditorTokenTest, APasteLargerThanAnyFormatStringIsRefused) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = Open();
  ASSERT_NE(document, nullptr);
  Select(*document->GetTreeView(), 11010001);
  CDraloViewEdit& editor = *document->GetEditView();
  const QString before = editor.DisplayText();
  Caret(editor, 0);
  // 1 << 20 is 1,048,576 characters, far above the 200 that is the largest limit in the table of
  // LimitsOfEachStringKindHold.
  QApplication::clipboard()->setText(QString(1 << 20, QLatin1Char('x')));
  // Drops earlier prompts, so that the list checked below holds just what the paste caused.
  prompt_.clear();
  QTest::keyClick(&editor.Control(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{1102});
  EXPECT_EQ(editor.DisplayText(), before);
  EXPECT_FALSE(editor.IsModified());
}

TEST_F(EditorTokenTest, TheVariableListInsertsAtTheCaret) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = Open();
  ASSERT_NE(document, nullptr);
  CDraloViewTree& tree = *document->GetTreeView();
  CDraloViewEdit& editor = *document->GetEditView();
  Select(tree, 11010001);
  ASSERT_NE(tree.VariableList(), nullptr);
  EXPECT_EQ(tree.VariableList()->windowTitle(), QString::fromUtf8("插入输出变量..."));

  Caret(editor, 0);
  InsertFromList(tree, "记录号");
  EXPECT_EQ(Shown(editor.DisplayText()), QString::fromUtf8("«记录号»PT·«斜距»·«点号»"));
  // The new token stands first, so its nine digits come first too. The first six are skipped; the
  // check covers the last three, 001, and that the two old codes follow unchanged.
  EXPECT_EQ(editor.VariableCodes().substr(6), std::string("001") + kBoth);
  // Between two tokens: the new model comes after the first.
  Caret(editor, 12);
  InsertFromList(tree, "高差");
  EXPECT_EQ(Shown(editor.DisplayText()), QString::fromUtf8("«记录号»PT·«斜距»«高差»·«点号»"));
  ExpectInStep(editor);
  EXPECT_TRUE(document->IsModified());
  // Inside a token nothing goes in.
  Caret(editor, 2);
  // Caret 2 now lies inside the token inserted first, which fills positions 0 to 4. The earlier
  // insertion at 12 came right after the slope token, since those five characters had moved its
  // end from 7 to 12.
  InsertFromList(tree, "高差");
  EXPECT_EQ(editor.VariableNames().size(), 4u);

  // An input string offers the input definitions' variables; a header string closes the list.
  Select(tree, 21012001);
  ASSERT_NE(tree.VariableList(), nullptr);
  EXPECT_EQ(tree.VariableList()->windowTitle(), QString::fromUtf8("插入输入变量 ..."));
  Select(tree, 14000000);
  EXPECT_EQ(tree.VariableList(), nullptr);
}

TEST_F(EditorTokenTest, LimitsOfEachStringKindHold) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = Open();
  ASSERT_NE(document, nullptr);
  CDraloViewTree& tree = *document->GetTreeView();
  CDraloViewEdit& editor = *document->GetEditView();

  // A header string takes no variable.
  Select(tree, 14000000);
  prompt_.clear();
  // Called directly because a header string has no variable list to click in; the editor itself
  // must refuse.
  editor.InsertVariable(1);
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{1103});
  // Guards the call of back() below, which is undefined on an empty vector.
  ASSERT_FALSE(prompt_.shown().empty());
  EXPECT_NE(prompt_.shown().back().text.find("0\n"), std::string::npos) << prompt_.shown().back().text;
  EXPECT_EQ(Shown(editor.DisplayText()), QStringLiteral("FILE·HEADER"));

  // One slot for each kind of string, with the number of variables and the length it may hold. A
  // limit of 0 variables is a real limit, not a mark for "unlimited".
  const struct {
    int slot;
    int maxVariables;
    int maxLength;
  } limits[] = {{14000000, 0, 80}, {15000000, 0, 80}, {13000101, 0, 40}, {12012000, 0, 80},
                {11013001, 4, 120}, {21012001, 7, 200}};
  for (const auto& limit : limits) {
    SCOPED_TRACE(limit.slot);
    Select(tree, limit.slot);
    EXPECT_EQ(editor.MaxVariables(), limit.maxVariables);
    EXPECT_EQ(editor.MaxLength(), limit.maxLength);
    // One character more than the string may hold is refused when it is taken back, and
    // the tree stays on the slot.
    Caret(editor, static_cast<int>(editor.DisplayText().size()));
    // The limit applies to the stored form, so the room left is worked out from that and not from
    // the display text. With a limit of 80 and 11 characters stored, room is 69 and 70 are typed,
    // one too many.
    const std::string stored = tokens::StoredFromEditorText(editor.DisplayText());
    const int room = limit.maxLength - static_cast<int>(stored.size());
    ASSERT_GE(room, 0);
    QTest::keyClicks(&editor.Control(), QString(room + 1, QLatin1Char('x')));
    prompt_.clear();
    Select(tree, 3);
    EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{1102});
    EXPECT_EQ(tree.SelectedId(), limit.slot);
    // Takes the text back to exactly the maximum, which must be accepted: the limit is inclusive.
    // The caret still stands at the end, so it is one of the typed characters that goes.
    QTest::keyClick(&editor.Control(), Qt::Key_Backspace);
    prompt_.clear();
    Select(tree, 3);
    EXPECT_TRUE(prompt_.shownIds().empty());
    // The move now succeeds, and -1 is what the tree reports for an item without a string.
    EXPECT_EQ(tree.SelectedId(), -1);
  }
}

TEST_F(EditorTokenTest, AFaultyStringLeavesTheEditorEmptyAndNeverReachesTheSlot) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = Open();
  ASSERT_NE(document, nullptr);
  CDraloViewTree& tree = *document->GetTreeView();
  CDraloViewEdit& editor = *document->GetEditView();
  // Loads a good string first, so the test also shows that its text and variables do not stay in
  // the editor when the next string fails to load.
  Select(tree, 11010001);
  // The second slot of the block holds a code whose pool variable does not exist.
  ASSERT_EQ(document->GetFormat()->AddFormatString(11010002, "N %6.0f", "004000999", "", nullptr), 1);
  prompt_.clear();
  Select(tree, 11010002);
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{1117});
  EXPECT_FALSE(editor.isEnabled());
  EXPECT_TRUE(editor.DisplayText().isEmpty());
  EXPECT_TRUE(editor.VariableNames().empty());
  // Leaving a slot normally stores the editor's content. Here the editor is empty because loading
  // failed, and storing that would wipe the slot's text and codes.
  Select(tree, 3);
  std::string text, codes, applications;
  document->GetFormat()->DescribeFormatString(11010002, text, codes, applications, nullptr);
  EXPECT_EQ(text, "N %6.0f");
  EXPECT_EQ(codes, "004000999");
  // The first slot was left when the faulty one was selected, so it must also still hold its own
  // string, with each token in its stored printf form.
  document->GetFormat()->DescribeFormatString(11010001, text, codes, applications, nullptr);
  EXPECT_EQ(text, "PT %12.3lf %-8.5s");
}

TEST_F(EditorTokenTest, MovingOnStoresTextAndCodesAndTheSavedFormatEqualsTheGoldenFile) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = Open();
  ASSERT_NE(document, nullptr);
  CDraloViewTree& tree = *document->GetTreeView();
  CDraloViewEdit& editor = *document->GetEditView();

  Select(tree, 11010001);
  Caret(editor, 12);
  QTest::keyClick(&editor.Control(), Qt::Key_Backspace);
  // Typed at the end, after the second token has gone. The percent sign and the backslash have a
  // meaning in a stored format string, so each must come out doubled: 100% is stored as 100%% and
  // one backslash as two.
  QTest::keyClicks(&editor.Control(), QStringLiteral(" 100% \\"));
  InsertFromList(tree, "高差");
  // Leaving the slot is what stores the string. It also switches the variable list to the input
  // variables, from which the next two insertions are taken.
  Select(tree, 21012001);
  std::string text, codes, applications;
  document->GetFormat()->DescribeFormatString(11010001, text, codes, applications, nullptr);
  EXPECT_EQ(text, "PT %12.3lf  100%% \\\\%12.3lf");
  EXPECT_EQ(codes.substr(0, 9), "120209031");
  // Digits 0 to 8 belong to the variable that was kept, 9 to 17 to the inserted one. Only the last
  // three of the latter are compared, which also fixes the total at 18 digits.
  EXPECT_EQ(codes.substr(15), "033");
  EXPECT_EQ(applications, "101102");

  InsertFromList(tree, "点号");
  QTest::keyClicks(&editor.Control(), QStringLiteral(","));
  InsertFromList(tree, "东坐标");
  // Stores the input string; without this move the format would still describe the slot as it was
  // before the insertions.
  Select(tree, 3);
  document->GetFormat()->DescribeFormatString(21012001, text, codes, applications, nullptr);
  EXPECT_FALSE(text.empty());
  // Two variables of nine digits each; the typed comma adds text but no code.
  EXPECT_EQ(codes.size(), 18u);

  const std::string path = suite_.file("edit.frt");
  ASSERT_TRUE(document->DoSave(path, false));
  const std::string golden =
      ReadBytes(std::string(TERRAK_SOURCE_DIR) + "/format/editor/tests/data/edited.frt");
  // Compared byte for byte, so a change anywhere in the saved format fails the test, not only one
  // in the two edited strings.
  EXPECT_EQ(ReadBytes(path), golden);
}

// The editor as a user sees it: the variables' Chinese names in bold between guillemets,
// spaces and tabs as green marks. Saved as a test artefact.
TEST_F(EditorTokenTest, ScreenshotShowsTokensAndWhiteSpaceMarksLegibly) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = Open();
  ASSERT_NE(document, nullptr);
  Frame().resize(1100, 720);
  Frame().show();
  CDraloViewTree& tree = *document->GetTreeView();
  CDraloViewEdit& editor = *document->GetEditView();
  Select(tree, 11010001);
  Caret(editor, 2);
  // The tab goes in at position 2 and moves the rest by one: the tokens now fill 4 to 7 and 9 to
  // 12, with their names at 5, 6, 10 and 11. The positions checked below rely on this.
  QTest::keyClick(&editor.Control(), Qt::Key_Tab);
  QApplication::processEvents();
  ASSERT_EQ(Shown(editor.DisplayText()), QString::fromUtf8("PT¬·«斜距»·«点号»"));

  QWidget& viewport = *editor.Control().viewport();
  const QString path = QString::fromStdString(testsupport::artifactPath("dralo-format-string-editor.png"));
  ASSERT_TRUE(viewport.grab().save(path));
  // The picture is read back from disk, so the checks apply to the artefact as saved. The fixed
  // pixel format makes the cells comparable with each other.
  const QImage shot = QImage(path).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(shot.isNull());
  const QColor background = viewport.palette().color(QPalette::Base);
  // Cuts out one character, from the cursor's left edge before it to the left edge after it. Both
  // must lie on the same line. Cursor rectangles are in viewport coordinates, which is why the
  // viewport is grabbed and not the whole control.
  const auto cell = [&](int position) {
    QTextCursor at(editor.Control().document());
    at.setPosition(position);
    const QRect left = editor.Control().cursorRect(at);
    at.setPosition(position + 1);
    const QRect right = editor.Control().cursorRect(at);
    return shot.copy(QRect(QPoint(left.left(), left.top()), QPoint(right.left(), left.bottom())));
  };
  // Counts the green pixels, or else those that differ from the background. Green must exceed both
  // red and blue by more than 40, so white, black and the grey edges of smoothed text do not
  // count: (0, 128, 0) does, (128, 128, 128) does not.
  const auto ink = [&](const QImage& image, bool green) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (green ? (c.green() > c.red() + 40 && c.green() > c.blue() + 40) : c != background) ++count;
      }
    return count;
  };
  // Each Chinese character draws a glyph of its own (a font without them would draw the
  // same empty box four times).
  std::vector<QImage> names;
  for (int position : {5, 6, 10, 11}) {
    const QImage glyph = cell(position);
    EXPECT_GT(ink(glyph, false), 20) << position;
    // Compared with every glyph collected so far, so all pairs among the four are covered.
    for (const QImage& other : names) EXPECT_NE(glyph, other) << position;
    names.push_back(glyph);
  }
  // Tab, space and the token bytes are drawn as green marks.
  for (int position : {2, 3, 4, 7, 8, 9, 12}) EXPECT_GT(ink(cell(position), true), 0) << position;
  // Plain text is not green.
  EXPECT_EQ(ink(cell(0), true), 0);
}

}  // namespace
}  // namespace dralo::test
