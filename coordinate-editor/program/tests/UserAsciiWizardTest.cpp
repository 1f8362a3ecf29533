// The user-ASCII import wizard walked offscreen: the file's lines, the refused keyword, the
// separators, assignments dropped when the column count changes, the Next rule, Finish
// without a name, Back on the first page and Cancel. Screenshots go to the artefacts.
#include "coordinate-editor/points/AsciiExportSettings.h"
#include "coordinate-editor/points/MirelPointFile.h"
#include "coordinate-editor/program/MirelFrames.h"
#include "coordinate-editor/program/UserAsciiWizard.h"
#include "maker/txq002/UserAsciiFile.h"
#include "MirelFixture.h"
#include "tools/testsupport/ModalScript.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstring>
#include <string>
#include <vector>

namespace {

using UserAsciiFile::_USERDEFTEMPLATE;

// Drives the import wizard through its real sheet and pages, from reading the file's lines to a
// template that can read the file again. A script acts on the sheet while it is modal, and the
// outcome is checked after it closes. The template record belongs to the fixture and is changed in
// place, so a script can follow what each page stores. Other tests work on the preview view alone,
// without a sheet. The last one exports points and imports them again through a wizard-made
// template.
struct LinesCase {
  const char* name;
  std::string bytes;
  bool readable;
  std::vector<std::string> lines;
};

TEST(WizardLines, TheFileRules) {
  // GBK bytes at the very end, with no line end after them, must come back whole.
  const std::string gbkEnd = "P9;1;2;\xb5\xe3";  // ends in "点"
  // Blanks count differently by place: blank lines at the end are dropped, while an empty line
  // inside is kept as one blank. An empty file is readable with no lines, but a file of nothing
  // but blanks is refused. The last two cases show that the length of a line matters and not that
  // of the file: one line of 40000 characters is refused, while two of 20000 pass.
  const std::vector<LinesCase> cases = {
      {"LastLineWithoutLineEnd", "A;1\r\nB;2", true, {"A;1", "B;2"}},
      {"TrailingBlankLinesDropped", "A;1\n\n \r\n\t\n", true, {"A;1"}},
      {"EmptyLineInsideIsOneBlank", "A;1\n\nB;2\n", true, {"A;1", " ", "B;2"}},
      {"LastLineEndingInNonAscii", gbkEnd, true, {gbkEnd}},
      {"EmptyFile", "", true, {}},
      {"NothingButBlanks", " \r\n \t", false, {}},
      {"APieceWithoutLineFeed", std::string(40000, 'x') + "\n", false, {}},
      {"LongFileInPieces", std::string(20000, 'a') + "\n" + std::string(20000, 'b') + "\nc", true,
       {std::string(20000, 'a'), std::string(20000, 'b'), "c"}},
  };
  testsupport::TempDir dir;
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts with an old entry, so the empty file passes only if the reader clears the list.
    std::vector<std::string> lines{"stale"};
    EXPECT_EQ(mirel::ReadWizardLines(dir.write("点.txt", c.bytes), lines), c.readable);
    // The list is compared for readable files only; what a refused file leaves in it is not part
    // of the rule.
    if (c.readable) EXPECT_EQ(lines, c.lines);
  }
  std::vector<std::string> lines;
  EXPECT_FALSE(mirel::ReadWizardLines(dir.file("missing.txt"), lines));
  // A directory is refused just as a missing file is.
  EXPECT_FALSE(mirel::ReadWizardLines(dir.path(), lines));
}

// Each test gets a freshly initialised record and its own directory. The helpers reach buttons and
// boxes by control ID, so the scripts press what a user would press.
class WizardWalk : public MirelTest {
 protected:
  WizardWalk() { UserAsciiFile::IUserAsciiFile::InitializeTemplate(&record_); }

