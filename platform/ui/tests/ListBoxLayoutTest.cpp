// CListBox's item layout: items of their own heights (LBS_OWNERDRAWVARIABLE, measured one by
// one), items in columns (LBS_MULTICOLUMN with its column width), and a sorted owner-drawn
// list that places each new item by CompareItem. Geometry is read through LB_GETITEMRECT and
// hit by clicks, which select the item under the point.

#include "platform/ui/ListBox.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

void settle() {
  for (int round = 0; round < 5; ++round) QApplication::processEvents();
}

class Host : public CWnd {
 public:
  Host() : widget_(std::make_unique<QWidget>()) {
    widget_->resize(400, 300);
    SubclassWindow(platform::ui::windowHandle(widget_.get()));
    widget_->show();
  }
  ~Host() override { UnsubclassWindow(); }

 private:
  std::unique_ptr<QWidget> widget_;
};

// Measures each item by its text and records what it was asked.
class MeasuredList : public CListBox {
 public:
  std::map<std::string, UINT> heights;
  UINT fixedHeight = 20;
  std::vector<UINT> measuredIds;

  void MeasureItem(MEASUREITEMSTRUCT* measure) override {
    measuredIds.push_back(measure->itemID);
    std::string text;
    if (GetStyle() & LBS_OWNERDRAWVARIABLE) GetText(static_cast<int>(measure->itemID), text);
    const auto found = heights.find(text);
    measure->itemHeight = found == heights.end() ? fixedHeight : found->second;
  }
};

// Orders items by data / 100 (the rest of the data tells equal items apart) and records the
// comparisons it was asked.
class SortingList : public CListBox {
 public:
  std::vector<COMPAREITEMSTRUCT> asked;
  // The data of the item itemID2 named when it was asked.
  std::vector<std::intptr_t> listedData;

  int CompareItem(LPCOMPAREITEMSTRUCT compare) override {
    asked.push_back(*compare);
    listedData.push_back(GetItemData(static_cast<int>(compare->itemID2)));
    const auto a = static_cast<long long>(compare->itemData1) / 100;
    const auto b = static_cast<long long>(compare->itemData2) / 100;
    return a < b ? -1 : a > b ? 1 : 0;
  }
};

CRect itemRect(const CListBox& list, int item) {
  CRect r;
  EXPECT_EQ(list.GetItemRect(item, &r), LB_OKAY) << item;
  return r;
}

// A click at the centre of each item's rectangle selects that item.
void expectClicksHitEachItem(CListBox& list) {
  auto* view = qobject_cast<QListWidget*>(list.widget());
  ASSERT_NE(view, nullptr);
  for (int item = 0; item < list.GetCount(); ++item) {
    const CRect r = itemRect(list, item);
    const QPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(list.GetCurSel(), item) << "click at " << centre.x() << "," << centre.y();
  }
}

TEST(ListBoxLayout, VariableHeightItemsAreMeasuredOneByOneAndStackedAtTheirOwnHeights) {
  Host host;
  MeasuredList list;
  list.heights = {{"short", 12}, {"tall", 40}, {"middle", 23}, {"huge", 999}, {"inserted", 17}};
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, RECT{0, 0, 200, 280}, &host, 5));
  for (const char* text : {"short", "tall", "middle", "huge"}) list.AddString(text);
  list.InsertString(1, "inserted");
  settle();
  EXPECT_EQ(list.measuredIds, (std::vector<UINT>{0, 1, 2, 3, 1}));

  // A height beyond 255 is cut to the most a list box item can have.
  const struct {
    int item;
    int height;
    int top;
  } rows[] = {{0, 12, 0}, {1, 17, 12}, {2, 40, 29}, {3, 23, 69}, {4, 255, 92}};
  for (const auto& row : rows) {
    EXPECT_EQ(list.GetItemHeight(row.item), row.height) << row.item;
    const CRect r = itemRect(list, row.item);
    EXPECT_EQ(r.top, row.top) << row.item;
    EXPECT_EQ(r.Height(), row.height) << row.item;
  }
  EXPECT_EQ(list.GetItemHeight(5), LB_ERR);
  EXPECT_EQ(list.SetItemHeight(5, 30), LB_ERR);
  expectClicksHitEachItem(list);

  // One item's new height moves only the items below it.
  EXPECT_EQ(list.SetItemHeight(1, 30), LB_OKAY);
  settle();
  EXPECT_EQ(list.GetItemHeight(1), 30);
  EXPECT_EQ(list.GetItemHeight(2), 40);
  EXPECT_EQ(itemRect(list, 2).top, 42);
  EXPECT_EQ(itemRect(list, 0).Height(), 12);
}

