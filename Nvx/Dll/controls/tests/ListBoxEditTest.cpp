// The editable check list box: its arithmetic in tables, check boxes and item-data objects,
// drawing, clicks and Space, in-place editing in the popup, the toolbar and its commands.
#include "Nvx/Dll/controls/NvxListBoxEdit.h"

#include "Nvx/Dll/controls/NvxListBoxEditLayout.h"
#include "Nvx/Dll/controls/NvxListBoxEditToolbar.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Window.h"
#include "platform/ui/winapi/InputState.h"
#include "tools/testsupport/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QTest>
#include <QToolBar>
#include <QWidget>
#include "platform/ui/Font.h"
#include "platform/ui/ItemControls.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

namespace ui = platform::ui;

// Tests the check list box from its arithmetic up to the whole control. Tables check the layout
// functions without a window; the fixture then creates a real list in a shown window and drives it
// by mouse, keys and messages. Its parent records the notifications, and a derived list opens the
// hooks for measuring, comparing and validating. Options are set before create(), and items are
// added after it. settle() runs the event queue several rounds, because handling one event can
// post another, so that popups, painting and toolbar changes are in place before they are checked.
void settle() {
  for (int round = 0; round < 5; ++round) QApplication::processEvents();
}

// ---- the arithmetic ----