  static QPushButton* button(CUserAsciiWizardSheet& sheet, int id) {
    return qobject_cast<QPushButton*>(sheet.GetDlgItem(id));
  }
  static void next(CUserAsciiWizardSheet& sheet) { button(sheet, CPropertySheetEx::ID_WIZNEXT)->click(); }
  static void back(CUserAsciiWizardSheet& sheet) { button(sheet, CPropertySheetEx::ID_WIZBACK)->click(); }
  // Asks for visible as well as enabled, since a hidden button can still be enabled.
  static bool nextEnabled(CUserAsciiWizardSheet& sheet) {
    QPushButton* next = button(sheet, CPropertySheetEx::ID_WIZNEXT);
    return next->isVisible() && next->isEnabled();
  }
  // Pending layout and paint events run first, so that the picture shows the page as it now
  // stands.
  static void shot(CUserAsciiWizardSheet& sheet, const std::string& name) {
    QApplication::processEvents();
    sheet.grab().save(QString::fromStdString(testsupport::artifactPath(name + ".png")));
  }
  // setChecked signals only a change of state, so a box that already has the wanted state triggers
  // nothing. The assertion leaves this helper alone; the calling script goes on.
  static void check(platform::ui::PropertyPage& page, int id, bool on) {
    auto* box = qobject_cast<QCheckBox*>(page.GetDlgItem(id));
    ASSERT_NE(box, nullptr);
    box->setChecked(on);
  }
  static std::vector<int> codes(const _USERDEFTEMPLATE& record) {
    std::vector<int> list;
    for (const auto& column : record.columns) list.push_back(column.code);
    return list;
  }

  // The wizard call blocks in its modal loop while the script works on the sheet, so the script
  // has to end the sheet itself, by Finish, Back or reject. A failed ASSERT in a script returns
  // from the script only, and the checks after run() still take place.
  int run(const std::string& path, const std::function<void(CUserAsciiWizardSheet&)>& script) {
    int result = 0;
    testsupport::whileModal<CUserAsciiWizardSheet>(script, [&] { result = mirel::RunUserAsciiWizard(path, record_, nullptr); });
    return result;
  }

  testsupport::TempDir dir_;
  _USERDEFTEMPLATE record_;
};

