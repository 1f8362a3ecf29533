// The grid view's edge cases: rows after New and deletion, the row-number width, typing
// over a point number, Enter actions, sorting, the data check, the clipboard, units and the
// write-back of the coordinate state. Screenshots go to the artefacts.
#include "MirelFixture.h"

#include "coordinate-editor/program/PointCheck.h"
#include "platform/profile/PrivateProfile.h"
#include "tools/testsupport/ShownText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <functional>

namespace {

using mirel::PointRecord;

// Calls the view's command handlers, or sends real key presses, and then compares the grid's cells
// with the document's records and with the messages that were shown. Grid rows and columns count
// from 1 while the records count from 0, so row 1 is GetPoints()[0]; a freshly filled list ends in
// an empty row that has a record of its own. The columns are point number, X, Y, H, code and then
// the attributes, but point() takes Y before X. Commands act on the selection or on the active
// cell, so a test sets these first; where it moves to a single cell it clears the old selection.
TEST_F(MirelTest, ANewDocumentShowsOneEmptyRowAndDeletingItLeavesOne) {
  AnsweredView& view = makeView();
  EXPECT_EQ(view.RowCount(), 1);
  EXPECT_EQ(view.Grid().GetMaxRows(), 1);
  ASSERT_EQ(document_->GetPoints().size(), 1u);
  EXPECT_TRUE(mirel::IsAllZero(document_->GetPoints()[0]));
  EXPECT_FALSE(view.IsChanged());
  // Row 1 is the empty row itself. Taking it out leaves a list that looks the same, yet the
  // document counts as changed.
  selectRows(1, 1);
  view.OnDeleteSelectedRows();
  EXPECT_EQ(view.RowCount(), 1);
  EXPECT_EQ(view.Grid().GetMaxRows(), 1);
  EXPECT_EQ(document_->GetPoints().size(), 1u);
  EXPECT_TRUE(view.IsChanged());
  screenshot("mirel-new-document");
}

TEST_F(MirelTest, TheRowNumbersWidenAtAThousandRowsAndNarrowBelow) {
  std::vector<PointRecord> points;
  // 998 points and the empty row make 999 rows, the most that still get the narrow row numbers; a
  // single insert then reaches 1000.
  for (int i = 1; i <= 998; ++i) points.push_back(point(std::to_string(i), i, i, 0, mirel::kStatePosition));
  AnsweredView& view = makeView(points);
  ASSERT_EQ(view.RowCount(), 999) << "998 points and the empty row";
  EXPECT_DOUBLE_EQ(view.Grid().GetColWidth(0), CMirelView::kNarrowRowNumbers);
  view.Grid().SetCol(1);
  view.Grid().SetRow(5);
  view.Grid().SetAction(platform::grid::ActionActiveCell);
  // The new row goes in at the active row, so it becomes row 5, numbers()[4], and the point that
  // stood there moves down to numbers()[5].
  view.OnInsertRow();
  EXPECT_EQ(view.RowCount(), 1000);
  EXPECT_DOUBLE_EQ(view.Grid().GetColWidth(0), CMirelView::kWideRowNumbers);
  EXPECT_EQ(numbers()[4], "") << "the new row stands before row 5";
  EXPECT_EQ(numbers()[5], "5");
  // Only the row-number column changes its width; the data columns keep theirs.
  EXPECT_DOUBLE_EQ(view.Grid().GetColWidth(2), CMirelView::kColumnWidth);
  selectRows(5, 5);
  view.OnDeleteSelectedRows();
  EXPECT_EQ(view.RowCount(), 999);
  EXPECT_DOUBLE_EQ(view.Grid().GetColWidth(0), CMirelView::kNarrowRowNumbers);
  EXPECT_EQ(numbers()[4], "5");
}

TEST_F(MirelTest, TypingALetterOverAPointNumberReplacesIt) {
  AnsweredView& view = makeView({point("OLD1", 1, 2, 0, mirel::kStatePosition)});
  view.show();
  view.Grid().setFocus();
  view.Grid().SetCol(1);
  view.Grid().SetRow(1);
  view.Grid().SetAction(platform::grid::ActionActiveCell);
  QApplication::processEvents();
  // The key goes through the grid's own event handling here, while the second half of the test
  // calls OnGridKeyDown directly.
  QTest::keyClick(&view.Grid(), Qt::Key_Q);
  EXPECT_FALSE(cell(1, 1).startsWith(QStringLiteral("OLD"))) << "the old number is gone";
  EXPECT_FALSE(mirel::fieldText(document_->GetPoints()[0].pointNumber).starts_with("OLD"));
  // Another column keeps its text.
  short key = 'Q';
  // Row 1 is still the active row, so only the column has to be set before the cell is activated
  // again.
  view.Grid().SetCol(5);
  view.Grid().SetAction(platform::grid::ActionActiveCell);
  type(5, 1, "KEEP");
  view.OnGridKeyDown(key, 0);
  EXPECT_EQ(cell(5, 1), "KEEP");
}

TEST_F(MirelTest, EnterSetsTheGridsEnterActionFromTheCell) {
  AnsweredView& view = makeView({point("1", 1, 2, 0, mirel::kStatePosition)});
  // The cases below rest on this count: with five columns shown, column 5 is the one from which
  // Enter goes on to the next row.
  ASSERT_EQ(view.ShownColumns(), 5) << "point number, X, Y, H and code shown by default";
  struct Case {
    long col;
    long row;
    long action;
    long rowsAfter;
  } cases[] = {
      {1, 1, platform::grid::EnterStay, 2},        // a point number
      {2, 1, platform::grid::EnterStay, 2},        // a number
      {4, 1, platform::grid::EnterNextColumn, 2},  // an empty H
      {5, 1, platform::grid::EnterNextRow, 2},     // the last shown column
      {5, 2, platform::grid::EnterNextRow, 3},     // ... on the last row: a row is added
  };
  // The order matters: one point and the empty row make 2 rows, and only the case on row 2 adds a
  // third. Placed earlier, it would upset the row counts of the cases after it.
  for (const Case& c : cases) {
    view.Grid().SetCol(c.col);
    view.Grid().SetRow(c.row);
    view.Grid().SetAction(platform::grid::ActionActiveCell);
    // 13 is the carriage return code that the Enter key gives.
    short key = 13;
    view.OnGridKeyDown(key, 0);
    EXPECT_EQ(view.Grid().GetEditEnterAction(), c.action) << c.col << "," << c.row;
    EXPECT_EQ(view.RowCount(), c.rowsAfter) << c.col << "," << c.row;
  }
}

TEST_F(MirelTest, HeadingClicksSortByNumberThenByText) {
  AnsweredView& view = makeView({point("10", 1, 1, 0, 1), point("", 0, 0, 5, 2), point("9", 2, 2, 0, 1),
                                 point("2", 3, 3, 0, 1)});
  // Row 0 is the heading. The first click sorts upwards and compares as numbers, 2 < 9 < 10, where
  // a text order would put "10" first. The point without a number and the empty row go to the end.
  view.OnGridClick(1, 0);
  EXPECT_EQ(numbers(), (std::vector<std::string>{"2", "9", "10", "", ""}));
  EXPECT_EQ(cell(1, 1), "2");
  EXPECT_TRUE(view.IsChanged());
  // A second click on the same heading turns the order round, but the rows without a number stay
  // last.
  view.OnGridClick(1, 0);
  EXPECT_EQ(numbers(), (std::vector<std::string>{"10", "9", "2", "", ""}));
  EXPECT_EQ(cell(1, 3), "2");
  // Row 2 holds "9" after the downward sort, so this replaces it. With "A1" among the numbers the
  // third click, upwards again, compares all of them as text: "10" < "2" < "A1".
  type(1, 2, "A1");
  view.OnGridClick(1, 0);
  EXPECT_EQ(numbers(), (std::vector<std::string>{"10", "2", "A1", "", ""}));
  screenshot("mirel-sorted");
}

TEST_F(MirelTest, CheckDataListsTheFirstHundredOfTwoHundredFiftyBadRows) {
  std::vector<PointRecord> points;
  for (int i = 1; i <= 250; ++i) points.push_back(point(std::to_string(i), 1, 0, 0, mirel::kStateYOnly));
  // A point with only a height is valid, so row 251 is not a bad row.
  points.push_back(point("H", 0, 0, 7, mirel::kStateHeight));
  AnsweredView& view = makeView(points);
  view.OnCheckData();
  ASSERT_EQ(prompt_.shown().size(), 1u);
  const std::string text = prompt_.shown()[0].text;
  // A position of 0 pins the text to the start of the message; finding it further in would not do.
  EXPECT_EQ(text.rfind("Invalid data detected!\n\nLine Number:  1, 2, 3, ", 0), 0u) << text;
  EXPECT_TRUE(text.ends_with("99, 100  ...")) << text;
  // The list breaks off after row 100, so the number of the next bad row must not occur anywhere
  // in the text.
  EXPECT_EQ(text.find("101"), std::string::npos);
  EXPECT_EQ(prompt_.shown()[0].icon, platform::prompt::Icon::Information);

  makeView({point("H", 0, 0, 7, mirel::kStateHeight)});
  // The first message would otherwise still be in the list, and the size and index below would
  // refer to both checks.
  prompt_.clear();
  view_->OnCheckData();
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_EQ(prompt_.shown()[0].text, "Data is availability!");
}

TEST_F(MirelTest, TwoRowsPastedBelowTheEndAddRowsAndKeepTheirColumns) {
  AnsweredView& view =
      makeView({point("A", 10.123456, 20.654321, 3, mirel::kStatePositionHeight, "C1"), point("B", 11, 21, 0, 1)});
  ASSERT_EQ(view.RowCount(), 3);
  selectRows(1, 2);
  view.OnEditCopy();
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_EQ(copied.count(QStringLiteral("\r\n")), 2);
  // The clipboard text follows the grid's column order, X before Y, with five decimals: 20.654321
  // becomes 20.65432 and 10.123456 becomes 10.12346. That rounding is why the pasted values are
  // compared with a tolerance.
  EXPECT_TRUE(copied.startsWith(QStringLiteral("A\t20.65432\t10.12346\t3.00000\tC1"))) << copied.toStdString();
  view.Grid().clearSelection();
  // The active cell is in the X column, yet the pasted lines must still begin at the point number.
  view.Grid().SetCol(2);
  view.Grid().SetRow(3);
  view.Grid().SetAction(platform::grid::ActionActiveCell);
  view.OnEditPaste();
  // The first line fills the empty row 3 and the second adds row 4; no further empty row is put
  // after them, so 3 rows become 4 and not 5.
  EXPECT_EQ(view.RowCount(), 4);
  ASSERT_EQ(document_->GetPoints().size(), 4u);
  const PointRecord& pasted = document_->GetPoints()[2];
  EXPECT_EQ(mirel::fieldText(pasted.pointNumber), "A");
  EXPECT_NEAR(pasted.x, 20.654, 1e-3);
  EXPECT_NEAR(pasted.y, 10.123, 1e-3);
  EXPECT_EQ(pasted.state, mirel::kStatePositionHeight);
  EXPECT_EQ(mirel::fieldText(document_->GetPoints()[3].pointNumber), "B");
  EXPECT_EQ(document_->GetPoints()[3].x, 21);
  screenshot("mirel-pasted");
}

TEST_F(MirelTest, CuttingRowsTakesThemOutAndPastingBringsThemBack) {
  AnsweredView& view = makeView({point("A", 1, 2, 0, 1), point("B", 3, 4, 0, 1), point("C", 5, 6, 0, 1)});
  selectRows(1, 2);
  view.OnEditCut();
  EXPECT_EQ(numbers(), (std::vector<std::string>{"C", ""}));
  EXPECT_EQ(view.RowCount(), 2);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("A\t")));
  view.Grid().clearSelection();
  view.Grid().SetCol(1);
  // Row 2 is the empty row left after C. A takes it and B is added below, so the list ends without
  // an empty row.
  view.Grid().SetRow(2);
  view.Grid().SetAction(platform::grid::ActionActiveCell);
  view.OnEditPaste();
  EXPECT_EQ(numbers(), (std::vector<std::string>{"C", "A", "B"}));
  EXPECT_EQ(document_->GetPoints()[2].y, 3);
}