TEST(ListBoxEditLayout, TheNextCheckOfEachStyle) {
  // Styles 0 and 3 swap 0 and 1 and send a stray 2 back to 0. Style 6 goes 0, 1, 2, 0 and also
  // sends the out-of-range 3 to 0.
  const struct {
    UINT style;
    int check;
    int next;
  } cases[] = {{0, 0, 1}, {0, 1, 0}, {0, 2, 0}, {3, 0, 1}, {3, 1, 0}, {3, 2, 0},
               {6, 0, 1}, {6, 1, 2}, {6, 2, 0}, {6, 3, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(NvxListBoxEditNextCheck(c.style, c.check), c.next) << c.style << " " << c.check;
  // In a manual style the list itself must not toggle; the others change the check on a click or
  // on Space.
  for (UINT style : {0u, 3u, 6u}) EXPECT_FALSE(NvxListBoxEditIsManualStyle(style)) << style;
  for (UINT style : {2u, 5u}) EXPECT_TRUE(NvxListBoxEditIsManualStyle(style)) << style;
}

TEST(ListBoxEditLayout, HitsOfAFixedHeightList) {
  // Rows are 15 high and the box is 11 wide. y 35 gives item 2; four items end at 60, so 59 is
  // item 3 and 60 is none. With ten items and top 8, y 29 is item 9, while y 30 would be item 10
  // and is none. The box zone still takes x 12 but not 13, and a list without checks has no such
  // zone.
  const struct {
    CPoint point;
    int count;
    int top;
    bool checks;
    int item;
    bool inCheck;
  } cases[] = {
      {{5, 5}, 4, 0, true, 0, true},       {{12, 5}, 4, 0, true, 0, true},    {{13, 5}, 4, 0, true, 0, false},
      {{5, 35}, 4, 0, true, 2, true},      {{5, 59}, 4, 0, true, 3, true},    {{5, 60}, 4, 0, true, -1, false},
      {{5, 30}, 10, 8, true, -1, false},   {{5, 29}, 10, 8, true, 9, true},  {{5, 5}, 4, 0, false, 0, false},
      {{5, 5}, 0, 0, true, -1, false},     {{5, -1}, 4, 0, true, -1, false},
  };
  for (const auto& c : cases) {
    const NvxListBoxEditHit hit = NvxListBoxEditHitFixed(c.point, 15, c.count, c.top, 11, c.checks);
    EXPECT_EQ(hit.item, c.item) << c.point.x << "," << c.point.y << " top " << c.top;
    EXPECT_EQ(hit.inCheck, c.inCheck) << c.point.x << "," << c.point.y;
  }
}

TEST(ListBoxEditLayout, ButtonStatesHeightsAndTheToolbarPlace) {
  using B = NvxListBoxEditButtons;
  // The four flags are insert, delete, move up and move down. Insert needs only an enabled list,
  // delete a selection, up an item above and down an item below: of three items the first cannot
  // go up and the last cannot go down.
  const struct {
    bool enabled;
    int count;
    int selection;
    B buttons;
  } cases[] = {{true, 0, -1, {true, false, false, false}}, {true, 3, -1, {true, false, false, false}},
               {true, 3, 0, {true, true, false, true}},     {true, 3, 1, {true, true, true, true}},
               {true, 3, 2, {true, true, true, false}},     {true, 1, 0, {true, true, false, false}},
               {false, 3, 1, {false, false, false, false}}};
  for (const auto& c : cases)
    EXPECT_TRUE(NvxListBoxEditButtonStates(c.enabled, c.count, c.selection) == c.buttons)
        << c.enabled << " " << c.count << " " << c.selection;
  // The box of 11 needs 12. A text height of 16 wins over that and 8 does not; with the last
  // argument false the text height does not count, and 12 remains.
  EXPECT_EQ(NvxListBoxEditMinimumItemHeight(11, 16, true), 16);
  EXPECT_EQ(NvxListBoxEditMinimumItemHeight(11, 8, true), 12);
  EXPECT_EQ(NvxListBoxEditMinimumItemHeight(11, 16, false), 12);
  // The bar ends at the list's right edge, 210 - 70 = 140, and stands on its top edge, 40 - 20 =
  // 20.
  const CRect bar = NvxListBoxEditToolbarRect(CRect(10, 40, 210, 200), 20, 70);
  EXPECT_EQ(bar, CRect(140, 20, 210, 40));
}

// ---- the list box ----

// The parent window: records the notifications it receives.
class Parent : public CWnd {
 public:
  std::vector<WPARAM> commands;
  // WM_COMMAND packs the notification code into the high word of WPARAM and the control id into
  // the low word. Only the check changes are counted, since selection notices arrive here too.
  int checkChanges() const {
    int n = 0;
    for (WPARAM w : commands) n += HIWORD(w) == CLBN_CHKCHANGE ? 1 : 0;
    return n;
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Records the command and passes it on, so that watching does not alter how the window handles
    // it.
    if (message == WM_COMMAND) commands.push_back(wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

// An item-data object with a key of its own: each new one has a key below the last.
class ListBoxEditKeyedData : public CNvxListBoxEditData {
  DECLARE_DYNCREATE(ListBoxEditKeyedData)

 public:
  // The counter runs on through the whole process, so a test may rely on the order of the keys but
  // not on their values.
  static inline int next = 1000;
  int key = next--;
};

// A list box whose say on the editor's value and whose choice of editor a test sets; its
// items are as high as heightOf says (when set), and it orders items by their data (a host's
// number, or the key of a keyed object).
class TestListBox : public CNvxListBoxEdit {
 public:
  // The runtime class tells the list which kind of object to make for its items; the sorted check
  // list passes the keyed one.
  explicit TestListBox(const CRuntimeClass* dataClass = RUNTIME_CLASS(CNvxListBoxEditData)) : CNvxListBoxEdit(dataClass) {}

  // Makes the list box turn down the editor's value, which has to keep the popup open.
  BOOL refuse = FALSE;
  // Offers a string edit whatever the type asked for and leaves the type unchanged, so that a type
  // without an editor still arrives with a control.
  BOOL keepTypeOne = FALSE;
  std::function<UINT(const MEASUREITEMSTRUCT&)> heightOf;
  std::vector<std::uintptr_t> measuredData;
  int preCompares = 0;
  // The data of the new item in each comparison. Its length must match preCompares, as each
  // comparison is to pass through both hooks once.
  std::vector<std::uintptr_t> comparedNew;
  using CNvxListBoxEdit::m_textEditor;

  void MeasureItem(MEASUREITEMSTRUCT* measure) override {
    measuredData.push_back(measure->itemData);
    // Without a function the height proposed by the list stays as it is.
    if (heightOf) measure->itemHeight = heightOf(*measure);
  }
  int CompareItem(LPCOMPAREITEMSTRUCT compare) override {
    comparedNew.push_back(compare->itemData1);
    const long long a = keyOf(compare->itemData1);
    const long long b = keyOf(compare->itemData2);
    compare->itemData2 = 0;  // PreCompareItem hands over a copy
    // Compares instead of subtracting, because a difference of two long long values may not fit
    // the int result.
    return a < b ? -1 : a > b ? 1 : 0;
  }

 protected:
  int PreCompareItem(LPCOMPAREITEMSTRUCT compare) override {
    ++preCompares;
    // CompareItem sets itemData2 to 0 in what it receives. The caller's field must still hold its
    // value after the base call, which shows that the hook was given a copy.
    const std::uintptr_t second = compare->itemData2;
    const int result = CNvxListBoxEdit::PreCompareItem(compare);
    EXPECT_EQ(compare->itemData2, second);
    return result;
  }

 private:
  long long keyOf(std::uintptr_t data) const {
    // The cast holds only if the items' data are keyed objects. The flag must therefore be set
    // before the first item is added; otherwise the data is itself the number to sort by.
    if (m_pKeyed) return reinterpret_cast<const ListBoxEditKeyedData*>(data)->key;
    return static_cast<long long>(data);
  }

 public:
  bool m_pKeyed = false;

 protected:
  BOOL OnValidateDlgItem(UINT, int, CNvxInputControl*, CString*) override { return !refuse; }
  CNvxInputControl* OnGetControl(eEditType& type, UINT item, CObject*& object) override {
    if (keepTypeOne) return GetEdit(CNvxEditSwitched::eSwitchString, object);
    return CNvxListBoxEdit::OnGetControl(type, item, object);
  }
};

}  // namespace

IMPLEMENT_DYNCREATE(ListBoxEditKeyedData, CNvxListBoxEditData)

namespace {

class ListBoxEdit : public testing::Test {
 protected:
  void SetUp() override {
    window.resize(320, 300);
    // Puts the recording CWnd on the window before the list exists. The list is created with it as
    // parent, so its notifications arrive there.
    parent.SubclassWindow(ui::windowHandle(&window));
    window.show();
  }
  // The key state lives outside the fixture. Resetting Alt here covers a test that stops early, so
  // the next one does not start with Alt held.
  void TearDown() override { ui::setKeyDown(VK_MENU, false); }

  // The check settings go in before Create, so the window starts with them. LBS_NOTIFY is needed
  // for the notices that the parent counts, and 101 is the control id used in reflected commands.
  void create(DWORD style = LBS_HASSTRINGS, BOOL checks = TRUE, UINT checkStyle = 3) {
    list.ShowCheckboxes(checks);
    list.SetCheckStyle(checkStyle);
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | style, RECT{20, 20, 220, 200}, &parent, 101));
    settle();
  }
  // Texts count from 1 and items from 0, so item 1 reads "point 2".
  void fill(int count) {
    for (int i = 0; i < count; ++i) list.AddString("point " + std::to_string(i + 1));
  }
  QListWidget* view() const { return qobject_cast<QListWidget*>(list.widget()); }
  // Aims at the middle of the row's height, with x counted from its left edge. The tests use x 4
  // for the check box and 40 or 60 for the text.
  QPoint itemPoint(int item, int x) const {
    CRect r;
    list.GetItemRect(item, &r);
    return QPoint(r.left + x, (r.top + r.bottom) / 2);
  }
  // Mouse events of a Qt item view go to its viewport, and GetItemRect counts in the same
  // coordinates.
  void click(int item, int x) { QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, itemPoint(item, x)); }
  void doubleClick(int item, int x) {
    QTest::mouseDClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, itemPoint(item, x));
    settle();
  }
  // The popup may still exist after it has closed, so it must also be visible to count as open.
  // Gives null if it holds no line edit.
  QLineEdit* openEditor() {
    auto* popup = list.GetControlContainer();
    return popup && popup->isVisible() ? popup->findChild<QLineEdit*>() : nullptr;
  }
  // Sends the popup the OK command itself instead of a key. A popup must exist, as its handle is
  // used unchecked; the events are then run so that closing it, or opening the next item, is
  // finished.
  void confirm() {
    ui::SendMessage(list.GetControlContainer()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
    settle();
  }
  void cancel() {
    ui::SendMessage(list.GetControlContainer()->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    settle();
  }
  std::string text(int item) {
    std::string gbk;
    list.GetText(item, gbk);
    return gbk;
  }

  // Members are destroyed in reverse order: first the list, then its parent, and the Qt window
  // last, so neither wrapper outlives the window it sits on.
  QWidget window;
  Parent parent;
  TestListBox list;
};

TEST_F(ListBoxEdit, AnItemNeverSetAnswersUncheckedAndEnabledUntilItsFirstCheck) {
  create();
  fill(2);
  EXPECT_EQ(list.GetCheck(0), 0);
  EXPECT_TRUE(list.IsCheckboxEnabled(0));
  EXPECT_EQ(list.GetItemData(0), 0);
  // The first check makes the data object, and for this item only: item 1 still has 0 as its data
  // below.
  list.SetCheck(0, 1);
  EXPECT_EQ(list.GetCheck(0), 1);
  auto* data = reinterpret_cast<CNvxListBoxEditData*>(list.GetItemData(0));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->m_nCheck, 1);
  EXPECT_EQ(list.GetItemData(1), 0);
  list.SetCheck(7, 1);  // no such item
  EXPECT_EQ(list.GetCount(), 2);
}

// A new font (WM_SETFONT) gives a fixed-height list with texts the item height that shows
// its text whole, never below the check box.
TEST_F(ListBoxEdit, ANewFontUpdatesTheItemHeight) {
  create(LBS_HASSTRINGS);
  fill(3);
  const int before = list.GetItemHeight(0);
  EXPECT_GE(before, view()->fontMetrics().height());
  LOGFONT log{};
  // A negative height asks for characters of 40 units, not a cell of 40, so the row has to grow
  // beyond that of the default font.
  log.lfHeight = -40;
  CFont large;
  ASSERT_TRUE(large.CreateFontIndirect(&log));
  ui::SendMessage(list.GetSafeHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(large.GetSafeHandle()), TRUE);
  const int after = list.GetItemHeight(0);
  EXPECT_GT(after, before);
  // The row follows the text height exactly, with 12 as the floor given by the check box of 11
  // plus 1.
  EXPECT_EQ(after, std::max(view()->fontMetrics().height(), 12)) << "the text height (the check box needs 12)";
}

TEST_F(ListBoxEdit, AManualStyleIgnoresTheThirdStateAndAClickSelectsWithoutToggling) {
  create(LBS_HASSTRINGS, TRUE, 2);
  fill(3);
  // Style 2 has two states, so the third one is stored as 0.
  list.SetCheck(1, 2);
  EXPECT_EQ(list.GetCheck(1), 0);
  click(1, 4);
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(list.GetCheck(1), 0);
  EXPECT_EQ(parent.checkChanges(), 0);
  // Makes item 1 the caret item, so that Space has an item it could toggle.
  view()->setCurrentRow(1);
  QTest::keyClick(view(), Qt::Key_Space);
  EXPECT_EQ(list.GetCheck(1), 0);
}

TEST_F(ListBoxEdit, TheAutomaticThreeStateStyleCyclesThroughThreeChecks) {
  create(LBS_HASSTRINGS, TRUE, 6);
  fill(3);
  std::vector<int> seen;
  // Each click moves one step on from 0, through 1 and 2 back to 0, and sends one notice.
  for (int round = 0; round < 3; ++round) {
    click(2, 4);
    seen.push_back(list.GetCheck(2));
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(parent.checkChanges(), 3);
  click(2, 60);  // the text: selects, no toggle
  EXPECT_EQ(list.GetCheck(2), 0);
  EXPECT_EQ(list.GetCurSel(), 2);
}

TEST_F(ListBoxEdit, ADisabledBoxDrawsGreyIsNeverHighlightedAndSwallowsClicks) {
  create();
  fill(3);
  // The item is selected before it is disabled, so the highlight would show if the drawing did not
  // leave it out.
  list.SetCurSel(1);
  list.EnableCheckbox(1, FALSE);
  list.SetCheck(1, 1);
  settle();
  const QImage shot = view()->viewport()->grab().toImage();
  CRect r;
  list.GetItemRect(1, &r);
  const QRgb highlight = ui::colorOf(ui::GetSysColor(COLOR_HIGHLIGHT)).rgb();
  // Counts pixels of the grey text. Without this count a row that was not drawn at all would pass
  // the check for highlight.
  int grey = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      // Forces the alpha byte to opaque, so that the comparison depends on the colour alone.
      const QRgb pixel = shot.pixel(x, y) | 0xFF000000;
      EXPECT_NE(pixel, highlight | 0xFF000000) << x << "," << y;
      if (pixel == qRgb(128, 128, 128)) ++grey;
      // Ends the test at the first wrong pixel; otherwise one fault would report a line for each
      // pixel of the row.
      if (HasFailure()) return;
    }
  EXPECT_GT(grey, 0) << "the text is grey";
  // Moves the selection away first, so that a click that got through would show as a change to
  // item 1.
  list.SetCurSel(0);
  click(1, 4);
  click(1, 60);
  EXPECT_EQ(list.GetCurSel(), 0);
  EXPECT_EQ(list.GetCheck(1), 1);
  EXPECT_EQ(parent.checkChanges(), 0);
}

TEST_F(ListBoxEdit, AClickBelowTheLastItemOfAScrolledListHitsNothing) {
  create();
  fill(30);
  // With an edit type set, a double click that hit an item would open an editor; this makes the
  // empty result below mean something.
  list.SetEditType(CNvxListBoxEdit::eEditString);
  list.SetTopIndex(29);
  settle();
  const int top = list.GetTopIndex();
  ASSERT_GT(top, 0);
  CRect last;
  list.GetItemRect(29, &last);
  // There must be an empty strip below the last item, or the clicks would have no place to land.
  // The scrolled top matters because a wrong hit would count from it.
  ASSERT_LT(last.bottom + 5, view()->viewport()->height());
  QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(4, last.bottom + 3));
  QTest::mouseDClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, last.bottom + 3));
  settle();
  for (int item = 0; item < 30; ++item) ASSERT_EQ(list.GetCheck(item), 0) << item;
  EXPECT_EQ(list.EditedItem(), static_cast<UINT>(-1));
  EXPECT_EQ(openEditor(), nullptr);
}