TEST_F(WizardWalk, SeparatedFileFromKeywordToFinishWithoutName) {
  // Five lines, of which two start with the keyword. In these a tab, a blank and a "#" each part
  // two values, so all three separators are needed to get four columns.
  const std::string path = dir_.write("points.txt", "HEAD\nPT P1\t1 2#3\n\nPT P2\t4 5#6\nEND");
  const int result = run(path, [&](CUserAsciiWizardSheet& sheet) {
    ASSERT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.DataLineCount(), 5);
    CPicEdit* keyword = sheet.m_page1.PicEdit(mirel::IDC_KEYWORD);
    // The text is set from code, so the page's change handler is called by hand after it. No line
    // starts with "ZZ".
    keyword->setText(QStringLiteral("ZZ"));
    sheet.m_page1.OnChangeKeyword();
    EXPECT_EQ(keyword->text(), QString());  // refused: the previous keyword returns
    EXPECT_EQ(sheet.DataLineCount(), 5);
    // The blank belongs to the keyword and is cut off with it, so the preview lines start directly
    // with "P1" and "P2".
    keyword->setText(QStringLiteral("PT "));
    sheet.m_page1.OnChangeKeyword();
    EXPECT_EQ(sheet.DataLineCount(), 2);
    EXPECT_EQ(sheet.m_previewLines, (std::vector<std::string>{"P1\t1 2#3", "P2\t4 5#6"}));
    ASSERT_NE(sheet.m_page1.View(), nullptr);
    EXPECT_EQ(sheet.m_page1.View()->GetColumnTitle(0), "Line");
    EXPECT_EQ(sheet.m_page1.View()->GetColumnTitle(1), "File Data");
    shot(sheet, "wizard-page1");

    next(sheet);
    ASSERT_EQ(sheet.GetActiveIndex(), 1);
    // The keyword is in the record once Next has left the first page.
    EXPECT_STREQ(record_.keyword, "PT ");
    EXPECT_STREQ(record_.separators, ";,");  // an empty set starts as ";,"
    check(sheet.m_page2, mirel::IDC_SEP_SEMICOLON, false);
    check(sheet.m_page2, mirel::IDC_SEP_COMMA, false);
    check(sheet.m_page2, mirel::IDC_SEP_TAB, true);
    check(sheet.m_page2, mirel::IDC_SEP_SPACE, true);
    // The character is entered before its box is ticked, so it is there when the tick takes it
    // into the set.
    qobject_cast<QLineEdit*>(sheet.m_page2.GetDlgItem(mirel::IDC_SEP_OTHER_TEXT))->setText(QStringLiteral("#"));
    check(sheet.m_page2, mirel::IDC_SEP_OTHER, true);
    // The separators reach the record at once, without Next, and the preview is already split into
    // four columns.
    EXPECT_STREQ(record_.separators, "\t #");
    EXPECT_EQ(sheet.m_page2.View()->columnCount(), 4);
    shot(sheet, "wizard-page2-separated");

    next(sheet);
    ASSERT_EQ(sheet.GetActiveIndex(), 2);
    EXPECT_EQ(record_.columns.size(), 4u);
    // Next asks for a usable set of coordinates: X with Y, H alone, or all three. X alone and X
    // with H keep it disabled, and a point number is not required.
    EXPECT_FALSE(nextEnabled(sheet));
    CUserAsciiWizardPage3& page3 = sheet.m_page3;
    page3.AssignColumn(1, mirel::ID_ASSIGN_X);
    EXPECT_FALSE(nextEnabled(sheet));  // X alone
    EXPECT_TRUE(page3.Menu().IsGreyed(mirel::ID_ASSIGN_X));
    page3.AssignColumn(3, mirel::ID_ASSIGN_X);  // greyed: each field to one column
    // The second X is ignored and column 1 keeps it. A code of 0 marks a column without a field.
    EXPECT_EQ(codes(record_), (std::vector<int>{0, 2, 0, 0}));
    page3.AssignColumn(2, mirel::ID_ASSIGN_Y);
    EXPECT_TRUE(nextEnabled(sheet));  // X and Y
    EXPECT_EQ(page3.View()->GetColumnTitle(2), "Y");
    EXPECT_EQ(page3.Menu().TextOfCode(UserAsciiFile::kFieldY), QStringLiteral("Y"));
    EXPECT_EQ(page3.Menu().TextOfCode(UserAsciiFile::kFieldH), QString());
    // Clearing the columns also frees their menu items, so X can be given out again below.
    page3.ClearAllColumns();
    EXPECT_FALSE(page3.Menu().IsGreyed(mirel::ID_ASSIGN_X));
    page3.AssignColumn(3, mirel::ID_ASSIGN_H);
    EXPECT_TRUE(nextEnabled(sheet));  // H alone
    page3.AssignColumn(0, mirel::ID_ASSIGN_POINT_NUMBER);
    page3.AssignColumn(1, mirel::ID_ASSIGN_X);
    EXPECT_FALSE(nextEnabled(sheet));  // X and H
    page3.AssignColumn(2, mirel::ID_ASSIGN_Y);
    EXPECT_EQ(codes(record_), (std::vector<int>{1, 2, 3, 4}));
    shot(sheet, "wizard-page3");

    back(sheet);  // the separators change the column count: assignments go
    ASSERT_EQ(sheet.GetActiveIndex(), 1);
    // Without "#" the line "P1, 1, 2#3" has three columns instead of four.
    check(sheet.m_page2, mirel::IDC_SEP_OTHER, false);
    next(sheet);
    EXPECT_EQ(codes(record_), (std::vector<int>{0, 0, 0}));
    back(sheet);
    // The Other edit shows the stored set's other characters: none now.
    EXPECT_EQ(qobject_cast<QLineEdit*>(sheet.m_page2.GetDlgItem(mirel::IDC_SEP_OTHER_TEXT))->text(), QString());
    // The character has to be typed again, because unticking the box took it out of the stored
    // set. The count returns to four, but the earlier assignments do not come back.
    qobject_cast<QLineEdit*>(sheet.m_page2.GetDlgItem(mirel::IDC_SEP_OTHER_TEXT))->setText(QStringLiteral("#"));
    check(sheet.m_page2, mirel::IDC_SEP_OTHER, true);
    next(sheet);
    EXPECT_EQ(codes(record_), (std::vector<int>{0, 0, 0, 0}));
    ASSERT_EQ(sheet.GetActiveIndex(), 2);
    page3.AssignColumn(0, mirel::ID_ASSIGN_POINT_NUMBER);
    page3.AssignColumn(1, mirel::ID_ASSIGN_X);
    page3.AssignColumn(2, mirel::ID_ASSIGN_Y);
    page3.AssignColumn(3, mirel::ID_ASSIGN_H);
    next(sheet);
    ASSERT_EQ(sheet.GetActiveIndex(), 3);
    shot(sheet, "wizard-page4");
    // No name was entered on the last page, and Finish still closes the wizard with success.
    button(sheet, CPropertySheetEx::ID_WIZFINISH)->click();
  });
  EXPECT_EQ(result, mirel::kWizardFinished);
  EXPECT_STREQ(record_.name, "");
  EXPECT_EQ(record_.skipAtStart, 0);
  EXPECT_EQ(record_.skipAtEnd, 0);
  EXPECT_EQ(record_.unit, 1);
  EXPECT_EQ(record_.dataKind, 3);

  // The template the wizard made reads the file.
  std::unique_ptr<UserAsciiFile::IUserAsciiFile> file = UserAsciiFile::GetIUserAsciiFile();
  // Reads the same file with the finished record, to show that the template works outside the
  // wizard.
  file->SetTemplate(&record_);
  ASSERT_EQ(file->ReadFile(path.c_str()), UserAsciiFile::kReadOk);
  // "HEAD", the empty line and "END" lack the keyword and give no rows.
  ASSERT_EQ(file->GetRowCount(0), 2);
  EXPECT_STREQ(file->GetRow(1)->point->pointNumber, "P2");
  EXPECT_EQ(file->GetRow(1)->point->mask, 15);
  EXPECT_DOUBLE_EQ(file->GetRow(1)->point->h, 6);
}

