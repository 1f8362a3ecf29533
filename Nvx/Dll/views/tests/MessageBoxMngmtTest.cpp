// The message box management: its dialog on the library template, the tree of key levels,
// the messages listed below a tree node with their check marks, and what OK and Cancel
// leave in the process-wide table and the library profile (read back with crudini).

#include "Nvx/Dll/NvxMenuUpdate.h"
#include "Nvx/Dll/NvxMessageBox.h"
#include "Nvx/Dll/tests/MessageBoxProfileFixture.h"
#include "Nvx/Dll/views/NvxMessageBoxMngmtDialog.h"
#include "Nvx/Dll/views/NvxMessageBoxMngmtMsgsView.h"
#include "Nvx/Dll/views/NvxMessageBoxMngmtView.h"
#include "Nvx/Dll/views/NvxReportViewMenuPopUp.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBoxType.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using platform::ui::IDCANCEL;
using platform::ui::IDOK;
using Msgs = CNvxMessageBoxMngmtMsgsView;
using PERSISTENT_MSG = CNvxMessageBox::PERSISTENT_MSG;

constexpr UINT kYesNo = 0x4;
constexpr UINT kToAll = 0x10000000;
// Key, prefix and a closing slash form the full key, which is also the profile section: "Solo"
// becomes "@NvxMessageBox/Solo/".
const CString kPrefix = "@NvxMessageBox/";

// One box as handed to AddMessage, with the fields in the order of its arguments. The key's levels
// are separated by slashes, and the answer is the one a suppressed box gives.
struct Registration {
  const char* key;
  const char* text;
  UINT type;
  BOOL doNotPrompt;
  BOOL offerCheckBox;
  int answer;
};

// Boxes of a surveying program: up to four levels, one key of one level only, a lower-case
// first level (sorted without case), suppressed ones and answers without a word of their own.
const Registration kBoxes[] = {
    {"Survey/Import/Overwrite", "Overwrite the points?", kYesNo, FALSE, TRUE, 6},
    {"Survey/Import/Duplicate", "Duplicate point numbers.", 0, TRUE, TRUE, 1},
    {"Survey/Export/Format/Old", "Old format, continue?", 1 | kToAll, FALSE, FALSE, 101},
    {"Station/Level", "The instrument is not level.", 0, TRUE, TRUE, 1},
    {"Solo", "A key of one level.", 0, FALSE, TRUE, 1},
    {"Transfer/Port/Serial/Baud", "Baud rate changed.", 0, FALSE, TRUE, 42},
    {"alpha/Beta", "Lower case first.", 0, FALSE, TRUE, 1},
};

class MessageBoxMngmtTest : public MessageBoxProfileFixture {
 protected:
  // The table and the level captions belong to the whole process, so both are reset before the
  // boxes are registered; otherwise a test would see what an earlier one left. A failed
  // registration ends SetUp, and the test body is then not run.
  void SetUp() override {
    MessageBoxProfileFixture::SetUp();
    *CNvxMessageBox::GetMessageBoxTable() = CNvxMessageBoxSettingsLookupTable();
    for (int level = 0; level < 4; ++level) setCaption(level, "");
    for (const Registration& box : kBoxes)
      ASSERT_TRUE(CNvxMessageBox::AddMessage(box.key, box.text, box.type, box.doNotPrompt, box.offerCheckBox,
                                             box.answer, static_cast<UINT>(-1)))
          << box.key;
  }
  // Undoes SetUp in reverse order, with the base class last, so other tests in this process find
  // no boxes or captions from here.
  void TearDown() override {
    for (int level = 0; level < 4; ++level) setCaption(level, "");
    *CNvxMessageBox::GetMessageBoxTable() = CNvxMessageBoxSettingsLookupTable();
    MessageBoxProfileFixture::TearDown();
  }
  // The level counts from 0 and indexes the array directly, so it must be 0 to 3. An empty text
  // brings the column's numeral back.
  static void setCaption(int level, const CString& text) {
    void (*setters[])(const CString&) = {&CNvxMessageBox::SetSub1Text, &CNvxMessageBox::SetSub2Text,
                                         &CNvxMessageBox::SetSub3Text, &CNvxMessageBox::SetSub4Text};
    setters[level](text);
  }
  // Asks crudini for the value and keeps only its exit status, so a missing section or key gives
  // false. The single quotes stop the shell from splitting or expanding the path, section and key.
  bool hasValue(const CString& section, const char* key) const {
    return std::system(("crudini --get '" + profile() + "' '" + section + "' '" + key + "' >/dev/null 2>&1").c_str()) == 0;
  }
  // Reads the process-wide table, not a dialog's working copy; the tests compare the two to see
  // when a change takes effect. An unknown key is recorded as a failure.
  static BOOL suppressed(const char* key) {
    PERSISTENT_MSG msg;
    EXPECT_TRUE(CNvxMessageBox::LookUpMessage(key, msg)) << key;
    return msg.bDoNotPrompt;
  }
};

