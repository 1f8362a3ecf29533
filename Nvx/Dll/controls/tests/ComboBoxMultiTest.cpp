// The owner-drawn combo's item height and in-place rectangle, and the multi-column combo:
// columns, master column, searching, the value, the caller's item data in every request,
// the drop-down list's height and scrolling, grid lines and the sound forms of its rows.

#include "Nvx/Dll/controls/NvxComboBoxMulti.h"
#include "Nvx/Dll/NvxMessages.h"
#include "platform/ui/Gdi.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;

// Records the item data of the draw requests that reach it.
class RecordingMulti : public CNvxComboBoxMulti {
 public:
  // Filled in drawing order, before the base class draws. Tests clear it just before the painting
  // they want to look at.
  std::vector<std::uintptr_t> drawnData;
  // CB_ADDSTRING of this text fails (a combo out of room).
  std::string refused;
  QComboBox* combo() const { return qobject_cast<QComboBox*>(widget()); }
  QAbstractItemView* list() const { return combo()->view(); }
  using CNvxComboBoxMulti::GetRowData;
  using CNvxComboBoxMulti::GetTotalHeight;

  void DrawItem(LPDRAWITEMSTRUCT drawItem) override {
    // An itemID of -1 asks for an empty selection field; there is no item behind it and so no data
    // to record.
    if (drawItem->itemID != static_cast<UINT>(-1)) drawnData.push_back(drawItem->itemData);
    CNvxComboBoxMulti::DrawItem(drawItem);
  }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The refusal sits in the window procedure, where the combo's own additions arrive as well. An
    // empty refused turns it off, and lParam is tested before it is read as text.
    if (message == CB_ADDSTRING && !refused.empty() && lParam && refused == reinterpret_cast<const char*>(lParam))
      return CB_ERR;
    return CNvxComboBoxMulti::WindowProc(message, wParam, lParam);
  }
};

class ComboBoxMultiTest : public testing::Test {
 protected:
  void SetUp() override {
    window.resize(400, 300);
    // The font is fixed before a combo exists, because item heights are derived from the parent's
    // font.
    QFont font = window.font();
    font.setPixelSize(13);
    window.setFont(font);
    parent.SubclassWindow(ui::windowHandle(&window));
    window.show();
  }

  template <class TCombo>
  void create(TCombo& combo, DWORD style = CBS_DROPDOWNLIST) {
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | style, RECT{0, 0, 200, 24}, &parent, 101));
  }

  // Five rows of three columns: values 3, 5, 7, 9, 11; master texts "e".."a".
  void fillFive(RecordingMulti& combo) {
    ASSERT_TRUE(combo.SetColumnCount(3));
    // Column 1 mixes case and repeats "ab" for the searches, column 2 has empty texts in rows 1
    // and 3, and column 0 runs backwards. Row n has the value 3 + 2 * n, so a value never equals
    // its row's index.
    const char* rows[][3] = {{"e", "ABC", "x"}, {"d", "abd", ""}, {"c", "ab", "y"}, {"b", "zz", ""}, {"a", "ab", "z"}};
    long value = 3;
    for (const auto& row : rows) {
      ASSERT_GE(combo.AddString(value, std::vector<CString>{row[0], row[1], row[2]}), 0);
      value += 2;
    }
  }

  QWidget window;
  CWnd parent;
};

TEST_F(ComboBoxMultiTest, OwnerDrawnItemsAreTheParentFontTimesOnePointThreeFiveMeasuredOnce) {
  CNvxComboBoxOwnerDraw combo;
  create(combo);
  combo.AddString(1, "one");
  // 13 pixels times 1.35 are 17.55, rounded to 18. The 30 pixel font set below would give about
  // 40, but the height was already measured and stays.
  EXPECT_EQ(combo.GetItemHeight(0), 18);
  EXPECT_EQ(combo.GetItemHeight(-1), 18) << "the selection field follows";
  QFont font = window.font();
  font.setPixelSize(30);
  window.setFont(font);
  EXPECT_EQ(combo.GetItemHeight(0), 18);
}

TEST_F(ComboBoxMultiTest, TheMultiColumnComboLeavesTheSelectionFieldAlone) {
  RecordingMulti combo;
  create(combo);
  combo.AddString(1, "one");
  // The field's height is read before the first item height is asked for, and must be the same
  // afterwards; the plain owner-drawn combo changes it to 18.
  const int field = combo.GetItemHeight(-1);
  EXPECT_EQ(combo.GetItemHeight(0), 18);
  EXPECT_EQ(combo.GetItemHeight(-1), field);
}