// Fixed rows of 20 in a window 100 high: five rows to a column, then the next column.
TEST(ListBoxLayout, MultiColumnItemsRunDownEachColumnAtTheColumnWidth) {
  const struct {
    const char* kind;
    DWORD style;
  } kinds[] = {{"owner-drawn", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS}, {"plain", LBS_HASSTRINGS}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.kind);
    Host host;
    MeasuredList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | DWORD{LBS_MULTICOLUMN} | kind.style, RECT{0, 0, 300, 100}, &host, 6));
    if (!(kind.style & LBS_OWNERDRAWFIXED)) list.SetItemHeight(0, 20);
    list.SetColumnWidth(70);
    for (int i = 0; i < 12; ++i) list.AddString("item " + std::to_string(i));
    settle();
    for (int item = 0; item < 12; ++item) {
      const CRect r = itemRect(list, item);
      EXPECT_EQ(r, CRect(70 * (item / 5), 20 * (item % 5), 70 * (item / 5) + 70, 20 * (item % 5) + 20)) << item;
    }
    expectClicksHitEachItem(list);

    list.SetColumnWidth(50);
    settle();
    EXPECT_EQ(itemRect(list, 7), CRect(50, 40, 100, 60));
    EXPECT_EQ(itemRect(list, 11), CRect(100, 20, 150, 40));
  }
}

TEST(ListBoxLayout, AMultiColumnListStartsWithItsDefaultColumnWidth) {
  Host host;
  MeasuredList list;
  ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_MULTICOLUMN | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                          RECT{0, 0, 390, 40}, &host, 6));
  for (int i = 0; i < 4; ++i) list.AddString("item");
  settle();
  EXPECT_EQ(itemRect(list, 3), CRect(kListBoxDefaultColumnWidth, 20, 2 * kListBoxDefaultColumnWidth, 40));
}

// Keys in insertion order (each data is key * 100 + its place in the sequence) and the order
// of the list afterwards; equal keys keep their insertion order.
TEST(ListBoxLayout, ASortedOwnerDrawnListPlacesEachNewItemByCompareItem) {
  const struct {
    std::vector<int> keys;
    std::vector<int> order;
  } cases[] = {
      {{5, 3, 9, 1, 7}, {3, 1, 0, 4, 2}},
      {{1, 2, 3, 4}, {0, 1, 2, 3}},
      {{4, 3, 2, 1}, {3, 2, 1, 0}},
      {{2, 1, 2, 1, 2}, {1, 3, 0, 2, 4}},
      {{7}, {0}},
  };
  for (const auto& c : cases) {
    Host host;
    SortingList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_OWNERDRAWFIXED, RECT{0, 0, 200, 200}, &host, 8));
    for (size_t i = 0; i < c.keys.size(); ++i) {
      const LPARAM data = c.keys[i] * 100 + static_cast<int>(i);
      list.asked.clear();
      list.listedData.clear();
      const LRESULT at = list.SendMessage(LB_ADDSTRING, 0, data);
      ASSERT_GE(at, 0);
      EXPECT_EQ(list.GetItemData(static_cast<int>(at)), data);
      EXPECT_EQ(list.asked.size(), list.listedData.size());
      for (size_t k = 0; k < list.asked.size(); ++k) {
        const COMPAREITEMSTRUCT& compare = list.asked[k];
        EXPECT_EQ(compare.CtlType, UINT{ODT_LISTBOX});
        EXPECT_EQ(compare.CtlID, 8u);
        EXPECT_EQ(compare.hwndItem, list.GetSafeHwnd());
        EXPECT_EQ(compare.itemID1, static_cast<UINT>(-1));
        EXPECT_EQ(compare.itemData1, static_cast<std::uintptr_t>(data));
        EXPECT_EQ(static_cast<std::intptr_t>(compare.itemData2), list.listedData[k]);
      }
    }
    std::vector<int> order;
    for (int item = 0; item < list.GetCount(); ++item) order.push_back(static_cast<int>(list.GetItemData(item) % 100));
    EXPECT_EQ(order, c.order) << "keys " << testing::PrintToString(c.keys);
  }
}