TEST_F(WizardWalk, FixedFormatBreaksBecomeColumns) {
  const std::string path = dir_.write("fixed.txt", "P1  1000.00 2000.00\nP2  1001.00 2001.00\n");
  const int result = run(path, [&](CUserAsciiWizardSheet& sheet) {
    // The format is chosen before Next, as the second page then opens with break editing on.
    qobject_cast<QRadioButton*>(sheet.m_page1.GetDlgItem(mirel::IDC_FIXED))->click();
    next(sheet);
    ASSERT_EQ(sheet.GetActiveIndex(), 1);
    CListWizardView* view = sheet.m_page2.View();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->BreakEditing());
    // Each break takes two steps here: the view inserts it at a character position, then the ruler
    // records its index among the breaks.
    view->InsertBreak(4);
    view->Ruler().recordInsertion(0);
    view->InsertBreak(12);
    view->Ruler().recordInsertion(1);
    // The lines have 19 characters. Breaks at 4 and 12 leave widths of 4, 8 and 7, and the blank
    // after "1000.00" belongs to the second column.
    EXPECT_EQ(view->CharacterWidths(), (std::vector<int>{4, 8, 7}));
    shot(sheet, "wizard-page2-fixed");
    next(sheet);
    ASSERT_EQ(sheet.GetActiveIndex(), 2);
    sheet.m_page3.AssignColumn(0, mirel::ID_ASSIGN_POINT_NUMBER);
    sheet.m_page3.AssignColumn(1, mirel::ID_ASSIGN_X);
    sheet.m_page3.AssignColumn(2, mirel::ID_ASSIGN_Y);
    next(sheet);
    button(sheet, CPropertySheetEx::ID_WIZFINISH)->click();
  });
  EXPECT_EQ(result, mirel::kWizardFinished);
  EXPECT_EQ(record_.format, UserAsciiFile::kFormatFixed);
  ASSERT_EQ(record_.columns.size(), 3u);
  // Starts count characters from 0, so each column begins exactly at its break.
  EXPECT_EQ(record_.columns[1].start, 4);
  EXPECT_EQ(record_.columns[1].width, 8);
  EXPECT_EQ(record_.columns[2].start, 12);
}

TEST_F(WizardWalk, BackOnTheFirstPageCancelAndAnUnreadableFile) {
  const std::string path = dir_.write("points.txt", "P1;1;2\n");
  EXPECT_EQ(run(path, [&](CUserAsciiWizardSheet& sheet) { back(sheet); }), mirel::kWizardBack);
  EXPECT_EQ(run(path, [&](CUserAsciiWizardSheet& sheet) { sheet.reject(); }), mirel::kWizardCancelled);
  // These two calls run without a script that could close a sheet: an unreadable file has to end
  // as cancelled before any sheet waits for input.
  EXPECT_EQ(mirel::RunUserAsciiWizard(dir_.write("blank.txt", "  \r\n"), record_, nullptr), mirel::kWizardCancelled);
  EXPECT_EQ(mirel::RunUserAsciiWizard(dir_.file("missing.txt"), record_, nullptr), mirel::kWizardCancelled);
}

