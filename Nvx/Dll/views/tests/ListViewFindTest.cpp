// The list views' find: the text test, the search steps over a view, the dialog's buttons
// and the criteria kept in the library INI file.

#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/views/NvxListView.h"
#include "Nvx/Dll/views/NvxListViewFindDialog.h"
#include "Nvx/Dll/views/NvxListViewFindMatch.h"
#include "Nvx/Dll/views/tests/ListViewTestSupport.h"
#include "Nvx/Dll/tests/CommandOutput.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Tests a list view's find from the string comparison up to the dialog's buttons. The first test
// calls the comparison directly; the others build a view of five rows, open its find dialog, step
// or press buttons, and read back the focused row, the selection, the prompt ids and a temporary
// INI file. The criteria live in the static SearchCrit, shared by the views, so SetUp resets them
// and tests can change them past the dialog. Prompt 26048 stands for no hit at all, 26049 for no
// further hit.
constexpr UINT kNone = static_cast<UINT>(-1);

// A whole word needs the text's edge, a blank or a tab on both sides. In "xab ab" the first "ab"
// fails because of the x before it, and the search must go on to the second. An empty search text
// matches nothing.
TEST(ListViewFindMatchTest, CaseAndWholeWordDecideOverEveryOccurrence) {
  const struct {
    BOOL word;
    BOOL matchCase;
    const char* search;
    const char* text;
    BOOL expected;
  } cases[] = {
      {FALSE, FALSE, "ab", "xAB", TRUE},
      {FALSE, TRUE, "ab", "xAB", FALSE},
      {FALSE, TRUE, "AB", "xAB", TRUE},
      {TRUE, FALSE, "ab", "xab ab", TRUE},  // a later occurrence that stands alone counts
      {TRUE, FALSE, "ab", "ab\tcd", TRUE},
      {TRUE, FALSE, "ab", "xab", FALSE},
      {TRUE, FALSE, "ab", "ab,cd", FALSE},  // punctuation is no word gap
      {TRUE, FALSE, "ab", "cd ab", TRUE},
      {TRUE, FALSE, "ab", "ab", TRUE},
      {FALSE, FALSE, "", "ab", FALSE},
      {FALSE, FALSE, "abc", "ab", FALSE},
      // GBK: "\x81\x61" is one character whose trail byte is 'a'; it holds no "A".
      {FALSE, FALSE, "A", "\x81\x61", FALSE},
      {FALSE, TRUE, "a", "\x81\x61", FALSE},
      {FALSE, FALSE, "\xD6\xD0", "1\xD6\xD0", TRUE},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, NvxItemStringMatches(c.word, c.matchCase, c.search, c.text))
        << c.search << " in " << c.text << " word " << c.word << " case " << c.matchCase;
}

// A view of rows "name i" / texts, with a profile of its own.
class ListViewFindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NvxSetProfilePath(scratch.file("Nvx220.INI"));
    // The criteria are static and would otherwise still hold what the previous test left.
    CNvxListViewFind::SearchCrit(CNvxListViewFind::CSearchCrit());
    view.InifileSection("FindTest");
    ASSERT_TRUE(view.Create("list", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 1));
    view.OnInitialUpdate();
    view.GetListCtrl().InsertColumn(0, "Name", LVCFMT_LEFT, 120);
    view.GetListCtrl().InsertColumn(1, "Code", LVCFMT_LEFT, 80);
    // Chosen so that the options give different rows: "ab" is part of a word in row 0, a whole
    // word in rows 1 and 2, and in row 4 it stands in the name column only.
    const char* const rows[][2] = {{"Point 1", "xab"}, {"Point 2", "xab ab"}, {"Station", "ab\tcd"},
                                   {"Point 4", "none"}, {"ab", "z"}};
    for (UINT row = 0; row < 5; ++row) {
      ASSERT_TRUE(view.InsertItem(row, rows[row][0], 0, kNone));
      view.SetItem(row, 1, rows[row][1], 0);
    }
  }
  void TearDown() override { NvxSetProfilePath(""); }

  // Needs an earlier ShowFindDialog or FindNext, since the find object is made on the first
  // request and GetFind() is null before.
  CNvxListViewFindDialog& dialog() { return *view.GetFind()->FindDialog(); }
  QPushButton* button(UINT id) { return qobject_cast<QPushButton*>(dialog().GetDlgItem(static_cast<int>(id))); }
  void click(UINT id) {
    QPushButton* b = button(id);
    ASSERT_NE(b, nullptr) << id;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // Sets the text in the edit field itself, so the dialog learns of it through the field's change
  // signal and updates criteria and buttons.
  void type(const char* text) {
    auto* edit = qobject_cast<QLineEdit*>(dialog().GetDlgItem(CNvxListViewFindDialog::IDC_SEARCH));
    ASSERT_NE(edit, nullptr);
    edit->setText(QString::fromUtf8(text));
  }
  // Reads the key with an outside tool, so the check does not depend on the library's own INI
  // code. Error output is dropped and a missing key gives an empty string.
  std::string ini(const char* key) {
    std::string value =
        commandOutput("crudini --get '" + scratch.file("Nvx220.INI") + "' FindTest " + std::string(key) + " 2>/dev/null");
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
  }

  // Declared first and so destroyed last: the directory with the INI file outlives the view.
  testsupport::TempDir scratch;
  platform::prompt::ScriptedPrompt prompt;
  CNvxListView view;
};