// Rows chosen by their headers from the first to the last (which leaves the current cell on
// the last one's point number) and taken out: the current cell goes onto the row above them,
// so the next typed number lands on that point and on no other.
TEST_F(MirelTest, AfterRowsAreTakenOutTheNextTypedKeyEditsThePointAboveThem) {
  const struct {
    const char* name;
    long first, last;
    std::function<void(AnsweredView&)> command;
  } commands[] = {
      {"Delete Selected Rows", 12, 14, [](AnsweredView& view) { view.OnDeleteSelectedRows(); }},
      {"Cut", 3, 5, [](AnsweredView& view) { view.OnEditCut(); }},
  };
  for (const auto& c : commands) {
    std::vector<PointRecord> points;
    for (int i = 1; i <= 20; ++i) points.push_back(point("P" + std::to_string(i), i, 3000 + i, 0, mirel::kStatePosition));
    AnsweredView& view = makeView(points);
    view.show();
    CSpreadSheet& grid = view.Grid();
    grid.setFocus();
    // Qt counts rows and columns from 0, so this is the point number of row c.last.
    grid.setCurrentCell(static_cast<int>(c.last - 1), 0);
    selectRows(c.first, c.last);
    c.command(view);
    QApplication::processEvents();
    // For rows 12 to 14 the active row becomes 11, for rows 3 to 5 it becomes 2.
    EXPECT_EQ(grid.GetActiveRow(), c.first - 1) << c.name;
    EXPECT_EQ(grid.GetActiveCol(), 1) << c.name;

    QTest::keyClick(&grid, Qt::Key_9);
    // The typed digit may open an editor that takes the focus. Return has to reach that editor to
    // commit the text, and goes to the grid only if no widget has the focus.
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClick(editor != nullptr ? editor : &grid, Qt::Key_Return);
    QApplication::processEvents();
    std::vector<std::string> expected;
    // With rows 12 to 14 gone, P11 reads "9" while P1 to P10 and P15 to P20 are untouched: 17
    // points, and the empty row makes 18.
    for (int i = 1; i <= 20; ++i)
      if (i < c.first || i > c.last) expected.push_back(i == c.first - 1 ? "9" : "P" + std::to_string(i));
    expected.emplace_back();  // the empty row after the points
    EXPECT_EQ(numbers(), expected) << c.name;
  }
}

