// In-place editing of a list view's cells and of its property list: the editor over the
// cell with the column's alignment, Enter storing, Tab and Shift+Tab wrapping over the rows
// and skipping narrow columns and disabled rows, the slow double click, the application's
// veto, and saves that arrive after the edit ended or after the rows moved.

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/views/NvxListViewEdit.h"
#include "Nvx/Dll/views/NvxListViewEditPropCtrl.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives a list view's in-place editor through its public calls, window messages and simulated
// keys, then checks cell texts, the edited cell and the editor's popup. RecordingEditView is the
// view under test: it logs a store before passing it to the base class, counts cancels and can
// refuse a value. ListViewEditTest gives it four rows and four columns, and ListPropEditTest adds
// a property control that edits cells of the same view. A typical test opens an edit, changes the
// editor's text and sends a save whose two parameters decide whether the edit moves on, moves back
// or ends.
constexpr UINT kNone = static_cast<UINT>(-1);
using Type = CNvxListViewEdit::eEditType;

// Runs several rounds because handling one event may post another, which a single pass could leave
// waiting.
void Settle() {
  for (int round = 0; round < 5; ++round) QApplication::processEvents();
}

// Writes down what it stores and cancels; refuses values "bad" when asked to.
class RecordingEditView : public CNvxListViewEdit {
 public:
  // One entry per store, in order, as "item,column=text"; storing "Punto 7" in row 2, column 0
  // gives "2,0=Punto 7".
  std::vector<std::string> stored;
  int cancels = 0;
  BOOL vetoBad = FALSE;
  using CNvxListViewEdit::OwnerWnd;

  // The text is read from the control before the base class runs, so the log holds what the editor
  // contained when the save came in.
  void OnControlSaveValue(UINT item, UINT sub, CNvxInputControl* control, CObject* object) override {
    stored.push_back(std::to_string(item) + "," + std::to_string(sub) + "=" + OnControlGetStringValue(item, sub, control, object));
    CNvxListViewEdit::OnControlSaveValue(item, sub, control, object);
  }
  // Only counts; the base class is not called.
  void OnCancelInline(UINT, UINT) override { ++cancels; }
  // Entry 2 repeats the cell's initial text, "r1c1" for row 1, column 1, and is selected. A combo
  // box that shows entry 1 or nothing can thus be told from one that shows the right entry.
  void OnInitializeComboBox(CNvxComboBox* combo, UINT item, UINT sub) override {
    if (!combo) return;
    combo->AddString(1, "\xb2\xe2\xc1\xbf");  // 测量
    combo->AddString(2, "r" + std::to_string(item) + "c" + std::to_string(sub));
    combo->SetInt(2);
  }
  // Refuses exactly the value "bad", and only while vetoBad is set, so the other tests pass
  // validation. The message is optional: text may be null.
  BOOL OnValidateDlgItem(UINT, UINT, int, CNvxInputControl* control, CString* text) override {
    if (vetoBad && control && control->GetString() == "bad") {
      if (text) *text = "no";
      return FALSE;
    }
    return TRUE;
  }
};

