// Printing a list view: the page layout as arithmetic, and whole jobs printed into PDF files
// read back with pdfinfo and pdftotext.

#include "Nvx/Dll/tests/CommandOutput.h"
#include "Nvx/Dll/views/NvxListView.h"
#include "Nvx/Dll/views/NvxListViewPrintLayout.h"
#include "platform/ui/Printing.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

constexpr UINT kNone = static_cast<UINT>(-1);

TEST(ListViewPrintLayoutTest, FontHeightFollowsTheResolution) {
  const struct {
    int dpi;
    int height;
  } cases[] = {{600, -70}, {1200, -141}, {300, -35}, {96, -11}, {72, -8}};
  for (const auto& c : cases) EXPECT_EQ(c.height, NvxPrintFontHeight(c.dpi)) << c.dpi;
}

// The data area starts one gap and one heading row below the header: 61 + 20 + 30 = 111. It may
// reach to one gap above the footer, 959 - 20 = 939, which leaves room for 27 whole rows, and 100
// rows then need four pages.
TEST(ListViewPrintLayoutTest, FramesDependOnTitlesAndFooterAndHoldWholeRows) {
  const CRect area(0, 0, 1000, 1000);
  const struct {
    BOOL title2;
    BOOL footer;
    int rowHeight;
    UINT rows;
    int headerBottom;
    int footerTop;
    UINT rowsPerPage;
    UINT rowPages;
  } cases[] = {
      // D = 20: header 3 or 4 D, column headers one row below a gap of D, footer 2 or 3 D.
      {FALSE, FALSE, 30, 100, 61, 959, 27, 4},  // data 111..939: 828 / 30 = 27
      {TRUE, FALSE, 30, 100, 81, 959, 26, 4},   // data 131..939
      {FALSE, TRUE, 30, 100, 61, 939, 26, 4},   // data 111..919
      {TRUE, TRUE, 30, 26, 81, 939, 26, 1},
      {FALSE, FALSE, 850, 3, 61, 959, 1, 3},    // no row fits: one clipped row per page
  };
  for (const auto& c : cases) {
    const NvxPrintPageLayout page = NvxLayoutPrintedPage(area, 20, c.rowHeight, c.title2, c.footer, c.rows);
    EXPECT_EQ(c.headerBottom, page.rcHeader.bottom) << c.title2 << c.footer;
    EXPECT_EQ(c.footerTop, page.rcFooter.top) << c.title2 << c.footer;
    EXPECT_EQ(page.rcHeader.bottom + 20, page.rcColHeader.top);
    EXPECT_EQ(page.rcColHeader.bottom, page.rcData.top);
    EXPECT_EQ(c.rowsPerPage, page.nRowsPerPage) << c.title2 << c.footer << " row " << c.rowHeight;
    EXPECT_EQ(c.rowPages, page.nRowPages) << c.title2 << c.footer << " row " << c.rowHeight;
    EXPECT_GE(page.nRowsPerPage, 1u);
    EXPECT_LE(page.rcData.bottom, page.rcFooter.top - 20);
    // The multiple-of-a-row check applies only when the rows really fit. With a height of 850 the
    // data area starts at 931 and has 8 left before 939, so its one row is clipped.
    if (c.rowHeight * static_cast<int>(c.rowsPerPage) <= page.rcFooter.top - 20 - page.rcData.top) {
      EXPECT_EQ(0, page.rcData.Height() % c.rowHeight);
    }
  }
}

// Only the widths matter to the split into pages, so the other fields get neutral values.
std::vector<NvxPrintColumn> columnsOf(const std::vector<int>& widths) {
  std::vector<NvxPrintColumn> columns;
  for (int width : widths) columns.push_back(NvxPrintColumn{0, 0, width, FALSE, "", 0});
  return columns;
}