TEST_F(MirelTest, AFileInUsFeetIsShownInTheDisplayUnit) {
  // Document and view are put together by hand so that the file's unit and the display settings
  // are in place before OnInitialUpdate.
  document_ = std::make_unique<CMirelDoc>(nullptr);
  document_->OnNewDocument();
  document_->GetPoints() = {point("1", 1.0, 2.0, 3.0, mirel::kStatePositionHeight)};
  document_->PointFile().m_nFileUnit = mirel::kUnitUsSurveyFoot;
  document_->SetUnitSettings(mirel::UnitSettings{3, mirel::kUnitMetre});
  view_ = std::make_unique<AnsweredView>();
  document_->AddView(view_.get());
  view_->OnInitialUpdate();
  // A US survey foot is 1200/3937 m. The factor turns the file's unit into the display unit, so X
  // = 2 gives 0.6096 and is shown as 0.610.
  EXPECT_DOUBLE_EQ(view_->DisplayFactor(), 0.3048006096012192);
  double x = 0;
  EXPECT_EQ(cell(2, 1), "0.610") << "2 US feet in metres, with the display's 3 decimals";
  EXPECT_EQ(view_->UnitPaneText(), "Meter");
  EXPECT_EQ(view_->ResolutionPaneText(), "0.001");
  // A typed value is stored in the file's unit.
  type(2, 1, "3.048006");
  // Writing back divides by the factor: 3.048006 / 0.3048006096 is 10 to within the tolerance.
  EXPECT_NEAR(document_->GetPoints()[0].x, 10.0, 1e-5);
  view_->settingsAnswer = mirel::UnitSettings{5, mirel::kUnitUsSurveyFoot};
  view_->OnSettings();
  // File and display now use the same unit, so the factor is 1 and the cell shows the stored 10
  // itself; the change of settings does not convert the record.
  EXPECT_DOUBLE_EQ(view_->DisplayFactor(), 1.0);
  EXPECT_EQ(view_->UnitPaneText(), "Feet (US)");
  EXPECT_EQ(view_->ResolutionPaneText(), "0.00001");
  ASSERT_TRUE(view_->Grid().GetFloat(2, 1, x));
  EXPECT_NEAR(x, 10.0, 1e-5);
  screenshot("mirel-us-feet");
}