// The explorer inside an opened dialog.
struct Opened {
  // The pointers are borrowed from the dialog and must not be used after it is gone. They stay
  // null when the view was not found.
  CNvxMessageBoxMngmtView* view = nullptr;
  CNvxMessageBoxMngmtTree* tree = nullptr;
  Msgs* msgs = nullptr;
};

// Call it once the dialog's controls exist. If the control under the id has another type or is
// missing, the cast gives null and the result stays empty, which the tests check before using it.
Opened parts(CNvxDialog& dialog) {
  Opened opened;
  opened.view = dynamic_cast<CNvxMessageBoxMngmtView*>(dialog.GetDlgItem(CNvxMessageBoxMngmtDialog::IDC_VIEW));
  if (!opened.view) return opened;
  opened.tree = opened.view->GetMessageBoxMngmtTree();
  opened.msgs = opened.view->GetMsgsView();
  return opened;
}

// A missing row reads as an empty cell, so callers make sure of the row first where the difference
// matters.
CString cell(Msgs& msgs, UINT real, UINT col) {
  CString text;
  CNvxReportViewItem* item = msgs.GetRealItem(real);
  if (item) item->OnGetItemText(real, col, text);
  return text;
}

// Real item of a key as registered ("Survey/Import/Overwrite"); (UINT)-1 when not listed.
UINT rowOf(Msgs& msgs, const CString& key) {
  // The position depends on the order in which rows were listed, so rows are looked up by their
  // full key and not by a fixed number.
  for (UINT real = 0; real < msgs.GetRealItemCount(); ++real) {
    const auto* item = dynamic_cast<const Msgs::CItem*>(msgs.GetRealItem(real));
    if (item && item->GetFullKey() == kPrefix + key + "/") return real;
  }
  return static_cast<UINT>(-1);
}

// A set, so the comparison does not depend on the rows' order; a key listed twice would not be
// noticed here either.
std::set<CString> listedKeys(Msgs& msgs) {
  std::set<CString> keys;
  for (UINT real = 0; real < msgs.GetRealItemCount(); ++real)
    if (const auto* item = dynamic_cast<const Msgs::CItem*>(msgs.GetRealItem(real))) keys.insert(item->GetFullKey());
  return keys;
}

// The level columns (1 = "I" ... 4 = "IV") that are shown.
std::vector<UINT> shownLevels(Msgs& msgs) {
  std::vector<UINT> shown;
  for (UINT col = Msgs::ColLevel1; col <= Msgs::ColLevel4; ++col)
    if (msgs.GetRealCol(col) && msgs.GetRealCol(col)->IsVisible()) shown.push_back(col);
  return shown;
}

// Direct children only, in the tree's own sibling order, so comparing the result also checks the
// sorting.
std::vector<std::string> childTexts(const CNvxExplorerTreeView& tree, HTREEITEM parent) {
  std::vector<std::string> texts;
  for (HTREEITEM h = tree.Items().GetChildItem(parent); h; h = tree.Items().GetNextSiblingItem(h))
    texts.push_back(tree.Items().GetItemText(h));
  return texts;
}

// The tree item reached by following texts from the root ("" for the root itself).
HTREEITEM treeItem(const CNvxExplorerTreeView& tree, const std::vector<std::string>& path) {
  // Starts from the first top-level item, the tree's root. Each text is compared exactly, case
  // included, with the children of the item reached so far; an empty path returns the root, and a
  // text without a match ends the search with null.
  HTREEITEM h = tree.Items().GetChildItem(nullptr);
  for (const std::string& text : path) {
    HTREEITEM child = tree.Items().GetChildItem(h);
    while (child && tree.Items().GetItemText(child) != text) child = tree.Items().GetNextSiblingItem(child);
    if (!child) return nullptr;
    h = child;
  }
  return h;
}

// Opens the dialog without blocking the test and closes over its parts. The dialog is a member, so
// its lifetime is that of this object.
class ModelessDialog {
 public:
  explicit ModelessDialog(BOOL onlyHeld) {
    // The dialog was not allocated with new, so it must not delete itself when it closes.
    dialog.AutoDelete(FALSE);
    created = dialog.CreateModeless(onlyHeld) != FALSE;
    // The controls come into being with CreateModeless; asked earlier, there would be nothing to
    // find.
    opened = parts(dialog);
  }
  // Presses the button as a user would. A failed ASSERT in here leaves only this method, and the
  // calling test goes on.
  void click(int id) {
    auto* button = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id));
    ASSERT_NE(nullptr, button) << id;
    button->click();
  }
  CNvxMessageBoxMngmtDialog dialog;
  bool created = false;
  Opened opened;
};

