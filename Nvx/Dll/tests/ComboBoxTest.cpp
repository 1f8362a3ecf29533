// CNvxComboBox: the value carried by the entries, selection by code and by the user,
// typing, emptiness by style, entries addressed by value, the case-sensitive search and the
// in-place rectangles.

#include "Nvx/Dll/NvxComboBox.h"
#include "platform/text/qt/QtText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A parent window that records the WM_COMMAND notifications its children send.
class RecordingParent : public CWnd {
 public:
  // The widget must exist before SubclassWindow can attach to its handle.
  RecordingParent() : widget_(std::make_unique<QWidget>()) {
    widget_->resize(300, 200);
    SubclassWindow(platform::ui::windowHandle(widget_.get()));
  }
  // Detaches while widget_ is still alive, since members are destroyed only after this body has
  // run.
  ~RecordingParent() override { UnsubclassWindow(); }
  std::vector<WORD> codes;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The high word of wParam is the notification code, the low word the control id. The message
    // still goes on to CWnd, so recording changes nothing in its handling.
    if (message == WM_COMMAND) codes.push_back(HIWORD(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  std::unique_ptr<QWidget> widget_;
};

// Counts the calls of the two change hooks, and gives the tests the Qt widget so that they can act
// as the user would.
class CountingCombo : public CNvxComboBox {
 public:
  int selChanges = 0;
  int editChanges = 0;
  void OnSelChanged(UINT) override { ++selChanges; }
  void OnEditChanged(UINT) override { ++editChanges; }
  QComboBox* combo() const { return qobject_cast<QComboBox*>(widget()); }
};

class ComboBoxTest : public ::testing::Test {
 protected:
  // Adds values 10, 20 and 30 at indices 0, 1 and 2; "abc" and "ABC" differ only in case for the
  // search test. A failed ASSERT here leaves only this helper, and the calling test carries on.
  void Make(DWORD kind) {
    ASSERT_TRUE(combo_.Create(kind | WS_CHILD | WS_VISIBLE, RECT{0, 0, 200, 24}, &parent_, 100));
    ASSERT_EQ(combo_.AddString(10, "abc"), 0);
    ASSERT_EQ(combo_.AddString(20, "ABC"), 1);
    ASSERT_EQ(combo_.AddString(30, "third"), 2);
  }
  // The parent is declared first, so it outlives the combo that is its child.
  RecordingParent parent_;
  CountingCombo combo_;
};

TEST_F(ComboBoxTest, ReservedValuesAreRefusedAndKeepTheSelection) {
  Make(CBS_DROPDOWNLIST);
  EXPECT_EQ(combo_.AddString(-1, "x"), CB_ERR);
  EXPECT_EQ(combo_.AddString(-2, "x"), CB_ERR);
  EXPECT_EQ(combo_.InsertString(-1, 0, "x"), CB_ERR);
  EXPECT_EQ(combo_.GetCount(), 3);
  EXPECT_TRUE(combo_.SetLong(20));
  // A reserved value is turned down before the selection is touched, so 20 stays selected. An
  // ordinary value that no entry carries clears the selection instead, as the next test shows.
  EXPECT_FALSE(combo_.SetLong(-1));
  EXPECT_FALSE(combo_.SetLong(-2));
  EXPECT_EQ(combo_.GetLong(), 20);
  EXPECT_EQ(combo_.GetString(), "ABC");
  EXPECT_EQ(combo_.GetCurSel(), 1);
}

TEST_F(ComboBoxTest, AnUnknownValueClearsTheSelection) {
  Make(CBS_DROPDOWNLIST);
  combo_.SetLong(30);
  EXPECT_FALSE(combo_.SetLong(99));
  EXPECT_EQ(combo_.GetCurSel(), CB_ERR);
  // -1 is also the answer for "nothing selected", which is why no entry may carry it.
  EXPECT_EQ(combo_.GetLong(), -1);
  EXPECT_EQ(combo_.GetString(), "");
  EXPECT_TRUE(combo_.IsEmpty());
}

TEST_F(ComboBoxTest, SelectionByCodeUpdatesValueAndTextWithoutNotification) {
  Make(CBS_DROPDOWN);
  // The message goes straight to the window rather than through a CNvxComboBox method, so the
  // cached value and text have to follow the message itself. CB_SETCURSEL answers with the new
  // index.
  EXPECT_EQ(platform::ui::SendMessage(combo_.m_hWnd, CB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(combo_.GetLong(), 30);
  EXPECT_EQ(combo_.GetString(), "third");
  EXPECT_EQ(combo_.GetShort(), 30);
  EXPECT_EQ(static_cast<long>(combo_), 30);
  EXPECT_EQ(combo_.selChanges, 0);
  EXPECT_TRUE(parent_.codes.empty());
}

TEST_F(ComboBoxTest, TheUsersChoiceSetsTheValueAndReachesBothCombAndParent) {
  Make(CBS_DROPDOWNLIST);
  combo_.combo()->setCurrentIndex(1);
  // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits it by
  // hand to complete the simulated click.
  emit combo_.combo()->activated(1);
  EXPECT_EQ(combo_.GetLong(), 20);
  EXPECT_EQ(combo_.GetString(), "ABC");
  EXPECT_EQ(combo_.selChanges, 1);
  EXPECT_EQ(parent_.codes, std::vector<WORD>{CBN_SELCHANGE});
  emit combo_.combo()->activated(1);  // the same entry again: no change
  EXPECT_EQ(combo_.selChanges, 1);
}

TEST_F(ComboBoxTest, TypingMakesTheValueMinusOneAndTheTextDecidesEmptiness) {
  Make(CBS_DROPDOWN);
  combo_.SetLong(10);
  QLineEdit* edit = combo_.combo()->lineEdit();
  ASSERT_NE(edit, nullptr);
  // With everything selected, the first key replaces the old text "abc" instead of adding to it.
  edit->selectAll();
  QTest::keyClicks(edit, "xy");
  EXPECT_EQ(combo_.GetLong(), -1);
  EXPECT_EQ(combo_.GetString(), "xy");
  EXPECT_FALSE(combo_.IsEmpty());
  // Two keys may give more than one notification, so only a lower bound is checked.
  EXPECT_GE(combo_.editChanges, 1);
  EXPECT_EQ(parent_.codes.back(), CBN_EDITCHANGE);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  EXPECT_EQ(combo_.GetString(), "");
  EXPECT_TRUE(combo_.IsEmpty());
  // An empty field is reported as eStateEmpty until SetEmptyAllowed(TRUE) makes the same content
  // valid.
  EXPECT_EQ(combo_.OnValidate(nullptr), CNvxInputControl::eStateEmpty);
  combo_.SetEmptyAllowed(TRUE);
  EXPECT_EQ(combo_.OnValidate(nullptr), CNvxInputControl::eStateValid);
}

// With nothing selected, a simple combo counts as empty whatever was typed, a drop-down goes by
// its text, and a drop-down list has no text to type.
TEST(ComboBoxEmptiness, WithoutSelectionDependsOnTheStyle) {
  struct Case {
    const char* name;
    DWORD kind;
    const char* text;
    int empty;
  } cases[] = {
      {"simpleWithText", CBS_SIMPLE, "typed", TRUE},
      {"simpleWithoutText", CBS_SIMPLE, "", TRUE},
      {"dropDownWithText", CBS_DROPDOWN, "typed", FALSE},
      {"dropDownWithoutText", CBS_DROPDOWN, "", TRUE},
      {"dropDownListCleared", CBS_DROPDOWNLIST, "", TRUE},
  };
  for (const Case& c : cases) {
    RecordingParent parent;
    CountingCombo combo;
    ASSERT_TRUE(combo.Create(c.kind | WS_CHILD, RECT{0, 0, 100, 24}, &parent, 5)) << c.name;
    combo.AddString(1, "one");
    combo.SetLong(1);
    // No entry carries 7, so this drops the selection of value 1 and brings each style to the
    // state under test.
    combo.SetLong(7);
    // A drop-down list has no line edit, so the typing is skipped for it.
    if (QLineEdit* edit = combo.combo()->lineEdit()) QTest::keyClicks(edit, c.text);
    EXPECT_EQ(combo.IsEmpty(), c.empty) << c.name;
  }
}

// A drop-down list has no edit field whose selection could be read. The replacement must then fail
// before anything is removed: the text is still "ABC" and the count still 3.
TEST_F(ComboBoxTest, SetStringAtFailsWhenTheEditSelectionCannotBeRead) {
  Make(CBS_DROPDOWNLIST);
  EXPECT_FALSE(combo_.SetStringAt(20, "changed"));
  CString text;
  EXPECT_TRUE(combo_.GetStringAt(20, text));
  EXPECT_EQ(text, "ABC");
  EXPECT_EQ(combo_.GetCount(), 3);
}

TEST_F(ComboBoxTest, SetStringAtReplacesTheEntryInPlace) {
  Make(CBS_DROPDOWN);
  EXPECT_TRUE(combo_.SetStringAt(20, "\xD6\xD0\xCE\xC4"));  // 中文, GBK
  CString text;
  combo_.GetLBText(1, text);
  EXPECT_EQ(text, "\xD6\xD0\xCE\xC4");
  // The replaced entry keeps both its index 1 and its value 20, so code that holds either one
  // stays correct.
  EXPECT_EQ(combo_.GetItemData(1), 20);
  EXPECT_FALSE(combo_.SetStringAt(99, "x"));
  EXPECT_TRUE(combo_.DeleteStringAt(10));
  // The first call removed the only entry with value 10, so a second one finds nothing and the
  // count stays at 2.
  EXPECT_FALSE(combo_.DeleteStringAt(10));
  EXPECT_EQ(combo_.GetCount(), 2);
}

// The search begins after the start index and wraps round to include it: from 0, "abc" is found
// again at 0, and from 1, "ABC" at 1. "Abc" matches neither entry, though a search that ignores
// case would accept both.
TEST_F(ComboBoxTest, CaseSensitiveFindSkipsEntriesThatDifferOnlyInCase) {
  Make(CBS_DROPDOWNLIST);
  struct Case {
    int start;
    const char* text;
    int expected;
  } cases[] = {{-1, "ABC", 1}, {-1, "abc", 0}, {0, "abc", 0}, {1, "ABC", 1}, {-1, "Abc", CB_ERR}, {-1, "none", CB_ERR}};
  for (const Case& c : cases) EXPECT_EQ(combo_.FindStringCaseSensitive(c.start, c.text), c.expected) << c.text;
  EXPECT_EQ(combo_.SelectStringCaseSensitive(-1, "ABC"), 1);
  EXPECT_EQ(combo_.GetLong(), 20);
  EXPECT_EQ(combo_.SelectStringExact(-1, "abc"), 0);
  EXPECT_EQ(combo_.GetLong(), 10);
}

TEST_F(ComboBoxTest, EntriesFromStringResources) {
  Make(CBS_DROPDOWNLIST);
  // A null module and a string id of 0 both give CB_ERR; only a real module with an existing id
  // adds an entry.
  EXPECT_EQ(combo_.AddString(11, nullptr, 26118), CB_ERR);
  EXPECT_EQ(combo_.AddString(11, NvxGetNvxResourceHandle(), 0), CB_ERR);
  const int index = combo_.AddString(11, NvxGetNvxResourceHandle(), 26118);
  CString text;
  combo_.GetLBText(index, text);
  EXPECT_EQ(text, "Degree [ dec ]");
}

TEST_F(ComboBoxTest, ReadOnlyFollowsTheDisabledStateBothWays) {
  Make(CBS_DROPDOWNLIST);
  combo_.SetReadOnlyMode(TRUE);
  EXPECT_FALSE(combo_.widget()->isEnabled());
  EXPECT_FALSE(combo_.ResetAttributes());
  CountingCombo disabled;
  // This combo gets the style bit 0x08000000 at creation and reports read-only without any
  // SetReadOnlyMode call.
  ASSERT_TRUE(disabled.Create(DWORD{CBS_DROPDOWNLIST} | WS_CHILD | 0x08000000, RECT{0, 0, 100, 24}, &parent_, 6));
  EXPECT_TRUE(disabled.GetReadOnlyMode());
  CountingCombo unmade;
  // A combo that has no window yet answers TRUE, while the read-only one above answers FALSE.
  EXPECT_TRUE(unmade.ResetAttributes());
}

TEST_F(ComboBoxTest, ResetContentEmptiesValueAndText) {
  Make(CBS_DROPDOWNLIST);
  combo_.SetLong(10);
  combo_.ResetContent();
  EXPECT_EQ(combo_.GetCount(), 0);
  EXPECT_EQ(combo_.GetLong(), -1);
  EXPECT_EQ(combo_.GetString(), "");
}

// The cell becomes height + 3 tall, 20 + 3 = 23 in each case. Its width is the largest of its own,
// the entries plus scroll bar plus 10, and five line heights: 150 + 17 + 10 = 177 for wideEntries,
// 5 * 16 = 80 for the narrow cell. The list adds one line more than the entries, which count as
// ten at most: 12 entries give 11 * 16 = 176, so 43 becomes 219, and no entries still give one
// line, 28 to 44.
TEST(ComboInlineRects, GrowToTheEntriesAndDropTenLinesAtMost) {
  struct Case {
    const char* name;
    CRect cell;
    long height, line, moveUp, entryWidth, scrollBar;
    int count;
    CRect expectedCell;
    CRect expectedDrop;
  } cases[] = {
      {"wideCell", {10, 20, 210, 40}, 20, 16, 0, 50, 17, 3, {10, 20, 210, 43}, {10, 20, 210, 107}},
      {"wideEntries", {10, 20, 60, 40}, 20, 16, 0, 150, 17, 12, {10, 20, 187, 43}, {10, 20, 187, 219}},
      {"narrowGetsFiveLines", {0, 10, 30, 20}, 20, 16, 5, 0, 17, 0, {0, 5, 80, 28}, {0, 5, 80, 44}},
  };
  for (const Case& c : cases) {
    CRect cell = c.cell;
    CRect drop;
    NvxComboInlineRects(cell, drop, c.height, c.line, c.moveUp, c.entryWidth, c.scrollBar, c.count);
    EXPECT_EQ(cell, c.expectedCell) << c.name;
    EXPECT_EQ(drop, c.expectedDrop) << c.name;
  }
}

TEST_F(ComboBoxTest, InlineComboWantsTabAndTakesTheRectangle) {
  Make(CBS_DROPDOWN);
  CountingCombo inlined;
  ASSERT_TRUE(inlined.CreateInline(CBS_DROPDOWN, CRect(5, 5, 105, 29), &parent_, 4711, nullptr));
  EXPECT_TRUE(inlined.IsInline());
  EXPECT_EQ(platform::ui::SendMessage(inlined.m_hWnd, WM_GETDLGCODE) & DLGC_WANTTAB, DLGC_WANTTAB);
  HWND edit = platform::ui::windowHandle(inlined.combo()->lineEdit());
  // The edit field is a window of its own and holds the focus while typing, so it has to ask for
  // Tab as well as the combo.
  EXPECT_EQ(platform::ui::SendMessage(edit, WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS);
  EXPECT_EQ(inlined.GetDlgCtrlID(), 4711);
  // The rectangle's place and width, in its parent (its height, as a combo box's, is its own).
  const QRect placed = inlined.widget()->geometry();
  EXPECT_EQ(placed.topLeft(), QPoint(5, 5));
  EXPECT_EQ(placed.width(), 100);
  EXPECT_TRUE(inlined.widget()->isVisibleTo(parent_.widget()));
  // A combo made with Create leaves Tab to the dialog; only the in-place one claims it.
  EXPECT_EQ(platform::ui::SendMessage(combo_.m_hWnd, WM_GETDLGCODE) & DLGC_WANTTAB, 0);
}

// The QComboBox is made by Qt alone and found through its control id, so its style, entries and
// messages must work without Create having run.
TEST(ComboBoxSubclassing, AComboMadeElsewhereAnswersTheFrameworkMessages) {
  struct Case {
    const char* name;
    bool editable;
    DWORD kind;
  } cases[] = {{"list", false, CBS_DROPDOWNLIST}, {"editable", true, CBS_DROPDOWN}};
  for (const Case& c : cases) {
    RecordingParent parent;
    auto* made = new QComboBox(parent.widget());
    made->setEditable(c.editable);
    made->addItem("from the template");
    platform::ui::SetDlgCtrlID(platform::ui::windowHandle(made), 42);
    CountingCombo combo;
    ASSERT_TRUE(combo.SubclassDlgItem(42, &parent)) << c.name;
    // The low two style bits hold the combo kind, which here has to be derived from whether the
    // widget is editable.
    EXPECT_EQ(combo.GetStyle() & 0x3u, c.kind) << c.name;
    EXPECT_EQ(combo.GetLong(), -1) << c.name;
    // The entry already present keeps index 0, so the new one lands at 1.
    EXPECT_EQ(combo.AddString(5, "five"), 1) << c.name;
    EXPECT_TRUE(combo.SetLong(5)) << c.name;
    EXPECT_EQ(made->currentText(), "five") << c.name;
    EXPECT_EQ(combo.GetString(), "five") << c.name;
    // Detaches first, because the widget belongs to the parent and outlives this CountingCombo.
    combo.UnsubclassWindow();
  }
}

}  // namespace

