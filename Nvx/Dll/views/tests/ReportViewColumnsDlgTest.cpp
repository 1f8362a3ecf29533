// The column chooser "Colonne" and the report view's dialog commands (offscreen): rows in
// header order with hidden columns after them, the first column that cannot be unchecked,
// the move buttons, widths kept between 10 and 3000, OK applying and storing, Cancel
// leaving view and INI alone, the reset-only style; the column, save-as and find commands.

#include "Nvx/Dll/NvxBeep.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/views/NvxListViewFind.h"
#include "Nvx/Dll/views/NvxReportViewColumnsDlg.h"
#include "Nvx/Dll/views/NvxReportViewSaveAsDlgCV.h"
#include "Nvx/Dll/views/tests/ReportViewTestSupport.h"
#include "platform/ui/MessageBoxType.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <sstream>

namespace {

// Works the column chooser on a live report view and checks the three places a change can show:
// the dialog's rows, the view's header and the INI entries. Edits go into the dialog's list first
// and reach the view and the INI when OK is sent, so tests read the rows after each edit and the
// header only after closing. List calls take row numbers, which differ from real column numbers
// once a column is deleted or left out. The last tests send the view's own commands, with the
// context row and column set by hand as if a menu had been opened there.
constexpr UINT kNone = static_cast<UINT>(-1);

// Binary mode keeps "\r\n" as written, which the save-as test compares. A file that can't be
// opened gives an empty string.
std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream out;
  out << in.rdbuf();
  return out.str();
}

// A report view whose last context menu can be set by the test.
class ContextReportView : public TestReportView {
 public:
  // Passing kNone for the row stands for a menu opened on the background, and for the column for
  // one that hit no column.
  void SetContext(UINT realItem, UINT realCol) {
    m_nContextRealItem = realItem;
    m_nContextRealCol = realCol;
  }
};

// Four columns "Name" 120, "Key" 80, "Tag" 60, "Extra" 50 (hidden), three items.
class ColumnsDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NvxSetProfilePath("");
    ASSERT_TRUE(view.Create("report", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 1));
    view.OnInitialUpdate();
    const std::vector<CString> labels{"Name", "Key", "Tag", "Extra"};
    const std::vector<UINT> widths{120, 80, 60, 50};
    // A 1 hides the column, so the header starts with three sections while the view knows four
    // real columns.
    const std::vector<int> hidden{0, 0, 0, 1};
    ASSERT_TRUE(view.AddRealCols(labels, nullptr, &widths, &hidden));
    for (int key : {3, 1, 2}) view.AddRealItem(new KeyItem(&view, key));
    view.DisplayRealItems(TRUE);
  }
  void TearDown() override {
    // AutoDelete(FALSE) in Open leaves the dialog to the fixture. It goes here, before the view it
    // points to is destroyed. Deleting null is fine for tests that never open one.
    delete dialog;
    NvxSetProfilePath("");
  }
  void Open(CNvxReportView::eColumnsDlgStyle style = CNvxReportView::ColumnsDlgStyleNormal) {
    dialog = new CNvxReportViewColumnsDlg(nullptr, &view, style);
    dialog->AutoDelete(FALSE);
    ASSERT_TRUE(dialog->Create(NvxGetNvxResourceHandle(), nullptr));
    QApplication::processEvents();
    list = dialog->ColumnList();
    ASSERT_NE(nullptr, list);
  }
  // The rows top to bottom as "label:order:width", unchecked ones marked "-".
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (UINT real : list->ScreenItems()) {
      const auto* row = list->Row(real);
      rows.push_back((row->IsChecked() ? "" : "-") + row->m_strLabel + ":" + std::to_string(row->m_nOrder) + ":" +
                     std::to_string(row->m_nWidth));
    }
    return rows;
  }
  std::vector<std::string> HeaderLabels() {
    std::vector<std::string> labels;
    QHeaderView* header = view.GetListCtrl().treeView()->header();
    // Goes by visual position and maps each one to its logical section, which is the view's screen
    // column. Hidden columns have no section and so don't appear.
    for (int p = 0; p < header->count(); ++p)
      labels.push_back(view.GetCol(static_cast<UINT>(header->logicalIndex(p)))->GetLabel());
    return labels;
  }
  bool Enabled(UINT id) const { return dialog->ButtonWidget(id)->isEnabled(); }
  // Sends the command straight to the dialog instead of clicking the widget, so it arrives even
  // when the button is disabled. SendMessage returns after the command has been handled.
  void Click(UINT id) { platform::ui::SendMessage(dialog->GetSafeHwnd(), WM_COMMAND, id, 0); }
  std::string IniPath() const { return registry.windowsDir() + "/Nvx220.INI"; }

  testsupport::ScopedRegistry registry;
  ContextReportView view;
  CNvxReportViewColumnsDlg* dialog = nullptr;
  CNvxReportViewColumnsDlgReport* list = nullptr;
};