TEST_F(MessageBoxMngmtTest, TheDialogHoldsTheExplorerInPlaceOfItsFrame) {
  ModelessDialog d(FALSE);
  ASSERT_TRUE(d.created);
  EXPECT_EQ(QStringLiteral("Messagebox Management"), d.dialog.windowTitle());
  ASSERT_NE(nullptr, d.opened.view) << "the view took the frame's id";
  ASSERT_NE(nullptr, d.opened.tree);
  ASSERT_NE(nullptr, d.opened.msgs);
  auto* ok = qobject_cast<QAbstractButton*>(d.dialog.GetDlgItem(IDOK));
  auto* cancel = qobject_cast<QAbstractButton*>(d.dialog.GetDlgItem(IDCANCEL));
  ASSERT_NE(nullptr, ok);
  ASSERT_NE(nullptr, cancel);
  EXPECT_EQ(QStringLiteral("Cancella"), cancel->text());
  // Compares positions inside the dialog: the view's last row must lie above the first row of the
  // OK button.
  EXPECT_LT(d.opened.view->geometry().bottom(), ok->geometry().top()) << "the view fills the frame above the buttons";
  EXPECT_EQ(d.opened.view->GetSwitchedView()->GetSelectedWnd(), static_cast<QWidget*>(d.opened.msgs));
  EXPECT_EQ(&d.dialog.GetWorkingTable(), d.opened.msgs->GetLookupTable()) << "the view edits the working copy";
  EXPECT_EQ(CString("MessageBox Management"), d.opened.msgs->OnGetPrintTitle());
}

TEST_F(MessageBoxMngmtTest, TheTreeHoldsTheKeyLevelsSortedWithoutCase) {
  ModelessDialog d(FALSE);
  ASSERT_NE(nullptr, d.opened.tree);
  const CNvxMessageBoxMngmtTree& tree = *d.opened.tree;
  EXPECT_EQ(CString("Contents"), tree.HeaderText());
  const HTREEITEM root = tree.Items().GetChildItem(nullptr);
  ASSERT_NE(nullptr, root);
  EXPECT_EQ("MessageBox Settings", tree.Items().GetItemText(root));
  EXPECT_EQ(nullptr, tree.Items().GetNextSiblingItem(root)) << "one root";
  EXPECT_EQ(root, tree.Items().GetSelectedItem()) << "the tree starts on its root";
  // With case counted, "alpha" would come last, since lower-case letters follow the upper-case
  // ones in the character code.
  EXPECT_EQ((std::vector<std::string>{"alpha", "Solo", "Station", "Survey", "Transfer"}), childTexts(tree, root));

  struct Case {
    std::vector<std::string> path;
    // The item type counts down with the depth: 4 at the root, then one less per level, so
    // "Survey\Import" is 4 - 2 = 2 and a fourth-level key is 0. It says nothing about whether the
    // item has children; the node flag does.
    long type;
    bool node;
    const char* fullName;
  };
  // The full name joins the texts below the root with backslashes, although the keys are
  // registered with slashes. The root's own text is not part of it.
  const Case cases[] = {
      {{}, 4, true, ""},
      {{"Solo"}, 3, false, "Solo"},
      {{"Survey"}, 3, true, "Survey"},
      {{"Survey", "Import"}, 2, true, "Survey\\Import"},
      {{"Survey", "Import", "Overwrite"}, 1, false, "Survey\\Import\\Overwrite"},
      {{"Survey", "Export", "Format", "Old"}, 0, false, "Survey\\Export\\Format\\Old"},
      {{"Transfer", "Port", "Serial"}, 1, true, "Transfer\\Port\\Serial"},
  };
  for (const Case& c : cases) {
    const std::string name = c.fullName;
    const HTREEITEM h = treeItem(tree, c.path);
    ASSERT_NE(nullptr, h) << name;
    const CNvxExplorerTreeViewItem* item = tree.GetRealItem(h);
    ASSERT_NE(nullptr, item) << name;
    EXPECT_EQ(c.type, item->GetItemType()) << name;
    EXPECT_EQ(c.node, item->IsNode() != FALSE) << name;
    EXPECT_EQ(CNvxExplorerTreeViewItem::ConnectedToWnd, item->GetConnectedTo()) << name << ": shows the messages";
    EXPECT_EQ(CString(c.fullName), tree.GetFullItemName(h)) << name;
  }
  EXPECT_EQ((std::vector<std::string>{"Duplicate", "Overwrite"}), childTexts(tree, treeItem(tree, {"Survey", "Import"})));
}