TEST_F(ComboBoxMultiTest, InlineCombosDropTheirRowsPlusOne) {
  // The entry count is cut to ten before one row is added: 25 entries give 11 rows and 3 give 4.
  const struct {
    int items;
    int rows;
  } cases[] = {{25, 11}, {3, 4}};
  for (const auto& c : cases) {
    CNvxComboBoxOwnerDraw combo;
    create(combo);
    for (int n = 0; n < c.items; ++n) combo.AddString(n, "entry");
    CFont font;
    LOGFONT log{};
    // A negative height asks for the character height, without internal leading.
    log.lfHeight = -13;
    font.CreateFontIndirect(&log);
    long height = 0, width = 0, line = 0;
    // The row height comes from the same font handle that SetupInlineRect gets below; with another
    // font the two heights would not be comparable.
    combo.GetInlineDimensions(height, width, line, font.m_hObject, "AaBbCc_GgJjXZQ");
    CRect cell(10, 10, 60, 30);
    CRect drop;
    ASSERT_TRUE(combo.SetupInlineRect(cell, drop, font.m_hObject, 0));
    EXPECT_EQ(drop.bottom - cell.bottom, c.rows * height) << c.items;
  }
}

TEST_F(ComboBoxMultiTest, TemplateCombosBecomeOwnerDrawnWhenSubclassed) {
  // A plain combo box, made without any owner-draw style, stands for one from a dialog template.
  // Subclassing alone must route its painting to DrawItem.
  auto* made = new QComboBox(&window);
  ui::SetDlgCtrlID(ui::windowHandle(made), 300);
  RecordingMulti combo;
  ASSERT_TRUE(combo.SubclassDlgItem(300, &parent));
  ASSERT_GE(combo.AddString(42, "forty-two"), 0);
  combo.SetLong(42);
  // Earlier paintings are dropped; grab then renders the widget at once, and the first request
  // must be for the selected entry with its own data.
  combo.drawnData.clear();
  made->grab();
  ASSERT_FALSE(combo.drawnData.empty());
  EXPECT_EQ(combo.drawnData.front(), 42u);
}

TEST_F(ComboBoxMultiTest, ANewComboHasOneSixtyPixelColumn) {
  RecordingMulti combo;
  create(combo);
  EXPECT_EQ(combo.GetColumnCount(), 1u);
  EXPECT_EQ(combo.GetMasterColumn(), 0u);
  EXPECT_EQ(combo.GetColumnWidth(0), 60);
  // A column past the last answers -1 instead of a width.
  EXPECT_EQ(combo.GetColumnWidth(1), -1);
}

TEST_F(ComboBoxMultiTest, ColumnCountsKeepTheMasterColumn) {
  RecordingMulti combo;
  create(combo);
  EXPECT_TRUE(combo.SetColumnCount(3));
  for (UINT column = 0; column < 3; ++column) EXPECT_EQ(combo.GetColumnWidth(column), 60);
  EXPECT_FALSE(combo.SetColumnCount(0));
  EXPECT_TRUE(combo.SetMasterColumn(2));
  // With master column 2, two columns would leave only 0 and 1, so the call is refused and the
  // count stays 3. A count of 0 is refused too.
  EXPECT_FALSE(combo.SetColumnCount(2));
  EXPECT_EQ(combo.GetColumnCount(), 3u);
  // Column -1 stands for all columns at once; any other number past the last column is refused, as
  // 3 is below.
  EXPECT_TRUE(combo.SetColumnWidth(static_cast<UINT>(-1), 80));
  for (UINT column = 0; column < 3; ++column) EXPECT_EQ(combo.GetColumnWidth(column), 80);
  EXPECT_FALSE(combo.SetColumnWidth(3, 80));
}