TEST_F(MirelTest, NumberCellsShowTheDisplayDecimalsFromTheFirstPaintAndAfterAnEdit) {
  // Up to 4 decimals, rounding carries -999999999.99999 over to -1000000000, which has one digit
  // more before the point; from 5 decimals on its own digits appear. The same rounding turns
  // -7.00001 into -7.0000 at 4 decimals.
  const struct {
    std::uint8_t decimals;
    const char* x;
    const char* y;
    const char* large;  // the largest coordinate, shown whole
  } cases[] = {{0, "1235", "-7", "-1000000000"},
               {1, "1234.6", "-7.0", "-1000000000.0"},
               {2, "1234.57", "-7.00", "-1000000000.00"},
               {3, "1234.568", "-7.000", "-1000000000.000"},
               {4, "1234.5679", "-7.0000", "-1000000000.0000"},
               {5, "1234.56789", "-7.00001", "-999999999.99999"},
               {6, "1234.567891", "-7.000010", "-999999999.999990"}};
  for (const auto& c : cases) {
    document_ = std::make_unique<CMirelDoc>(nullptr);
    document_->OnNewDocument();
    document_->GetPoints() = {point("1", -7.00001, 1234.5678912, 0, mirel::kStatePosition),
                              point("2", 100000000, -999999999.99999, 0, mirel::kStatePosition)};
    document_->SetUnitSettings(mirel::UnitSettings{c.decimals, mirel::kUnitMetre});
    view_ = std::make_unique<AnsweredView>();
    document_->AddView(view_.get());
    view_->OnInitialUpdate();
    EXPECT_EQ(cell(2, 1), c.x) << int(c.decimals) << " decimals, as loaded";
    EXPECT_EQ(cell(3, 1), c.y) << int(c.decimals);
    ASSERT_EQ(cell(2, 2), c.large) << int(c.decimals);
    QApplication::processEvents();
    const QStringList shown = testsupport::shownTexts(view_->Grid());
    // contains compares whole entries, so a number painted only in part would not match, even
    // though cell() returns its full text.
    EXPECT_TRUE(shown.contains(c.large)) << int(c.decimals) << " decimals: " << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(cell(3, 2))) << int(c.decimals) << " decimals: " << shown.join('|').toStdString();
    // An edit elsewhere in the row changes neither the text nor the stored precision.
    type(5, 1, "KS");
    EXPECT_EQ(cell(2, 1), c.x) << int(c.decimals) << " decimals, after an edit";
    EXPECT_DOUBLE_EQ(document_->GetPoints()[0].x, 1234.5678912);
    view_->OnUpdate(nullptr, 0, nullptr);
    EXPECT_EQ(cell(2, 1), c.x) << int(c.decimals) << " decimals, filled again";
  }
  screenshot("mirel-decimals");
}