TEST(ListBoxLayout, InsertingIntoASortedListAndAddingWithoutACompareHookKeepTheGivenPlace) {
  Host host;
  SortingList sorted;
  ASSERT_TRUE(sorted.Create(DWORD{WS_CHILD} | LBS_SORT | LBS_OWNERDRAWFIXED, RECT{0, 0, 200, 200}, &host, 8));
  sorted.SendMessage(LB_ADDSTRING, 0, 300);
  sorted.SendMessage(LB_ADDSTRING, 0, 100);
  sorted.asked.clear();
  EXPECT_EQ(sorted.SendMessage(LB_INSERTSTRING, 2, reinterpret_cast<LPARAM>("")), 2);
  EXPECT_TRUE(sorted.asked.empty());
  EXPECT_EQ(sorted.GetItemData(0), 100);
  EXPECT_EQ(sorted.GetItemData(1), 300);

  CListBox plain;
  ASSERT_TRUE(plain.Create(DWORD{WS_CHILD} | LBS_SORT | LBS_OWNERDRAWFIXED, RECT{0, 0, 200, 200}, &host, 9));
  for (LPARAM data : {30, 10, 20}) plain.SendMessage(LB_ADDSTRING, 0, data);
  EXPECT_EQ(plain.GetItemData(0), 30);
  EXPECT_EQ(plain.GetItemData(1), 10);
  EXPECT_EQ(plain.GetItemData(2), 20);
}

// Hooks that change the list while they are asked: the list stays whole and nothing is
// touched after it went.
class MeddlingList : public CListBox {
 public:
  bool removeMeasured = false;
  bool emptyWhileComparing = false;

  void MeasureItem(MEASUREITEMSTRUCT* measure) override {
    measure->itemHeight = 30;
    if (removeMeasured) DeleteString(measure->itemID);
  }
  int CompareItem(LPCOMPAREITEMSTRUCT) override {
    if (emptyWhileComparing) ResetContent();
    return 1;
  }
};

TEST(ListBoxLayout, AHookThatChangesTheListWhileAskedLeavesItWhole) {
  Host host;
  MeddlingList variable;
  ASSERT_TRUE(variable.Create(DWORD{WS_CHILD} | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, RECT{0, 0, 200, 200}, &host, 10));
  variable.AddString("kept");
  variable.removeMeasured = true;
  variable.AddString("removed while measured");
  EXPECT_EQ(variable.GetCount(), 1);
  EXPECT_EQ(variable.GetItemHeight(0), 30);

  MeddlingList sorted;
  ASSERT_TRUE(sorted.Create(DWORD{WS_CHILD} | LBS_SORT | LBS_OWNERDRAWFIXED, RECT{0, 0, 200, 200}, &host, 11));
  for (LPARAM data : {1, 2, 3, 4}) sorted.SendMessage(LB_ADDSTRING, 0, data);
  sorted.emptyWhileComparing = true;
  EXPECT_EQ(sorted.SendMessage(LB_ADDSTRING, 0, 5), 0);
  EXPECT_EQ(sorted.GetCount(), 1);
  EXPECT_EQ(sorted.GetItemData(0), 5);
}

}  // namespace
