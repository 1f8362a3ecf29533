// A long paste: read and checked against the cells off the window's thread with a progress
// whose Cancel leaves every cell as it was; run to its end, each pasted cell is read once and
// written once.
#include "platform/grid/CellSource.h"
#include "platform/grid/SpreadSheet.h"

#include <QApplication>
#include <QClipboard>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

using namespace platform::grid;

// Long enough that the paste shows a progress dialog; the cancel test fails if there is none to
// find.
constexpr long kRows = 20000;
constexpr long kCols = 3;

// The sheet's texts kept by its owner, every read and write counted.
class CountingCells : public CellSource {
 public:
  QString text(long col, long row) const override {
    ++reads;
    // A cell never written has no entry and reads as empty, so the map holds exactly the cells
    // that were written, even those written with an empty text.
    const auto at = texts.find({col, row});
    return at == texts.end() ? QString() : at->second;
  }
  bool setText(long col, long row, const QString& text) override {
    ++writes;
    texts[{col, row}] = text;
    return true;
  }
  std::map<std::pair<long, long>, QString> texts;
  // Mutable because text() is const and still has to count.
  mutable long reads = 0;
  long writes = 0;
};

// kRows lines of three cells, the last one a number: some 300,000 characters.
QString longPaste() {
  // Row 4, for example, becomes "P4", "wall" and "0.5", split by tabs and ended by CR LF.
  QString text;
  for (long row = 1; row <= kRows; ++row)
    text += QStringLiteral("P%1\twall\t%2\r\n").arg(row).arg(static_cast<double>(row) / 8.0);
  return text;
}

class SheetPasteTest : public testing::Test {
 protected:
  void SetUp() override {
    sheet.SetCellSource(&cells);
    sheet.SetMaxCols(kCols);
    sheet.SetMaxRows(kRows);
    // Block mode lets one call format column 3 in all rows; it is switched off again before the
    // single cell 1,1 is addressed and made active as the paste's start.
    sheet.SetBlockMode(true);
    sheet.SetCol(3);
    sheet.SetCol2(3);
    sheet.SetRow(1);
    sheet.SetRow2(kRows);
    sheet.SetCellType(TypeFloat);
    sheet.SetTypeFloatDecimalPlaces(3);
    sheet.SetBlockMode(false);
    QObject::connect(&sheet, &CSpreadSheet::Change, [this](long, long) { ++changes; });
    QApplication::clipboard()->setText(longPaste());
    sheet.SetCol(1);
    sheet.SetRow(1);
    sheet.SetAction(ActionActiveCell);
    // Reads made while setting up must not count. Writes are not reset, so a stray write during
    // setup would break the exact count below.
    cells.reads = 0;
  }
  ~SheetPasteTest() override { sheet.SetCellSource(nullptr); }

  CountingCells cells;
  CSpreadSheet sheet;
  long changes = 0;
};

TEST_F(SheetPasteTest, CancelOnTheProgressOfALongPasteLeavesEveryCellAsItWas) {
  bool cancelled = false;
  // The timer can fire only while the paste itself runs an event loop, since SetAction returns
  // just when the paste is over. The flag keeps it to one cancel.
  QTimer cancel;
  cancel.setInterval(1);
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    for (QProgressDialog* progress : sheet.findChildren<QProgressDialog*>()) {
      if (cancelled) continue;
      progress->cancel();
      cancelled = true;
    }
  });
  cancel.start();
  sheet.SetAction(ActionClipboardPaste);
  cancel.stop();
  EXPECT_TRUE(cancelled) << "the paste had a progress to cancel";
  EXPECT_TRUE(cells.texts.empty()) << cells.texts.size() << " cells written";
  EXPECT_EQ(changes, 0);
}

TEST_F(SheetPasteTest, EachPastedCellIsReadOnceAndWrittenOnce) {
  EXPECT_TRUE(sheet.PasteClipboard());
  EXPECT_EQ(cells.reads, kRows * kCols) << "reads of the cells' old texts";
  EXPECT_EQ(cells.writes, kRows * kCols);
  EXPECT_EQ(changes, kRows * kCols);
  EXPECT_EQ(cells.texts.at({1, kRows}), QStringLiteral("P%1").arg(kRows));
  // Row 4 pastes 4 / 8 = 0.5, which the float cell stores with its three decimals.
  EXPECT_EQ(cells.texts.at({3, 4}), QStringLiteral("0.500"));
}

// Lines end as the program that put them on the clipboard ends them.
struct LineEnds {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* text;
};

class SheetPasteLineEnds : public testing::TestWithParam<LineEnds> {};

TEST_P(SheetPasteLineEnds, EveryLineFillsItsRow) {
  CountingCells cells;
  CSpreadSheet sheet;
  sheet.SetCellSource(&cells);
  sheet.SetMaxCols(2);
  sheet.SetMaxRows(5);
  // Stands just below the three pasted lines: a final line end taken for a fourth, empty line
  // would overwrite it.
  cells.texts[{1, 4}] = QStringLiteral("kept");
  QApplication::clipboard()->setText(QString::fromUtf8(GetParam().text));
  sheet.SetCol(1);
  sheet.SetRow(1);
  sheet.SetAction(ActionActiveCell);
  EXPECT_TRUE(sheet.PasteClipboard());
  // Comparing the whole map also catches extra writes, as an empty text put in row 4 or 5 would
  // add an entry.
  const std::map<std::pair<long, long>, QString> expected = {
      {{1, 1}, QStringLiteral("P1")}, {{2, 1}, QStringLiteral("wall")}, {{1, 2}, QStringLiteral("P2")},
      {{2, 2}, QStringLiteral("fence")}, {{1, 3}, QStringLiteral("P3")}, {{2, 3}, QStringLiteral("gate")},
      {{1, 4}, QStringLiteral("kept")}};
  EXPECT_EQ(cells.texts, expected);
  sheet.SetCellSource(nullptr);
}

// All cases must give the same three rows. In CrLf the pair counts as one end; counted as two, P2
// would land in row 3.
INSTANTIATE_TEST_SUITE_P(Clipboard, SheetPasteLineEnds,
                         testing::Values(LineEnds{"CrLf", "P1\twall\r\nP2\tfence\r\nP3\tgate\r\n"},
                                         LineEnds{"Lf", "P1\twall\nP2\tfence\nP3\tgate\n"},
                                         LineEnds{"LoneCr", "P1\twall\rP2\tfence\rP3\tgate\r"},
                                         LineEnds{"NoFinalLineEnd", "P1\twall\nP2\tfence\nP3\tgate"},
                                         LineEnds{"MixedEnds", "P1\twall\r\nP2\tfence\rP3\tgate\n"}),
                         [](const testing::TestParamInfo<LineEnds>& info) { return std::string(info.param.name); });

}  // namespace