TEST_F(MessageBoxMngmtTest, ANodeListsTheMessagesBelowItAndHidesTheLevelsItFixes) {
  ModelessDialog d(FALSE);
  ASSERT_NE(nullptr, d.opened.msgs);
  Msgs& msgs = *d.opened.msgs;
  struct Case {
    std::vector<std::string> path;
    std::set<CString> keys;
    std::vector<UINT> levels;
  };
  const auto keys = [](std::initializer_list<const char*> names) {
    std::set<CString> set;
    for (const char* name : names) set.insert(kPrefix + name + "/");
    return set;
  };
  std::set<CString> all;
  for (const Registration& box : kBoxes) all.insert(kPrefix + box.key + "/");
  // Levels above and including the chosen node are the same in each row and are hidden, and so are
  // levels that no listed key uses: below "Survey/Import" no key has a fourth level, which leaves
  // column 3. The deepest key, "Baud", still shows its column 4, while "Solo" shows none.
  const Case cases[] = {
      {{}, all, {1, 2, 3, 4}},
      {{"Survey"}, keys({"Survey/Import/Overwrite", "Survey/Import/Duplicate", "Survey/Export/Format/Old"}), {2, 3, 4}},
      {{"Survey", "Import"}, keys({"Survey/Import/Overwrite", "Survey/Import/Duplicate"}), {3}},
      {{"Station"}, keys({"Station/Level"}), {2}},
      {{"Solo"}, keys({"Solo"}), {}},
      {{"Transfer", "Port", "Serial"}, keys({"Transfer/Port/Serial/Baud"}), {4}},
      {{"Transfer", "Port", "Serial", "Baud"}, keys({"Transfer/Port/Serial/Baud"}), {4}},
  };
  // One dialog serves the cases in turn, so columns hidden for one node must come back for the
  // next: column 2 is gone below "Survey/Import" and needed again for "Station".
  for (const Case& c : cases) {
    std::string name;
    for (const std::string& part : c.path) name += "/" + part;
    const HTREEITEM h = treeItem(*d.opened.tree, c.path);
    ASSERT_NE(nullptr, h) << name;
    // Selecting the tree item is what makes the view list its messages; nothing calls the view
    // directly.
    ASSERT_TRUE(d.opened.tree->SelectItem(h)) << name;
    EXPECT_EQ(c.keys, listedKeys(msgs)) << name;
    EXPECT_EQ(c.levels, shownLevels(msgs)) << name;
  }
}

TEST_F(MessageBoxMngmtTest, AChineseLevelWhoseLastByteIsABackslashStaysOneLevel) {
  // "测量昞" in GBK: its last character's trail byte is 0x5C, the code of a backslash.
  const CString chinese = "\xb2\xe2\xc1\xbf\x95\x5c";
  const CString key = "Rilievo/" + chinese + "/Punti";
  ASSERT_TRUE(CNvxMessageBox::AddMessage(key, "Punti doppi.", 0, FALSE, TRUE, 1, static_cast<UINT>(-1)));
  ModelessDialog d(FALSE);
  ASSERT_NE(nullptr, d.opened.tree);
  const HTREEITEM node = treeItem(*d.opened.tree, {"Rilievo", chinese});
  ASSERT_NE(nullptr, node);
  // The tree joins levels with the same byte that ends this level's text. Splitting the name byte
  // by byte would cut the last character in two and find an empty level after it.
  EXPECT_EQ("Rilievo\\" + chinese, d.opened.tree->GetFullItemName(node));
  EXPECT_EQ((std::vector<std::string>{"Punti"}), childTexts(*d.opened.tree, node));
  ASSERT_TRUE(d.opened.tree->SelectItem(node));
  Msgs& msgs = *d.opened.msgs;
  // Ends the test unless there is exactly one row, because the lines below use row 0 without a
  // further check.
  ASSERT_EQ(1u, msgs.GetRealItemCount());
  EXPECT_EQ(kPrefix + key + "/", dynamic_cast<const Msgs::CItem*>(msgs.GetRealItem(0))->GetFullKey());
  EXPECT_EQ(chinese, cell(msgs, 0, 2));
  EXPECT_EQ(CString("Punti"), cell(msgs, 0, 3));
}