TEST_F(ColumnsDlgTest, RowsFollowTheHeaderOrderAndHiddenColumnsComeAfter) {
  view.GetListCtrl().SetColumnOrder(1, 2);  // header: Name, Tag, Key
  Open();
  EXPECT_EQ((std::vector<std::string>{"Name:1:120", "Tag:2:60", "Key:3:80", "-Extra:4:50"}), Rows());
  // Order numbers start at 1 and header positions at 0, so position 2 gives 3. The hidden column
  // takes the next free number, 4.
  EXPECT_EQ(3u, list->Row(1)->m_nOrder) << "real column 1 at header position 2";
  EXPECT_EQ(2u, list->Row(2)->m_nOrder);
  QHeaderView* header = list->GetListCtrl().treeView()->header();
  ASSERT_EQ(3, header->count());
  const char* headings[] = {"Order", "Column", "Width"};
  for (int c = 0; c < 3; ++c)
    EXPECT_EQ(QString::fromLatin1(headings[c]), header->model()->headerData(c, Qt::Horizontal).toString());
  EXPECT_EQ(CString("3"), [&] {
    CString text;
    list->Row(1)->OnGetItemText(1, 0, text);
    return text;
  }());
  EXPECT_EQ(0u, list->RealItemToScreen(0)) << "the first row is selected and focused";
  EXPECT_TRUE(list->GetRealItemSelected(0));
}

TEST_F(ColumnsDlgTest, AHiddenColumnThatMayNotBeHiddenOrShownIsNotListed) {
  // The column is both hidden and excluded from hiding. The user could do nothing with it, so it
  // gets no row and the numbering ends at 3.
  view.SetExcludeRealColFromViewHide(3, TRUE);
  Open();
  EXPECT_EQ((std::vector<std::string>{"Name:1:120", "Key:2:80", "Tag:3:60"}), Rows());
}

TEST_F(ColumnsDlgTest, ADeletedColumnIsNeitherListedNorTouchedByOk) {
  ASSERT_TRUE(view.DeleteRealCol(1, TRUE));
  Open();
  EXPECT_EQ((std::vector<std::string>{"Name:1:120", "Tag:2:60", "-Extra:3:50"}), Rows());
  // With "Key" deleted, the rows are Name 0, Tag 1 and Extra 2, while Extra is still real column
  // 3. Show takes the row number 2.
  EXPECT_EQ(3u, list->Row(2)->m_nRealCol) << "rows are the list's own items";
  list->Show({2});
  Click(platform::ui::IDOK);
  EXPECT_EQ((std::vector<std::string>{"Name", "Tag", "Extra"}), HeaderLabels());
  EXPECT_TRUE(view.GetRealCol(1)->IsDeleted());
  // One entry for each real column, in real order. The deleted column keeps its place, marked -2,
  // so the entries after it still line up.
  EXPECT_EQ("120;-2;60;50;\n", CrudiniGet(IniPath(), "CNvxReportView", "ColWidth"));
}