TEST_F(ListBoxEdit, SetTextKeepsTheDataObjectAndTheSelection) {
  create();
  fill(3);
  list.SetCheck(1, 1);
  // Compared as an address after SetText: the check and the enabled state live in this object, so
  // replacing the text must not make a new one.
  const auto data = list.GetItemData(1);
  list.SetCurSel(1);
  ASSERT_TRUE(list.SetText(1, "station 7"));
  EXPECT_EQ(text(1), "station 7");
  EXPECT_EQ(list.GetItemData(1), data);
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(list.GetCheck(1), 1);
  EXPECT_FALSE(list.SetText(9, "none"));
}

TEST_F(ListBoxEdit, AddingWithoutTextsMakesADataObjectPerItemAndFindsByData) {
  create(0);
  const int first = list.AddString("ignored");
  // Adds by message, as a host may do, and must get an object just as AddString does.
  const int second = static_cast<int>(list.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("")));
  ASSERT_EQ(first, 0);
  ASSERT_EQ(second, 1);
  const auto data = list.GetItemData(1);
  EXPECT_NE(list.GetItemData(0), 0);
  EXPECT_NE(data, 0);
  EXPECT_TRUE(dynamic_cast<CNvxListBoxEditData*>(reinterpret_cast<CObject*>(data)));
  // Without texts the search compares item data. -1 starts before the first item, and 12345 is no
  // item's data, so the second search fails.
  EXPECT_EQ(list.SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), data), 1);
  EXPECT_EQ(list.SendMessage(LB_FINDSTRINGEXACT, 0, 12345), LB_ERR);
  // DeleteString gives the number of items left, here 1, and the second item moves down to 0 with
  // its object.
  EXPECT_EQ(list.DeleteString(0), 1);
  EXPECT_EQ(list.GetItemData(0), data);
}