TEST_F(MessageBoxMngmtTest, TheRowsShowTheirLevelsTextAndAnswerInWords) {
  ModelessDialog d(FALSE);
  ASSERT_NE(nullptr, d.opened.msgs);
  Msgs& msgs = *d.opened.msgs;
  struct Case {
    const char* key;
    std::vector<CString> cells;  // columns 0 to 7
    bool checked;
  };
  // Column 0 has a check mark and no text, 1 to 4 are the levels, 5 the message, 6 the answer and
  // 7 whether the check box is offered. The mark is the opposite of the registered suppression.
  // Answer 101 reads "OK" like answer 1, while 42 has no word and reads "Nessuna".
  const Case cases[] = {
      {"Survey/Import/Overwrite", {"", "Survey", "Import", "Overwrite", "", "Overwrite the points?", "si", "si"}, true},
      {"Survey/Import/Duplicate", {"", "Survey", "Import", "Duplicate", "", "Duplicate point numbers.", "OK", "si"}, false},
      {"Survey/Export/Format/Old", {"", "Survey", "Export", "Format", "Old", "Old format, continue?", "OK", "no"}, true},
      {"Station/Level", {"", "Station", "Level", "", "", "The instrument is not level.", "OK", "si"}, false},
      {"Transfer/Port/Serial/Baud", {"", "Transfer", "Port", "Serial", "Baud", "Baud rate changed.", "Nessuna", "si"}, true},
  };
  for (const Case& c : cases) {
    const UINT real = rowOf(msgs, c.key);
    ASSERT_NE(static_cast<UINT>(-1), real) << c.key;
    for (UINT col = 0; col < Msgs::ColCount; ++col) EXPECT_EQ(c.cells[col], cell(msgs, real, col)) << c.key << " col " << col;
    EXPECT_EQ(c.checked, msgs.GetRealItemChecked(real) != FALSE) << c.key;
    CString beyond = "x";
    // The column after the last one is refused rather than answered with an empty text.
    EXPECT_FALSE(msgs.GetRealItem(real)->OnGetItemText(real, Msgs::ColCount, beyond)) << c.key;
  }
  EXPECT_EQ(CString("Show \"Do not prompt in future\""), msgs.GetRealCol(Msgs::ColCheckBox)->GetLabel());
  EXPECT_EQ(CString("Message"), msgs.GetRealCol(Msgs::ColMessage)->GetLabel());
}

TEST_F(MessageBoxMngmtTest, ArrangedColumnsAreAsWideAsTheirLongestText) {
  ModelessDialog d(FALSE);
  ASSERT_NE(nullptr, d.opened.msgs);
  Msgs& msgs = *d.opened.msgs;
  ASSERT_NE(nullptr, msgs.GetListCtrl().treeView());
  // Measured with the list's own font, since the width has to suit the text as it is drawn there.
  const QFontMetrics metrics(msgs.GetListCtrl().treeView()->font());
  int longest = 0;
  for (const Registration& box : kBoxes) longest = std::max(longest, metrics.horizontalAdvance(QString::fromLatin1(box.text)));
  // The list control counts columns as they stand on screen and the view by their fixed numbers,
  // so the number is translated before asking for the width.
  const UINT screen = msgs.RealColToScreen(Msgs::ColMessage);
  EXPECT_GE(msgs.GetListCtrl().GetColumnWidth(static_cast<int>(screen)), longest)
      << "the rows' texts, not only the title, set the width";
}

TEST_F(MessageBoxMngmtTest, LevelCaptionsReplaceTheNumerals) {
  // Captions have to be set before the dialog is created, as the columns take their labels then.
  // Levels 1 and 3 get no caption here and keep "II" and "IV".
  setCaption(0, "Program");
  setCaption(2, "Box");
  ModelessDialog d(FALSE);
  ASSERT_NE(nullptr, d.opened.msgs);
  const std::vector<CString> labels = {"Show", "Program", "II", "Box", "IV"};
  for (UINT col = 0; col < labels.size(); ++col)
    EXPECT_EQ(labels[col], d.opened.msgs->GetRealCol(col)->GetLabel()) << col;
}

TEST_F(MessageBoxMngmtTest, SortingShowPutsSuppressedMessagesFirst) {
  ModelessDialog d(FALSE);
  ASSERT_NE(nullptr, d.opened.msgs);
  Msgs& msgs = *d.opened.msgs;
  // Listed by the first column shown after "Show" (level I), case-sensitively.
  EXPECT_EQ(CString("Solo"), cell(msgs, msgs.ScreenItems().front(), 1));
  // Unlike the tree, the list counts case, so "alpha" follows "Transfer" and ends up last.
  EXPECT_EQ(CString("alpha"), cell(msgs, msgs.ScreenItems().back(), 1));
  msgs.SortList(std::vector<CNvxReportView::SORT_STATE_REALCOL>{{Msgs::ColShow, TRUE}});
  std::vector<bool> shown;
  for (UINT real : msgs.ScreenItems()) shown.push_back(msgs.GetRealItemChecked(real) != FALSE);
  // An unchecked row sorts before a checked one. The two boxes registered as suppressed,
  // "Survey/Import/Duplicate" and "Station/Level", come first, then the other five.
  EXPECT_EQ((std::vector<bool>{false, false, true, true, true, true, true}), shown);
  // The reversed direction brings the checked rows to the front.
  msgs.SortList(std::vector<CNvxReportView::SORT_STATE_REALCOL>{{Msgs::ColShow, FALSE}});
  EXPECT_TRUE(msgs.GetRealItemChecked(msgs.ScreenItems().front()));
}

