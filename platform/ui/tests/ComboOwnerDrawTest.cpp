// CComboBox's owner drawing: measured once, entries and the selection field drawn by the
// control, deletions announced, item heights, sorted insertion, the dropped rectangle and
// the drop-down list's opening and scrolling messages.

#include "platform/ui/ComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class Host : public CWnd {
 public:
  Host() : widget_(std::make_unique<QWidget>()) {
    widget_->resize(300, 200);
    SubclassWindow(platform::ui::windowHandle(widget_.get()));
  }
  // The destructor body runs before the members go, so the widget still exists when the window is
  // released.
  ~Host() override { UnsubclassWindow(); }

 private:
  std::unique_ptr<QWidget> widget_;
};

// One record for drawing and for deletion; in a deletion the state field holds the control type
// instead of state flags.
struct Drawn {
  UINT id;
  UINT state;
  std::uintptr_t data;
};

// Records what the control asks of its owner-drawing code and still passes each message on to
// CComboBox, so its behaviour stays that of the real class.
class DrawingCombo : public CComboBox {
 public:
  int measured = 0;
  std::vector<Drawn> drawn;
  std::vector<Drawn> deleted;
  HWND colouredList = nullptr;
  QComboBox* combo() const { return qobject_cast<QComboBox*>(widget()); }

  void MeasureItem(MEASUREITEMSTRUCT* measure) override {
    ++measured;
    measure->itemHeight = 21;
  }
  void DrawItem(LPDRAWITEMSTRUCT draw) override { drawn.push_back({draw->itemID, draw->itemState, draw->itemData}); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_DELETEITEM) {
      const auto* deletion = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam);
      deleted.push_back({deletion->itemID, deletion->CtlType, deletion->itemData});
    }
    // For this message lParam carries the list's window handle, while wParam carries the device
    // context.
    if (message == WM_CTLCOLORLISTBOX) colouredList = reinterpret_cast<HWND>(lParam);
    return CComboBox::WindowProc(message, wParam, lParam);
  }
};