TEST_F(ListBoxEdit, SpaceTogglesTheCaretItemOfASingleSelectionList) {
  create(LBS_HASSTRINGS, TRUE, 3);
  fill(3);
  view()->setFocus();
  view()->setCurrentRow(2);
  QTest::keyClick(view(), Qt::Key_Space);
  EXPECT_EQ(list.GetCheck(2), 1);
  EXPECT_EQ(parent.checkChanges(), 1);
  // A disabled box ignores Space: the check stays 1, and the count of notices stays at the one
  // from before.
  list.EnableCheckbox(2, FALSE);
  QTest::keyClick(view(), Qt::Key_Space);
  EXPECT_EQ(list.GetCheck(2), 1);
  EXPECT_EQ(parent.checkChanges(), 1);
}

// One row of the table: the list style, what is selected and whether item 1 is enabled before
// Space, and the checks, selection and number of notices expected after it.
struct SpaceCase {
  const char* name;
  DWORD style;
  std::vector<int> selectedBefore;
  BOOL enabled;
  std::vector<int> checksAfter;
  std::vector<int> selectedAfter;
  int notices;
};

class ListBoxEditSpace : public ListBoxEdit, public testing::WithParamInterface<SpaceCase> {};

// Space on the caret item 1 of three (a fourth, 3, unchecked and unselected).
TEST_P(ListBoxEditSpace, SpaceFollowsTheSelectionKind) {
  const SpaceCase& c = GetParam();
  create(LBS_HASSTRINGS | c.style, TRUE, 3);
  fill(4);
  view()->setFocus();
  // NoUpdate moves the caret without touching the selection, because these list kinds treat the
  // two separately. The selection is then cleared and built from the table row.
  view()->setCurrentRow(1, QItemSelectionModel::NoUpdate);
  view()->clearSelection();
  for (int item : c.selectedBefore) view()->item(item)->setSelected(true);
  list.EnableCheckbox(1, c.enabled);
  QTest::keyClick(view(), Qt::Key_Space);
  std::vector<int> checks, selected;
  for (int item = 0; item < 4; ++item) {
    checks.push_back(list.GetCheck(item));
    if (view()->item(item)->isSelected()) selected.push_back(item);
  }
  EXPECT_EQ(checks, c.checksAfter);
  EXPECT_EQ(selected, c.selectedAfter);
  EXPECT_EQ(parent.checkChanges(), c.notices);
}

// In a multiple-selection list Space toggles the caret item only if it was selected, and deselects
// it: from {1, 2} item 1 is checked and {2} remains. If it was not selected it just joins the
// selection. An extended list checks the whole selection with one notice and keeps it. A disabled
// caret item is not checked; in both of these kinds it leaves the selection.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ListBoxEditSpace,
    testing::Values(
        SpaceCase{"SingleEnabled", 0, {1}, TRUE, {0, 1, 0, 0}, {1}, 1},
        SpaceCase{"SingleDisabled", 0, {1}, FALSE, {0, 0, 0, 0}, {1}, 0},
        SpaceCase{"MultipleSelectedTogglesAndDeselects", 0x0008, {1, 2}, TRUE, {0, 1, 0, 0}, {2}, 1},
        SpaceCase{"MultipleUnselectedOnlySelects", 0x0008, {2}, TRUE, {0, 0, 0, 0}, {1, 2}, 0},
        SpaceCase{"MultipleDisabledDeselects", 0x0008, {1}, FALSE, {0, 0, 0, 0}, {}, 0},
        SpaceCase{"ExtendedChecksTheWholeSelection", 0x0800, {1, 2}, TRUE, {0, 1, 1, 0}, {1, 2}, 1},
        SpaceCase{"ExtendedDisabledDeselects", 0x0800, {1, 2}, FALSE, {0, 0, 0, 0}, {2}, 0}),
    [](const testing::TestParamInfo<SpaceCase>& info) { return std::string(info.param.name); });