TEST_F(WizardWalk, TheRulerViewShowsToolTipsOnlyForTitlesThatDoNotFit) {
  CListWizardView view;
  view.resize(600, 200);
  view.SetLines({"P1 1000.000000000000", "P2 1001.000000000000"});
  // Leaves a first column of two characters, too narrow for "Point Number", and a second one of
  // 18, wide enough for "Y coordinate".
  view.InsertBreak(2);
  view.SetColumnTitle(0, "Point Number");
  view.SetColumnTitle(1, "X");
  view.EnableToolTips(true);
  view.show();
  QApplication::processEvents();
  view.HeaderHovered(2, QPoint(2, 2));
  EXPECT_EQ(view.ShownToolTip(), QStringLiteral("Point Number"));
  view.HeaderHovered(view.columnWidth(0) + 5, QPoint(view.columnWidth(0) + 5, 2));
  EXPECT_EQ(view.ShownToolTip(), QString());  // one character
  view.SetColumnTitle(1, "Y coordinate");
  view.HeaderHovered(view.columnWidth(0) + 6, QPoint(view.columnWidth(0) + 6, 2));
  EXPECT_EQ(view.ShownToolTip(), QString());  // fits
  view.EnableBreakEditing();
  // The click falls three characters into the second column and splits its 18 characters into 3
  // and 15.
  view.ClickAt(view.columnWidth(0) + 4 + 3 * view.Ruler().characterWidth());
  EXPECT_EQ(view.CharacterWidths(), (std::vector<int>{2, 3, 15}));
  // A double click on the first divider removes that break and joins 2 and 3 into 5.
  view.DividerDoubleClicked(0);
  EXPECT_EQ(view.CharacterWidths(), (std::vector<int>{5, 15}));
  // The list holds the click's insertion as 1 and the removal as -1, in that order. The direct
  // InsertBreak above leaves no entry.
  EXPECT_EQ(view.TakeBreakOperations(), (std::vector<int>{1, -1}));
}