// A hook on the drop-down list that asks for a height and records the scroll codes.
class ListHook : public CWnd {
 public:
  int height = 0;
  std::vector<int> codes;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The new size is still open to change during this message, so writing cy decides the height
    // the list gets. A height of 0 leaves the proposal as it is.
    if (message == WM_WINDOWPOSCHANGING && height > 0) reinterpret_cast<WINDOWPOS*>(lParam)->cy = height;
    // The low word is the scroll code; the high word can carry a position.
    if (message == WM_HSCROLL) codes.push_back(LOWORD(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class ComboOwnerDrawTest : public ::testing::Test {
 protected:
  // Entries 0, 1 and 2 carry the data 100, 101 and 102, so a test can tell an entry from its
  // current index. A failed assertion here returns from Make alone, not from the test that called
  // it.
  void Make(DWORD style) {
    ASSERT_TRUE(combo_.Create(style | WS_CHILD | WS_VISIBLE, RECT{0, 0, 160, 24}, &host_, 7));
    for (int n = 0; n < 3; ++n) combo_.SetItemData(combo_.AddString("entry " + std::to_string(n)), 100 + n);
  }
  // Declared before the combo box, so the parent window outlives its child.
  Host host_;
  DrawingCombo combo_;
};

TEST_F(ComboOwnerDrawTest, EntriesAreMeasuredOnceAndDrawnWithTheirData) {
  Make(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
  EXPECT_EQ(combo_.GetItemHeight(0), 21);
  EXPECT_EQ(combo_.GetItemHeight(2), 21);
  combo_.ShowDropDown(TRUE);
  // Grabbing renders the view at once, which makes the entries draw without waiting for a paint
  // event.
  combo_.combo()->view()->grab();
  EXPECT_EQ(combo_.measured, 1);
  std::vector<std::uintptr_t> data;
  // The selection field comes through the same DrawItem, marked by ODS_COMBOBOXEDIT, and would
  // otherwise be counted among the entries.
  for (const Drawn& d : combo_.drawn)
    if (!(d.state & ODS_COMBOBOXEDIT)) data.push_back(d.data);
  ASSERT_GE(data.size(), 3u);
  EXPECT_EQ(data[0], 100u);
  EXPECT_EQ(data[2], 102u);
  combo_.ShowDropDown(FALSE);
}

TEST_F(ComboOwnerDrawTest, TheSelectionFieldOfADropDownListIsDrawnByTheControl) {
  Make(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED);
  combo_.SetCurSel(1);
  // Drops whatever was drawn earlier, so that the single record left comes from the grab.
  combo_.drawn.clear();
  combo_.combo()->grab();
  ASSERT_EQ(combo_.drawn.size(), 1u);
  EXPECT_EQ(combo_.drawn[0].id, 1u);
  EXPECT_NE(combo_.drawn[0].state & ODS_COMBOBOXEDIT, 0u);
  EXPECT_EQ(combo_.drawn[0].data, 101u);
  // With nothing selected the field is still drawn, once, with the item number -1 converted to
  // unsigned.
  combo_.SetCurSel(-1);
  combo_.drawn.clear();
  combo_.combo()->grab();
  ASSERT_EQ(combo_.drawn.size(), 1u);
  EXPECT_EQ(combo_.drawn[0].id, static_cast<UINT>(-1));
}

TEST_F(ComboOwnerDrawTest, ItemHeightsOfTheFieldAndTheEntriesAreSetApart) {
  Make(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED);
  // Explicit heights must not cause another measuring, so the count is compared with this one at
  // the end.
  const int measured = combo_.measured;
  // Index 0 sets the height of the entries together, which is why entry 1 reports 25 below; index
  // -1 is the selection field. A height of 0 is refused and changes neither.
  EXPECT_EQ(combo_.SetItemHeight(0, 25), 0);
  EXPECT_EQ(combo_.SetItemHeight(-1, 30), 0);
  EXPECT_EQ(combo_.SetItemHeight(0, 0), CB_ERR);
  EXPECT_EQ(combo_.GetItemHeight(-1), 30);
  EXPECT_EQ(combo_.GetItemHeight(1), 25);
  EXPECT_EQ(combo_.measured, measured);
}

TEST_F(ComboOwnerDrawTest, LeavingEntriesAreAnnouncedWithTheirData) {
  Make(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED);
  // Returns the number of entries left. The entry with data 102 moves up from index 2 to 1, and
  // the reset then announces it under that index.
  EXPECT_EQ(combo_.DeleteString(1), 2);
  combo_.ResetContent();
  ASSERT_EQ(combo_.deleted.size(), 3u);
  EXPECT_EQ(combo_.deleted[0].data, 101u);
  EXPECT_EQ(combo_.deleted[0].state, static_cast<UINT>(ODT_LISTBOX));
  EXPECT_EQ(combo_.deleted[1].data, 100u);
  EXPECT_EQ(combo_.deleted[2].id, 1u);
  EXPECT_EQ(combo_.deleted[2].data, 102u);
}

TEST_F(ComboOwnerDrawTest, SortedCombosInsertInTextOrder) {
  ASSERT_TRUE(combo_.Create(CBS_DROPDOWNLIST | CBS_SORT | WS_CHILD, RECT{0, 0, 160, 24}, &host_, 7));
  const struct {
    const char* text;
    // Order matters, since each index depends on the entries already there. "B" equals "b" when
    // case is ignored and goes behind it: A, a2, b, B, c, hence 3.
    int index;
  } cases[] = {{"b", 0}, {"A", 0}, {"c", 2}, {"a2", 1}, {"B", 3}};
  for (const auto& c : cases) EXPECT_EQ(combo_.AddString(c.text), c.index) << c.text;
  std::string first;
  combo_.GetLBText(0, first);
  EXPECT_EQ(first, "A");
  // InsertString takes the given position even in a sorted box, so "z" may stand first.
  EXPECT_EQ(combo_.InsertString(0, "z"), 0);
}

TEST_F(ComboOwnerDrawTest, TheDroppedRectangleHoldsTheVisibleRows) {
  Make(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED);
  RECT dropped{};
  combo_.GetDroppedControlRect(&dropped);
  EXPECT_EQ(dropped.right - dropped.left, 160);
  // The height counts the rows the list can show, 21 pixels each as MeasureItem gave, and not the
  // three entries present.
  EXPECT_EQ(dropped.bottom - dropped.top, combo_.combo()->height() + combo_.combo()->maxVisibleItems() * 21 + 2);
}

// The creation rectangle of a drop-down combo box holds its field and its dropped list: the
// window is the field, as high as its font asks; the rest of the height is the list's rows.
// A simple combo box, whose list is always shown, keeps the whole rectangle.
TEST(ComboBoxGeometry, TheFieldTakesTheFontsHeightAndTheListTheRest) {
  struct Case {
    const char* what;
    DWORD kind;
    // True where the window shrinks to its field and the remaining height goes to the list.
    bool field;
  };
  const Case cases[] = {{"drop-down", CBS_DROPDOWN, true},
                        {"drop-down list", CBS_DROPDOWNLIST, true},
                        {"owner-drawn drop-down list", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, true},
                        {"simple", CBS_SIMPLE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Host host;
    host.widget()->show();
    CComboBox combo;
    ASSERT_TRUE(combo.Create(c.kind | WS_CHILD | WS_VISIBLE, RECT{10, 20, 170, 220}, &host, 7));
    auto* widget = qobject_cast<QComboBox*>(combo.widget());
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry().topLeft(), QPoint(10, 20));
    EXPECT_EQ(widget->width(), 160);
    if (!c.field) {
      EXPECT_EQ(widget->height(), 200);
      continue;
    }
    const int field = widget->sizeHint().height();
    // Makes sure at least one row fits, so the row count below is not zero.
    ASSERT_GT(200 - field - 2, widget->fontMetrics().height() + 2) << "room for rows";
    EXPECT_EQ(widget->height(), field);
    EXPECT_LT(field, 60) << "a field, not the list";
    const int row = widget->fontMetrics().height() + 2;
    // Only whole rows count: a 24-pixel field and 18-pixel rows, for instance, would give (200 -
    // 24 - 2) / 18 = 9.
    EXPECT_EQ(widget->maxVisibleItems(), (200 - field - 2) / row);

    QFont larger = widget->font();
    larger.setPointSizeF(larger.pointSizeF() * 3);
    widget->setFont(larger);
    EXPECT_EQ(widget->height(), widget->sizeHint().height()) << "the field follows its font";
    EXPECT_GT(widget->height(), field);

    // The 400 covers field and list together. The row height is read from the widget again because
    // the font has grown since it was first computed.
    combo.MoveWindow(10, 20, 160, 400);
    EXPECT_EQ(widget->height(), widget->sizeHint().height()) << "a taller window gives a longer list";
    EXPECT_EQ(widget->maxVisibleItems(), (400 - widget->height() - 2) / (widget->fontMetrics().height() + 2));
  }
}

TEST_F(ComboOwnerDrawTest, OpeningColoursTheListAndLetsItsHookSetTheHeight) {
  Make(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED);
  ListHook hook;
  ASSERT_TRUE(hook.SubclassWindow(combo_.GetListHwnd()));
  // Not a whole number of 21-pixel rows, so the height points to the hook and not to the row
  // count.
  hook.height = 43;
  combo_.ShowDropDown(TRUE);
  EXPECT_EQ(combo_.colouredList, combo_.GetListHwnd());
  EXPECT_EQ(combo_.combo()->view()->height(), 43);
  combo_.ShowDropDown(FALSE);
  // The hook is a local while the combo box belongs to the fixture, so it lets go of the list
  // before it is destroyed.
  hook.UnsubclassWindow();
}

TEST_F(ComboOwnerDrawTest, TheListsHorizontalScrollingIsReportedToIt) {
  Make(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED);
  combo_.SetHorizontalExtent(900);
  EXPECT_EQ(combo_.GetHorizontalExtent(), 900u);
  ListHook hook;
  ASSERT_TRUE(hook.SubclassWindow(combo_.GetListHwnd()));
  combo_.ShowDropDown(TRUE);
  QScrollBar* bar = combo_.combo()->view()->horizontalScrollBar();
  // An extent of 900 against a box 160 wide leaves something to scroll; without a range the
  // actions below could not move the bar.
  ASSERT_GT(bar->maximum(), 0);
  // Paging right first takes the bar off its left end, which gives the step left room to move.
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(hook.codes, (std::vector<int>{SB_PAGERIGHT, SB_LINELEFT}));
  combo_.ShowDropDown(FALSE);
  hook.UnsubclassWindow();
}

}  // namespace