TEST_F(ListBoxEdit, AClickOnTheBoxOfASelectedItemChecksTheWholeSelectionAndKeepsIt) {
  create(LBS_HASSTRINGS | 0x0800, TRUE, 3);
  fill(4);
  view()->item(0)->setSelected(true);
  view()->item(2)->setSelected(true);
  // Item 3 joins the selection with its box disabled, so it must be passed over while items 0 and
  // 2 are checked. The one click gives one notice, not one for each item.
  list.EnableCheckbox(3, FALSE);
  view()->item(3)->setSelected(true);
  click(2, 4);
  EXPECT_EQ(list.GetCheck(0), 1);
  EXPECT_EQ(list.GetCheck(2), 1);
  EXPECT_EQ(list.GetCheck(3), 0) << "a disabled box keeps its check";
  EXPECT_TRUE(view()->item(0)->isSelected());
  EXPECT_TRUE(view()->item(2)->isSelected());
  EXPECT_EQ(parent.checkChanges(), 1);
}

TEST_F(ListBoxEdit, WithoutCheckBoxesOwnerDrawnItemsAreNotDrawn) {
  create(LBS_HASSTRINGS | LBS_OWNERDRAWFIXED, FALSE);
  fill(3);
  list.SetCurSel(1);
  settle();
  const QImage shot = view()->viewport()->grab().toImage();
  CRect r;
  list.GetItemRect(0, &r);
  // With check boxes off the list leaves owner-drawn rows to others, so no dark text pixel may
  // appear in row 0.
  int dark = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
  EXPECT_EQ(dark, 0);
  // Without check boxes a check is not stored, and no data object is made for it.
  list.SetCheck(0, 1);
  EXPECT_EQ(list.GetCheck(0), 0);
  EXPECT_EQ(list.GetItemData(0), 0);
}

// ---- editing ----

TEST_F(ListBoxEdit, TypeOneOpensNoEditorEvenWhenAControlIsOffered) {
  create();
  fill(2);
  // The hook now offers a string edit although the type has no control. The type must decide, so
  // the edit gets no window and no item counts as edited.
  list.keepTypeOne = TRUE;
  list.EditItem(CNvxListBoxEdit::eEditNoControl, 0);
  settle();
  EXPECT_EQ(list.EditedItem(), static_cast<UINT>(-1));
  EXPECT_EQ(list.m_textEditor.CurrentWnd(), nullptr);
  EXPECT_EQ(openEditor(), nullptr);
  list.EditItem(CNvxListBoxEdit::eEditNone, 0);
  EXPECT_EQ(openEditor(), nullptr);
}

TEST_F(ListBoxEdit, ADoubleClickOpensAOneLineEditRightOfTheCheckAndEnterWritesTheText) {
  create();
  fill(3);
  list.SetEditType(CNvxListBoxEdit::eEditString);
  list.SetCheck(1, 1);
  const auto data = list.GetItemData(1);
  list.SetCurSel(1);
  doubleClick(1, 60);
  QLineEdit* editor = openEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(list.EditedItem(), 1u);
  EXPECT_EQ(editor->text(), QString("point 2"));
  CRect item;
  list.GetItemRect(1, &item);
  const QPoint itemCorner = view()->viewport()->mapToGlobal(QPoint(item.left, item.top));
  // The popup starts right of the box: 11 for the box and 2 for the gap. It is a window of its
  // own, so the item's corner is first turned into screen coordinates.
  EXPECT_EQ(list.GetControlContainer()->geometry().left(), itemCorner.x() + 11 + 2);
  list.m_textEditor.SetString("station 9");
  confirm();
  EXPECT_EQ(text(1), "station 9");
  // Confirming goes through the same item: its data object and with it the check are kept, the
  // selection stays, and the edited item goes back to -1.
  EXPECT_EQ(list.GetItemData(1), data);
  EXPECT_EQ(list.GetCurSel(), 1);
  EXPECT_EQ(list.EditedItem(), static_cast<UINT>(-1));
  EXPECT_EQ(openEditor(), nullptr);
}

// Each built-in editor opens in the popup over the item and is its one control 4711.
TEST_F(ListBoxEdit, EachEditTypeOpensItsEditorInThePopup) {
  create();
  fill(2);
  const struct {
    CNvxListBoxEdit::eEditType type;
    const char* widgetClass;
  } cases[] = {{CNvxListBoxEdit::eEditListBox, "QListWidget"},
               {CNvxListBoxEdit::eEditString, "QLineEdit"},
               {CNvxListBoxEdit::eEditDateTime, "QDateTimeEdit"},
               {CNvxListBoxEdit::eEditTimeSpan, "QTimeEdit"},
               {static_cast<CNvxListBoxEdit::eEditType>(9), "QTimeEdit"}};
  // Each round cancels its editor, so the next type starts with no edited item. Cancelling an item
  // that was there before leaves the count at 2. The type 9 opens the same editor as the time
  // span.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.widgetClass);
    list.EditItem(c.type, 1);
    settle();
    auto* popup = list.GetControlContainer();
    ASSERT_TRUE(popup && popup->isVisible());
    ASSERT_NE(list.CurrentControl(), nullptr);
    CWnd* editor = list.CurrentControl()->GetWnd();
    ASSERT_TRUE(editor && editor->widget());
    EXPECT_EQ(editor->GetDlgCtrlID(), 4711);
    // inherits() also accepts a class derived from the one named, so an editor may use a subclass
    // of the Qt widget.
    EXPECT_TRUE(editor->widget()->inherits(c.widgetClass)) << editor->widget()->metaObject()->className();
    EXPECT_EQ(list.EditedItem(), 1u);
    cancel();
    EXPECT_EQ(list.EditedItem(), static_cast<UINT>(-1));
    EXPECT_EQ(list.GetCount(), 2);
  }
}

TEST_F(ListBoxEdit, ARefusingListBoxKeepsThePopupOpen) {
  create();
  fill(2);
  list.refuse = TRUE;
  list.EditItem(CNvxListBoxEdit::eEditString, 0);
  settle();
  ASSERT_NE(openEditor(), nullptr);
  list.m_textEditor.SetString("refused");
  confirm();
  EXPECT_NE(openEditor(), nullptr);
  EXPECT_EQ(text(0), "point 1");
  EXPECT_EQ(list.EditedItem(), 0u);
  // Nothing is typed again before the second confirm: the refused text must still stand in the
  // open editor, and it is what gets written.
  list.refuse = FALSE;
  confirm();
  EXPECT_EQ(text(0), "refused");
}

