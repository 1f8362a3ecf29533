/*
 * Checks the sheets that show code list data: print margins and markup, cell limits, combos, row
 * locking, pictures, typing and a real PDF print. A fixture builds a model for each test, and a
 * sheet is handed a raw pointer to it with SetCLObjectManager, which it needs before it can read
 * the page setup. Cell arguments give the column first and then the row, both counted from 1, with
 * row 0 as the header. Limits are read back through FormatAt, so those checks need no window.
 */
#include "codelist/library/model/tests/ModelFixture.h"
#include "codelist/library/views/KDRAttributeSheet.h"
#include "codelist/library/views/KDRCodeSheet.h"
#include "codelist/library/views/KDRCodelistSheet.h"
#include "codelist/library/views/KDRLayerSheet.h"
#include "codelist/library/views/KDRPrintSheet.h"
#include "platform/text/qt/QtText.h"
#include "tools/testsupport/CommaLocale.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>

#include <clocale>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using platform::grid::CellFormat;
using namespace kdrtest;

// Separates the bounds in a range text and the values in a choice list text.
const std::string kSep = "\x01";

TEST(PrintLayoutRules, MarginsBecomeTwipsLessTheSideOffset) {
  // An inch is 1440 twips, so the 1 inch left margin gives 1440 - 346 = 1094. A margin smaller
  // than its offset gives 0 and not a negative number: 0.1 inch is 144 twips. The fraction is cut,
  // not rounded, as 1 cm shows: 220.9 becomes 220.
  const struct {
    double margin;
    int unit;
    long offset;
    long twips;
  } cases[] = {
      {0.1, 1, kdr::kLeftMarginOffset, 0},       {1.0, 1, kdr::kLeftMarginOffset, 1094},
      {2.54, 2, kdr::kLeftMarginOffset, 1094},   {1.0, 1, kdr::kRightMarginOffset, 1043},
      {1.0, 1, kdr::kTopMarginOffset, 1174},     {1.0, 1, kdr::kBottomMarginOffset, 958},
      {1.0, 7, kdr::kLeftMarginOffset, 220},  // any unit but 1 is centimetre: 566.9 - 346
      {0.0, 1, kdr::kTopMarginOffset, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(kdr::printMarginTwips(c.margin, c.unit, c.offset), c.twips) << c.margin << " " << c.unit;
}

TEST(PrintLayoutRules, HeaderAndFooterStrings) {
  const std::string header = "/fn\"Arial\" /fz\"10\" /fb1 /fi0 /fu0 /fk0 /fs1/l/f1";
  const std::string footer = "/fn\"Arial\" /fz\"8\" /fb0 /fi0 /fu0 /fk0 /fs2/r/f2";
  EXPECT_EQ(kdr::printHeaderMarkup("y"), header + "y/n");
  // The footer repeats the header's font prefix for its own text, then switches to a smaller font
  // for the page number. Empty text drops neither prefix, so the page number is still there with
  // no footer set.
  EXPECT_EQ(kdr::printFooterMarkup("x"), header + "x" + footer + "Page /p");
  EXPECT_EQ(kdr::printHeaderMarkup(""), header + "/n");
  EXPECT_EQ(kdr::printFooterMarkup(""), header + footer + "Page /p");
}

// Gives the tests a filled model. The manager outlives the sheets, which are locals of the test
// bodies and are handed a raw pointer to it.
class AdapterTest : public ModelTest {
 protected:
  std::unique_ptr<CCLObjectManager> manager = makeManager();

  void SetUp() override { buildRoads(*manager, false); }

  template <typename Sheet>
  void prepare(Sheet& sheet, long cols, long rows) {
    sheet.SetCLObjectManager(manager.get());
    sheet.SetColCount(cols);
    sheet.SetRowCount(rows);
    sheet.SetMaxRows(rows);
    sheet.SetMaxCols(cols);
  }
};

TEST_F(AdapterTest, PrintLayoutFromThePageSetup) {
  CKDRSpreadSheet sheet;
  sheet.SetPrintMarginLeft(5);
  // With no manager there is no page setup to read: the call reports failure and leaves the margin
  // of 5 alone.
  EXPECT_FALSE(sheet.SetPrintLayout());
  EXPECT_EQ(sheet.GetPrintMarginLeft(), 5);
  sheet.SetCLObjectManager(manager.get());
  ASSERT_TRUE(sheet.SetPrintLayout());
  EXPECT_EQ(sheet.GetPrintMarginLeft(), 1094);
  EXPECT_EQ(sheet.GetPrintMarginRight(), 1043);
  EXPECT_EQ(sheet.GetPrintMarginTop(), 1174);
  EXPECT_EQ(sheet.GetPrintMarginBottom(), 958);
  EXPECT_EQ(sheet.GetPrintJobName(), "Roads");
  EXPECT_EQ(sheet.GetPrintAbortMsg(), "Roads is printing");
  EXPECT_TRUE(sheet.GetPrintGrid());
  EXPECT_TRUE(sheet.GetPrintColHeaders());

  CKDRPrintSheet print;
  print.SetCLObjectManager(manager.get());
  ASSERT_TRUE(print.SetPrintLayout());
  EXPECT_FALSE(print.GetPrintGrid());
  EXPECT_FALSE(print.GetPrintColHeaders());
  EXPECT_FALSE(print.GetPrintRowHeaders());
  EXPECT_TRUE(print.GetPrintUseDataMax());
}

TEST_F(AdapterTest, CellLimitsAreClampedSilently) {
  CKDRSpreadSheet sheet;
  prepare(sheet, 2, 1);
  // Decimals run from 0 to 6. A value outside, on either side, becomes 6, so -1 does not turn into
  // 0.
  const struct {
    short given, set;
  } decimals[] = {{-1, 6}, {7, 6}, {0, 0}, {3, 3}, {6, 6}};
  for (const auto& c : decimals) {
    sheet.SetFloatCell(1, 1, 0, 0.0, 5.0, c.given);
    EXPECT_EQ(sheet.FormatAt(1, 1)->decimals, c.set) << c.given;
    EXPECT_EQ(sheet.FormatAt(1, 1)->decimalChar, '.');
  }
  // A bound out of range falls back to its own limit and not to the nearest one: a minimum of
  // 100000000 becomes -99999999. A step outside 0 to 999 becomes 1, while 0 stays 0.
  const struct {
    long minimum, maximum, step, setMin, setMax, setStep;
  } integers[] = {
      {-100000000, 100000000, 1000, -99999999, 99999999, 1},
      {-5, 5, -1, -5, 5, 1},
      {0, 99, 0, 0, 99, 0},
      {100000000, -100000000, 999, -99999999, 99999999, 999},
  };
  for (const auto& c : integers) {
    sheet.SetIntegerCell(2, 1, 0, c.minimum, c.maximum, true, c.step, false);
    const CellFormat* f = sheet.FormatAt(2, 1);
    EXPECT_EQ(f->type, platform::grid::TypeInteger);
    EXPECT_EQ(f->intMin, c.setMin);
    EXPECT_EQ(f->intMax, c.setMax);
    EXPECT_EQ(f->intStep, c.setStep);
  }
}

TEST_F(AdapterTest, RangeTextsGiveTheDefaultCellsLimits) {
  CKDRAttributeSheet sheet;
  prepare(sheet, 7, 1);
  // The cell gets one decimal more than the more precise bound has: "1.25" has two, which gives 3,
  // and whole bounds give 1. Without a separator the text is no range and all three values are 0;
  // with the separator but no second bound, the maximum is 0.
  const struct {
    std::string range;
    double minimum, maximum;
    short decimals;
  } reals[] = {
      {"1.25" + kSep + "10", 1.25, 10, 3}, {"5" + kSep + "7.5", 5, 7.5, 2}, {"5" + kSep + "7", 5, 7, 1},
      {"5", 0, 0, 0},                      {"5" + kSep, 5, 0, 1},
  };
  for (const auto& c : reals) {
    sheet.SetRealDefaultCell(1, c.range);
    const CellFormat* f = sheet.FormatAt(7, 1);
    EXPECT_EQ(f->type, platform::grid::TypeFloat) << c.range;
    EXPECT_DOUBLE_EQ(f->floatMin, c.minimum) << c.range;
    EXPECT_DOUBLE_EQ(f->floatMax, c.maximum) << c.range;
    EXPECT_EQ(f->decimals, c.decimals) << c.range;
  }
  sheet.SetIntegerDefaultCell(1, "1" + kSep + "10");
  EXPECT_EQ(sheet.FormatAt(7, 1)->intMin, 1);
  EXPECT_EQ(sheet.FormatAt(7, 1)->intMax, 10);
  sheet.SetIntegerDefaultCell(1, "12");
  EXPECT_EQ(sheet.FormatAt(7, 1)->intMin, 0);
  EXPECT_EQ(sheet.FormatAt(7, 1)->intMax, 0);
  sheet.SetRealDefaultCell(1, manager->GetDefaultNone());
  EXPECT_EQ(sheet.FormatAt(7, 1)->type, platform::grid::TypeText);
  EXPECT_EQ(sheet.GetDefaultValueText(1), manager->GetDefaultNone());
}

// Under a locale with a decimal comma the C library would read "1.5" as 1.
class CommaLocaleAdapterTest : public AdapterTest {
 protected:
  void SetUp() override {
    // The model is built first, so the comma is in force for the test body and not for the
    // building.
    AdapterTest::SetUp();
    locale_ = std::make_unique<testsupport::ScopedCommaLocale>();
    if (!locale_->loaded()) GTEST_SKIP() << "no German locale can be made here";
  }

 private:
  std::unique_ptr<testsupport::ScopedCommaLocale> locale_;
};

TEST_F(CommaLocaleAdapterTest, RangeBoundsAreReadWithoutTheLocale) {
  // Without a comma in force the checks below would pass for a locale-bound reading too, and so
  // prove nothing.
  ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
  CKDRAttributeSheet sheet;
  prepare(sheet, 7, 1);
  sheet.SetRealDefaultCell(1, "1.5" + kSep + "2.5");
  EXPECT_DOUBLE_EQ(sheet.FormatAt(7, 1)->floatMin, 1.5);
  EXPECT_DOUBLE_EQ(sheet.FormatAt(7, 1)->floatMax, 2.5);
}

TEST_F(AdapterTest, ValueTypeAndRegionDecideTheCombosAndTheDefaultCell) {
  CKDRAttributeSheet sheet;
  prepare(sheet, 7, 1);
  const std::string character = manager->GetValueType(CKDRDefaultValues::Character);
  const std::string real = manager->GetValueType(CKDRDefaultValues::Real);
  const std::string none = manager->GetValueRegion(CKDRDefaultValues::NoRegion);
  const std::string choice = manager->GetValueRegion(CKDRDefaultValues::ChoiceList);
  const std::string range = manager->GetValueRegion(CKDRDefaultValues::Range);
  // Range is the region wanted at both type changes below. Characters do not offer it, so the
  // first change falls back to the default region; real numbers do, so the second takes it.
  manager->UpdateCurrentValueRegion(range);
  sheet.SetValueType(1, character);
  EXPECT_EQ(sheet.FormatAt(5, 1)->comboList.toStdString(), none + "\t" + choice);
  EXPECT_EQ(sheet.GetValueRegionText(1), none);  // the template's default region
  EXPECT_FALSE(sheet.IsCellLocked(7, 1));
  sheet.SetValueType(1, real);
  EXPECT_EQ(sheet.FormatAt(5, 1)->comboList.toStdString(), none + "\t" + choice + "\t" + range);
  EXPECT_EQ(sheet.GetValueRegionText(1), range);
  EXPECT_TRUE(sheet.IsCellLocked(7, 1));

  sheet.SetValueRegion(1, choice, real);
  // The values are split at the separator into combo entries behind the text for no default, and
  // the last argument picks the one shown.
  sheet.SetValues(1, "A" + kSep + "B", "B");
  EXPECT_EQ(sheet.FormatAt(7, 1)->comboList.toStdString(), manager->GetDefaultNone() + "\tA\tB");
  EXPECT_EQ(sheet.GetDefaultValueText(1), "B");
  EXPECT_FALSE(sheet.IsCellLocked(7, 1));

  const std::vector<std::string> row{"Name", "", real, range, "", manager->GetDefaultNone()};
  // Tried before the full row, while the name is still empty: five entries are one short of a row,
  // and the first of them does not reach the name cell.
  sheet.SetAttributeRow(1, {"only", "five", "entries", "are", "few"});
  EXPECT_EQ(sheet.GetAttributeName(1), "");
  sheet.SetAttributeRow(1, row);
  EXPECT_EQ(sheet.GetAttributeName(1), "Name");
  EXPECT_TRUE(sheet.IsCellLocked(7, 1));  // a range without bounds has no default
}

TEST_F(AdapterTest, LastVisibleColumnAndExactFind) {
  CKDRLayerSheet sheet;
  prepare(sheet, 3, 3);
  // A column this narrow does not count as visible, though it is not hidden, so column 3 drops out
  // of all three answers below.
  sheet.SetColWidth(3, 0.5);
  sheet.SetColHidden(2, true);
  EXPECT_EQ(sheet.GetLastVisibleCol(), 1);
  sheet.SetColHidden(1, true);
  EXPECT_EQ(sheet.GetLastVisibleCol(), 1);  // none qualifies
  sheet.SetColHidden(2, false);
  EXPECT_EQ(sheet.GetLastVisibleCol(), 2);

  sheet.SetLayerName(1, "ABC");
  sheet.SetLayerName(2, "abc ");
  sheet.SetLayerName(3, "abc");
  EXPECT_EQ(sheet.FindLayerRow("abc"), 3);
  EXPECT_EQ(sheet.FindLayerRow("Abc"), -1);
  EXPECT_EQ(sheet.FindRow("abc", 1), -1);
}

TEST_F(AdapterTest, AddRowCopiesHeightAndFormatsAndRemoveLastRowFollows) {
  CKDRCodeSheet sheet;
  prepare(sheet, 5, 1);
  sheet.SetRowHeight(1, 22.5);
  sheet.SetFloatCell(5, 1, 0, 1.0, 9.0, 2);
  // Locked here to show that the lock travels with the last row: AddRow opens row 1 and locks row
  // 2, and RemoveLastRow locks row 1 again.
  for (long c = 3; c <= 5; ++c) sheet.SetCellLocked(c, 1, true);
  sheet.AddRow();
  EXPECT_EQ(sheet.GetRowCount(), 2);
  EXPECT_EQ(sheet.GetMaxRows(), 2);
  EXPECT_DOUBLE_EQ(sheet.GetRowHeight(2), 22.5);
  EXPECT_EQ(sheet.FormatAt(5, 2)->type, platform::grid::TypeFloat);
  EXPECT_EQ(sheet.FormatAt(5, 2)->decimals, 2);
  EXPECT_TRUE(sheet.IsCellLocked(3, 2));   // the new row starts as the old last row was
  EXPECT_FALSE(sheet.IsCellLocked(3, 1));  // the row before it opens
  EXPECT_EQ(sheet.FormatAt(2, 2)->editLen, 8);
  // Counted in GBK bytes: 30 hold fifteen Chinese characters of two bytes.
  EXPECT_EQ(sheet.FormatAt(4, 1)->editLen, 30);
  sheet.RemoveLastRow();
  EXPECT_EQ(sheet.GetRowCount(), 1);
  EXPECT_EQ(sheet.GetMaxRows(), 1);
  EXPECT_TRUE(sheet.IsCellLocked(3, 1));

  // A sheet with no rows has none to copy from, so the first row takes the height of the header,
  // row 0.
  CKDRSpreadSheet bare;
  bare.SetRowHeight(0, 30);
  bare.AddRow();
  EXPECT_EQ(bare.GetMaxRows(), 1);
  EXPECT_DOUBLE_EQ(bare.GetRowHeight(1), 30);
}

TEST_F(AdapterTest, SingleCodelistExplorerLocksTheNewLastRow) {
  auto single = makeManager(true);
  CKDRCodelistSheet sheet;
  prepare(sheet, 4, 1);
  sheet.SetCLObjectManager(single.get());
  sheet.AddRow();
  sheet.SetRow(2);
  EXPECT_TRUE(sheet.GetRowLocked());
  EXPECT_TRUE(sheet.IsCellLocked(2, 2));
  EXPECT_FALSE(sheet.IsCellLocked(3, 1));

  CKDRCodelistSheet many;
  prepare(many, 4, 1);
  many.AddRow();
  many.SetRow(2);
  EXPECT_FALSE(many.GetRowLocked());
  many.SetCodelistRow(1, {"A", "B"});
  EXPECT_EQ(many.GetCodelistName(1), "");
  many.SetCodelistRow(1, {"Roads", "Me", "12-01-26"});
  EXPECT_EQ(many.GetAuthorText(1), "Me");
  EXPECT_FALSE(many.FormatAt(1, 1)->picture.isNull());
}

TEST_F(AdapterTest, ObjectTypePictures) {
  CKDRPrintSheet sheet;
  prepare(sheet, 2, 4);
  for (int type = 0; type <= 3; ++type) sheet.SetObjectTypePicture(1, type + 1, type);
  EXPECT_TRUE(sheet.FormatAt(1, 1)->picture.isNull());
  for (long row = 2; row <= 4; ++row) EXPECT_FALSE(sheet.FormatAt(1, row)->picture.isNull()) << row;
  CKDRPrintSheet without;
  without.SetMaxCols(1);
  without.SetMaxRows(1);
  without.SetCodelistPicture(1, 1);
  EXPECT_TRUE(without.FormatAt(1, 1)->picture.isNull());
}

TEST_F(AdapterTest, DescriptionCellStopsAtFifteenChineseCharacters) {
  CKDRCodeSheet sheet;
  prepare(sheet, 5, 1);
  sheet.AddRow();
  sheet.resize(600, 200);
  sheet.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
  sheet.SetCellEditMode(4, 1, true);
  auto* editor = sheet.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  const QString text = QString::fromUtf8("一二三四五六七八九十甲乙丙丁戊己庚");
  for (const QChar c : text) {
    // Qt has no key codes for these characters, so the events carry them as text.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(editor, &press);
  }
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(platform::text::fromGbk(sheet.GetDescriptionText(1)), text.left(15));
  sheet.grab().save(QString::fromStdString(testsupport::artifactPath("code-sheet-description.png")));
}

TEST_F(AdapterTest, PrintToPdfShowsHeaderPageNumberAndMargins) {
  manager->GetCLPageSetup().SetHeader(gbk("道路代码"));
  manager->GetCLPageSetup().SetFooter("Roads list");
  manager->GetCLPageSetup().SetLeftMargin(2.54);
  manager->GetCLPageSetup().SetUnit(2);
  CKDRLayerSheet sheet;
  prepare(sheet, 2, 2);
  sheet.SetCellText(2, 0, "Layer Name:");
  sheet.SetLayerName(1, "L1");
  sheet.SetLayerName(2, "L2");
  const std::string pdf = testsupport::artifactPath("codelist-print.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  sheet.SetPrinter(&printer);
  // Turns the page setup into the sheet's print settings, so it has to follow the changes to
  // header, footer, margin and unit, and come before Print.
  ASSERT_TRUE(sheet.SetPrintLayout());
  sheet.Print();
  EXPECT_EQ(sheet.GetPrintedPages(), 1);
  const std::string words = testsupport::artifactPath("codelist-print.html");
  // pdftotext with -bbox writes an HTML file with one element for each word and its box in points.
  // The test needs the tool on the path.
  ASSERT_EQ(std::system(("pdftotext -bbox '" + pdf + "' '" + words + "'").c_str()), 0);
  std::stringstream html;
  html << std::ifstream(words).rdbuf();
  const std::string text = html.str();
  EXPECT_NE(text.find(">道路代码<"), std::string::npos);
  EXPECT_NE(text.find(">Page<"), std::string::npos);
  EXPECT_NE(text.find(">L2<"), std::string::npos);
  // Page number right after "Page".
  const auto page = text.find(">Page<");
  ASSERT_NE(page, std::string::npos);
  EXPECT_NE(text.find(">1<", page), std::string::npos);
  // 2.54 cm less 346 twips: 1094 twips = 54.7 points from the left edge.
  const auto header = text.find(">道路代码<");
  // Goes back from the header's text to the start of its own element, then forward to its left
  // edge; a plain search for xMin from the top could stop at another word. The 6 below skips the
  // characters of xMin=".
  const auto tag = text.rfind("<word", header);
  const auto xMin = text.find("xMin=\"", tag);
  ASSERT_NE(xMin, std::string::npos);
  EXPECT_NEAR(std::stod(text.substr(xMin + 6)), 1094 / 20.0, 1.5);
}

}  // namespace
