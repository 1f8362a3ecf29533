// The list view's families on a view that writes down every hook, its sorting and its
// column geometry.

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/views/NvxListView.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/ImageList.h"

#include <QApplication>
#include <QTest>
#include <QHeaderView>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// Drives list views through their public calls, header clicks, key presses and a window message,
// and compares the results with expected counts, row orders, widths and hook logs. The family
// tests share a fixture of ten rows in two columns, whose view turns hook calls into log lines.
// Hooks stay silent until notifications are let through, so those tests prepare their rows first,
// then start listening, then run the call they check. Other views answer for owner data or stand
// in for a property control. UINT -1 means "none" throughout: the default image, automatic item
// data, no sort column, or a call that was turned down.
constexpr UINT kNone = static_cast<UINT>(-1);

// The view holds its texts as GBK bytes, so UTF-8 literals go through here on the way in; texts()
// makes the opposite trip.
std::string gbk(const char* utf8) { return platform::text::toGbk(QString::fromUtf8(utf8)); }

// Writes down every hook as a short line; refuses the deletion of the rows in `refused`.
class RecordingListView : public CNvxListView {
 public:
  std::vector<std::string> log;
  std::set<UINT> refused;

 protected:
  void OnSelectItemsBegin(UINT on, UINT off) override { log.push_back("select begin " + pair(on, off)); }
  void OnSelectItem(UINT row, BOOL on) override { log.push_back((on ? "select " : "deselect ") + std::to_string(row)); }
  void OnSelectItemsEnd(UINT on, UINT off) override { log.push_back("select end " + pair(on, off)); }
  void OnCheckItemsBegin(UINT on, UINT off) override { log.push_back("check begin " + pair(on, off)); }
  void OnCheckItem(UINT row, BOOL on) override { log.push_back((on ? "check " : "uncheck ") + std::to_string(row)); }
  void OnCheckItemsEnd(UINT on, UINT off) override { log.push_back("check end " + pair(on, off)); }
  void OnDeleteItemsBegin(UINT count) override { log.push_back("delete begin " + std::to_string(count)); }
  // The row is logged before the answer is given, so a refused row still shows in the log. FALSE
  // keeps the row in the list.
  BOOL OnDeleteItem(UINT row) override {
    log.push_back("delete " + std::to_string(row));
    return !refused.count(row);
  }
  void OnDeleteItemsEnd(UINT count) override { log.push_back("delete end " + std::to_string(count)); }

 private:
  static std::string pair(UINT a, UINT b) { return std::to_string(a) + "," + std::to_string(b); }
};

// Rows "0" .. of ints, doubles, texts, "中" and "安".
const char* const kTexts[] = {"12", "3.5", "abc", "中", "安", "-7", "0.25", "Zed", "b", "4"};

class ListViewFixture : public ::testing::Test {
 protected:
  // Hooks are not listened to yet: a fresh view suppresses its notifications until hear() is
  // called.
  void SetUp() override {
    ASSERT_TRUE(view.Create("list", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 1));
    view.OnInitialUpdate();
    view.GetListCtrl().InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    view.GetListCtrl().InsertColumn(1, "Value", 1, 80);
    for (UINT row = 0; row < rows; ++row) {
      ASSERT_TRUE(view.InsertItem(row, gbk(kTexts[row]), 0, kNone));
      // Column 1 counts down while the rows count up: row 0 holds "10" and row 9 holds "1".
      view.SetItem(row, 1, std::to_string(rows - row), 0);
    }
  }
  // Reads column 0 in the order the rows stand now, so a sort shows in the result.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (UINT row = 0; row < view.GetItemCount(); ++row)
      out.push_back(platform::text::fromGbk(std::string(view.GetListCtrl().GetItemText(static_cast<int>(row), 0))).toStdString());
    return out;
  }
  // Call this after the preparation and just before the call under test. Clearing the log last
  // leaves only the lines of that call.
  void hear() {
    view.SetSuppressAllNotifications(FALSE);
    view.log.clear();
  }

  UINT rows = 10;
  RecordingListView view;
};