TEST_F(ListBoxEdit, ContinuousInsertOpensTheNextItemAndACancelledNewItemGoes) {
  // Set before create, together with the edit type, so that the first Insert already adds an item
  // and opens its editor.
  list.ContinuousInsert(TRUE);
  list.SetEditType(CNvxListBoxEdit::eEditString);
  create();
  QTest::keyClick(view(), Qt::Key_Insert);
  settle();
  ASSERT_EQ(list.GetCount(), 1);
  ASSERT_NE(openEditor(), nullptr);
  EXPECT_TRUE(list.InsertedItemPending());
  list.OnInsert();  // Insert while the new item is edited: nothing
  EXPECT_EQ(list.GetCount(), 1);
  list.m_textEditor.SetString("BM1");
  // One confirm does two things here: it writes BM1 to item 0, then adds item 1 and opens it for
  // editing.
  confirm();
  EXPECT_EQ(text(0), "BM1");
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.EditedItem(), 1u);
  EXPECT_NE(openEditor(), nullptr);
  // Item 1 was added but not confirmed, so cancelling removes it again and the selection falls
  // back to item 0.
  cancel();
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetCurSel(), 0);
  EXPECT_EQ(openEditor(), nullptr);
}

TEST_F(ListBoxEdit, WithoutContinuousInsertACancelledNewItemStays) {
  list.SetEditType(CNvxListBoxEdit::eEditString);
  create();
  list.OnInsert();
  settle();
  ASSERT_NE(openEditor(), nullptr);
  // Unlike with continuous insert, the new item stays with an empty text when its editor is
  // cancelled.
  cancel();
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(text(0), "");
}

// ---- toolbar and commands ----

class ListBoxEditToolbar : public ListBoxEdit {
 protected:
  void make() {
    // The toolbar is asked for before the list is created, so Create has to make room for it.
    list.ShowToolbar(TRUE, 0);
    create();
  }
  // The order is insert, delete, up, down, the same as in the table of button states.
  std::vector<bool> states() const {
    std::vector<bool> out;
    for (UINT id : {CNvxListBoxEdit::kCmdInsert, CNvxListBoxEdit::kCmdDelete, CNvxListBoxEdit::kCmdMoveUp,
                    CNvxListBoxEdit::kCmdMoveDown})
      out.push_back(list.GetToolbar()->IsButtonEnabled(id) != FALSE);
    return out;
  }
  QToolBar* bar() const { return list.GetToolbar()->GetToolbarCtrl(); }
};

TEST_F(ListBoxEditToolbar, ButtonStatesFollowTheListAndItsSelection) {
  make();
  ASSERT_NE(list.GetToolbar(), nullptr);
  ASSERT_NE(bar(), nullptr);
  EXPECT_EQ(states(), (std::vector<bool>{true, false, false, false}));
  list.OnInsert();
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetCurSel(), 0);
  fill(2);
  list.SetCurSel(0);
  // Setting the selection by code sends no selection notice, so the test reflects one to the list
  // itself to have the buttons brought up to date. The low word is the list's id.
  list.SendMessage(kListBoxReflectedCommand, MAKEWPARAM(101, LBN_SELCHANGE), 0);
  EXPECT_EQ(states(), (std::vector<bool>{true, true, false, true}));
  click(2, 60);
  EXPECT_EQ(states(), (std::vector<bool>{true, true, true, false}));
  window.setEnabled(false);
  list.widget()->setEnabled(false);
  settle();
  // Disabling the list turns off the four buttons, insert included. Enabling it brings back the
  // states of the last item, whose selection was not lost.
  EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false}));
  list.widget()->setEnabled(true);
  window.setEnabled(true);
  settle();
  EXPECT_EQ(states(), (std::vector<bool>{true, true, true, false}));
}