TEST(ColumnsDlgEmptyTest, AViewWithoutColumnsGivesAnEmptyListAndOkChangesNothing) {
  testsupport::ScopedRegistry registry;
  NvxSetProfilePath("");
  CNvxReportView empty;
  ASSERT_TRUE(empty.Create("empty", WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 1));
  empty.OnInitialUpdate();
  CNvxReportViewColumnsDlg dialog(nullptr, &empty, CNvxReportView::ColumnsDlgStyleNormal);
  // The dialog lives on the stack, so it must not delete itself when OK closes it. Being declared
  // after the view, it is also destroyed before it.
  dialog.AutoDelete(FALSE);
  ASSERT_TRUE(dialog.Create(NvxGetNvxResourceHandle(), nullptr));
  ASSERT_NE(nullptr, dialog.ColumnList());
  EXPECT_EQ(0u, dialog.ColumnList()->GetScreenItemCount());
  for (UINT id : {CNvxReportViewColumnsDlg::IDC_MOVE_UP, CNvxReportViewColumnsDlg::IDC_MOVE_DOWN,
                  CNvxReportViewColumnsDlg::IDC_SHOW, CNvxReportViewColumnsDlg::IDC_HIDE})
    EXPECT_FALSE(dialog.ButtonWidget(id)->isEnabled()) << id;
  // The commands are sent although there is nothing to reset or apply; they must cope with zero
  // rows.
  platform::ui::SendMessage(dialog.GetSafeHwnd(), WM_COMMAND, CNvxReportViewColumnsDlg::IDC_RESET_ALL, 0);
  platform::ui::SendMessage(dialog.GetSafeHwnd(), WM_COMMAND, platform::ui::IDOK, 0);
  EXPECT_EQ(0u, empty.GetRealColumns());
  NvxSetProfilePath("");
}

TEST_F(ColumnsDlgTest, TheFirstColumnCannotBeUncheckedAndBeeps) {
  Open();
  // Created after opening, so that it counts just the beeps of the calls below.
  CNvxBeepRecorder beeps;
  list->CheckRealItem(0, FALSE, TRUE);
  EXPECT_EQ(1, beeps.Count());
  EXPECT_TRUE(list->Row(0)->IsChecked());
  EXPECT_TRUE(list->GetVisible(0));
  // Row 0 is refused with one beep, which brings the count to 2, but the refusal doesn't stop row
  // 2 from being hidden.
  list->Hide({0, 2});
  EXPECT_EQ(2, beeps.Count());
  EXPECT_TRUE(list->GetVisible(0));
  EXPECT_FALSE(list->GetVisible(2)) << "the others follow";
  list->Show({3});
  EXPECT_TRUE(list->GetVisible(3));
  EXPECT_EQ(2, beeps.Count());
}

TEST_F(ColumnsDlgTest, MoveButtonsFollowTheSelectionAndEdgesChangeNothing) {
  Open();
  EXPECT_FALSE(Enabled(CNvxReportViewColumnsDlg::IDC_MOVE_UP)) << "row on top selected";
  EXPECT_TRUE(Enabled(CNvxReportViewColumnsDlg::IDC_MOVE_DOWN));
  EXPECT_FALSE(Enabled(CNvxReportViewColumnsDlg::IDC_HIDE)) << "the first column";
  // Moving the top row up, and below the bottom row down, must leave order numbers and positions
  // as they are.
  list->MoveUp(0);
  EXPECT_EQ((std::vector<std::string>{"Name:1:120", "Key:2:80", "Tag:3:60", "-Extra:4:50"}), Rows());
  list->MoveDown(3);
  EXPECT_EQ((std::vector<std::string>{"Name:1:120", "Key:2:80", "Tag:3:60", "-Extra:4:50"}), Rows());
  // Row numbers stay with their column when rows move: 2 is "Tag" before and after the move,
  // though it changes from third to second on screen.
  list->SetRealItemSelection(2, TRUE);
  Click(CNvxReportViewColumnsDlg::IDC_MOVE_UP);
  EXPECT_EQ((std::vector<std::string>{"Name:1:120", "Tag:2:60", "Key:3:80", "-Extra:4:50"}), Rows());
  EXPECT_TRUE(Enabled(CNvxReportViewColumnsDlg::IDC_HIDE));
  EXPECT_FALSE(Enabled(CNvxReportViewColumnsDlg::IDC_SHOW));
  // Moving needs a single selected row, so both move buttons go off. Show and Hide are each
  // enabled as soon as one selected row could change, which is true for both here.
  list->SetRealItemSelection(std::vector<UINT>{1, 3}, TRUE);
  EXPECT_FALSE(Enabled(CNvxReportViewColumnsDlg::IDC_MOVE_UP));
  EXPECT_FALSE(Enabled(CNvxReportViewColumnsDlg::IDC_MOVE_DOWN));
  EXPECT_TRUE(Enabled(CNvxReportViewColumnsDlg::IDC_SHOW)) << "Extra is hidden";
  EXPECT_TRUE(Enabled(CNvxReportViewColumnsDlg::IDC_HIDE)) << "Key is shown";
  // The button is disabled, but the command still reaches the dialog and must change nothing by
  // itself.
  Click(CNvxReportViewColumnsDlg::IDC_MOVE_UP);
  EXPECT_EQ((std::vector<std::string>{"Name:1:120", "Tag:2:60", "Key:3:80", "-Extra:4:50"}), Rows());
}