TEST_F(MessageBoxMngmtTest, UncheckingThenCancelKeepsTheBoxShownAndOkSuppressesIt) {
  const char* key = "Survey/Import/Overwrite";
  const CString section = kPrefix + key + "/";
  struct Case {
    int button;
    BOOL suppressedAfter;
  };
  // Cancel has to run first: it leaves the process-wide table as it was, whereas OK suppresses the
  // box, and the checks before the click would then fail in a later pass.
  const Case cases[] = {{IDCANCEL, FALSE}, {IDOK, TRUE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // A new dialog for each pass, so the second starts from a fresh working copy and not from the
    // change that was cancelled.
    ModelessDialog d(FALSE);
    ASSERT_NE(nullptr, d.opened.msgs);
    Msgs& msgs = *d.opened.msgs;
    const UINT real = rowOf(msgs, key);
    ASSERT_NE(static_cast<UINT>(-1), real);
    ASSERT_TRUE(msgs.CheckRealItem(real, FALSE, TRUE));
    PERSISTENT_MSG working;
    ASSERT_TRUE(d.dialog.GetWorkingTable().LookUpMessage(key, working));
    EXPECT_TRUE(working.bDoNotPrompt) << "the working copy took the change";
    EXPECT_FALSE(suppressed(key)) << "the program's table is untouched until OK";
    EXPECT_FALSE(hasValue(section, "DoNotPromptInFuture")) << "nothing written before OK";
    d.click(c.button);
    EXPECT_EQ(c.suppressedAfter, suppressed(key));
    if (c.button == IDOK) {
      // crudini ends its output with a line break, which is part of the expected text.
      EXPECT_EQ("1\n", crudini(section, "DoNotPromptInFuture"));
      EXPECT_EQ("6\n", crudini(section, "defaultvalue"));
      EXPECT_EQ("0\n", crudini(kPrefix + "Solo/", "DoNotPromptInFuture")) << "OK writes every box";
      // Asked for only when the box is suppressed. Otherwise the call would open a real message
      // box and the test would wait for an answer.
      if (suppressed(key)) {
        EXPECT_EQ(6, CNvxMessageBox::ShowMessage(nullptr, key, "")) << "answered unseen from now on";
      }
    } else {
      EXPECT_FALSE(hasValue(section, "DoNotPromptInFuture")) << "Cancel writes nothing";
    }
  }
}

// Answers the next modal dialog: runs what to do inside it, then presses the button.
void whileModal(const std::function<void(CNvxMessageBoxMngmtDialog&)>& inside, int button, bool& ran) {
  // A timer of zero fires as soon as an event loop runs, which here is the modal dialog's own. The
  // work and the button are copied into the callback, but ran is held by reference and must live
  // until the callback has run.
  QTimer::singleShot(0, [inside, button, &ran] {
    auto* dialog = dynamic_cast<CNvxMessageBoxMngmtDialog*>(QApplication::activeModalWidget());
    // When another modal window or none is active, nothing is pressed and ran stays false, so the
    // caller can tell that its checks were not made.
    if (!dialog) return;
    ran = true;
    inside(*dialog);
    // Runs even if an ASSERT inside the given work failed, because that leaves only the work's own
    // function. The button still ends the modal loop.
    if (auto* b = qobject_cast<QAbstractButton*>(dialog->GetDlgItem(button))) b->click();
  });
}

TEST_F(MessageBoxMngmtTest, OnlyHeldListsTheBoxesSuppressedWhenItOpenedAndKeepsAShownOne) {
  // The two boxes registered with suppression on; the other five must not appear in the dialog.
  const std::set<CString> held = {kPrefix + "Survey/Import/Duplicate/", kPrefix + "Station/Level/"};
  bool ran = false;
  // Must be scheduled before DoModal, which does not return until the dialog is closed.
  whileModal(
      [&held](CNvxMessageBoxMngmtDialog& dialog) {
        Opened opened = parts(dialog);
        ASSERT_NE(nullptr, opened.msgs);
        const HTREEITEM root = opened.tree->Items().GetChildItem(nullptr);
        EXPECT_EQ((std::vector<std::string>{"Station", "Survey"}), childTexts(*opened.tree, root));
        EXPECT_EQ(held, listedKeys(*opened.msgs));
        const UINT real = rowOf(*opened.msgs, "Station/Level");
        // From here "Station/Level" is no longer suppressed in the working copy, but it was when
        // the dialog opened.
        ASSERT_TRUE(opened.msgs->CheckRealItem(real, TRUE, TRUE));
        ASSERT_TRUE(opened.tree->SelectItem(treeItem(*opened.tree, {"Station"})));
        // Going to "Station" and back makes the view list the root's messages anew. Had the row
        // merely stayed on screen, this would not show that the list goes by the state at opening.
        ASSERT_TRUE(opened.tree->SelectItem(root));
        EXPECT_EQ(held, listedKeys(*opened.msgs)) << "a box shown again stays in the list";
      },
      IDOK, ran);
  CNvxMessageBoxMngmtDialog dialog;
  EXPECT_EQ(IDOK, dialog.DoModal(TRUE));
  // Without this check the test could pass over the expectations above unnoticed if the callback
  // never met the dialog.
  EXPECT_TRUE(ran);
  EXPECT_FALSE(suppressed("Station/Level"));
  EXPECT_TRUE(suppressed("Survey/Import/Duplicate"));
}

// The messages view alone, its row menus caught instead of shown.
class MenuCatchingView : public Msgs {
 public:
  std::vector<std::string> entries;
  // 1 or 0 for the check mark of the show entry in the last menu, -1 when there was no such entry
  // or no menu yet.
  int showChecked = -1;

 protected:
  // Takes the place of showing the menu, which would wait for a click. The commands are updated
  // first, because the check mark is set by that update and not when the menu is built. The menu
  // is handed over for good, so it is deleted here after its texts and state are read.
  void RunContextMenu(CNvxReportViewMenuPopUp* menu, CPoint) override {
    NvxUpdateMenuCommands(*menu, *this);
    entries.clear();
    for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
      std::string text;
      menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
      entries.push_back(text);
    }
    const UINT state = menu->GetMenuState(ID_SHOW_MSGBOX, MF_BYCOMMAND);
    showChecked = state == static_cast<UINT>(-1) ? -1 : ((state & MF_CHECKED) ? 1 : 0);
    delete menu;
  }
};