TEST_F(ListBoxEditToolbar, DeletingTheLastItemSelectsTheNewLast) {
  make();
  fill(3);
  list.SetCheck(2, 1);
  click(2, 60);
  // Action 1 is Delete; triggering it takes the same way as a click on the button.
  bar()->actions().at(1)->trigger();
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetCurSel(), 1);
  // Two more deletions empty the list. There is then nothing to select, so the selection reads
  // LB_ERR and insert is the one button left.
  list.OnDelete();
  list.OnDelete();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetCurSel(), LB_ERR);
  EXPECT_EQ(states(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(ListBoxEditToolbar, TheToolbarSitsRightOnTopHidesWithTheListAndFollowsAResize) {
  make();
  const QRect listBox = list.widget()->geometry();
  // The list was created at top 20 and gives up the height of the toolbar there, so both together
  // start where the list was asked to.
  EXPECT_EQ(listBox.top(), 20 + list.ToolbarHeight());
  EXPECT_EQ(bar()->geometry().right(), listBox.right());
  // Qt's bottom() and right() name the last pixel inside a rectangle, hence the + 1 here and the -
  // 1 below: 40 + 250 - 1 = 289.
  EXPECT_EQ(bar()->geometry().bottom() + 1, listBox.top());
  list.widget()->setGeometry(40, 80, 250, 150);
  settle();
  EXPECT_EQ(bar()->geometry().right(), 40 + 250 - 1);
  EXPECT_EQ(bar()->geometry().bottom() + 1, 80);
  EXPECT_TRUE(bar()->isVisible());
  list.widget()->hide();
  settle();
  EXPECT_FALSE(bar()->isVisible());
  list.widget()->show();
  settle();
  EXPECT_TRUE(bar()->isVisible());
  window.hide();
  settle();
  // isHidden() tells only of a hide made on the widget itself, whereas isVisible() is also false
  // under a hidden parent. The toolbar thus comes back when the parent does.
  EXPECT_FALSE(bar()->isHidden()) << "hiding the parent hides no toolbar of its own";
}

TEST_F(ListBoxEditToolbar, TooltipsNameTheCommandsAndTheirKeys) {
  make();
  std::vector<QString> tips;
  for (QAction* action : bar()->actions())
    if (!action->isSeparator()) tips.push_back(action->toolTip());
  EXPECT_EQ(tips, (std::vector<QString>{"Insert item (Insert)", "Delete item (Delete)", "Move item up (Alt+Up Arrow)",
                                         "Move item down (Alt+Down Arrow)"}));
  // Four commands and one separator at index 2, between Delete and Move up. An index into
  // actions() must count the separator.
  EXPECT_EQ(bar()->actions().size(), 5);
  EXPECT_TRUE(bar()->actions().at(2)->isSeparator());
}

TEST_F(ListBoxEdit, AltArrowsMoveTheItemWithItsDataAndStopAtTheEnds) {
  create();
  fill(3);
  list.SetCheck(0, 1);
  list.SetCurSel(0);
  view()->setFocus();
  // The Alt key is set in the key state as well as passed as a Qt modifier, since the simulated
  // key does not set that state.
  ui::setKeyDown(VK_MENU, true);
  QTest::keyClick(view(), Qt::Key_Up, Qt::AltModifier);
  EXPECT_EQ(text(0), "point 1");
  QTest::keyClick(view(), Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(text(1), "point 1");
  EXPECT_EQ(list.GetCheck(1), 1);
  EXPECT_EQ(list.GetCheck(0), 0);
  EXPECT_EQ(list.GetCurSel(), 1);
  // Item 0 is now at 1. The first press takes it to 2, the last place, and the second must change
  // nothing.
  QTest::keyClick(view(), Qt::Key_Down, Qt::AltModifier);
  QTest::keyClick(view(), Qt::Key_Down, Qt::AltModifier);
  EXPECT_EQ(text(2), "point 1");
  EXPECT_EQ(list.GetCheck(2), 1);
  ui::setKeyDown(VK_MENU, false);
}

TEST_F(ListBoxEditToolbar, ACheckListWithToolbarAndOpenEditorIsKeptAsAPicture) {
  list.SetEditType(CNvxListBoxEdit::eEditString);
  make();
  fill(4);
  list.SetCheck(0, 1);
  list.SetCheck(2, 1);
  list.EnableCheckbox(3, FALSE);
  list.SetCurSel(1);
  list.EditItem(CNvxListBoxEdit::eEditString, 1);
  settle();
  ASSERT_NE(openEditor(), nullptr);
  QImage shot = window.grab().toImage();
  {
    // The block ends the painter before the picture is saved; an image should not be used while it
    // is still being painted on.
    QPainter painter(&shot);
    auto* popup = list.GetControlContainer();
    // The popup is a window of its own and missing from the grab, so it is painted in at its place
    // relative to the window.
    painter.drawImage(window.mapFromGlobal(popup->geometry().topLeft()), popup->grab().toImage());
  }
  EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::artifactPath("nvx-check-list-box-edit.png"))));
  // The checked box of item 0 shows the check mark's black.
  CRect r;
  list.GetItemRect(0, &r);
  // The item rectangle counts from the viewport, the picture from the window; the point is
  // therefore mapped by way of the list.
  const QPoint box = list.widget()->mapTo(&window, view()->viewport()->mapTo(list.widget(), QPoint(r.left, r.top)));
  bool black = false;
  for (int y = 0; y < 13 && !black; ++y)
    for (int x = 0; x < 13 && !black; ++x) black = (shot.pixel(box.x() + x, box.y() + y) | 0xFF000000) == qRgb(0, 0, 0);
  EXPECT_TRUE(black);
  cancel();
}

// ---- variable heights, columns and sorted lists ----

// Items measured with their data objects: a list without texts gets a height from the
// object, never below the check box; a click on an item's box toggles that item only.
TEST_F(ListBoxEdit, VariableHeightItemsAreMeasuredWithTheirObjectsAndHitByTheirRectangles) {
  // The first branch would show an item that was measured before it had its object. With an
  // object, the items 0 to 3 get 14, 23, 32 and 41, which puts their tops at 0, 14, 37 and 69.
  list.heightOf = [](const MEASUREITEMSTRUCT& m) -> UINT { return m.itemData == 0 ? 3 : 14 + 9 * m.itemID; };
  create(LBS_OWNERDRAWVARIABLE, TRUE, 3);
  for (int i = 0; i < 4; ++i) list.SendMessage(LB_ADDSTRING, 0, 0);
  settle();
  const int heights[] = {14, 23, 32, 41};
  int top = 0;
  for (int item = 0; item < 4; ++item) {
    EXPECT_NE(list.GetItemData(item), 0) << item;
    EXPECT_EQ(list.GetItemHeight(item), heights[item]) << item;
    CRect r;
    ASSERT_EQ(list.GetItemRect(item, &r), LB_OKAY);
    EXPECT_EQ(r.top, top) << item;
    EXPECT_EQ(r.Height(), heights[item]) << item;
    top += heights[item];
  }
  std::vector<int> checked(4, 0);
  // The order is mixed on purpose: with uneven heights, dividing y by one row height would hit a
  // wrong item. After each click the checks of the other items are compared as well.
  for (int item : {3, 1, 2}) {
    click(item, 4);
    checked[static_cast<size_t>(item)] = 1;
    for (int other = 0; other < 4; ++other)
      EXPECT_EQ(list.GetCheck(other), checked[static_cast<size_t>(other)]) << "after a click on " << item << ": " << other;
    EXPECT_EQ(list.GetCurSel(), item);
  }
  click(0, 40);
  EXPECT_EQ(list.GetCheck(0), 0) << "a click right of the box selects only";
  EXPECT_EQ(list.GetCurSel(), 0);

  // Without its object an item is measured at the check box's least height.
  list.heightOf = [](const MEASUREITEMSTRUCT&) -> UINT { return 3; };
  // Setting the text has the item measured again. The function now answers 3, which is raised to
  // the size of the box plus 1.
  list.SetText(1, "");
  EXPECT_EQ(list.GetItemHeight(1), CNvxListBoxEdit::kCheckImageSize + 1);
}