TEST_F(MirelTest, WritingBackSetsTheCoordinateStateFromTheFilledCells) {
  AnsweredView& view = makeView();
  // Position, height and both give 1, 2 and 3; a lone Y or X gives 4 or 5, and with a height 6 or
  // 7. A point number alone leaves the state at 0.
  struct Case {
    const char* x;
    const char* y;
    const char* h;
    std::uint8_t state;
  } cases[] = {
      {"", "", "", 0}, {"1", "2", "", 1}, {"", "", "3", 2}, {"1", "2", "3", 3},
      {"", "2", "", 4}, {"1", "", "", 5}, {"", "2", "3", 6}, {"1", "", "3", 7},
  };
  // Each case types all three coordinates, the empty ones too, so that nothing from the case
  // before stays in the row; the state is read only after the last of them.
  for (const Case& c : cases) {
    type(1, 1, "P");
    type(2, 1, c.x);
    type(3, 1, c.y);
    type(4, 1, c.h);
    EXPECT_EQ(document_->GetPoints()[0].state, c.state) << c.x << "|" << c.y << "|" << c.h;
  }
  // All 16 characters of the code must come back from the record, so the field may not give one up
  // to a terminator.
  type(5, 1, "0123456789ABCDEF");
  type(6, 1, "attr");
  EXPECT_EQ(mirel::fieldText(document_->GetPoints()[0].code), "0123456789ABCDEF");
  EXPECT_EQ(mirel::fieldText(document_->GetPoints()[0].attributes[0]), "attr");
  EXPECT_TRUE(view.IsChanged());
}