// The edges 10 and 110 leave 100 per page. Each expected entry holds the first column, the offset
// at which it resumes and the last column. For 20, 150, 20 the wide column does not fit beside the
// first, so it starts page two; page three resumes it at 100, and its remaining 50 leaves room for
// the last 20. Widths that fill a page exactly add no empty page.
TEST(ListViewPrintLayoutTest, ColumnsThatDoNotFitContinueOnPagesAcross) {
  const struct {
    std::vector<int> widths;
    std::vector<NvxPrintPageAcross> pages;
  } cases[] = {
      {{30, 30, 40}, {{0, 0, 2}}},
      {{60, 60}, {{0, 0, 0}, {1, 0, 1}}},
      {{60, 30, 60, 10}, {{0, 0, 1}, {2, 0, 3}}},
      {{250}, {{0, 0, 0}, {0, 100, 0}, {0, 200, 0}}},           // 2.5 widths: three pages
      {{20, 150, 20}, {{0, 0, 0}, {1, 0, 1}, {1, 100, 2}}},     // the rest shares a page
      {{200}, {{0, 0, 0}, {0, 100, 0}}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.pages, NvxPrintPagesAcross(columnsOf(c.widths), 10, 110)) << c.widths.size();
}

// With two pages across, ten rows per page and 25 rows, page 6 is row page (6 - 1) / 2 + 1 = 3 and
// column page 2. Pages count from 1 and rows from 0, and the last row is cut to 24 instead of 29.
TEST(ListViewPrintLayoutTest, PagesRunAcrossFirst) {
  const struct {
    UINT page;
    UINT rowPage;
    UINT colPage;
    int first;
    int last;
  } cases[] = {{1, 1, 1, 0, 9}, {2, 1, 2, 0, 9}, {3, 2, 1, 10, 19}, {6, 3, 2, 20, 24}};
  for (const auto& c : cases) {
    const NvxPrintedPage page = NvxPrintedPageOf(c.page, 2, 10, 25);
    EXPECT_EQ(c.rowPage, page.nRowPage) << c.page;
    EXPECT_EQ(c.colPage, page.nColPage) << c.page;
    EXPECT_EQ(c.first, page.nFirstRow) << c.page;
    EXPECT_EQ(c.last, page.nLastRow) << c.page;
  }
}

// Passing printf a format whose conversions do not match the arguments is undefined behaviour, so
// a format is accepted only with two integers followed by two strings. Flags, widths, precisions
// and %% are allowed; otherwise the library's own line is printed.
TEST(ListViewPrintLayoutTest, ACallersPageLineFormatIsUsedOnlyWithTheExpectedConversions) {
  const char* const library = "Page: %d of %d   Date: %s   Time: %s";
  const struct {
    const char* format;
    const char* line;
  } cases[] = {
      {"S. %d/%d %s %s", "S. 2/5 D T"},
      {"S. %3d/%-3i 100%% %s %.1s", "S.   2/5   100% D T"},
      {"%s %d %d %s", "Page: 2 of 5   Date: D   Time: T"},      // out of order
      {"%d %d %s", "Page: 2 of 5   Date: D   Time: T"},         // one missing
      {"%d %d %s %s %s", "Page: 2 of 5   Date: D   Time: T"},     // one too many
      {"%*d %d %s %s", "Page: 2 of 5   Date: D   Time: T"},       // width from an argument
      {"%lld %d %s %s", "Page: 2 of 5   Date: D   Time: T"},      // length modifier
      {"%n %d %s %s", "Page: 2 of 5   Date: D   Time: T"},
      {"", "Page: 2 of 5   Date: D   Time: T"},
      {"50%", "Page: 2 of 5   Date: D   Time: T"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.line, NvxPrintPageLineSingle(c.format, library, 2, 5, "D", "T")) << c.format;
  // The line for several pages across needs three integers and two strings, so "%d %d" falls back
  // as well.
  EXPECT_EQ("Page: 1 - 2 of 3 x y",
            NvxPrintPageLineMulti("%d %d", "Page: %d - %d of %d %s %s", 1, 2, 3, "x", "y"));
}

// A list view that keeps what its printing object computed before the job ends.
class ProbeListView : public CNvxListView {
 public:
  UINT rowsPerPage = 0;
  UINT pagesAcross = 0;
  int dataWidth = 0;
  int firstColumnWidth = 0;
  CString footer;

 protected:
  CString OnGetPrintFooter() override { return footer; }
  // Runs at the end of each job, so the fields describe the latest one. They are copied before the
  // base class gets its turn at ending the job.
  void OnEndPrinting(QPainter& painter, platform::ui::PrintInfo& info) override {
    if (CNvxListViewPrinting* printing = GetPrinting()) {
      rowsPerPage = printing->RowsPerPage();
      pagesAcross = static_cast<UINT>(printing->PagesAcross().size());
      dataWidth = printing->Layout().rcData.Width();
      // Without columns the width of an earlier job stays in place.
      if (!printing->Columns().empty()) firstColumnWidth = printing->Columns().front().nWidth;
    }
    CNvxListView::OnEndPrinting(painter, info);
  }
};

class ListViewPrintingTest : public ::testing::Test {
 protected:
  // One row is added because an empty list prints no page, and the tests start with a probe job
  // that has to deliver measurements.
  void SetUp() override {
    ASSERT_TRUE(view.Create("list", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 1));
    view.OnInitialUpdate();
    view.GetListCtrl().InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    view.GetListCtrl().InsertColumn(1, "Height", 1, 100);
    addRows(1);
  }
  // Appends after the existing rows, as the count is read again on each pass. It returns void
  // because ASSERT_TRUE needs that; a failure leaves this helper but not the calling test.
  void addRows(UINT count) {
    for (UINT i = 0; i < count; ++i) {
      const UINT row = view.GetItemCount();
      ASSERT_TRUE(view.InsertItem(row, "Point " + std::to_string(row + 1), 0, kNone));
      view.SetItem(row, 1, std::to_string(100 + row) + ".5", 0);
    }
  }
  platform::ui::PrintResult print(const std::string& name) { return platform::ui::printViewToPdf(view, scratch.file(name)); }
  // Returns the count as text so that a failed comparison shows what pdfinfo said instead of a
  // bare number.
  std::string pages(const std::string& name) {
    const std::string info = commandOutput("pdfinfo '" + scratch.file(name) + "'");
    std::smatch match;
    return std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")) ? match[1].str() : "no page count in: " + info;
  }
  std::string text(const std::string& name, int page) {
    const std::string p = std::to_string(page);
    // The same number for -f and -l limits the output to one page, and the final dash sends it to
    // standard output.
    return commandOutput("pdftotext -layout -f " + p + " -l " + p + " '" + scratch.file(name) + "' -");
  }
  // Screen widths that print as the given share of the printable width.
  int screenWidthFor(double share) {
    // Needs an earlier job in which column 0 was 100 wide on screen, the width set in SetUp. If
    // that column printed 800 wide on a data area of 4000, a share of 0.6 gives 0.6 * 4000 * 100 /
    // 800 = 300.
    return static_cast<int>(share * view.dataWidth * 100.0 / view.firstColumnWidth);
  }

  testsupport::TempDir scratch;
  ProbeListView view;
};

TEST_F(ListViewPrintingTest, ThreeRowPagesTwoAcrossGiveSixPagesAndTheirPageLines) {
  // The probe job supplies the rows per page and the printed widths that the sizes below are
  // worked out from.
  ASSERT_TRUE(print("probe.pdf"));
  ASSERT_GE(view.rowsPerPage, 1u);
  // Guards the division in screenWidthFor.
  ASSERT_GT(view.firstColumnWidth, 0);
  const int wide = screenWidthFor(0.6);
  view.SetColumnWidth(0, wide);
  // Two columns of 0.6 make 1.2 page widths, so the second moves to another page across.
  view.SetColumnWidth(1, wide);
  addRows(2 * view.rowsPerPage);  // 2 R + 1 rows: three pages down
  const platform::ui::PrintResult printed = print("six.pdf");
  ASSERT_TRUE(printed) << printed.error;
  EXPECT_EQ(2u, view.pagesAcross);
  EXPECT_EQ("6", pages("six.pdf"));
  // Pages run across first, so page 2 is the right half of the first rows and page 5 the left half
  // of the last. The total in the line counts pages down, 3, not the six sheets.
  EXPECT_NE(std::string::npos, text("six.pdf", 2).find("Page: 1 - 2 of 3")) << text("six.pdf", 2);
  EXPECT_NE(std::string::npos, text("six.pdf", 5).find("Page: 3 - 1 of 3")) << text("six.pdf", 5);

  view.SetColumnWidth(0, screenWidthFor(0.3));
  view.SetColumnWidth(1, screenWidthFor(0.3));
  ASSERT_TRUE(print("three.pdf"));
  EXPECT_EQ("3", pages("three.pdf"));
  // With a single page across, the line drops the column page number.
  EXPECT_NE(std::string::npos, text("three.pdf", 1).find("Page: 1 of 3")) << text("three.pdf", 1);
}

TEST_F(ListViewPrintingTest, AnOverWideColumnContinuesOnPagesAcrossAndAFooterCostsRows) {
  ASSERT_TRUE(print("probe.pdf"));
  // Copied now because the next job overwrites rowsPerPage.
  const UINT rowsWithoutFooter = view.rowsPerPage;
  // 2.5 widths take two full pages and half of a third, where the second column's 0.1 still fits.
  // With one row that makes three pages in all.
  view.SetColumnWidth(0, screenWidthFor(2.5));
  view.SetColumnWidth(1, screenWidthFor(0.1));
  view.footer = "Surveyed by team 3";
  ASSERT_TRUE(print("wide.pdf"));
  EXPECT_EQ(3u, view.pagesAcross);
  EXPECT_EQ("3", pages("wide.pdf"));
  EXPECT_LT(view.rowsPerPage, rowsWithoutFooter);
  EXPECT_NE(std::string::npos, text("wide.pdf", 1).find("Surveyed by team 3"));
  EXPECT_NE(std::string::npos, text("wide.pdf", 3).find("Height")) << "the last page across holds the next column";
}

TEST_F(ListViewPrintingTest, AnEmptyListPrintsNoPage) {
  view.GetListCtrl().DeleteAllItems();
  const platform::ui::PrintResult printed = print("empty.pdf");
  // Only the page count is checked, not whether the job reports success.
  EXPECT_EQ(0, printed.pages);
}

}  // namespace