TEST_F(ColumnsDlgTest, WidthsAreKeptBetweenTenAndThreeThousand) {
  Open();
  const struct {
    int width;
    bool stored;
  } cases[] = {{9, false}, {10, true}, {3000, true}, {3001, false}, {-5, false}, {150, true}};
  int expected = 80;
  // Both limits are allowed. A width outside them is refused, not clamped, and the row keeps its
  // last accepted one: after 3000 is stored, 3001 and -5 both leave 3000.
  for (const auto& c : cases) {
    EXPECT_EQ(c.stored, list->StoreWidth(1, c.width) != FALSE) << c.width;
    if (c.stored) expected = c.width;
    EXPECT_EQ(expected, list->Row(1)->m_nWidth) << c.width;
  }
}

TEST_F(ColumnsDlgTest, TheWidthColumnAloneIsEditedInPlaceWithinItsRange) {
  Open();
  using Type = CNvxReportViewEdit;
  const UINT row = 1;  // "Key", 80 wide
  const UINT screen = list->RealItemToScreen(row);
  EXPECT_FALSE(list->EditRealItem(Type::eEditTypeEdit, row, screen, 0, 0, TRUE)) << "the order has no editor";
  EXPECT_FALSE(list->EditRealItem(Type::eEditTypeEdit, row, screen, 1, 1, TRUE)) << "the label has no editor";
  const struct {
    const char* typed;
    // The cases build on each other. "150" is taken, "5000" and "9" are out of range and leave
    // 150, then "10" is taken as the lower limit.
    int width;
  } cases[] = {{"150", 150}, {"5000", 150}, {"9", 150}, {"10", 10}};
  for (const auto& c : cases) {
    ASSERT_TRUE(list->EditRealItem(Type::eEditTypeEdit, row, screen, 2, 2, TRUE)) << c.typed;
    CNvxInputControl* edit = list->CurrentEditor();
    ASSERT_NE(nullptr, edit);
    EXPECT_EQ(list->Row(row)->m_nWidth, edit->GetLong()) << "starts with the width";
    CWnd* window = edit->GetWnd();
    ASSERT_NE(nullptr, window);
    auto* line = qobject_cast<QLineEdit*>(window->widget());
    ASSERT_NE(nullptr, line);
    // Selecting everything makes the typed digits replace the old width instead of being added to
    // it.
    line->selectAll();
    QTest::keyClicks(line, c.typed);
    // Return commits the edit; the events are then processed before the row is read.
    QTest::keyClick(line, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(c.width, list->Row(row)->m_nWidth) << c.typed;
    // Puts the editor away so that the next case opens a fresh one.
    list->GetControlContainer().hide();
  }
}

TEST_F(ColumnsDlgTest, OkAppliesOrderVisibilityAndWidthsAndStoresThem) {
  Open();
  list->SetRealItemSelection(2, TRUE);
  Click(CNvxReportViewColumnsDlg::IDC_MOVE_UP);  // Name, Tag, Key
  list->Hide({1});                                // Key
  list->Show({3});                                // Extra
  ASSERT_TRUE(list->StoreWidth(2, 200));          // Tag
  EXPECT_EQ((std::vector<std::string>{"Name", "Key", "Tag"}), HeaderLabels()) << "nothing before OK";
  Click(platform::ui::IDOK);
  EXPECT_EQ((std::vector<std::string>{"Name", "Tag", "Extra"}), HeaderLabels());
  EXPECT_FALSE(view.GetRealCol(1)->IsVisible());
  EXPECT_EQ(200, view.GetListCtrl().GetColumnWidth(static_cast<int>(view.RealColToScreen(2))));
  // Entries go by real column, not by header position: Name 120, Key hidden as -1, Tag 200, Extra
  // 50. The -1 takes the place of the hidden column's width.
  EXPECT_EQ("120;-1;200;50;\n", CrudiniGet(IniPath(), "CNvxReportView", "ColWidth"));
  // Also by real column, with header positions counted from 0: Name 0, Tag 1 and Extra 2. The
  // hidden Key still has an entry, so its 1 appears beside Tag's.
  EXPECT_EQ("0;1;1;2;\n", CrudiniGet(IniPath(), "CNvxReportView", "ColOrder"));
}

TEST_F(ColumnsDlgTest, OkWithoutChangesStoresTheSettingsAgain) {
  Open();
  Click(platform::ui::IDOK);
  EXPECT_EQ((std::vector<std::string>{"Name", "Key", "Tag"}), HeaderLabels());
  EXPECT_EQ("120;80;60;-1;\n", CrudiniGet(IniPath(), "CNvxReportView", "ColWidth"));
  EXPECT_EQ("0;1;2;3;\n", CrudiniGet(IniPath(), "CNvxReportView", "ColOrder"));
}

TEST_F(ColumnsDlgTest, CancelLeavesViewAndIniUntouched) {
  // Writes the INI first so that there is something to compare. Without it, two missing files
  // would both read as empty and count as equal.
  view.StoreColWidthAndHidden();
  const std::string before = fileBytes(IniPath());
  ASSERT_NE("", before);
  Open();
  // Touches visibility, width and order, so that anything applied before OK would show up in the
  // header, the width or the file.
  list->Hide({1, 2});
  list->Show({3});
  list->StoreWidth(0, 300);
  list->ResetOrderToDefaultValues();
  Click(platform::ui::IDCANCEL);
  QApplication::processEvents();
  EXPECT_EQ((std::vector<std::string>{"Name", "Key", "Tag"}), HeaderLabels());
  EXPECT_EQ(120, view.GetListCtrl().GetColumnWidth(0));
  EXPECT_EQ(before, fileBytes(IniPath()));
}

TEST_F(ColumnsDlgTest, ResetsReturnToTheColumnsDefaults) {
  view.GetListCtrl().SetColumnOrder(0, 2);  // header: Key, Tag, Name
  // The default width of 80 comes from AddRealCols and is kept apart from the current one, so the
  // width reset can return to it.
  view.SetRealColWidth(1, 99);
  Open();
  EXPECT_EQ((std::vector<std::string>{"Key:1:99", "Tag:2:60", "Name:3:120", "-Extra:4:50"}), Rows());
  list->Hide({2});
  list->Show({3});
  // Each of the three resets restores its own property and leaves the others alone: the widths
  // return here, but Tag stays unchecked and Extra checked.
  Click(CNvxReportViewColumnsDlg::IDC_RESET_WIDTHS);
  EXPECT_EQ((std::vector<std::string>{"Key:1:80", "-Tag:2:60", "Name:3:120", "Extra:4:50"}), Rows());
  Click(CNvxReportViewColumnsDlg::IDC_RESET_VISIBLE);
  EXPECT_EQ((std::vector<std::string>{"Key:1:80", "Tag:2:60", "Name:3:120", "-Extra:4:50"}), Rows());
  Click(CNvxReportViewColumnsDlg::IDC_RESET_ORDER);
  EXPECT_EQ((std::vector<std::string>{"Name:1:120", "Key:2:80", "Tag:3:60", "-Extra:4:50"}), Rows());
  list->Hide({1});
  list->MoveDown(0);
  Click(CNvxReportViewColumnsDlg::IDC_RESET_ALL);
  EXPECT_EQ((std::vector<std::string>{"Name:1:120", "Key:2:80", "Tag:3:60", "-Extra:4:50"}), Rows());
}

TEST_F(ColumnsDlgTest, TheStylesShowAllButtonsOrOnlyTheResetOfEverything) {
  struct Case {
    CNvxReportView::eColumnsDlgStyle style;
    const char* resetAll;
    bool specificResets;
  };
  const Case cases[] = {{CNvxReportView::ColumnsDlgStyleNormal, "Ripristina Tutto", true},
                        {CNvxReportView::ColumnsDlgStyleResetAllOnly, "Ripristina", false}};
  for (const Case& c : cases) {
    // Open overwrites the pointer, so the dialog of the previous style is deleted first. Setting
    // it to null keeps TearDown from deleting it twice should Open fail early.
    delete dialog;
    dialog = nullptr;
    Open(c.style);
    auto* resetAll = qobject_cast<QAbstractButton*>(dialog->ButtonWidget(CNvxReportViewColumnsDlg::IDC_RESET_ALL));
    ASSERT_NE(nullptr, resetAll);
    EXPECT_EQ(QString::fromLatin1(c.resetAll), resetAll->text());
    // isHidden() looks at the widget's own state and not at whether its parent is on screen.
    EXPECT_FALSE(resetAll->isHidden());
    for (UINT id : {CNvxReportViewColumnsDlg::IDC_RESET_WIDTHS, CNvxReportViewColumnsDlg::IDC_RESET_VISIBLE,
                    CNvxReportViewColumnsDlg::IDC_RESET_ORDER})
      EXPECT_EQ(c.specificResets, !dialog->ButtonWidget(id)->isHidden()) << id << " style " << c.style;
    auto* down = qobject_cast<QAbstractButton*>(dialog->ButtonWidget(CNvxReportViewColumnsDlg::IDC_MOVE_DOWN));
    // The accented letter takes two bytes in UTF-8, so this text can't go through fromLatin1 like
    // the others.
    EXPECT_EQ(QString::fromUtf8("Sposta giù"), down->text());
    EXPECT_EQ(QString::fromLatin1("Colonne"), dialog->windowTitle());
  }
}

TEST_F(ColumnsDlgTest, ButtonWindowsAreSingleButtonsOnly) {
  Open();
  // Only a value with exactly one button's bit names a window. Zero, the combinations 3 and 255,
  // the unused 256 and -1 give null.
  for (long value : {0L, 3L, 255L, 256L, -1L})
    EXPECT_EQ(nullptr, dialog->GetButtonWindow(static_cast<CNvxReportViewColumnsDlg::eButton>(value))) << value;
  CWnd* hide = dialog->GetButtonWindow(CNvxReportViewColumnsDlg::ButtonHide);
  ASSERT_NE(nullptr, hide);
  EXPECT_EQ(static_cast<int>(CNvxReportViewColumnsDlg::IDC_HIDE), hide->GetDlgCtrlID());
  // Unlike GetButtonWindow, this takes several buttons combined into one mask and leaves those not
  // named as they were.
  dialog->ShowButtons(CNvxReportViewColumnsDlg::ButtonShow | CNvxReportViewColumnsDlg::ButtonHide, FALSE);
  EXPECT_TRUE(dialog->ButtonWidget(CNvxReportViewColumnsDlg::IDC_SHOW)->isHidden());
  EXPECT_TRUE(dialog->ButtonWidget(CNvxReportViewColumnsDlg::IDC_HIDE)->isHidden());
  EXPECT_FALSE(dialog->ButtonWidget(CNvxReportViewColumnsDlg::IDC_MOVE_UP)->isHidden());
}

TEST_F(ColumnsDlgTest, TheColumnsCommandRunsTheChooserModally) {
  QString title;
  bool listed = false;
  // The command below blocks until the dialog closes, so the work is queued beforehand and runs
  // inside the dialog's own event loop. The captured locals stay valid because the command returns
  // only after that.
  QTimer::singleShot(0, [&] {
    CNvxReportViewColumnsDlg* modal = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* chooser = dynamic_cast<CNvxReportViewColumnsDlg*>(window)) modal = chooser;
    if (!modal) return;
    title = modal->windowTitle();
    // All four columns are counted, the hidden one included.
    listed = modal->ColumnList() && modal->ColumnList()->GetScreenItemCount() == 4;
    modal->ColumnList()->Hide({1});
    platform::ui::SendMessage(modal->GetSafeHwnd(), WM_COMMAND, platform::ui::IDOK, 0);
  });
  ASSERT_TRUE(view.OnCmdMsg(WM_NVX_REPORTVIEW_COLUMNS_DLG, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(QString::fromLatin1("Colonne"), title);
  EXPECT_TRUE(listed);
  EXPECT_FALSE(view.GetRealCol(1)->IsVisible());
}

TEST_F(ColumnsDlgTest, SaveAsFromAnItemMenuOffersTheSelectedRowsOfTheReportDialog) {
  testsupport::TempDir scratch;
  int whatOffered = -1;
  bool reportDialog = false;
  // Replaces the file dialog with a callback that fills in name and type and answers OK. It leaves
  // nSaveWhat as offered, so the saved file shows what the command chose.
  CNvxListViewSaveAsDlgCV::SetFileChooser([&](CNvxListViewSaveAsDlgCV& chooser) {
    reportDialog = dynamic_cast<CNvxReportViewSaveAsDlgCV*>(&chooser) != nullptr;
    whatOffered = chooser.SaveAsInfo().nSaveWhat;
    chooser.SaveAsInfo().strFileName = scratch.file("rows.csv");
    chooser.SaveAsInfo().nFileType = 1;
    return platform::ui::IDOK;
  });
  // Real item 2 has key 2, so the first save is expected to hold that row alone.
  view.SelectRealItem(2, TRUE, FALSE, FALSE);
  view.SetContext(2, 0);
  EXPECT_TRUE(view.OnCmdMsg(WM_NVX_REPORTVIEW_SAVE_AS, CN_COMMAND, nullptr, nullptr));
  // Read before the second command, which writes to the same file name.
  const std::string selectedOnly = fileBytes(scratch.file("rows.csv"));
  view.SetContext(kNone, kNone);
  EXPECT_TRUE(view.OnCmdMsg(WM_NVX_REPORTVIEW_SAVE_AS, CN_COMMAND, nullptr, nullptr));
  const int backgroundWhat = whatOffered;
  // The chooser is static and the callback refers to locals of this test, so it must be removed
  // before they go out of scope.
  CNvxListViewSaveAsDlgCV::SetFileChooser(nullptr);
  EXPECT_TRUE(reportDialog);
  EXPECT_EQ("n2,2,t2\r\n", selectedOnly);
  EXPECT_EQ(0, backgroundWhat);
  // Without a context row all items are written in their screen order, keys 3, 1, 2. Each line has
  // three fields, since the hidden "Extra" is left out.
  EXPECT_EQ("n3,3,t3\r\nn1,1,t1\r\nn2,2,t2\r\n", fileBytes(scratch.file("rows.csv")));
}

TEST_F(ColumnsDlgTest, FindCommandsSearchTheContextColumnAndStepWithoutTheDialog) {
  view.SetContext(kNone, 2);
  EXPECT_TRUE(view.OnCmdMsg(WM_NVX_REPORTVIEW_FIND, CN_COMMAND, nullptr, nullptr));
  ASSERT_NE(nullptr, view.GetFind());
  // The criteria are static and shared, and the command fills in the column from the context.
  EXPECT_EQ(2u, CNvxListViewFind::SearchCrit().m_nCol);
  CNvxListViewFind::SearchCrit().m_strSearch = "n";
  // Searching all columns is needed because "n" occurs in the names of column 0, while the context
  // column 2 holds texts such as "t3".
  CNvxListViewFind::SearchCrit().m_bSearchAll = TRUE;
  EXPECT_TRUE(view.OnCmdMsg(WM_NVX_REPORTVIEW_FIND_NEXT, CN_COMMAND, nullptr, nullptr));
  EXPECT_EQ(0u, view.GetFocusedItem());
  // The same commands must also work as plain messages sent to the view's window. Each row
  // matches, so next moves from row 0 to 1 and previous moves back to 0.
  platform::ui::SendMessage(platform::ui::windowHandle(&view), WM_NVX_REPORTVIEW_FIND_NEXT, 0, 0);
  EXPECT_EQ(1u, view.GetFocusedItem());
  platform::ui::SendMessage(platform::ui::windowHandle(&view), WM_NVX_REPORTVIEW_FIND_PREV, 0, 0);
  EXPECT_EQ(0u, view.GetFocusedItem());
  view.GetFind()->HideFindDialog();
}

}  // namespace