// What the grids tell their views for one command (each notice a layout or a repaint of the
// rows): as often for 20 points as for 600.
TEST_F(MirelTest, EachCommandTellsTheGridsAsOftenWhateverTheNumberOfPoints) {
  // Adds up the model signals of every grid it watches. The lambda keeps a pointer to this object,
  // which stays valid because the QObject member makes the struct impossible to copy or move.
  struct Counted {
    int notices = 0;
    QObject listening;  // the connections end with the count
    void watch(CSpreadSheet& grid) {
      QAbstractItemModel* model = grid.model();
      const auto count = [this] { ++notices; };
      // These two signals have the same signature and fit into one list; the others differ and
      // need a connect each.
      for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        QObject::connect(model, signal, &listening, count);
      QObject::connect(model, &QAbstractItemModel::modelReset, &listening, count);
      QObject::connect(model, &QAbstractItemModel::dataChanged, &listening, count);
      QObject::connect(model, &QAbstractItemModel::headerDataChanged, &listening, count);
    }
  };
  const auto list = [](int count) {
    std::vector<PointRecord> points;
    // The remainders repeat values, so the sorts also meet equal keys: the point numbers run only
    // from 1 to 7.
    for (int i = 1; i <= count; ++i)
      points.push_back(point(std::to_string(i % 7 + 1), i % 5, i % 3, i, mirel::kStatePositionHeight, "C"));
    return points;
  };
  const struct {
    const char* name;
    std::function<void(MirelTest&, AnsweredView&)> command;
  } commands[] = {
      {"a click on the heading X", [](MirelTest&, AnsweredView& view) { view.OnGridClick(2, 0); }},
      {"a click on the heading Code", [](MirelTest&, AnsweredView& view) { view.OnGridClick(5, 0); }},
      {"Copy of every row",
       [](MirelTest& test, AnsweredView& view) {
         test.selectRows(1, view.RowCount());
         view.OnEditCopy();
       }},
      {"Cut of every other row",
       [](MirelTest& test, AnsweredView& view) {
         view.Grid().clearSelection();
         // Selects rows 1, 3, 5 and so on, each a range of its own, and stops before the empty
         // last row: 10 ranges for 20 points, 300 for 600. A cut that told the grid once per range
         // would show up in the count.
         for (long r = 1; r < view.RowCount(); r += 2)
           view.Grid().setRangeSelected(QTableWidgetSelectionRange(static_cast<int>(r - 1), 0, static_cast<int>(r - 1),
                                                                   view.Grid().columnCount() - 1),
                                        true);
         view.OnEditCut();
       }},
      {"Paste of every row below the last",
       [](MirelTest& test, AnsweredView& view) {
         // The copy leaves out the empty row, and the paste starts on it. For 20 points the first
         // line fills row 21 and 19 rows are added; for 600 it is 599.
         test.selectRows(1, view.RowCount() - 1);
         view.OnEditCopy();
         view.Grid().clearSelection();
         view.Grid().SetCol(1);
         view.Grid().SetRow(view.RowCount());
         view.Grid().SetAction(platform::grid::ActionActiveCell);
         view.OnEditPaste();
       }},
      {"Delete Selected Rows of every row",
       [](MirelTest& test, AnsweredView& view) {
         test.selectRows(1, view.RowCount());
         view.OnDeleteSelectedRows();
       }},
      {"Save As up to its dialog", [](MirelTest&, AnsweredView& view) { view.SavePoints(true); }},
      {"the document filled again", [](MirelTest&, AnsweredView& view) { view.OnUpdate(nullptr, 0, nullptr); }},
  };
  for (const auto& c : commands) {
    std::vector<int> costs;
    std::vector<std::string> firstRows;
    for (int count : {20, 600}) {
      AnsweredView& view = makeView(list(count));
      // Counting begins once the view is filled, so only the command's own notices count.
      Counted counted;
      counted.watch(view.Grid());
      // Both grids of the view go into one sum, so notices moved from one to the other still
      // count.
      counted.watch(view.StageGrid());
      c.command(*this, view);
      costs.push_back(counted.notices);
    }
    // Equal counts show that the cost does not grow with the points; the limit of 12 also keeps
    // the fixed cost small, which equality alone would not.
    EXPECT_EQ(costs[0], costs[1]) << c.name;
    EXPECT_LE(costs[1], 12) << c.name;
  }
}