TEST_F(ListViewFixture, AFreshViewCallsNoHook) {
  EXPECT_TRUE(view.GetSuppressAllNotifications());
  view.SetItemDisabled(3, TRUE);
  // Ten rows less the disabled row 3.
  EXPECT_EQ(9u, view.SelectAllItems(TRUE, TRUE, FALSE));
  view.SetDeleteAllowed(TRUE);
  std::vector<UINT> gone{1};
  EXPECT_EQ(1u, view.DeleteItems(gone, TRUE));
  view.ShowCheckboxes(TRUE);
  // Unlike selecting, checking does not skip disabled rows: nine rows are left after the deletion,
  // and all nine are checked.
  EXPECT_EQ(9u, view.CheckAllItems(TRUE, TRUE));
  EXPECT_TRUE(view.log.empty());
  // The conditional turns success into 0, so this expects the insertion to work. Index 9 is the
  // end of the nine remaining rows.
  EXPECT_EQ(0u, view.InsertItem(9, "x", 0, kNone) ? 0u : 1u);
  // The ten rows of SetUp took data 0 to 9, so the next one gets 10 although only nine rows were
  // there.
  EXPECT_EQ(10u, view.GetListCtrl().GetItemData(9));  // automatic data goes on counting
}

// The families on lists of 100 and 2,000 rows tell the views as often: a notice per row made
// the report find each row's place among all rows above it (select all took the square of the
// rows), and rows deleted one at a time made it lay its rows out once per row.
TEST(ListViewCost, FamiliesTellTheViewsAsOftenWhateverTheNumberOfRows) {
  const struct {
    const char* name;
    std::function<void(RecordingListView&)> run;
    UINT rowsAfter;  // kNone: as many as before
  } cases[] = {
      {"select all", [](RecordingListView& v) { v.SelectAllItems(TRUE, TRUE, FALSE); }, kNone},
      {"deselect all",
       [](RecordingListView& v) {
         v.SelectAllItems(TRUE, FALSE, FALSE);
         v.SelectAllItems(FALSE, TRUE, FALSE);
       },
       kNone},
      {"invert", [](RecordingListView& v) { v.InvertSelection(TRUE, FALSE); }, kNone},
      {"check all", [](RecordingListView& v) { v.CheckAllItems(TRUE, TRUE); }, kNone},
      {"delete the selected rows",
       [](RecordingListView& v) {
         v.SelectAllItems(TRUE, FALSE, FALSE);
         // Row 0 is taken out of the selection so that exactly one row, "P0", outlives the
         // deletion. That shows the right rows went, not just the right number.
         v.SelectItem(0, FALSE, FALSE, FALSE);
         v.DeleteSelectedItems(TRUE);
       },
       1},
  };
  for (const auto& c : cases) {
    std::vector<int> notices;
    for (UINT rows : {100u, 2000u}) {
      RecordingListView view;
      ASSERT_TRUE(view.Create("list", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 1));
      view.OnInitialUpdate();
      view.GetListCtrl().InsertColumn(0, "Name", LVCFMT_LEFT, 120);
      for (UINT row = 0; row < rows; ++row) ASSERT_TRUE(view.InsertItem(row, "P" + std::to_string(row), 0, kNone));
      view.SetDeleteAllowed(TRUE);
      view.ShowCheckboxes(TRUE);
      view.SetSuppressAllNotifications(FALSE);
      // The listeners are attached only after the rows are in and the check boxes are on, so the
      // notices of the preparation are not counted.
      QAbstractItemModel* model = view.GetListCtrl().ShownView()->model();
      int told = 0;
      const auto count = [&told] { ++told; };
      QObject::connect(model, &QAbstractItemModel::dataChanged, count);
      QObject::connect(model, &QAbstractItemModel::rowsRemoved, count);
      c.run(view);
      notices.push_back(told);
      EXPECT_EQ(view.GetItemCount(), c.rowsAfter == kNone ? rows : c.rowsAfter) << c.name;
      if (c.rowsAfter == 1) EXPECT_EQ(std::string(view.GetListCtrl().GetItemText(0, 0)), "P0") << c.name;
    }
    // Equal counts for 100 and 2,000 rows prove that the notices do not grow with the list. The
    // limit of two below covers a whole run, including the cases that make several calls.
    EXPECT_EQ(notices[0], notices[1]) << c.name;
    EXPECT_LE(notices[1], 2) << c.name;
  }
}