TEST_F(ComboBoxMultiTest, SearchesAreCaseSensitiveAndDoNotWrap) {
  RecordingMulti combo;
  create(combo);
  fillFive(combo);
  // A search begins at the row after startAfter: from 1, "ab" finds row 2, and from 4 nothing is
  // left, as it does not start over at the top. From -1, "ab" passes over "ABC" and finds "abd" in
  // row 1. An empty prefix finds nothing, while an exact search for "" finds the first empty text.
  // Column 3 does not exist and never matches.
  const struct {
    int startAfter;
    UINT column;
    const char* text;
    bool exact;
    int found;
  } cases[] = {
      {-1, 1, "", false, -1},  {-1, 1, "ab", false, 1}, {1, 1, "ab", false, 2},   {2, 1, "ab", false, 4},
      {4, 1, "ab", false, -1}, {-5, 0, "e", false, 0},  {-1, 1, "ABC", true, 0}, {-1, 2, "", true, 1},
      {1, 2, "", true, 3},     {-1, 3, "x", false, -1}, {-1, 3, "", true, -1},
  };
  for (const auto& c : cases) {
    const int found = c.exact ? combo.FindStringExact(c.startAfter, c.column, c.text)
                              : combo.FindString(c.startAfter, c.column, c.text);
    EXPECT_EQ(found, c.found) << c.startAfter << " " << c.column << " '" << c.text << "'";
  }
  EXPECT_EQ(combo.SelectString(-1, 2, "y"), 2);
  EXPECT_EQ(combo.GetLong(), 7);
}

TEST_F(ComboBoxMultiTest, RowsAreFoundByTheirValueWhateverItIs) {
  RecordingMulti combo;
  create(combo);
  fillFive(combo);
  CString text;
  // The value 7 is larger than any index here, so a value taken for an index would fail. It
  // belongs to row 2.
  EXPECT_TRUE(combo.GetStringAt(7, 2, text)) << "7 among five items";
  EXPECT_EQ(text, "y");
  EXPECT_TRUE(combo.SetStringAt(11, 1, "new"));
  EXPECT_TRUE(combo.GetStringAt(11, 1, text));
  EXPECT_EQ(text, "new");
  // An unknown value fails, and so does a column past the last one in a known row.
  EXPECT_FALSE(combo.GetStringAt(8, 1, text));
  EXPECT_FALSE(combo.GetStringAt(7, 3, text));
  EXPECT_TRUE(combo.SetLong(7));
  EXPECT_EQ(combo.GetCurSel(), 2);
}

TEST_F(ComboBoxMultiTest, SetLongClearsForMinusOneAndForUnknownValues) {
  RecordingMulti combo;
  create(combo);
  fillFive(combo);
  const struct {
    long value;
    int answer;
  } cases[] = {{-1, TRUE}, {99, FALSE}};
  for (const auto& c : cases) {
    // A row is selected anew in each round, so that the cleared selection is the work of the
    // SetLong below.
    ASSERT_TRUE(combo.SetLong(9));
    // -1 means no selection and succeeds; 99 is in no row and fails, yet it clears the selection
    // as well.
    EXPECT_EQ(combo.SetLong(c.value), c.answer) << c.value;
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);
    EXPECT_EQ(combo.GetLong(), -1);
  }
}

TEST_F(ComboBoxMultiTest, AMasterChangeResortsAndKeepsTheSelection) {
  RecordingMulti combo;
  // The list sorts by the master column's text. By column 0 the values run 2, 1, 3; by column 1
  // they run 3, 1, 2.
  create(combo, CBS_DROPDOWNLIST | CBS_SORT);
  ASSERT_TRUE(combo.SetColumnCount(2));
  combo.AddString(1, std::vector<CString>{"b", "2"});
  combo.AddString(2, std::vector<CString>{"a", "3"});
  combo.AddString(3, std::vector<CString>{"c", "1"});
  ASSERT_TRUE(combo.SetLong(1));
  EXPECT_EQ(combo.GetCurSel(), 1);
  EXPECT_TRUE(combo.SetMasterColumn(1));
  std::vector<long> order;
  for (int index = 0; index < combo.GetCount(); ++index) order.push_back(static_cast<long>(combo.GetItemData(index)));
  EXPECT_EQ(order, (std::vector<long>{3, 1, 2}));
  // The selected row has index 1 in both orders, so the index alone does not show that the same
  // row is still selected; its value 1 and its new master text "2" do.
  EXPECT_EQ(combo.GetCurSel(), 1);
  EXPECT_EQ(combo.GetLong(), 1);
  EXPECT_EQ(combo.GetString(), "2");
}