// Columns "Name" (left, 120), "Value" (right, 80), "Mid" (centred, 90), "Narrow" (4 pixels);
// rows r0..r3 whose cells read "r<row>c<column>".
class ListViewEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(view.Create("edit", WS_CHILD | WS_VISIBLE, RECT{0, 0, 500, 300}, nullptr, 1));
    view.OnInitialUpdate();
    // Columns must exist before the rows, because the loop below fills cells of all four.
    CNvxListViewListCtrl& list = view.GetListCtrl();
    list.InsertColumn(0, "Name", 0, 120);
    list.InsertColumn(1, "Value", 1, 80);
    list.InsertColumn(2, "Mid", 2, 90);
    list.InsertColumn(3, "Narrow", 0, 4);
    for (UINT row = 0; row < 4; ++row) {
      ASSERT_TRUE(view.InsertItem(row, Cell(row, 0), 0, kNone));
      for (UINT col = 1; col < 4; ++col) view.SetItem(row, col, Cell(row, col), kNone);
    }
    // The narrow column gets an edit type as well, so when Tab skips it the reason is its width
    // and not a missing editor.
    for (UINT col = 0; col < 4; ++col) view.SetColEditType(col, Type::eEditTypeEdit);
    Settle();
  }
  // The editor sits in a popup with its own geometry on the screen, so it is hidden explicitly
  // before the fixture goes.
  void TearDown() override { view.GetControlContainer().hide(); }

  // Both the text put in at set-up and the expected text of an untouched cell; row 2, column 1
  // gives "r2c1".
  static std::string Cell(UINT row, UINT col) { return "r" + std::to_string(row) + "c" + std::to_string(col); }
  std::string Text(UINT row, UINT col) { return view.GetListCtrl().GetItemText(static_cast<int>(row), static_cast<int>(col)); }
  // Returns the view's one text editor whatever is being edited, so it only fits cells of the edit
  // type; the combo box test reads its own control.
  CNvxInputControl* Editor() { return static_cast<CNvxInputControl*>(view.Editors().m_Edit); }
  // Null while the editor has no window, which lets a test check that the editor is there before
  // sending keys to it.
  QWidget* EditorWidget() {
    CWnd* window = Editor()->GetWnd();
    return window ? window->widget() : nullptr;
  }
  // The cell in screen coordinates.
  QRect ScreenCell(UINT row, UINT col) {
    RECT cell{};
    view.GetListCtrl().GetSubItemRect(static_cast<int>(row), static_cast<int>(col), LVIR_LABEL, cell);
    // The cell's rectangle is relative to the item viewport, while the popup's geometry is in
    // screen coordinates; without this mapping the two could not be compared.
    const QPoint corner = view.GetListCtrl().itemView()->viewport()->mapToGlobal(QPoint(cell.left, cell.top));
    return QRect(corner.x(), corner.y(), cell.right - cell.left, cell.bottom - cell.top);
  }
  // Stands in for the editor's own notification. A nonzero next means Tab, a nonzero previous
  // means Shift+Tab, and two zeros store and end the edit. SendMessage returns after the view has
  // handled it, so callers check the result at once.
  void Save(WPARAM next, LPARAM previous) {
    platform::ui::SendMessage(platform::ui::windowHandle(&view), WM_NVX_INPUT_CONTROL_SAVE_VALUE_INLINE, next, previous);
  }
  std::pair<UINT, UINT> Edited() const { return {view.GetEditedItem(), view.GetEditedSubItem()}; }

  RecordingEditView view;
};