TEST_F(MirelTest, TheRowDialogWritesTheShownColumnGroups) {
  AnsweredView& view = makeView();
  mirel::ColumnGroups groups;
  groups.xy = false;
  groups.h = true;
  groups.code = false;
  groups.attributes[2] = true;
  view.rowAnswer = groups;
  view.OnColumns();
  const std::string ini = registry_.windowsDir() + "/Mirel.INI";
  // Columns 2 and 3 follow xy, 4 follows h, 5 the code, and the attributes start at 6, so
  // attributes[2] is column 8. The point number is stored as shown although the groups have no
  // switch for it.
  const std::string expected[] = {"1", "0", "0", "1", "0", "0", "0", "1", "0", "0", "0", "0", "0"};
  for (int column = 1; column <= 13; ++column)
    EXPECT_EQ(platform::profile::getString(ini, "UsedColumns", "Column" + std::to_string(column) + "Used", "?"),
              expected[column - 1])
        << column;
  EXPECT_FALSE(view.IsColumnShown(2));
  // GetColHidden answers for the column last given to SetCol, so each question needs its own
  // SetCol first.
  view.Grid().SetCol(2);
  EXPECT_TRUE(view.Grid().GetColHidden());
  view.Grid().SetCol(8);
  EXPECT_FALSE(view.Grid().GetColHidden());
  // Point number, H and the third attribute; in this view the code column is hidden.
  EXPECT_EQ(view.ShownColumns(), 3);
  // A new view reads them; the code column is shown whatever is stored.
  AnsweredView& next = makeView();
  EXPECT_TRUE(next.IsColumnShown(5));
  EXPECT_TRUE(next.IsColumnShown(8));
  EXPECT_FALSE(next.IsColumnShown(3));
}

}  // namespace