// A view of owner data whose owner answers which rows are disabled, counting the questions.
class CountingOwnerView : public CNvxListView {
 public:
  // The style bit has to be there before Create builds the list control, hence the constructor.
  CountingOwnerView() { m_dwListCtrlStyle |= LVS_OWNERDATA; }
  // Mutable because the question arrives through a const method.
  mutable std::size_t asked = 0;
  UINT GetCallbackItemState(UINT row, UINT mask) const override {
    ++asked;
    // Disables rows 3, 13, 23 and so on up to 93, which is ten of 100 rows. The mask keeps the
    // answer to the bits that were asked for.
    return row % 10 == 3 ? (mask & LVIS_CUT) : 0;
  }
};

// Select all and invert look at each row once, whatever the number of rows: a pass to count
// the rows and another to change them held the window twice as long at 100,000 rows.
TEST(ListViewCost, SelectAllAndInvertLookAtEachRowOnce) {
  const struct {
    const char* name;
    std::function<UINT(CNvxListView&)> run;
    // Also the number selected afterwards: nothing is selected at the start, so inverting turns on
    // the same 90 rows as selecting all.
    UINT changed;  // of 100 rows, every tenth disabled
  } cases[] = {
      {"select all", [](CNvxListView& v) { return v.SelectAllItems(TRUE, TRUE, FALSE); }, 90},
      {"invert", [](CNvxListView& v) { return v.InvertSelection(TRUE, FALSE); }, 90},
      {"select all, disabled rows too", [](CNvxListView& v) { return v.SelectAllItems(TRUE, TRUE, TRUE); }, 100},
  };
  for (const auto& c : cases) {
    CountingOwnerView view;
    ASSERT_TRUE(view.Create("list", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 1));
    view.OnInitialUpdate();
    view.GetListCtrl().InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    // With this bit in the callback mask the control asks the owner for the cut state, which here
    // marks a disabled row, instead of keeping it itself.
    view.GetListCtrl().SetCallbackMask(LVIS_CUT);
    view.GetListCtrl().SetItemCountEx(100, 0);
    view.MultilineSelection(TRUE);
    view.SetSuppressAllNotifications(FALSE);
    // The preparation may have asked already, so counting starts afresh here.
    view.asked = 0;
    EXPECT_EQ(c.run(view), c.changed) << c.name;
    EXPECT_EQ(view.GetSelectedCount(), c.changed) << c.name;
    // GetSelectedCount has run by now, so questions it raised would count against the limit too.
    // Two passes over the rows would give 200.
    EXPECT_LE(view.asked, 100u) << c.name << ": each row's state is looked at once";
  }
}

// One call on the ten-row fixture: the state to prepare, the call, and the result, hook lines and
// selection expected afterwards.
struct FamilyCase {
  const char* name;
  std::set<UINT> selectedBefore, disabled;
  BOOL deleteAllowed, checkboxes;
  std::function<UINT(RecordingListView&)> run;
  UINT result;
  std::vector<std::string> log;
  std::set<UINT> selectedAfter;
};

// GoogleTest finds this overload by its name and prints the case name on a failure instead of the
// raw bytes of the struct.
void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.name; }