TEST_F(ComboBoxMultiTest, AFailedMasterChangePutsTheOldItemsBack) {
  RecordingMulti combo;
  create(combo);
  ASSERT_TRUE(combo.SetColumnCount(2));
  combo.AddString(1, std::vector<CString>{"one", "x"});
  combo.AddString(2, std::vector<CString>{"two", "refused"});
  combo.AddString(3, std::vector<CString>{"three", "z"});
  combo.SetLong(3);
  // Set only after the rows are in, or the combo could not be filled. The new master texts are
  // "x", "refused" and "z", so the change fails with the second row, part of the way through.
  combo.refused = "refused";
  EXPECT_FALSE(combo.SetMasterColumn(1));
  // The failure must leave no trace: the old master column, all three rows with both texts, and
  // the selection are back.
  EXPECT_EQ(combo.GetMasterColumn(), 0u);
  ASSERT_EQ(combo.GetCount(), 3);
  CString text;
  EXPECT_TRUE(combo.GetStringAt(2, 1, text));
  EXPECT_EQ(text, "refused");
  EXPECT_EQ(combo.GetLong(), 3) << "the selected row stays selected";
}

TEST_F(ComboBoxMultiTest, ColumnListsThatCannotHoldTheMasterColumnAreRefused) {
  RecordingMulti combo;
  create(combo);
  ASSERT_TRUE(combo.SetColumnCount(3));
  ASSERT_TRUE(combo.SetMasterColumn(2));
  // Master column 2 needs a text at position 2, so lists of two or none are too short, and four
  // texts are more than the three columns. A refused list adds no entry, and the first good one
  // gets index 0.
  EXPECT_EQ(combo.AddString(1, std::vector<CString>{"a", "b"}), -1);
  EXPECT_EQ(combo.AddString(1, std::vector<CString>{}), -1);
  EXPECT_EQ(combo.AddString(1, std::vector<CString>{"a", "b", "c", "d"}), -1);
  EXPECT_EQ(combo.InsertString(1, 0, std::vector<CString>{"a"}), -1);
  EXPECT_EQ(combo.GetCount(), 0);
  EXPECT_EQ(combo.AddString(1, std::vector<CString>{"a", "b", "c"}), 0);
}

TEST_F(ComboBoxMultiTest, EntriesAddedByRawRequestsGetARow) {
  RecordingMulti combo;
  create(combo);
  ASSERT_TRUE(combo.SetColumnCount(2));
  // This message goes past AddString, so no column texts or value come with it. The combo must
  // make the row itself, with the text in master column 0 and item data 0.
  const int index = static_cast<int>(
      ui::SendMessage(combo.m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("raw")));
  ASSERT_EQ(index, 0);
  ASSERT_NE(combo.GetRowData(index), nullptr);
  CString text;
  EXPECT_EQ(combo.GetLBText(index, 0, text), 3);
  EXPECT_EQ(text, "raw");
  EXPECT_EQ(combo.GetItemData(index), 0);
  combo.ShowDropDown(TRUE);
  // Drawing the open list goes through the row data of the raw entry as well.
  combo.list()->grab();
  combo.ShowDropDown(FALSE);
}

TEST_F(ComboBoxMultiTest, RequestsFromOutsideCarryTheCallersData) {
  RecordingMulti combo;
  create(combo);
  fillFive(combo);
  // Row data and the caller's value are separate things: a message from outside must see the
  // value, here 9 for row 3. Indexes 5 and 7 are past the last row and give CB_ERR.
  EXPECT_EQ(ui::SendMessage(combo.m_hWnd, CB_GETITEMDATA, 3, 0), 9);
  EXPECT_EQ(ui::SendMessage(combo.m_hWnd, CB_GETITEMDATA, 5, 0), CB_ERR);
  EXPECT_NE(ui::SendMessage(combo.m_hWnd, CB_SETITEMDATA, 3, 90), CB_ERR);
  EXPECT_EQ(ui::SendMessage(combo.m_hWnd, CB_SETITEMDATA, 7, 90), CB_ERR);
  EXPECT_EQ(combo.GetItemData(3), 90);
  combo.ShowDropDown(TRUE);
  // Cleared after opening, since the opening may already have drawn rows. The list is then drawn
  // from the top, and row 3 must show the new value 90.
  combo.drawnData.clear();
  combo.list()->grab();
  combo.ShowDropDown(FALSE);
  ASSERT_GE(combo.drawnData.size(), 5u);
  EXPECT_EQ(std::vector<std::uintptr_t>(combo.drawnData.begin(), combo.drawnData.begin() + 5),
            (std::vector<std::uintptr_t>{3, 5, 7, 90, 11}));
}