// Each case takes one step more than it has hits. For {1, 2} the first two steps focus rows 1 and
// 2 and the third must raise 26049; a case without hits takes a single step and must raise 26048.
TEST_F(ListViewFindTest, StepsFindWholeWordsInOneColumnOrAnyAndReportTheEnd) {
  const struct {
    const char* search;
    BOOL word;
    BOOL matchCase;
    UINT column;  // kNone: all columns
    std::vector<UINT> hits;
  } cases[] = {
      {"ab", TRUE, FALSE, 1, {1, 2}},
      {"ab", FALSE, FALSE, 1, {0, 1, 2}},
      {"ab", TRUE, FALSE, kNone, {1, 2, 4}},
      {"AB", FALSE, TRUE, kNone, {}},
      {"point", FALSE, FALSE, 0, {0, 1, 3}},
  };
  for (const auto& c : cases) {
    view.ShowFindDialog(c.column == kNone ? 0 : c.column);
    // A reference to the shared criteria, so these assignments take effect at once, without going
    // through the dialog's controls.
    CNvxListViewFind::CSearchCrit& crit = CNvxListViewFind::SearchCrit();
    type(c.search);
    crit.m_bMatchWord = c.word;
    crit.m_bMatchCase = c.matchCase;
    crit.m_bSearchAll = c.column == kNone;
    crit.m_nCol = c.column;
    prompt.clear();
    std::vector<UINT> hits;
    for (std::size_t step = 0; step <= c.hits.size(); ++step) {
      view.FindNext(TRUE);
      // A step that raised no prompt counts as a hit, and the row it found is the focused one.
      if (prompt.shownIds().empty()) hits.push_back(view.GetFocusedItem());
    }
    EXPECT_EQ(c.hits, hits) << c.search;
    const unsigned expectedEnd = c.hits.empty() ? 26048u : 26049u;
    EXPECT_EQ(std::vector<unsigned>{expectedEnd}, prompt.shownIds()) << c.search;
    // The failing last step must leave the last hit selected.
    if (!c.hits.empty()) EXPECT_EQ((std::set<UINT>{c.hits.back()}), SelectedRows(view)) << c.search;
  }
}

TEST_F(ListViewFindTest, FindPreviousAtRowZeroReportsInsteadOfStartingOverAtTheEnd) {
  view.ShowFindDialog(0);
  type("Point 1");
  view.FindNext(TRUE);
  ASSERT_EQ(0u, view.GetFocusedItem());
  ASSERT_TRUE(prompt.shownIds().empty());
  // The letter "o" also occurs in names further down, such as "Point 4", so a search that wrapped
  // round from row 0 would find something instead of reporting.
  CNvxListViewFind::SearchCrit().m_strSearch = "o";
  view.FindNext(FALSE);
  EXPECT_EQ(std::vector<unsigned>{26049u}, prompt.shownIds());
  EXPECT_EQ(0u, view.GetFocusedItem());
  // Not wrapped: the same step reports again.
  view.FindNext(FALSE);
  EXPECT_EQ((std::vector<unsigned>{26049u, 26049u}), prompt.shownIds());
}