// Opens the same row in each alignment and compares the popup with the cell on the screen: left
// edges meet for left, right edges for right, centres for centred.
TEST_F(ListViewEditTest, TheEditorCoversTheCellWithTheColumnsAlignment) {
  struct Case {
    UINT column;
    const char* name;
  } cases[] = {{0, "left"}, {1, "right (the 80-pixel cell gets a wider editor, ending where the cell ends)"}, {2, "centred"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(view.EditItem(Type::eEditTypeEdit, 1, c.column, TRUE)) << c.name;
    const QRect cell = ScreenCell(1, c.column);
    const QRect popup = view.GetControlContainer().geometry();
    EXPECT_TRUE(view.GetControlContainer().isVisible()) << c.name;
    EXPECT_LE(popup.top(), cell.top()) << c.name;
    EXPECT_GE(popup.bottom(), cell.bottom()) << c.name;
    // One pixel of tolerance, since halving an odd difference in height rounds.
    EXPECT_LE(std::abs(popup.center().y() - cell.center().y()), 1) << c.name << ": a taller editor is centred on the row";
    if (c.column == 0) {
      EXPECT_EQ(popup.left(), cell.left()) << c.name;
    } else if (c.column == 1) {
      EXPECT_EQ(popup.right(), cell.right()) << c.name;
    } else {
      EXPECT_LE(std::abs(popup.center().x() - cell.center().x()), 1) << c.name;
    }
    EXPECT_GE(popup.width(), cell.width()) << c.name << ": the editor covers the whole cell";
    EXPECT_EQ(Edited(), std::make_pair(1u, c.column)) << c.name;
    EXPECT_EQ(Editor()->GetString(), Cell(1, c.column)) << c.name << ": starts with the cell's text";
    EXPECT_TRUE(view.GetListCtrl().GetItemState(1, LVIS_FOCUSED) & LVIS_FOCUSED) << c.name;
    // Hidden again so that the visibility check of the next case can only be met by the edit that
    // case opens.
    view.GetControlContainer().hide();
  }
}

TEST_F(ListViewEditTest, EnterStoresAndTheNextClickStartsNothing) {
  ASSERT_TRUE(view.EditItem(Type::eEditTypeEdit, 2, 0, TRUE));
  ASSERT_NE(EditorWidget(), nullptr);
  Editor()->SetString("Punto 7");
  // The flag is raised by hand, so finding it down after Enter proves that storing cleared it.
  view.SetDblClickSlowPending(TRUE);
  QTest::keyClick(EditorWidget(), Qt::Key_Return);
  Settle();
  EXPECT_EQ(Text(2, 0), "Punto 7");
  EXPECT_EQ(view.stored, (std::vector<std::string>{"2,0=Punto 7"}));
  EXPECT_FALSE(view.DblClickSlowPending()) << "a following single click must not start a new edit";
  EXPECT_EQ(Edited(), std::make_pair(kNone, kNone)) << "the edit is over: its cell is forgotten";
}

// Escape must reach the cancel hook once and leave both the cell and the store log as they were,
// although the editor already held another text.
TEST_F(ListViewEditTest, EscapeCancelsWithoutStoring) {
  ASSERT_TRUE(view.EditItem(Type::eEditTypeEdit, 1, 1, TRUE));
  Editor()->SetString("changed");
  QTest::keyClick(EditorWidget(), Qt::Key_Escape);
  Settle();
  EXPECT_EQ(Text(1, 1), Cell(1, 1));
  EXPECT_TRUE(view.stored.empty());
  EXPECT_EQ(view.cancels, 1);
}

// Each case stores "v" in the start cell and must arrive at a given cell. From row 1, column 2,
// the next column is only 4 pixels wide, so Tab passes over it and lands in row 2, column 0.
TEST_F(ListViewEditTest, TabStoresAndMovesOnWrappingAndSkippingNarrowColumns) {
  struct Case {
    UINT fromItem, fromCol;
    WPARAM next;
    LPARAM previous;
    UINT toItem, toCol;
    const char* name;
  } cases[] = {
      {1, 0, 1, 0, 1, 1, "Tab to the next column"},
      {1, 2, 1, 0, 2, 0, "Tab past the last wide column goes to the row below, the narrow column skipped"},
      {3, 2, 1, 0, 0, 0, "Tab in the last row wraps to the first"},
      {0, 0, 0, 1, 3, 2, "Shift+Tab in the first row wraps to the last, the narrow column skipped"},
      {2, 1, 0, 1, 2, 0, "Shift+Tab to the previous column"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(view.EditItem(Type::eEditTypeEdit, c.fromItem, c.fromCol, TRUE)) << c.name;
    Editor()->SetString("v");
    Save(c.next, c.previous);
    EXPECT_EQ(Text(c.fromItem, c.fromCol), "v") << c.name;
    EXPECT_EQ(Edited(), std::make_pair(c.toItem, c.toCol)) << c.name;
    // The editor must have loaded the text of the cell it moved to; a left-over "v" would show
    // that it kept the old value.
    EXPECT_EQ(Editor()->GetString(), Cell(c.toItem, c.toCol)) << c.name;
    // Puts the start cell's text back because later cases arrive there: the third case writes "v"
    // into row 3, column 2, which is where the fourth one ends.
    view.SetItem(c.fromItem, c.fromCol, Cell(c.fromItem, c.fromCol), kNone);
    view.GetControlContainer().hide();
  }
}

// Takes the popup's own way to the next control instead of the message. The result 1 means the
// value was taken and the edit moved on, here from column 0 to column 1 with the popup still open.
TEST_F(ListViewEditTest, TabThroughThePopupStoresTheTypedValue) {
  ASSERT_TRUE(view.EditItem(Type::eEditTypeEdit, 0, 0, TRUE));
  Editor()->SetString("Quota");
  ASSERT_EQ(view.GetControlContainer().OnNextDlgCtl(0), 1);
  Settle();
  EXPECT_EQ(Text(0, 0), "Quota");
  EXPECT_EQ(Edited(), std::make_pair(0u, 1u));
  EXPECT_TRUE(view.GetControlContainer().isVisible());
}

TEST_F(ListViewEditTest, TabSkipsDisabledRowsAndEndsWithoutAnotherEditableCell) {
  ASSERT_TRUE(view.SetItemDisabled(2, TRUE));
  // With columns 1 and 2 without editor and column 3 too narrow, column 0 is the only stop in a
  // row, so every Tab has to change rows.
  view.SetColEditType(1, Type::eEditTypeNone);
  view.SetColEditType(2, Type::eEditTypeNone);
  ASSERT_TRUE(view.EditItem(Type::eEditTypeEdit, 1, 0, TRUE));
  Save(1, 0);
  EXPECT_EQ(Edited(), std::make_pair(3u, 0u)) << "row 2 is disabled";
  EXPECT_FALSE(view.EditItem(Type::eEditTypeEdit, 2, 0, TRUE)) << "a disabled row is never edited";
  // Row 2 is disabled already, so row 3 is now the only row left. Tab from it finds no other cell
  // and must close the editor instead of reopening the same one.
  for (UINT row : {0u, 1u}) ASSERT_TRUE(view.SetItemDisabled(row, TRUE));
  ASSERT_TRUE(view.EditItem(Type::eEditTypeEdit, 3, 0, TRUE));
  Save(1, 0);
  EXPECT_EQ(Edited(), std::make_pair(kNone, kNone)) << "no other editable cell: the edit ends";
  EXPECT_FALSE(view.GetControlContainer().isVisible());
}

// The first save ends the edit. The two after it, one plain and one asking for the next cell, have
// no edit to belong to and must not add to the log.
TEST_F(ListViewEditTest, ASaveAfterTheEditEndedIsIgnored) {
  ASSERT_TRUE(view.EditItem(Type::eEditTypeEdit, 1, 0, TRUE));
  Editor()->SetString("first");
  Save(0, 0);
  ASSERT_EQ(view.stored.size(), 1u);
  Save(0, 0);
  Save(1, 0);
  EXPECT_EQ(view.stored.size(), 1u) << "late saves store nothing";
  EXPECT_EQ(Text(1, 0), "first");
}

TEST_F(ListViewEditTest, ASaveStoresIntoItsOwnRowWhenRowsMovedOrWent) {
  // Rows are deleted while an edit is open, which needs the view's permission first.
  view.SetDeleteAllowed(TRUE);
  ASSERT_TRUE(view.EditItem(Type::eEditTypeEdit, 2, 0, TRUE));
  Editor()->SetString("moved");
  // Deleting row 0 moves the edited row from 2 to 1 and the old row 3 to 2. A save that went by
  // the remembered number would write into the wrong row.
  ASSERT_TRUE(view.DeleteItem(0, FALSE));
  Save(0, 0);
  EXPECT_EQ(Text(1, 0), "moved") << "the edited row is row 1 now";
  EXPECT_EQ(Text(2, 0), Cell(3, 0)) << "the row that took its place is untouched";

  ASSERT_TRUE(view.EditItem(Type::eEditTypeEdit, 1, 1, TRUE));
  Editor()->SetString("gone");
  // This time the edited row itself goes, so the save has no target left.
  ASSERT_TRUE(view.DeleteItem(1, FALSE));
  Save(0, 0);
  // All remaining rows are searched, because a misplaced value could land in whichever row moved
  // up; the log still holds just the store of the first half.
  for (UINT row = 0; row < view.GetItemCount(); ++row) EXPECT_NE(Text(row, 1), "gone") << row;
  EXPECT_EQ(view.stored.size(), 1u);
}

// A refused value makes the popup answer 0: nothing is stored, the editor keeps its window and the
// edited cell does not change.
TEST_F(ListViewEditTest, TheApplicationsVetoKeepsTheEditorOpen) {
  view.vetoBad = TRUE;
  ASSERT_TRUE(view.EditItem(Type::eEditTypeEdit, 0, 0, TRUE));
  Editor()->SetString("bad");
  EXPECT_EQ(view.GetControlContainer().OnNextDlgCtl(0), 0);
  Settle();
  EXPECT_TRUE(view.stored.empty());
  EXPECT_NE(EditorWidget(), nullptr);
  EXPECT_EQ(Edited(), std::make_pair(0u, 0u));
}

TEST_F(ListViewEditTest, ASlowDoubleClickEditsTheCellUnderIt) {
  struct Case {
    BOOL allowed;
    BOOL disabled;
    Type type;
    bool starts;
    const char* name;
  } cases[] = {
      {TRUE, FALSE, Type::eEditTypeEdit, true, "an editable cell"},
      {FALSE, FALSE, Type::eEditTypeEdit, false, "editing not allowed"},
      {TRUE, TRUE, Type::eEditTypeEdit, false, "a disabled row"},
      {TRUE, FALSE, Type::eEditTypeNone, false, "a column of type 0"},
      {TRUE, FALSE, Type::eEditTypeNoControl, false, "a type without editor"},
  };
  for (const Case& c : cases) {
    // Each case sets permission, row state and column type anew, so nothing carries over from the
    // case before it.
    view.SetEditAllowed(c.allowed);
    view.SetItemDisabled(1, c.disabled);
    view.SetColEditType(1, c.type);
    RECT cell{};
    view.GetListCtrl().GetSubItemRect(1, 1, LVIR_LABEL, cell);
    // The message carries a point in the low and high words. 5 pixels right and 3 down from the
    // cell's corner lies well inside row 1, column 1.
    platform::ui::SendMessage(platform::ui::windowHandle(&view), WM_NVX_DBLCLK_SLOW, 0,
                              MAKELPARAM(static_cast<unsigned>(cell.left + 5), static_cast<unsigned>(cell.top + 3)));
    EXPECT_EQ(Edited() == std::make_pair(1u, 1u), c.starts) << c.name;
    EXPECT_EQ(view.GetControlContainer().isVisible(), c.starts) << c.name;
    view.GetControlContainer().hide();
    Save(0, 0);  // ends an edit that started
  }
}

// The in-place combo box is its field, as high as its font asks, centred on the row; its list
// drops below it. Its selected text is painted inside the field (it was drawn far below a
// field made as high as the field and its list together).
TEST_F(ListViewEditTest, TheInPlaceComboShowsItsTextInsideTheCell) {
  view.SetColEditType(1, Type::eEditTypeComboBox);
  ASSERT_TRUE(view.EditItem(Type::eEditTypeComboBox, 1, 1, TRUE));
  Settle();
  CWnd* window = view.Editors().m_ComboBox.GetWnd();
  ASSERT_NE(window, nullptr);
  auto* combo = qobject_cast<QComboBox*>(window->widget());
  ASSERT_NE(combo, nullptr);
  // An open drop-down list is closed first, so that only the field is measured and painted.
  combo->hidePopup();
  Settle();
  const QRect cell = ScreenCell(1, 1);
  const QRect field(combo->mapToGlobal(QPoint(0, 0)), combo->size());
  EXPECT_EQ(combo->currentText(), "r1c1");
  EXPECT_LE(field.height(), cell.height() + 12) << "a field, not the field and its list";
  EXPECT_LE(std::abs(field.center().y() - cell.center().y()), 2) << "centred on the row";
  const QRect popup = view.GetControlContainer().geometry();
  EXPECT_LE(popup.height(), field.height() + 4) << "the container holds the field only";
  EXPECT_TRUE(popup.contains(field)) << "and the whole field (its bottom line was cut)";
  // The text's pixels: the dark ones inside the field's frame, in the upper and the lower half.
  const QImage picture = combo->grab().toImage();
  // Starting values for an empty result: without a dark pixel bottom stays -1 and the assertion
  // below fails. The scan leaves out the frame and the right half, where the drop-down arrow is.
  int top = picture.height(), bottom = -1;
  for (int y = 3; y < picture.height() - 3; ++y)
    for (int x = 4; x < picture.width() / 2; ++x)
      if (qGray(picture.pixel(x, y)) < 100) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(bottom, 0) << "the selected text is painted in the field";
  EXPECT_LT(top, picture.height() / 2 + 2);
  EXPECT_GT(bottom, picture.height() / 2 - 2);
  view.GetControlContainer().hide();
}

TEST_F(ListViewEditTest, EachTypeGetsItsEditor) {
  struct Case {
    Type type;
    CObject* expected;
    DWORD style;
  } cases[] = {
      {Type::eEditTypeComboBox, &view.Editors().m_ComboBox, 3},
      {Type::eEditTypeListBox, &view.Editors().m_ListBox, 0},
      {Type::eEditTypeEdit, &view.Editors().m_Edit, 0},
      {Type::eEditTypeDateTime, &view.Editors().m_DateTime, 0},
      {Type::eEditTypeTimeSpan, &view.Editors().m_TimeSpan, 0},
      {static_cast<Type>(9), &view.Editors().m_TimeSpan, 0},
  };
  for (const Case& c : cases) {
    // Fresh variables for each case, so an editor or style left over from the previous call cannot
    // pass for this one's answer.
    Type type = c.type;
    CObject* object = nullptr;
    DWORD style = 0;
    EXPECT_NE(view.OnGetControl(type, 0, 0, object, style), nullptr) << c.type;
    EXPECT_EQ(object, c.expected) << c.type;
    EXPECT_EQ(style, c.style) << c.type;
  }
  Type none = Type::eEditTypeNoControl;
  CObject* object = nullptr;
  DWORD style = 0;
  EXPECT_EQ(view.OnGetControl(none, 0, 0, object, style), nullptr);
  EXPECT_EQ(view.Editors().m_Edit.GetType(), CNvxEditSwitched::eSwitchString);
}

// Walks a grid of three rows and three columns, refusing each cell. From row 1, column 0, in
// display order 2, 0, 1, it goes to (1,1), then (2,2), (2,0), (2,1), wraps to (0,2), (0,0), (0,1)
// and ends after (1,2): eight cells, the start left out.
TEST(InlineEditCells, TheWalkVisitsEveryCellOnceAndComesBackEmpty) {
  const std::vector<UINT> columns{2, 0, 1};  // display order
  // Both steps return -1 at the edge of the grid, which is where the walk has to wrap to the other
  // end.
  const auto above = [](int row) { return row > 0 ? row - 1 : -1; };
  const auto below = [](int row) { return row < 2 ? row + 1 : -1; };
  std::vector<std::pair<UINT, UINT>> seen;
  UINT item = 1, column = 0;
  EXPECT_FALSE(NvxNextEditCell(columns, 3, above, below,
                               [&](UINT r, UINT c) {
                                 seen.emplace_back(r, c);
                                 return FALSE;
                               },
                               item, column, TRUE));
  EXPECT_EQ(seen.size(), 8u) << "every other cell once";
  EXPECT_EQ(seen.front(), std::make_pair(1u, 1u));
  EXPECT_EQ(seen[1], std::make_pair(2u, 2u));
  EXPECT_EQ(item, kNone);
  EXPECT_EQ(column, kNone);
  item = 0;
  // The walk normally ends when it is back at its start. With a start column that does not exist
  // this never happens, so a limit has to stop it, here after ten calls.
  column = 77;  // not among the columns: never comes back, still ends
  seen.clear();
  EXPECT_FALSE(NvxNextEditCell(columns, 3, above, below,
                               [&](UINT r, UINT c) {
                                 seen.emplace_back(r, c);
                                 return FALSE;
                               },
                               item, column, FALSE));
  EXPECT_EQ(seen.size(), 10u);
}

// The property list of an editing list view.
class ListPropEditTest : public ListViewEditTest {
 protected:
  // The base set-up comes first because the property control is built on the finished view. It
  // then shows the view's row 2, with one property row for each column of the view.
  void SetUp() override {
    ListViewEditTest::SetUp();
    ASSERT_TRUE(props.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 200}, &view, CNvxListViewPropCtrl::kCtrlId));
    props.ShowProperties(&view, 2);
    Settle();
  }
  void TearDown() override {
    props.GetControlContainer().hide();
    ListViewEditTest::TearDown();
  }
  // Goes to the property control's window and not to the view's, since the control keeps an edited
  // row of its own.
  void PropSave(WPARAM next, LPARAM previous) {
    platform::ui::SendMessage(props.GetSafeHwnd(), WM_NVX_INPUT_CONTROL_SAVE_VALUE_INLINE, next, previous);
  }
  CNvxListViewEditPropCtrl props;
};