// The preview's cells are cut from their lines by the breaks as they are shown, after every
// change of the breaks, the separators or the line numbers.
TEST_F(WizardWalk, ThePreviewShowsEachLineCutAtItsBreaks) {
  CListWizardView view;
  // Reads the cells through the model at the time of the call, so each use sees the current
  // breaks.
  const auto row = [&view](int r) {
    QStringList cells;
    for (int c = 0; c < view.columnCount(); ++c) cells << view.model()->index(r, c).data().toString();
    return cells;
  };
  view.SetLines({"P1 1000.5 2000", "P22 7 8"});
  EXPECT_EQ(row(1), (QStringList{"P22 7 8"}));
  view.InsertBreak(3);
  EXPECT_EQ(row(0), (QStringList{"P1 ", "1000.5 2000"}));
  EXPECT_EQ(row(1), (QStringList{"P22", " 7 8"}));
  // Splitting replaces the break set by hand. Each column is as wide as its longest cell and
  // shorter cells are filled with blanks: "7" grows to the six characters of "1000.5".
  view.SplitLines(" ", {"P1 1000.5 2000", "P22 7 8"}, true);
  EXPECT_EQ(view.model()->rowCount(), 2);
  EXPECT_EQ(row(0), (QStringList{"P1 ", "1000.5", "2000"}));
  EXPECT_EQ(row(1), (QStringList{"P22", "7     ", "8   "}));
  // Counting starts at 5, so the second row shows 6, right-aligned in four characters. The numbers
  // become column 0 and move the data columns one to the right, which is why X goes to column 2
  // below.
  view.AddLineNumbers(5);
  EXPECT_EQ(row(1), (QStringList{"   6", "P22", "7     ", "8   "}));
  EXPECT_EQ(view.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Line"));
  view.SetColumnTitle(2, "X");
  EXPECT_EQ(view.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("X"));
  view.DeleteAllRows();
  EXPECT_EQ(view.model()->rowCount(), 0);
}

// Exports with the sheet's choices already made, imports through the wizard.
class RoundTripPort : public mirel::UserAsciiPort {
 public:
  // With no template file and no stored template to offer, the import goes through the wizard.
  std::string openTemplate() override { return {}; }
  int runUserAsciiWizard(const std::string& path, _USERDEFTEMPLATE& record) override {
    return mirel::RunUserAsciiWizard(path, record, nullptr);
  }
  bool fetchStoredTemplate(const std::string&, _USERDEFTEMPLATE&) override { return false; }
  // Accepts the export without showing anything, so the settings have to be stored beforehand.
  bool runAsciiExportSheet() override { return true; }
};

TEST_F(WizardWalk, ExportedPointsComeBackThroughAWizardMadeTemplate) {
  mirel::AsciiExportSettings settings;
  settings.headText = "Baustelle";
  // Both parts are written before the export, which takes its head text and columns from them.
  mirel::WriteAsciiExportGeneral(settings);
  mirel::WriteAsciiExportColumns(settings);
  mirel::CMirelPointFile exported;
  // Five decimals write 1000.125 and the other values in full, so they can be compared as equal
  // after the return trip.
  exported.m_unitSettings = mirel::UnitSettings{5, mirel::kUnitMetre};
  // One point for each state: position with height, height only and position only, the last with a
  // negative X.
  exported.m_points = {point("P1", 2000.5, 1000.125, 12.25, mirel::kStatePositionHeight, "BAUM"),
                       point("H2", 0, 0, 7.5, mirel::kStateHeight), point("P3", -3.5, 4, 0, mirel::kStatePosition)};
  RoundTripPort port;
  const std::string path = dir_.file("round.txt");
  ASSERT_EQ(exported.ExportAscii(path, port), 1);

  mirel::CMirelPointFile imported;
  testsupport::whileModal<CUserAsciiWizardSheet>(
      [&](CUserAsciiWizardSheet& sheet) {
        // Rows count from 1, so 3 is the first point line.
        sheet.m_page1.PicEdit(mirel::IDC_START_ROW)->setText(QStringLiteral("3"));  // head line and heading row
        sheet.m_page1.OnChangeStartRow();
        next(sheet);
        check(sheet.m_page2, mirel::IDC_SEP_SEMICOLON, false);
        check(sheet.m_page2, mirel::IDC_SEP_COMMA, false);
        check(sheet.m_page2, mirel::IDC_SEP_TAB, true);
        next(sheet);
        // In the order of the exported columns, where X comes before Y.
        const int items[] = {mirel::ID_ASSIGN_POINT_NUMBER, mirel::ID_ASSIGN_X, mirel::ID_ASSIGN_Y, mirel::ID_ASSIGN_H,
                             mirel::ID_ASSIGN_CODE};
        for (int column = 0; column < 5; ++column) sheet.m_page3.AssignColumn(column, items[column]);
        next(sheet);
        button(sheet, CPropertySheetEx::ID_WIZFINISH)->click();
      },
      [&] { EXPECT_EQ(imported.ImportUserAscii(path, port), 1); });
  ASSERT_EQ(imported.m_points.size(), exported.m_points.size());
  for (std::size_t i = 0; i < exported.m_points.size(); ++i) {
    SCOPED_TRACE(i);
    const mirel::PointRecord& a = imported.m_points[i];
    const mirel::PointRecord& b = exported.m_points[i];
    EXPECT_EQ(mirel::fieldText(a.pointNumber), mirel::fieldText(b.pointNumber));
    EXPECT_EQ(mirel::fieldText(a.code), mirel::fieldText(b.code));
    // The state has to be found again from the cells that were filled, since blank coordinates
    // must not return as zeros.
    EXPECT_EQ(a.state, b.state);
    // Coordinates are compared only where the state says that they exist; the zeros given for H2's
    // position carry no meaning.
    if (mirel::hasPosition(b.state)) {
      EXPECT_DOUBLE_EQ(a.x, b.x);
      EXPECT_DOUBLE_EQ(a.y, b.y);
    }
    if (mirel::hasHeight(b.state)) EXPECT_DOUBLE_EQ(a.h, b.h);
  }
}

}  // namespace