TEST_F(ComboBoxMultiTest, TheListIsAsHighAsItsRowsElseWholeRows) {
  // The list has a border line above and below its rows, so twice this height comes off before
  // rows are counted.
  const int border = ui::GetSystemMetrics(SM_CYBORDER);
  for (int items : {3, 40}) {
    RecordingMulti combo;
    create(combo);
    for (int n = 0; n < items; ++n) combo.AddString(n, "row");
    combo.ShowDropDown(TRUE);
    const int height = combo.list()->height();
    combo.ShowDropDown(FALSE);
    const int row = combo.GetItemHeight(0);
    // Three rows fit and set the height exactly. Forty do not, and the list then ends on a row
    // boundary instead of cutting a row in two.
    if (items == 3) EXPECT_EQ(height, 3 * row + 2 * border);
    else {
      EXPECT_LT(height, items * row);
      EXPECT_EQ((height - 2 * border) % row, 0) << height;
    }
  }
}

TEST_F(ComboBoxMultiTest, WideColumnsScrollByTheAverageCharacterAndTwoThirdsOfAPage) {
  RecordingMulti combo;
  create(combo);
  ASSERT_TRUE(combo.SetColumnCount(3));
  // Three columns of 300 pixels are far wider than the 200 pixel combo, which brings up the scroll
  // bar and leaves room for a step and a page without reaching its end.
  ASSERT_TRUE(combo.SetColumnWidth(static_cast<UINT>(-1), 300));
  for (int n = 0; n < 4; ++n) combo.AddString(n, std::vector<CString>{"a", "b", "c"});
  combo.ShowDropDown(TRUE);
  QAbstractItemView* list = combo.list();
  QScrollBar* bar = list->horizontalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  const int step = list->fontMetrics().averageCharWidth();
  const int page = list->viewport()->width();
  EXPECT_EQ(bar->value(), 0) << "opened at the left";
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(bar->value(), step);
  bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  // The product is formed before the division: a page of 200 gives 133, while 200 / 3 * 2 would
  // give 132.
  EXPECT_EQ(bar->value(), step + 2 * page / 3);
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(bar->value(), step);
  combo.ShowDropDown(FALSE);
}

// Black pixels on the column's right edge (the vertical grid line).
int gridPixels(RecordingMulti& combo, UINT state) {
  // Only row 0 is drawn, on white, so black at the two tested positions near x = 60, the default
  // column width, is taken as the line.
  QImage image(200, 20, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  DRAWITEMSTRUCT draw;
  draw.CtlType = ODT_COMBOBOX;
  draw.itemID = 0;
  draw.itemAction = ODA_DRAWENTIRE;
  draw.itemState = state;
  draw.hDC = ui::dcOfPainter(&painter);
  draw.rcItem = RECT{0, 0, 200, 20};
  combo.DrawItem(&draw);
  painter.end();
  int black = 0;
  // Either position counts, but a pixel row adds at most one.
  for (int y = 0; y < 20; ++y) black += image.pixelColor(58, y) == Qt::black || image.pixelColor(60, y) == Qt::black;
  return black;
}

TEST_F(ComboBoxMultiTest, NoGridLinesInTheEditFieldOfADropDownCombo) {
  // Only the edit field of a CBS_DROPDOWN combo goes without lines. The same field in a
  // CBS_DROPDOWNLIST combo has them, and so do the list rows of a CBS_DROPDOWN combo.
  const struct {
    DWORD style;
    UINT state;
    bool lines;
  } cases[] = {{CBS_DROPDOWN, ODS_COMBOBOXEDIT, false}, {CBS_DROPDOWNLIST, ODS_COMBOBOXEDIT, true}, {CBS_DROPDOWN, 0, true}};
  for (const auto& c : cases) {
    RecordingMulti combo;
    create(combo, c.style);
    ASSERT_TRUE(combo.SetColumnCount(2));
    combo.AddString(1, std::vector<CString>{"a", "b"});
    combo.SetLong(1);
    EXPECT_EQ(gridPixels(combo, c.state) > 0, c.lines) << c.style << " " << c.state;
  }
}

}  // namespace
