// The options sheet of an output variable, opened from its token in the editor: widths
// checked against the template's string length, a valid change in the token's model at
// once and in the saved format after moving on, the unit taken from the format's header,
// and the variable's own flags without "作用于每一格式".

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTextCursor>
#include <QTreeWidget>

#include "DraloFixture.h"
#include "format/editor/DraloDoc.h"
#include "format/editor/DraloExpVarPage.h"
#include "format/editor/DraloFlagsReportView.h"
#include "format/editor/DraloPropertySheet.h"
#include "format/editor/DraloVariableFlagsPage.h"
#include "format/editor/DraloViewEdit.h"
#include "format/editor/DraloViewTree.h"
#include "format/editor/UTreeCtrl.h"
#include "format/engine/DocFormat.h"
#include "format/engine/DraloEditVar.h"

namespace dralo::test {
namespace {

using Sheet = CDraloPropertySheet;

// Output string 1 of the measurements: "PT·«斜距»·«点号»".
constexpr int kMeasurementString = 11010001;
// The measurement string selected to leave the first one, which makes the editor store it, and the
// one that gets a new variable. It holds a single variable at first.
constexpr int kSecondMeasurementString = 11010002;
// Caret positions count the characters before them. After "PT", the space, the opening mark and
// one character comes 5, in the middle of the first token; 9 lies just behind the opening mark of
// the second.
constexpr int kInsideSlopeDistance = 5;
constexpr int kInsidePointNumber = 9;
// The number that InsertVariable takes for the slope distance; the variable's nine-digit code ends
// in the same number, 031.
constexpr int kSlopeDistanceCode = 31;

void ClickOk(Sheet& sheet) { QTest::mouseClick(sheet.OkButton(), Qt::LeftButton); }

// Opens a format, puts the caret into a variable's token and works on the sheet that Enter opens
// there. Results are read from the editor's variables, from its code string or from the stored
// format.
class VariableOptionsTest : public DraloAppTest {
 protected:
  CDraloDoc* Open(const std::string& bytes) {
    const std::string path = suite_.write("variables.frt", bytes);
    EXPECT_NE(app_->OpenDocumentFile(path), nullptr);
    const auto documents = EditDocuments();
    return documents.empty() ? nullptr : documents.back();
  }
  // Returns the bytes instead of opening them, so that a test can change the header first.
  static std::string Fixture() {
    return ReadBytes(std::string(TERRAK_SOURCE_DIR) + "/format/editor/tests/data/fixture.frt");
  }
  // Selecting a block in the tree loads its string into the editor and stores the string that was
  // there before.
  static void Select(CDraloViewTree& tree, int blockId) { ASSERT_EQ(tree.TreeCtrl()->SelectByData(blockId), 1); }
  // textCursor() returns a copy, so the moved cursor has to be set again to take effect.
  static void Caret(CDraloViewEdit& editor, int position) {
    QTextCursor cursor = editor.Control().textCursor();
    cursor.setPosition(position);
    editor.Control().setTextCursor(cursor);
  }
  // Enter with the caret inside a token opens the sheet, which script must end.
  static void EditTokenAt(CDraloViewEdit& editor, int position, const std::function<void(Sheet&)>& script) {
    // The key press does not return until the sheet has ended, so the lines after this call see
    // the variable as the sheet left it.
    Caret(editor, position);
    WithModal<Sheet>(script, [&] { QTest::keyClick(&editor.Control(), Qt::Key_Return); });
  }
  // Valid for the sheet of an output variable, whose first page has this class; the profile's
  // sheet has another one there.
  static CDraloExpVarPage& OptionsPage(Sheet& sheet) { return static_cast<CDraloExpVarPage&>(*sheet.GetPage(0)); }
};

// Follows a width from the field through the variable in the editor and the stored string to the
// saved file.
TEST_F(VariableOptionsTest, WidthsBeyondTheStringLengthAreRefusedAndAValidChangeReachesTheSavedFormat) {
  struct Refusal {
    const char* typed;
    const char* message;
  } const refusals[] = {
      {"21", "请输入一个介于 1 和 20 之间的整数。"},
      {"0", "请输入一个介于 1 和 20 之间的整数。"},
  };
  // Done before Start, so that the program reads the changed template. The page's upper limit is
  // then 20, and 21 and 0 lie just outside on either side.
  suite_.editTemplates("StrLength=30", "StrLength=20");
  ASSERT_TRUE(Start());
  CDraloDoc* document = Open(Fixture());
  ASSERT_NE(document, nullptr);
  CDraloViewTree& tree = *document->GetTreeView();
  CDraloViewEdit& editor = *document->GetEditView();
  Select(tree, kMeasurementString);
  EditTokenAt(editor, kInsideSlopeDistance, [&](Sheet& sheet) {
    EXPECT_EQ(sheet.windowTitle(), QString::fromUtf8("输出变量的格式选项"));
    ASSERT_EQ(sheet.GetPageCount(), 2);
    CDraloExpVarPage& page = OptionsPage(sheet);
    EXPECT_EQ(page.m_nMaxWidth, 20);
    EXPECT_EQ(page.GetDlgItemText(CDraloExpVarPage::IDC_NAME), QString::fromUtf8("斜距"));
    EXPECT_EQ(page.GetDlgItemText(CDraloExpVarPage::IDC_WIDTH), QStringLiteral("12"));
    // A double is always converted with "lf".
    EXPECT_FALSE(page.GetDlgItem(CDraloExpVarPage::IDC_REPRESENTATION)->isEnabled());
    for (const Refusal& refusal : refusals) {
      SCOPED_TRACE(refusal.typed);
      prompt_.clear();
      SetEditText(page, CDraloExpVarPage::IDC_WIDTH, refusal.typed);
      ClickOk(sheet);
      EXPECT_TRUE(sheet.isVisible());
      EXPECT_EQ(sheet.GetActiveIndex(), 0);
      ASSERT_EQ(prompt_.shown().size(), 1u);
      EXPECT_EQ(prompt_.shown().front().text, refusal.message);
    }
    // The refused widths have not reached the variable, although OK was pressed twice.
    EXPECT_EQ(editor.Variable(0)->m_nLength, 12);
    SetEditText(page, CDraloExpVarPage::IDC_WIDTH, "15");
    SetEditText(page, CDraloExpVarPage::IDC_PRECISION, "4");
    ClickOk(sheet);
  });
  ASSERT_NE(editor.Variable(0), nullptr);
  EXPECT_EQ(editor.Variable(0)->m_nLength, 15);
  EXPECT_EQ(editor.Variable(0)->m_nPrecision, 4);
  EXPECT_TRUE(editor.IsModified());
  EXPECT_TRUE(document->IsModified());

  // Moving on stores the string; the saved format holds the new specification.
  Select(tree, kSecondMeasurementString);
  std::string text, codes, applications;
  ASSERT_TRUE(document->GetFormat()->DescribeFormatString(kMeasurementString, text, codes, applications, nullptr));
  // The slope distance was %12.3lf and now has width 15 and precision 4. The point number, which
  // was not edited, keeps %-8.5s.
  EXPECT_EQ(text, "PT %15.4lf %-8.5s");
  const std::string path = suite_.file("variables.frt");
  ASSERT_TRUE(document->DoSave(path, false));
  // Compares the whole file with an expected one, so a change anywhere else in the format would
  // fail as well.
  EXPECT_EQ(ReadBytes(path),
            ReadBytes(std::string(TERRAK_SOURCE_DIR) + "/format/editor/tests/data/variable_options.frt"));
}

// In the variable, -1 stands for no width and no precision. Such a part is left out of the
// specification: %-8.5s becomes %-s, and the minus for left alignment stays.
TEST_F(VariableOptionsTest, EmptyWidthAndPrecisionMeanNone) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = Open(Fixture());
  ASSERT_NE(document, nullptr);
  CDraloViewEdit& editor = *document->GetEditView();
  Select(*document->GetTreeView(), kMeasurementString);
  // The point number is a string whose precision 5 can be taken away, and given back.
  EditTokenAt(editor, kInsidePointNumber, [&](Sheet& sheet) {
    CDraloExpVarPage& page = OptionsPage(sheet);
    SetEditText(page, CDraloExpVarPage::IDC_WIDTH, "");
    SetEditText(page, CDraloExpVarPage::IDC_PRECISION, "");
    ClickOk(sheet);
  });
  EXPECT_EQ(editor.Variable(1)->m_nLength, -1);
  EXPECT_EQ(editor.Variable(1)->m_nPrecision, -1);
  // Opened a second time to see that -1 is shown as an empty field, not as a number, and that OK
  // accepts it unchanged.
  EditTokenAt(editor, kInsidePointNumber, [&](Sheet& sheet) {
    CDraloExpVarPage& page = OptionsPage(sheet);
    EXPECT_EQ(page.GetDlgItemText(CDraloExpVarPage::IDC_WIDTH), QString());
    EXPECT_EQ(page.GetDlgItemText(CDraloExpVarPage::IDC_PRECISION), QString());
    ClickOk(sheet);
    EXPECT_FALSE(sheet.isVisible());
  });
  std::string text, codes, applications;
  // Asks the editor itself, since the string has not been stored in the format yet.
  ASSERT_TRUE(editor.GetFormatString(text, codes, applications));
  EXPECT_EQ(text, "PT %12.3lf %-s");
}

// A new variable takes its length unit from the header. With "#L" at 0 it starts in instrument
// units, with the unit list disabled until the box is cleared.
TEST_F(VariableOptionsTest, AFormatWithInstrumentUnitsGivesANewVariableTheInstrumentUnit) {
  std::string bytes = Fixture();
  bytes.replace(bytes.find("#LM"), 3, "#L0");
  ASSERT_TRUE(Start());
  CDraloDoc* document = Open(bytes);
  ASSERT_NE(document, nullptr);
  CDraloViewEdit& editor = *document->GetEditView();
  Select(*document->GetTreeView(), kSecondMeasurementString);
  editor.InsertVariable(kSlopeDistanceCode);
  ASSERT_EQ(editor.VariableNames().size(), 2u);
  ASSERT_NE(editor.Variable(1), nullptr);
  EXPECT_EQ(editor.Variable(1)->m_nUnitCode, 0);
  // The caret stands right after the new token.
  const int insideToken = editor.Control().textCursor().position() - 2;
  EditTokenAt(editor, insideToken, [&](Sheet& sheet) {
    CDraloExpVarPage& page = OptionsPage(sheet);
    EXPECT_FALSE(page.GetDlgItem(CDraloExpVarPage::IDC_UNIT)->isEnabled());
    EXPECT_TRUE(qobject_cast<QCheckBox*>(page.GetDlgItem(CDraloExpVarPage::IDC_INSTRUMENT_UNIT))->isChecked());
    EXPECT_EQ(page.m_bUnitSelectable, 0);
    ClickOk(sheet);
  });
  // The unit code was 0 after inserting; OK stores the page's own code for instrument units
  // instead.
  EXPECT_EQ(editor.Variable(1)->m_nUnitCode, CDraloExpVarPage::kInstrumentUnitCode);
  // Unticking "使用仪器单位" lets the user choose a unit of the profile.
  EditTokenAt(editor, insideToken, [&](Sheet& sheet) {
    CDraloExpVarPage& page = OptionsPage(sheet);
    qobject_cast<QCheckBox*>(page.GetDlgItem(CDraloExpVarPage::IDC_INSTRUMENT_UNIT))->click();
    auto* units = qobject_cast<QComboBox*>(page.GetDlgItem(CDraloExpVarPage::IDC_UNIT));
    ASSERT_TRUE(units->isEnabled());
    ASSERT_EQ(units->count(), 2);
    // The second of the two units offered has the code 21, which the variable must hold after OK.
    units->setCurrentIndex(1);
    ClickOk(sheet);
  });
  EXPECT_EQ(editor.Variable(1)->m_nUnitCode, 21);
}

// The first digit of a variable's code is the sum of its flags. The double starts with 1 and, with
// all three ticked, gets 1 + 2 + 4 = 7. The string starts with 0 and is offered a single flag,
// worth 4.
TEST_F(VariableOptionsTest, TheVariablesOwnFlagsAreEditedWithoutApplyToAllAndStoredInItsCode) {
  struct Case {
    const char* what;
    int caret;
    int offered;             // flags listed for the variable
    std::string codeBefore;  // the variable's code in the editor
    std::string codeAfter;   // after ticking every flag offered
  } const cases[] = {
      {"a double is offered every flag", kInsideSlopeDistance, 3, "120209031", "720209031"},
      {"a string only the flags valid for every type", kInsidePointNumber, 1, "000011002", "400011002"},
  };
  ASSERT_TRUE(Start());
  CDraloDoc* document = Open(Fixture());
  ASSERT_NE(document, nullptr);
  CDraloViewEdit& editor = *document->GetEditView();
  Select(*document->GetTreeView(), kMeasurementString);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int index = c.caret == kInsideSlopeDistance ? 0 : 1;
    // The codes of all variables stand in one string, nine characters each, so the second
    // variable's code begins at 9.
    EXPECT_EQ(editor.VariableCodes().substr(static_cast<std::size_t>(index) * 9, 9), c.codeBefore);
    EditTokenAt(editor, c.caret, [&](Sheet& sheet) {
      sheet.GetTabControl()->setCurrentIndex(1);
      auto& page = static_cast<CDraloVariableFlagsPage&>(*sheet.GetPage(1));
      ASSERT_EQ(sheet.GetActiveIndex(), 1);
      // The same page class serves the profile's sheet, where this box is on view; for a single
      // variable it must be hidden.
      EXPECT_FALSE(page.GetDlgItem(CDraloVariableFlagsPage::IDC_APPLY_TO_ALL)->isVisibleTo(&page));
      EXPECT_FALSE(page.GetDlgItem(CDraloVariableFlagsPage::IDC_APPLY_GROUP)->isVisibleTo(&page));
      CDraloFlagsReportView* report = page.Report();
      ASSERT_NE(report, nullptr);
      ASSERT_EQ(report->GetCount(), c.offered);
      for (int row = 0; row < report->GetCount(); ++row)
        report->GetListCtrl().topLevelItem(row)->setCheckState(0, Qt::Checked);
      ClickOk(sheet);
    });
    EXPECT_EQ(editor.VariableCodes().substr(static_cast<std::size_t>(index) * 9, 9), c.codeAfter);
  }
  // The profile's flags, which new variables start from, stay as they were.
  EXPECT_EQ(ReadBytes(suite_.profilePath()).find("Value2=1"), std::string::npos);
}

// The width 9 would be valid, so it is Cancel alone that keeps it from the variable. Neither the
// editor nor the document may count as modified, or closing would ask about saving.
TEST_F(VariableOptionsTest, CancelLeavesTheVariableAndTheDocumentUnchanged) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = Open(Fixture());
  ASSERT_NE(document, nullptr);
  CDraloViewEdit& editor = *document->GetEditView();
  Select(*document->GetTreeView(), kMeasurementString);
  EditTokenAt(editor, kInsideSlopeDistance, [&](Sheet& sheet) {
    SetEditText(OptionsPage(sheet), CDraloExpVarPage::IDC_WIDTH, "9");
    sheet.EndDialog(platform::ui::IDCANCEL);
  });
  EXPECT_EQ(editor.Variable(0)->m_nLength, 12);
  EXPECT_FALSE(editor.IsModified());
  EXPECT_FALSE(document->IsModified());
}

}  // namespace
}  // namespace dralo::test