TEST_F(ListViewFindTest, SetAndAddToSelectionReplaceOrKeepTheSelection) {
  view.ShowFindDialog(1);
  type("ab");
  CNvxListViewFind::SearchCrit().m_bMatchWord = TRUE;
  // Row 3 does not match, which makes it the marker: adding to the selection keeps it beside rows
  // 1 and 2, and setting the selection drops it.
  view.SetItemSelection(3, FALSE);
  click(CNvxListViewFindDialog::IDC_ADD_TO_SELECTION);
  EXPECT_EQ((std::set<UINT>{1, 2, 3}), SelectedRows(view));
  click(CNvxListViewFindDialog::IDC_SELECT_ALL);
  EXPECT_EQ((std::set<UINT>{1, 2}), SelectedRows(view));
  EXPECT_TRUE(prompt.shownIds().empty());
  type("nowhere");
  // A search without hits reports and leaves the selection alone instead of emptying it.
  click(CNvxListViewFindDialog::IDC_SELECT_ALL);
  EXPECT_EQ(std::vector<unsigned>{26048u}, prompt.shownIds());
  EXPECT_EQ((std::set<UINT>{1, 2}), SelectedRows(view));
}

TEST_F(ListViewFindTest, ButtonsFollowTheTextAndCheckButtonsFollowCheckBoxes) {
  view.ShowFindDialog(0);
  type("");
  EXPECT_FALSE(button(CNvxListViewFindDialog::IDC_FIND_NEXT)->isEnabled());
  type("x");
  EXPECT_TRUE(button(CNvxListViewFindDialog::IDC_FIND_NEXT)->isEnabled());
  EXPECT_TRUE(button(CNvxListViewFindDialog::IDC_FIND_PREV)->isEnabled());
  // This view has no check boxes, so the button stays hidden and disabled even though there is a
  // text to search for.
  EXPECT_FALSE(button(CNvxListViewFindDialog::IDC_CHECK_ALL)->isEnabled());
  EXPECT_FALSE(button(CNvxListViewFindDialog::IDC_CHECK_ALL)->isVisible());

  CNvxListView checked;
  // Check boxes are switched on before the window is created. Only row 1 contains a "b", so it
  // must be the only row checked.
  checked.ShowCheckboxes(TRUE);
  ASSERT_TRUE(checked.Create("list", WS_CHILD | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 2));
  checked.OnInitialUpdate();
  checked.GetListCtrl().InsertColumn(0, "Name", LVCFMT_LEFT, 120);
  for (UINT row = 0; row < 3; ++row) ASSERT_TRUE(checked.InsertItem(row, row == 1 ? "a b" : "c", 0, kNone));
  checked.ShowFindDialog(0);
  auto* check = qobject_cast<QPushButton*>(checked.GetFind()->FindDialog()->GetDlgItem(CNvxListViewFindDialog::IDC_CHECK_ALL));
  ASSERT_NE(check, nullptr);
  EXPECT_TRUE(check->isVisible());
  auto* edit = qobject_cast<QLineEdit*>(checked.GetFind()->FindDialog()->GetDlgItem(CNvxListViewFindDialog::IDC_SEARCH));
  ASSERT_NE(edit, nullptr);
  edit->setText("b");
  ASSERT_TRUE(check->isEnabled());
  QTest::mouseClick(check, Qt::LeftButton);
  std::vector<UINT> rows;
  checked.GetCheckedItems(rows);
  EXPECT_EQ(std::vector<UINT>{1}, rows);
}

// The view has columns 0 and 1, so 2 is the first number out of range and is treated like 77: the
// combo box chooses all columns and the shared flag follows.
TEST_F(ListViewFindTest, AColumnBeyondTheDisplayedOnesChoosesAllColumns) {
  const struct {
    UINT column;
    long chosen;
  } cases[] = {{1, 1}, {0, 0}, {2, CNvxListViewFindDialog::kAllColumns}, {77, CNvxListViewFindDialog::kAllColumns}};
  for (const auto& c : cases) {
    CNvxListViewFind::SearchCrit().m_bSearchAll = FALSE;
    // Takes the old window down so that the next call builds a new one for its column; in the
    // first round there is no find object yet.
    view.GetFind() ? view.GetFind()->FindDialog()->DestroyDialogWindow() : void();
    view.ShowFindDialog(c.column);
    EXPECT_EQ(c.chosen, dialog().ColumnCombo().GetLong()) << c.column;
    EXPECT_EQ(c.chosen == CNvxListViewFindDialog::kAllColumns, CNvxListViewFind::SearchCrit().m_bSearchAll != FALSE)
        << c.column;
  }
}