// A list of variable heights with texts: each row holds its text whole, and the text stands
// in the middle of its row (it was drawn from the middle down, cut by the next row).
TEST_F(ListBoxEdit, TextsOfVariableRowsStandWholeInTheirRows) {
  create(LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS, TRUE, 3);
  fill(3);
  settle();
  const int font = view()->fontMetrics().height();
  const QImage shot = view()->viewport()->grab().toImage();
  for (int item = 0; item < 3; ++item) {
    CRect r;
    ASSERT_EQ(list.GetItemRect(item, &r), LB_OKAY);
    EXPECT_GE(r.Height(), font) << item;
    // Starting values turned inside out: the first dark pixel sets both. If none is found, bottom
    // stays -1 and the check below fails. The scan begins right of the box, so the check mark does
    // not count as text.
    int top = r.bottom, bottom = -1;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left + CNvxListBoxEdit::kCheckImageSize + 4; x < r.right; ++x)
        if (qGray(shot.pixel(x, y)) < 128) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    ASSERT_GE(bottom, 0) << item << ": the text is drawn in its row";
    // Compares the middle of the drawn text with the middle of the row. Three pixels are allowed,
    // since letters do not fill the font height evenly.
    EXPECT_LE(std::abs((top + bottom) / 2 - (r.top + r.bottom) / 2), 3) << item << ": in the middle of its row";
  }
}

// Texts in columns as wide as the column width and as many rows as the window holds: a click
// on the box of an item in the second column checks that item, a click on its text selects.
TEST_F(ListBoxEdit, MultiColumnItemsAreHitInTheirColumns) {
  create(LBS_HASSTRINGS | LBS_MULTICOLUMN, TRUE, 3);
  list.SetColumnWidth(90);
  fill(40);
  settle();
  const int h = list.GetItemHeight(0);
  ASSERT_GT(h, 0);
  const int rows = list.widget()->height() / h;
  ASSERT_GT(rows, 1);
  // The limit also keeps the largest item used below, 2 * rows - 1, inside the forty.
  ASSERT_LT(rows, 20);  // two columns of the forty items are checked
  for (int item : {0, rows - 1, rows, rows + 1, 2 * rows - 1}) {
    CRect r;
    ASSERT_EQ(list.GetItemRect(item, &r), LB_OKAY);
    // Items fill a column downwards before the next begins. With 10 rows, item 11 is in column 1,
    // row 1, so it spans 90 to 180 across and starts at one item height.
    EXPECT_EQ(r, CRect(90 * (item / rows), h * (item % rows), 90 * (item / rows) + 90, h * (item % rows) + h)) << item;
  }
  const int target = rows + 1;
  click(target, 4);
  for (int item = 0; item < 40; ++item) EXPECT_EQ(list.GetCheck(item), item == target ? 1 : 0) << item;
  click(target + 1, 40);
  EXPECT_EQ(list.GetCurSel(), target + 1);
  EXPECT_EQ(list.GetCheck(target + 1), 0);
}

// A sorted owner-drawn list without texts places each new item (a host's object, owned by
// the list from then on) by CompareItem, asked through PreCompareItem with a copy; equal
// keys keep the order of their adding.
TEST_F(ListBoxEdit, ASortedListPlacesItemsByTheCompareHook) {
  // Set before the first item is added, since the compare hook reads the data as keyed objects as
  // soon as two items meet.
  list.m_pKeyed = true;
  create(LBS_SORT | LBS_OWNERDRAWFIXED, FALSE);
  std::vector<ListBoxEditKeyedData*> added;
  for (int key : {50, 20, 90, 10, 70, 20}) {
    auto* data = new ListBoxEditKeyedData;
    data->key = key;
    added.push_back(data);
    ASSERT_GE(list.SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(data)), 0);
  }
  // Positions in the order of adding, sorted by key: 10, 20, 20, 50, 70, 90. The two 20s were
  // added as 1 and 5 and keep that order, so a new item goes behind its equals.
  const size_t order[] = {3, 1, 5, 0, 4, 2};
  ASSERT_EQ(list.GetCount(), 6);
  for (int item = 0; item < 6; ++item)
    EXPECT_EQ(list.GetItemData(item), reinterpret_cast<std::intptr_t>(added[order[item]])) << item;
  EXPECT_GT(list.preCompares, 0);
  // Equal counts show that each comparison went through PreCompareItem and reached CompareItem
  // once.
  EXPECT_EQ(static_cast<size_t>(list.preCompares), list.comparedNew.size());
}

// With check boxes each new item's object is the item that is compared, and each keeps it.
TEST_F(ListBoxEdit, ASortedCheckListComparesTheNewObjects) {
  // A second list, with an id of its own, because the fixture's list was built with the plain data
  // class.
  TestListBox keyed(RUNTIME_CLASS(ListBoxEditKeyedData));
  keyed.m_pKeyed = true;
  keyed.ShowCheckboxes(TRUE);
  ASSERT_TRUE(keyed.Create(WS_CHILD | WS_VISIBLE | LBS_SORT, RECT{20, 20, 220, 200}, &parent, 102));
  std::vector<std::intptr_t> added;
  for (int i = 0; i < 4; ++i) {
    keyed.comparedNew.clear();
    const LRESULT at = keyed.SendMessage(LB_ADDSTRING, 0, 0);
    ASSERT_GE(at, 0);
    added.push_back(keyed.GetItemData(static_cast<int>(at)));
    // The first item has nothing to be compared with; each later one must be compared at least
    // once.
    EXPECT_EQ(keyed.comparedNew.empty(), i == 0) << i;
    for (std::uintptr_t data : keyed.comparedNew) {
      // The added data was 0, so the list must make the object before it looks for the place.
      // Otherwise the compare hook would be asked about a null pointer.
      EXPECT_EQ(static_cast<std::intptr_t>(data), added.back());
      ASSERT_NE(data, 0u);
      EXPECT_NE(dynamic_cast<ListBoxEditKeyedData*>(reinterpret_cast<CNvxListBoxEditData*>(data)), nullptr);
    }
  }
  // Keys count down, so the items stand in the reverse order of their adding.
  ASSERT_EQ(keyed.GetCount(), 4);
  // A new key is below the earlier ones, so each new item goes to the front: item 0 is the one
  // added last, added[3].
  for (int item = 0; item < 4; ++item) EXPECT_EQ(keyed.GetItemData(item), added[static_cast<size_t>(3 - item)]) << item;
  // The check has to land in the keyed object that the item already has, not in a new plain one
  // that would lose the key.
  keyed.SetCheck(2, 1);
  EXPECT_EQ(keyed.GetCheck(2), 1);
  EXPECT_EQ(reinterpret_cast<ListBoxEditKeyedData*>(keyed.GetItemData(2))->m_nCheck, 1);
}

}  // namespace