// Tests the messages view without dialog or tree: the request a tree selection would make is made
// directly through GetKeysFromLookupTable.
class MessageBoxMngmtMsgsViewTest : public MessageBoxMngmtTest {
 protected:
  void SetUp() override {
    MessageBoxMngmtTest::SetUp();
    // Copied after the base class has registered the boxes, so the view starts with the same seven
    // and its changes stay out of the process-wide table.
    table = *CNvxMessageBox::GetMessageBoxTable();
    ASSERT_TRUE(view.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 300), &parent, 4711));
    view.OnInitialUpdate();
  }
  // Declared before the view, so it is destroyed after it. A Qt parent deletes the children it
  // still has, and the view is a member that must not be deleted that way.
  QWidget parent;
  MenuCatchingView view;
  CNvxMessageBoxSettingsLookupTable table;
};

TEST_F(MessageBoxMngmtMsgsViewTest, WithoutATableTheListStaysEmptyAndAnUnchangedRequestKeepsTheRows) {
  view.GetKeysFromLookupTable(nullptr, FALSE, "", 4);
  EXPECT_EQ(0u, view.GetRealItemCount());
  // The last argument is the tree's item type, 3 for a first-level node such as "Survey". Three of
  // the registered keys lie below it.
  view.GetKeysFromLookupTable(&table, FALSE, "Survey", 3);
  ASSERT_EQ(3u, view.GetRealItemCount());
  const CNvxReportViewItem* first = view.GetRealItem(0);
  view.GetKeysFromLookupTable(&table, FALSE, "Survey", 3);
  // The same item object shows that the rows were not built again.
  EXPECT_EQ(first, view.GetRealItem(0)) << "the same request lists nothing again";
  view.GetKeysFromLookupTable(&table, TRUE, "Survey", 3);
  EXPECT_EQ(0u, view.GetRealItemCount()) << "nothing was held: the table was never held";
  table.HoldOrgValues();
  // Asks with another item type than the request before it. An equal request would be skipped, and
  // the values held since then would not be read. "Duplicate" is the one box below "Survey" that
  // was suppressed when they were held.
  view.GetKeysFromLookupTable(&table, TRUE, "Survey", 2);
  EXPECT_EQ(1u, view.GetRealItemCount());
}

TEST_F(MessageBoxMngmtMsgsViewTest, ShowMessageBoxTurnsTheSelectedRowsToTheOppositeOfTheClickedOne) {
  view.GetKeysFromLookupTable(&table, FALSE, "", 4);
  const UINT overwrite = rowOf(view, "Survey/Import/Overwrite");
  const UINT solo = rowOf(view, "Solo");
  const UINT level = rowOf(view, "Station/Level");
  ASSERT_TRUE(view.GetRealItemChecked(overwrite));
  ASSERT_FALSE(view.GetRealItemChecked(level));
  // "Station/Level" is left out of the selection on purpose, to see that the command passes it by.
  view.SetRealItemSelection(std::vector<UINT>{overwrite, solo}, FALSE);

  view.ShowRealItemContextMenu(overwrite, Msgs::ColMessage, 0, CPoint(0, 0));
  ASSERT_FALSE(view.entries.empty());
  EXPECT_EQ("Show Message-Box", view.entries.front());
  EXPECT_EQ(1, view.showChecked) << "the entry shows the clicked row's check mark";
  // The command follows the row the menu was opened on: it is checked, so the selected rows are
  // all unchecked, whatever their own marks were.
  ASSERT_TRUE(view.OnCmdMsg(Msgs::ID_SHOW_MSGBOX, CN_COMMAND, nullptr, nullptr));
  EXPECT_FALSE(view.GetRealItemChecked(overwrite));
  EXPECT_FALSE(view.GetRealItemChecked(solo));
  EXPECT_FALSE(view.GetRealItemChecked(level)) << "a row not selected keeps its mark";
  PERSISTENT_MSG msg;
  ASSERT_TRUE(table.LookUpMessage("Solo", msg));
  EXPECT_TRUE(msg.bDoNotPrompt) << "the check change reached the table";

  // Now the clicked row is unchecked and the selection still holds both rows, so the command
  // checks them again.
  view.ShowRealItemContextMenu(solo, Msgs::ColMessage, 0, CPoint(0, 0));
  EXPECT_EQ(0, view.showChecked);
  ASSERT_TRUE(view.OnCmdMsg(Msgs::ID_SHOW_MSGBOX, CN_COMMAND, nullptr, nullptr));
  EXPECT_TRUE(view.GetRealItemChecked(overwrite));
  ASSERT_TRUE(table.LookUpMessage("Solo", msg));
  EXPECT_FALSE(msg.bDoNotPrompt);
  EXPECT_FALSE(suppressed("Solo")) << "the program's table is not the view's";
}