class ListViewFamilyTest : public ListViewFixture, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(ListViewFamilyTest, HooksAndResults) {
  const FamilyCase& c = GetParam();
  // This case is known by its name alone; under another name it would run on ten rows. The
  // std::string makes it a comparison of characters, not of pointers.
  if (c.name == std::string("InvertOnEmpty")) view.GetListCtrl().DeleteAllItems();
  for (UINT row : c.disabled) view.SetItemDisabled(row, TRUE);
  // The last TRUE lets disabled rows be selected as well. Cases such as DeselectAllReachesDisabled
  // need row 3 both disabled and selected.
  for (UINT row : c.selectedBefore) view.SelectItem(row, TRUE, FALSE, TRUE);
  view.SetDeleteAllowed(c.deleteAllowed);
  view.ShowCheckboxes(c.checkboxes);
  // Row 5 is refused in every case, but it matters only to those that try to delete it.
  view.refused = {5};
  hear();
  EXPECT_EQ(c.result, c.run(view));
  EXPECT_EQ(c.log, view.log);
  std::vector<UINT> selected;
  view.GetSelectedItems(selected);
  EXPECT_EQ(c.selectedAfter, std::set<UINT>(selected.begin(), selected.end()));
}

// DeleteItems reorders the vector it is given. The copy taken here is returned as the call left
// it, and the count goes out through `result`.
std::vector<UINT> deleted(RecordingListView& view, std::vector<UINT> rows, UINT* result) {
  *result = view.DeleteItems(rows, TRUE);
  return rows;
}

