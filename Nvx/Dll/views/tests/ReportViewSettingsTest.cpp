// The report view's stored columns and sort order in a temporary Nvx220.INI, read back
// with crudini: widths after a divider drag and a hide, the order after a header drag
// (its end posted), stored sort states that are refused, a missing order.

#include "Nvx/Dll/views/tests/ReportViewTestSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeView>

#include <cstdio>
#include <memory>

namespace {

// Checks what the report view writes to its INI file and what it takes from it. An outside tool
// reads the file back, so the tests see the stored text itself and not the view's own reading of
// it. Header changes are made on the Qt header, followed by the mouse release or the event
// processing on which the view stores them. For the other direction the entries are written first
// and the columns added afterwards, because stored values take effect when the columns are added.
std::string crudiniGet(const std::string& file, const std::string& section, const std::string& key) {
  std::string output;
  // Error output is dropped, so a key that is not there yet gives an empty string, which the order
  // test relies on.
  const std::string command = "crudini --get '" + file + "' '" + section + "' '" + key + "' 2>/dev/null";
  // The deleter closes the pipe on each way out of the function; for a null pointer it is not
  // called.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return "<no crudini>";
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
  // The tool's line end is kept, which is why the expected texts end in a newline.
  return output;
}

QHeaderView* headerOf(CNvxReportView& view) { return view.GetListCtrl().treeView()->header(); }

// resizeSection changes the width without any mouse event, so the end of a divider drag is sent by
// hand. It goes to the viewport, where a scroll area such as the header gets its mouse events.
void releaseMouseOn(QHeaderView* header) {
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(header->viewport(), &release);
}

TEST_F(ReportViewFixture, ColumnWidthsAreStoredAfterADividerDragAndAHide) {
  AddColumns();
  Fill({1, 2});
  headerOf(view)->resizeSection(2, 80);
  releaseMouseOn(headerOf(view));
  EXPECT_EQ("120;80;80;\n", crudiniGet(IniPath(), "CNvxReportView", "ColWidth"));
  // The hide command for real column 1, sent as a menu would send it. A hidden column is stored as
  // -1 in place of its width.
  platform::ui::SendMessage(platform::ui::windowHandle(&view), WM_COMMAND, CNvxReportView::kHideColFirst + 1, 0);
  EXPECT_EQ("120;-1;80;\n", crudiniGet(IniPath(), "CNvxReportView", "ColWidth"));
}

TEST_F(ReportViewFixture, TheOrderIsStoredOnceTheHeaderDragIsOver) {
  AddColumns();
  Fill({1});
  // Moves "Tag" to the front. The entry lists the position of each real column: "Name" is now at
  // 1, "Key" at 2 and "Tag" at 0, hence "1;2;0;".
  headerOf(view)->moveSection(2, 0);
  EXPECT_EQ("", crudiniGet(IniPath(), "CNvxReportView", "ColOrder")) << "stored only when the posted end arrives";
  QApplication::processEvents();
  EXPECT_EQ("1;2;0;\n", crudiniGet(IniPath(), "CNvxReportView", "ColOrder"));
  EXPECT_EQ(0, view.GetRealCol(2)->GetOrder());
}

TEST_F(ReportViewFixture, AMissingOrderGivesRealOrderAndAStoredOneIsApplied) {
  // Two values for three columns: the -1 is ignored for the first column, 100 replaces the 80 that
  // AddColumns asks for, and the missing third becomes 80 and not the 60 asked for.
  ASSERT_TRUE(CNvxProfileEntries::WriteNvxProfileString("CNvxReportView", "ColWidth", "-1;100;"));
  AddColumns();
  EXPECT_EQ(0, headerOf(view)->visualIndex(0));
  EXPECT_EQ(2, headerOf(view)->visualIndex(2));
  EXPECT_EQ(100, view.GetRealCol(1)->GetWidth());
  EXPECT_EQ(80, view.GetRealCol(2)->GetWidth()) << "a short list is completed with 80";
  EXPECT_FALSE(view.GetRealCol(0)->IsHidden()) << "the first column ignores -1";
}

TEST_F(ReportViewFixture, StoredOrderPutsTheHeaderInPlace) {
  // Read by real column: "Name" goes to position 2, "Key" to 0 and "Tag" to 1.
  ASSERT_TRUE(CNvxProfileEntries::WriteNvxProfileString("CNvxReportView", "ColOrder", "2;0;1;"));
  AddColumns();
  EXPECT_EQ(2, headerOf(view)->visualIndex(0));
  EXPECT_EQ(0, headerOf(view)->visualIndex(1));
  EXPECT_EQ(1, headerOf(view)->visualIndex(2));
}

// The entry holds pairs of column and direction, with 0 for descending, so "1;0;" is the one case
// that sorts. The others have an odd count, a negative, unknown or hidden column, or no text at
// all. In "1;1;3;1;" the first pair is valid, but the bad second one makes the whole entry void.
TEST(ReportViewStoredSortTest, RefusedSortStatesLeaveRealOrder) {
  const struct {
    const char* stored;
    std::vector<int> keys;
  } cases[] = {
      {"1;0;", {8, 5, 2}},  {"1;", {5, 2, 8}},     {"-1;1;", {5, 2, 8}},      {"3;1;", {5, 2, 8}},
      {"2;1;", {5, 2, 8}},  {"1;1;0;", {5, 2, 8}}, {"1;1;3;1;", {5, 2, 8}},   {"", {5, 2, 8}},
  };
  for (const auto& c : cases) {
    // A new registry and a new view for every case keep one stored state from reaching the next.
    testsupport::ScopedRegistry registry;
    NvxSetProfilePath("");
    ASSERT_TRUE(CNvxProfileEntries::WriteNvxProfileString("CNvxReportView", "SortState", c.stored));
    // The -1 hides column 2, which is what makes the stored "2;1;" a refused state.
    ASSERT_TRUE(CNvxProfileEntries::WriteNvxProfileString("CNvxReportView", "ColWidth", "120;80;-1;"));
    TestReportView view;
    ASSERT_TRUE(view.Create("report", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 1));
    view.OnInitialUpdate();
    const std::vector<CString> labels{"Name", "Key", "Tag"};
    ASSERT_TRUE(view.AddRealCols(labels));
    for (int key : {5, 2, 8}) view.AddRealItem(new KeyItem(&view, key));
    view.DisplayRealItems(TRUE);
    std::vector<int> keys;
    for (UINT real : view.ScreenItems()) keys.push_back(static_cast<KeyItem*>(view.GetRealItem(real))->key);
    EXPECT_EQ(c.keys, keys) << "\"" << c.stored << "\" (column 2 is hidden)";
    NvxSetProfilePath("");
  }
}

}  // namespace