TEST_F(MessageBoxMngmtMsgsViewTest, AllMessagesSuppressedOrShownFollowTheTable) {
  // A yes/no box whose answer is no button of it: suppressing it would answer with nothing.
  PERSISTENT_MSG noAnswer;
  // Built by hand and put into the view's own table, since none of the registered boxes has an
  // answer that its buttons do not offer.
  noAnswer.nType = kYesNo;
  noAnswer.nDefaultAnswer = 1;
  noAnswer.strMessage = "Yes or no?";
  ASSERT_TRUE(table.UpdateMessage("Survey/Import/Ask", noAnswer, FALSE));
  view.GetKeysFromLookupTable(&table, FALSE, "", 4);
  view.DoNotPromptInFutureAllMessages(TRUE);
  for (UINT real = 0; real < view.GetRealItemCount(); ++real) {
    const auto* item = dynamic_cast<const Msgs::CItem*>(view.GetRealItem(real));
    ASSERT_NE(nullptr, item);
    // True for the added box alone. It must stay shown when the rest are suppressed.
    const bool ask = item->GetFullKey() == kPrefix + "Survey/Import/Ask/";
    EXPECT_EQ(ask, view.GetRealItemChecked(real) != FALSE) << item->GetFullKey();
    // The mark on the row and the item's own state are kept separately from the caller's view, so
    // both are compared.
    EXPECT_EQ(ask, item->ShowMessage() != FALSE) << item->GetFullKey();
  }
  PERSISTENT_MSG msg;
  ASSERT_TRUE(table.LookUpMessage("Survey/Import/Overwrite", msg));
  // Suppressing must not replace the answer: this yes/no box would otherwise return something its
  // buttons cannot give.
  EXPECT_EQ(6, msg.nDefaultAnswer) << "a box without OK keeps its own answer";
  view.DoNotPromptInFutureAllMessages(FALSE);
  for (UINT real = 0; real < view.GetRealItemCount(); ++real) EXPECT_TRUE(view.GetRealItemChecked(real)) << real;
  // This box was suppressed from the start, so the call reaches earlier suppressions too and does
  // not just undo the one above.
  ASSERT_TRUE(table.LookUpMessage("Station/Level", msg));
  EXPECT_FALSE(msg.bDoNotPrompt);
}

TEST(MessageBoxMngmtItemTest, ATextColumnComparesItsTextThenTheColumnsToItsRight) {
  // No lookup table is given to the view, so the items have only the texts passed to them and no
  // check state to compare.
  Msgs owner;
  // After the key come the texts of columns 1 to 7. The two items differ in the key, the answer
  // and the check box text, and the first two columns that differ point in opposite directions.
  const Msgs::CItem a(&owner, "k1", "Survey", "Import", "", "", "Same text", "OK", "si");
  const Msgs::CItem b(&owner, "k2", "Survey", "Import", "", "", "Same text", "si", "no");
  struct Case {
    UINT col;
    int sign;
  };
  // Column 1 runs through equal levels and an equal message to the answer, where "OK" precedes
  // "si" because capitals come first. Column 7 has nothing to its right and compares "si" with
  // "no". Column 8 does not exist and counts as equal.
  const Case cases[] = {
      {0, 0},   // neither is shown: no table
      {1, -1},  // levels and text equal, "OK" before "si"
      {5, -1},
      {6, -1},
      {7, 1},  // only the check box text: "si" after "no"
      {8, 0},
  };
  for (const Case& c : cases) {
    const int result = a.OnCompareItem(static_cast<const CNvxReportViewItem*>(&b), c.col);
    // Reduces the result to -1, 0 or 1, as just its sign matters to the order.
    EXPECT_EQ(c.sign, (result > 0) - (result < 0)) << c.col;
  }
  EXPECT_EQ(0, a.OnCompareItem(static_cast<const CNvxReportViewItem*>(&a), 1));
}

}  // namespace