// The begin hook of SelectItems and DeleteItems carries the number of rows passed in, the end hook
// the number done: {2, 3, 6} gives 3 and then 1, as row 2 is already selected and row 3 disabled.
// Selecting all announces only the rows that will change, and stays silent when there are none,
// while inverting an empty list still sends begin and end with zeros. A result of -1 means the
// call was not permitted and no hook ran; 0 means it was permitted but changed nothing.
INSTANTIATE_TEST_SUITE_P(
    Families, ListViewFamilyTest,
    ::testing::Values(
        FamilyCase{"SelectAllWhenAllSelected", {0, 1, 2, 4, 5, 6, 7, 8, 9}, {3}, FALSE, FALSE,
                   [](RecordingListView& v) { return v.SelectAllItems(TRUE, TRUE, FALSE); }, 0, {},
                   {0, 1, 2, 4, 5, 6, 7, 8, 9}},
        FamilyCase{"SelectAllSkipsDisabled", {}, {1, 2, 3, 4, 5, 6, 7, 8}, FALSE, FALSE,
                   [](RecordingListView& v) { return v.SelectAllItems(TRUE, TRUE, FALSE); }, 2,
                   {"select begin 2,0", "select 0", "select 9", "select end 2,0"}, {0, 9}},
        FamilyCase{"DeselectAllReachesDisabled", {1, 3}, {3}, FALSE, FALSE,
                   [](RecordingListView& v) { return v.SelectAllItems(FALSE, TRUE, FALSE); }, 2,
                   {"select begin 0,2", "deselect 1", "deselect 3", "select end 0,2"}, {}},
        FamilyCase{"InvertOnEmpty", {}, {}, FALSE, FALSE,
                   [](RecordingListView& v) { return v.InvertSelection(TRUE, FALSE); }, 0,
                   {"select begin 0,0", "select end 0,0"}, {}},
        FamilyCase{"SelectDisabledRefused", {}, {4}, FALSE, FALSE,
                   [](RecordingListView& v) { return static_cast<UINT>(v.SelectItem(4, TRUE, TRUE, FALSE)); }, 0, {}, {}},
        FamilyCase{"SelectItemsCountsDone", {2}, {3}, FALSE, FALSE,
                   [](RecordingListView& v) { return v.SelectItems({2, 3, 6}, TRUE, TRUE, FALSE); }, 1,
                   {"select begin 3,0", "select 6", "select end 1,0"}, {2, 6}},
        FamilyCase{"DeleteVetoed", {}, {}, TRUE, FALSE,
                   [](RecordingListView& v) {
                     UINT result = 0;
                     // The rows come back from highest to lowest, the order they are deleted in,
                     // so that removing one does not shift those still to come. The refused row 5
                     // stays in the vector; only the count leaves it out.
                     EXPECT_EQ((std::vector<UINT>{7, 5, 2}), deleted(v, {2, 7, 5}, &result));
                     return result;
                   },
                   2, {"delete begin 3", "delete 7", "delete 5", "delete 2", "delete end 2"}, {}},
        FamilyCase{"DeleteRepeatedRowOnce", {}, {}, TRUE, FALSE,
                   [](RecordingListView& v) {
                     // The begin hook reports both entries, but the row is asked about and removed
                     // once. A second removal at index 6 would take the row that moved up into its
                     // place.
                     std::vector<UINT> rows{6, 6};
                     const UINT result = v.DeleteItems(rows, TRUE);
                     EXPECT_EQ(9u, v.GetItemCount());
                     return result;
                   },
                   1, {"delete begin 2", "delete 6", "delete end 1"}, {}},
        FamilyCase{"DeleteNotAllowed", {}, {}, FALSE, FALSE,
                   [](RecordingListView& v) {
                     std::vector<UINT> rows{1};
                     const UINT result = v.DeleteItems(rows, TRUE);
                     EXPECT_EQ(10u, v.GetItemCount());
                     return result;
                   },
                   kNone, {}, {}},
        FamilyCase{"CheckWithoutCheckBoxes", {}, {}, FALSE, FALSE,
                   [](RecordingListView& v) { return v.CheckAllItems(TRUE, TRUE); }, kNone, {}, {}},
        FamilyCase{"DeleteCheckedWithoutCheckBoxes", {}, {}, TRUE, FALSE,
                   [](RecordingListView& v) { return v.DeleteCheckedItems(TRUE); }, kNone, {}, {}},
        FamilyCase{"CheckSelectedIgnoresDisabled", {1, 3}, {3}, FALSE, TRUE,
                   [](RecordingListView& v) { return v.CheckSelectedItems(TRUE, TRUE); }, 2,
                   {"check begin 2,0", "check 1", "check 3", "check end 2,0"}, {1, 3}},
        FamilyCase{"CheckAllWhenAllChecked", {}, {}, FALSE, TRUE,
                   [](RecordingListView& v) {
                     // The first pass checks every row with its hooks muted, so the log shows only
                     // the second pass, which finds nothing to change.
                     v.SetSuppressCheckNotifications(TRUE);
                     v.CheckAllItems(TRUE, TRUE);
                     v.SetSuppressCheckNotifications(FALSE);
                     return v.CheckAllItems(TRUE, TRUE);
                   },
                   0, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListViewFixture, SuppressFlagsAreSavedOnce) {
  // Nothing has been saved yet, so there is nothing to restore.
  EXPECT_FALSE(view.RestoreAllSuppressNotifications());
  view.SaveAllSuppressNotifications();
  view.SetSuppressAllNotifications(FALSE);
  view.SetSuppressScrollNotifications(TRUE);
  // Suppressing one family, here scrolling, is not enough for the "all" query to answer TRUE.
  EXPECT_FALSE(view.GetSuppressAllNotifications());
  EXPECT_TRUE(view.RestoreAllSuppressNotifications());
  EXPECT_TRUE(view.GetSuppressAllNotifications());
  // Restoring uses up the saved flags, so a second restore fails.
  EXPECT_FALSE(view.RestoreAllSuppressNotifications());
}

TEST_F(ListViewFixture, HeaderClicksSortAndFlip) {
  QTreeView* items = view.GetListCtrl().treeView();
  // Emits the header's own signal, so the test needs no mouse position.
  emit items->header()->sectionClicked(0);
  std::vector<CNvxListView::SORT_STATE_SCREENCOL> keys;
  view.GetSortState(keys);
  ASSERT_EQ(1u, keys.size());
  EXPECT_TRUE(keys[0].ascending);
  // GBK bytes: digits, capitals, small letters, then 安 before 中.
  EXPECT_EQ((std::vector<std::string>{"-7", "0.25", "12", "3.5", "4", "Zed", "abc", "b", "安", "中"}), texts());
  emit items->header()->sectionClicked(0);
  view.GetSortState(keys);
  EXPECT_FALSE(keys[0].ascending);
  EXPECT_EQ("中", texts().front());
  EXPECT_EQ(1u, view.GetHeaderCtrl().SortColumns().size());
  view.SortAllowed(FALSE);
  // With sorting not allowed the click on column 1 is ignored, and the key stays on column 0.
  emit items->header()->sectionClicked(1);
  view.GetSortState(keys);
  EXPECT_EQ(0u, keys[0].column);
}

TEST_F(ListViewFixture, KeyListsOfFourAreIgnoredAndNoneKeepsTheOrder) {
  view.SortList({{0, TRUE}});
  const std::vector<std::string> sorted = texts();
  // Four keys are too many: neither the row order nor the single stored key changes.
  view.SortList({{1, TRUE}, {0, TRUE}, {1, FALSE}, {0, FALSE}});
  EXPECT_EQ(sorted, texts());
  std::vector<CNvxListView::SORT_STATE_SCREENCOL> keys;
  view.GetSortState(keys);
  EXPECT_EQ(1u, keys.size());
  // An empty list drops the keys but leaves the rows where the last sort put them.
  view.SortList({});
  view.GetSortState(keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(sorted, texts());
  // The marks stay in the header with column -1. Without this check the loop below would pass on
  // an empty list and prove nothing.
  ASSERT_FALSE(view.GetHeaderCtrl().SortColumns().empty());
  for (const auto& mark : view.GetHeaderCtrl().SortColumns()) EXPECT_EQ(kNone, mark.column);
}

TEST_F(ListViewFixture, AMinusOneKeyEndsAndEqualDataSortRight) {
  CNvxListViewListCtrl& list = view.GetListCtrl();
  for (UINT row = 0; row < rows; ++row) {
    list.SetItemText(static_cast<int>(row), 1, row % 2 ? "odd" : "even");
    // Equal data means a sort that told rows apart by their item data would mix them up.
    list.SetItemData(static_cast<int>(row), 7);  // every row the same data
  }
  // Column 1 first, then -1: within "even" and "odd" the rows keep their order.
  view.SortList({{1, TRUE}, {kNone, TRUE}, {0, TRUE}});
  // The key after -1 is not used: with column 0 as a second key, "0.25" would stand before "12"
  // among the even rows.
  EXPECT_EQ((std::vector<std::string>{"12", "abc", "安", "0.25", "b", "3.5", "中", "-7", "Zed", "4"}), texts());
  // Descending on column 1 puts "odd" first, and this time column 0 orders the rows within each
  // group.
  view.SortList({{1, FALSE}, {0, TRUE}});
  EXPECT_EQ((std::vector<std::string>{"-7", "3.5", "4", "Zed", "中", "0.25", "12", "abc", "b", "安"}), texts());
}

TEST_F(ListViewFixture, FittedWidthsAgreeAndCheckBoxesAddSixteen) {
  const UINT plain = view.GetColMaxWidth(0);
  EXPECT_GT(plain, 0u);
  view.ShowCheckboxes(TRUE);
  // The check box takes 16 pixels beside the text of column 0.
  EXPECT_EQ(plain + 16, view.GetColMaxWidth(0));
  ASSERT_TRUE(view.SetColumnWidth(0, -1));
  const int fitted = view.GetListCtrl().GetColumnWidth(0);
  // Narrowed first, so that the -2 below has to work the width out again rather than find it
  // already there.
  ASSERT_TRUE(view.SetColumnWidth(0, 5));
  ASSERT_TRUE(view.SetColumnWidth(0, -2));
  EXPECT_EQ(fitted, view.GetListCtrl().GetColumnWidth(0));
  EXPECT_GE(fitted, static_cast<int>(plain + 16));
  EXPECT_EQ(1, view.GetColAlignment(1));
  // There is no column 5, and -1 says so.
  EXPECT_EQ(-1, view.GetColAlignment(5));
}

}  // namespace

namespace {

// A view in property display whose property control is stood in for by the row it shows.
class PropertyListView : public CNvxListView {
 public:
  PropertyListView() { m_eDisplayStyle = eDisplayItemProperties; }
  long shown = -1;

 protected:
  long PropertyControlRow() const override { return shown; }
  // The step through int turns a UINT -1 into -1; cast straight to a 64-bit long it would become
  // 4294967295.
  void ShowPropertyRow(UINT row) override { shown = static_cast<long>(static_cast<int>(row)); }
};

TEST(ListViewPropertyDisplayTest, DeleteShowsTheSameIndexOrTheNewLastRow) {
  const struct {
    const char* name;
    UINT rows;
    // `shown` is the row on display before the key press and `after` the one expected then, with
    // -1 for none. Deleting row 2 of three leaves rows 0 and 1, so row 1 is shown.
    long shown, after;
    UINT left;
  } cases[] = {
      {"middle row: same index", 3, 1, 1, 2},
      {"last row: new last row", 3, 2, 1, 2},
      {"only row: none", 1, 0, -1, 0},
      {"no row shown: nothing deleted", 3, -1, -1, 3},
  };
  for (const auto& c : cases) {
    PropertyListView view;
    ASSERT_TRUE(view.Create("list", WS_CHILD, RECT{0, 0, 200, 100}, nullptr, 1));
    view.GetListCtrl().InsertColumn(0, "Name", LVCFMT_LEFT, 80);
    for (UINT row = 0; row < c.rows; ++row) view.InsertItem(row, "R" + std::to_string(row), 0, kNone);
    view.SetDeleteAllowed(TRUE);
    // Set after the insertions, so that nothing they do to the shown row carries into the case.
    view.shown = c.shown;
    QTest::keyClick(view.GetListCtrl().treeView(), Qt::Key_Delete);
    EXPECT_EQ(c.after, view.shown) << c.name;
    EXPECT_EQ(c.left, view.GetItemCount()) << c.name;
  }
}

TEST(ListViewImagesTest, TheListControlTellsPrintingWhichColumnsShowNoImages) {
  CNvxListView view;
  ASSERT_TRUE(view.Create("list", WS_CHILD, RECT{0, 0, 200, 100}, nullptr, 1));
  for (int column = 0; column < 3; ++column) view.GetListCtrl().InsertColumn(column, "C", LVCFMT_LEFT, 60);
  // The answer is TRUE when the column shows no images, the reverse of what ShowItemImage returns.
  const auto asked = [&](WPARAM column) {
    return platform::ui::SendMessage(view.GetListCtrl().GetSafeHwnd(), WM_NVX_LISTVIEW_NO_SUBITEM_IMAGES, column, 0);
  };
  // Without item images no column shows one.
  for (WPARAM column = 0; column < 3; ++column) EXPECT_EQ(TRUE, asked(column)) << column;
  // A null list selects the built-in pictures.
  view.SetItemImages(nullptr, 0);
  view.ShowItemImage(2, TRUE);
  struct Case {
    WPARAM column;
    LRESULT none;
  };
  // Column 0 shows images without being told to, column 2 because it was turned on; column 7 does
  // not exist and counts as showing none.
  for (const Case& c : {Case{0, FALSE}, Case{1, TRUE}, Case{2, FALSE}, Case{7, TRUE}})
    EXPECT_EQ(c.none, asked(c.column)) << c.column;
}

TEST(ListViewImagesTest, TheBuiltInListAndTheDefaultImage) {
  CNvxListView view;
  ASSERT_TRUE(view.Create("list", WS_CHILD, RECT{0, 0, 200, 100}, nullptr, 1));
  view.GetListCtrl().InsertColumn(0, "Name", LVCFMT_LEFT, 80);
  view.GetListCtrl().InsertColumn(1, "Code", LVCFMT_LEFT, 80);
  EXPECT_FALSE(view.ShowItemImage(0));
  view.ShowItemImage(1, TRUE);  // without images: nothing stored
  // The second argument is the default image. The built-in list has 22 pictures, so 21 is the last
  // valid index.
  view.SetItemImages(nullptr, 21);
  ASSERT_TRUE(view.GetItemImages());
  EXPECT_EQ(22u, view.GetItemImageCount());
  EXPECT_EQ(21u, view.DefaultItemImage());
  // 22 is one past the end, so the old default stays.
  view.DefaultItemImage(22);
  EXPECT_EQ(21u, view.DefaultItemImage());
  view.ShowItemImage(0, FALSE);
  // Column 0 cannot be turned off while the view has images.
  EXPECT_TRUE(view.ShowItemImage(0));
  EXPECT_FALSE(view.ShowItemImage(1));
  view.ShowItemImage(1, TRUE);
  EXPECT_TRUE(view.ShowItemImage(1));
  ASSERT_TRUE(view.InsertItem(0, "P1", kNone, kNone));
  ASSERT_TRUE(view.InsertItem(1, "P2", 4, kNone));
  // Row 0 was inserted with image -1 and so reports the default, 21; row 1 keeps its own image 4.
  EXPECT_EQ(21u, view.GetItemImage(0, 0));
  EXPECT_EQ(4u, view.GetItemImage(1, 0));
  EXPECT_FALSE(view.SetItemImage(1, 0, 22));
  EXPECT_TRUE(view.SetItemImage(1, 1, 3));
  EXPECT_EQ(3u, view.GetItemImage(1, 1));
  // Both rows were inserted with data -1 and were numbered 0 and 1 in order of insertion.
  EXPECT_EQ(0u, view.GetListCtrl().GetItemData(0));
  EXPECT_EQ(1u, view.GetListCtrl().GetItemData(1));
  // Every built-in picture is 16 x 16 with its red corners transparent.
  for (UINT image = 0; image < 22; ++image) {
    const QImage picture = view.GetListCtrl().GetSmallImageList()->image(static_cast<int>(image));
    ASSERT_EQ(QSize(16, 16), picture.size()) << image;
    EXPECT_EQ(0, qAlpha(picture.pixel(0, 0))) << image;
    EXPECT_NE(0, qAlpha(picture.pixel(8, 8))) << image;
  }
}

TEST(ListViewCaptionTest, TheCaptionComesAndGoesWithoutMovingTheList) {
  CNvxListView view;
  // The caption is set before the window exists and has to survive Create.
  view.StaticHeader(TRUE, "stations.tesk", 1);
  ASSERT_TRUE(view.Create("list", WS_CHILD, RECT{0, 0, 200, 100}, nullptr, 1));
  QWidget* items = view.GetListCtrl().treeView();
  const int top = items->y();
  EXPECT_GT(top, 0);
  EXPECT_EQ("stations.tesk", view.StaticHeaderText());
  view.StaticHeader(FALSE, "stations.tesk", static_cast<DWORD>(-1));
  EXPECT_EQ("", view.StaticHeaderText());
  // Taking the caption away empties its text at once but leaves the list where it was until the
  // next layout.
  EXPECT_EQ(top, items->y());
  view.show();  // the next layout moves it up
  // Two resizes, because setting the size the view already has would bring no resize event. The
  // view ends at its first size, so only the caption's absence can explain the move.
  view.resize(210, 100);
  view.resize(200, 100);
  QApplication::processEvents();
  EXPECT_EQ(0, items->y());
}

}  // namespace