TEST_F(ListViewFindTest, TheSettingsAreWrittenBeforeTheStepClearsSearchFromBeginning) {
  view.ShowFindDialog(0);
  type("Point");
  auto* word = qobject_cast<QCheckBox*>(dialog().GetDlgItem(CNvxListViewFindDialog::IDC_MATCH_WORD));
  ASSERT_NE(word, nullptr);
  QTest::mouseClick(word, Qt::LeftButton);
  // The check box is on but the criteria in memory say off. The INI must then read 0, which shows
  // that a step writes the criteria and not the state of the controls.
  CNvxListViewFind::SearchCrit().m_bMatchWord = FALSE;
  view.FindNext(TRUE);
  // The file still says 1 because the step writes it first and clears the flag in memory
  // afterwards.
  EXPECT_EQ("1", ini("SearchFromBeginning"));
  EXPECT_FALSE(CNvxListViewFind::SearchCrit().m_bFromBeginning);
  EXPECT_EQ("Point", ini("SearchString"));
  EXPECT_EQ("0", ini("MatchWord"));
  EXPECT_EQ("0", ini("SearchAll"));

  type("nowhere");
  view.FindNext(TRUE);
  // The step found nothing: the INI holds the flag it ran with, memory the new one.
  EXPECT_EQ("0", ini("SearchFromBeginning"));
  EXPECT_TRUE(CNvxListViewFind::SearchCrit().m_bFromBeginning);
  EXPECT_EQ("nowhere", ini("SearchString"));
}

TEST_F(ListViewFindTest, AModelessDialogReadsTheStoredCriteriaWhenItsWindowIsMade) {
  NvxSetProfilePath(scratch.file("Nvx220.INI"));
  CNvxProfileEntries::WriteNvxProfileString("FindTest", "SearchString", "Station");
  CNvxProfileEntries::WriteNvxProfileInt("FindTest", "MatchCase", 1);
  // 7 is neither 0 nor 1, so the value already in memory, off after the reset, has to survive.
  CNvxProfileEntries::WriteNvxProfileInt("FindTest", "MatchWord", 7);  // no flag: ignored
  view.ShowFindDialog(0);
  EXPECT_EQ("Station", CNvxListViewFind::SearchCrit().m_strSearch);
  EXPECT_TRUE(CNvxListViewFind::SearchCrit().m_bMatchCase);
  EXPECT_FALSE(CNvxListViewFind::SearchCrit().m_bMatchWord);
  auto* edit = qobject_cast<QLineEdit*>(dialog().GetDlgItem(CNvxListViewFindDialog::IDC_SEARCH));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(QString("Station"), edit->text());
  click(CNvxListViewFindDialog::IDC_FIND_NEXT);
  EXPECT_EQ(2u, view.GetFocusedItem());
  EXPECT_TRUE(dialog().IsDialogWindow());  // modeless: still open
}

TEST_F(ListViewFindTest, AModalDialogClosesAfterOneActionWithResultOne) {
  CNvxListViewFind* find = nullptr;
  view.FindNext(TRUE);  // the first request makes the find object and opens the dialog
  find = view.GetFind();
  ASSERT_NE(find, nullptr);
  // Removes the modeless window that FindNext opened, so that the same dialog object can be run as
  // a modal one.
  find->FindDialog()->DestroyDialogWindow();
  // The second function blocks inside the modal dialog, while the first works on the open window.
  // The click on Find Next has to close the dialog, or the blocked call would not return.
  const bool ran = testsupport::whileModal<QDialog>(
      [&](QDialog& window) {
        auto* found = dynamic_cast<CNvxListViewFindDialog*>(&window);
        ASSERT_NE(found, nullptr);
        CNvxListViewFindDialog& modal = *found;
        auto* edit = qobject_cast<QLineEdit*>(modal.GetDlgItem(CNvxListViewFindDialog::IDC_SEARCH));
        ASSERT_NE(edit, nullptr);
        edit->setText("Station");
        QTest::mouseClick(qobject_cast<QPushButton*>(modal.GetDlgItem(CNvxListViewFindDialog::IDC_FIND_NEXT)),
                          Qt::LeftButton);
      },
      [&] { find->ShowFindDialog(TRUE, 0); });
  EXPECT_TRUE(ran);
  EXPECT_EQ(2u, view.GetFocusedItem());
  EXPECT_EQ((std::set<UINT>{2}), SelectedRows(view));
}

}  // namespace