// Only the value column opens an editor. It is the view's own m_Edit, which is why Editor() can
// read and change it here, and the store ends up in the view's cell (2,1) and in the property row.
TEST_F(ListPropEditTest, TheLabelColumnStartsNothingTheValueColumnEdits) {
  props.OnDblClick(1, 0);
  EXPECT_EQ(props.GetEditedRow(), kNone);
  EXPECT_FALSE(props.GetControlContainer().isVisible());
  props.OnDblClick(1, 1);
  EXPECT_EQ(props.GetEditedRow(), 1u);
  EXPECT_TRUE(props.GetControlContainer().isVisible());
  EXPECT_EQ(Editor()->GetString(), Cell(2, 1)) << "row 1 stands for the view's column 1";
  Editor()->SetString("12.5");
  PropSave(0, 0);
  EXPECT_EQ(Text(2, 1), "12.5") << "the view stored it";
  EXPECT_EQ(props.GetItemText(1, 1), "12.5") << "the value cell shows the view's text";
  EXPECT_EQ(props.GetEditedRow(), kNone);
}

TEST_F(ListPropEditTest, TabWrapsToTheFirstEditableRow) {
  view.SetColEditType(0, Type::eEditTypeNone);
  // Property row 3 stands for the 4-pixel column, yet it can be edited here: the width of a column
  // in the view does not matter in the property list. Tab wraps past row 0 to row 1, and Shift+Tab
  // goes back the same way to row 3.
  props.OnDblClick(3, 1);
  ASSERT_EQ(props.GetEditedRow(), 3u);
  PropSave(1, 0);
  EXPECT_EQ(props.GetEditedRow(), 1u) << "row 0's column is not editable";
  PropSave(0, 1);
  EXPECT_EQ(props.GetEditedRow(), 3u) << "Shift+Tab wraps back";
}

// The permission is read when an item is shown and not when the cell is double-clicked. Turning it
// off leaves row 2 editable until ShowProperties runs again.
TEST_F(ListPropEditTest, EditingDisallowedShowsReadOnlyFromTheNextItemOn) {
  view.SetEditAllowed(FALSE);
  props.OnDblClick(1, 1);
  EXPECT_EQ(props.GetEditedRow(), 1u) << "the shown item keeps the flag it was shown with";
  PropSave(0, 0);
  props.ShowProperties(&view, 1);
  props.OnDblClick(1, 1);
  EXPECT_EQ(props.GetEditedRow(), kNone);
  EXPECT_FALSE(props.GetEditAllowed());
}

TEST_F(ListPropEditTest, ASaveForAnItemNoLongerShownIsIgnored) {
  props.OnDblClick(0, 1);
  Editor()->SetString("late");
  // Shows row 0 while the edit begun for row 2 is still open. The late save must reach neither the
  // old row nor the new one.
  props.ShowProperties(&view, 0);
  PropSave(0, 0);
  EXPECT_EQ(Text(2, 0), Cell(2, 0));
  EXPECT_EQ(Text(0, 0), Cell(0, 0));
  EXPECT_TRUE(view.stored.empty());
}

}  // namespace
