// The format-string dialogs and the string pool window, driven through their controls:
// assigning applications, the format's properties, and pooling a string, loading it
// after a restart, its information texts and deleting it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "DraloFixture.h"
#include "format/editor/AssignApplicationDlg.h"
#include "format/editor/DraloCommands.h"
#include "format/editor/DraloDoc.h"
#include "format/editor/DraloEditControl.h"
#include "format/editor/DraloViewEdit.h"
#include "format/editor/DraloViewTree.h"
#include "format/editor/FormatPropertiesDlg.h"
#include "format/editor/FormatStringInfoDlg.h"
#include "format/editor/InsertVariableDlg.h"
#include "format/editor/MainFrame.h"
#include "format/editor/StringPoolDlg.h"
#include "format/editor/UTreeCtrl.h"
#include "format/engine/DocFormat.h"
#include "format/engine/FormatStringPool.h"
#include "format/engine/FrtFormatString.h"
#include "platform/text/qt/QtText.h"

namespace dralo::test {
namespace {

namespace prompt = platform::prompt;

// Sends a real mouse press and release, as a user would. Qt drops clicks on a disabled button
// without a word, so the enabled check turns such a click into a reported failure. The ASSERTs
// return from this helper only: the calling test records the failure and runs on.
void Click(platform::ui::Dialog& dialog, int id) {
  auto* button = qobject_cast<QPushButton*>(dialog.GetDlgItem(id));
  ASSERT_NE(button, nullptr) << id;
  ASSERT_TRUE(button->isEnabled()) << id;
  QTest::mouseClick(button, Qt::LeftButton);
}

// Reads the rows in display order, so comparisons with a QStringList check the order too. An id
// that is no list widget gives the same empty result as a list without rows.
QStringList Entries(platform::ui::Dialog& dialog, int id) {
  QStringList texts;
  if (auto* list = qobject_cast<QListWidget*>(dialog.GetDlgItem(id)))
    for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
  return texts;
}

// Requires one exact match, so a text that is missing or listed twice fails here and not later as
// a wrong move.
void Choose(platform::ui::Dialog& dialog, int id, const char* text) {
  auto* list = qobject_cast<QListWidget*>(dialog.GetDlgItem(id));
  ASSERT_NE(list, nullptr);
  const auto found = list->findItems(QString::fromUtf8(text), Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1) << text;
  list->setCurrentItem(found.front());
}

class FormatDialogsTest : public DraloAppTest {
 protected:
  // Writes the fixture format under the given name, opens it and takes the last document of the
  // list, so that a second call answers the second file. Returning a pointer rules out ASSERT
  // here; callers check for null themselves.
  CDraloDoc* Open(const std::string& name = "edit.frt") {
    const std::string path = WriteFixtureFormat(name);
    EXPECT_NE(app_->OpenDocumentFile(path), nullptr);
    const auto documents = EditDocuments();
    return documents.empty() ? nullptr : documents.back();
  }
  // Tree nodes are found by the number they carry. Exactly one match is required, since the
  // commands under test act on the selected node.
  static void Select(CDraloViewTree& tree, int blockId) { ASSERT_EQ(tree.TreeCtrl()->SelectByData(blockId), 1); }
  // Asks the document's format, not a dialog or the tree, so it shows what was really stored. The
  // answer is a run of three-digit numbers without separators: "101102" is 101 followed by 102.
  static std::string Applications(CDraloDoc& document, int blockId) {
    std::string text, codes, applications;
    document.GetFormat()->DescribeFormatString(blockId, text, codes, applications, nullptr);
    return applications;
  }
};

// Walks through nodes of different kinds and holds the frame's command state and the tree's
// context menu against the same expected row, so the two cannot drift apart.
TEST_F(FormatDialogsTest, FormatCommandsAreEnabledByTheSelection) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = Open();
  ASSERT_NE(document, nullptr);
  CDraloViewTree& tree = *document->GetTreeView();
  // The last three digits of a definition's node number count its strings: 11010003 is string 3
  // under 11010000. Pool commands need a single string or the file header. Assigning looks at the
  // whole definition: 11010003 is empty itself but allows it because a sibling has text, while
  // 11011001 does not because no string of its block has any.
  const struct {
    int node;
    bool pool;
    bool assign;
  } cases[] = {
      {3, false, false},         // the output section
      {11010000, false, true},   // a definition whose strings have text
      {11010001, true, true},    // an output string
      {11010003, true, true},    // an empty string of the same definition
      {11012000, false, true},   // block 12: its string 1 has text
      {11011001, true, false},   // block 11: no string has text
      {21012001, true, false},   // an input string
      {14000000, true, false},   // the file header
  };
  for (const auto& c : cases) {
    // Adds the node number to each failure below, which otherwise would not tell which row it came
    // from.
    SCOPED_TRACE(c.node);
    Select(tree, c.node);
    EXPECT_EQ(Frame().QueryCommand(ID_POOL_LOAD).enabled, c.pool);
    EXPECT_EQ(Frame().QueryCommand(ID_POOL_SAVE).enabled, c.pool);
    EXPECT_EQ(Frame().QueryCommand(ID_ASSIGN_APPLICATIONS).enabled, c.assign);
    EXPECT_TRUE(Frame().QueryCommand(ID_FORMAT_PROPERTIES).enabled);
    // Built anew for each row, after the selection, so that its entries reflect the current node.
    // Each action carries its command number as data, which ties it to the columns of the table.
    std::unique_ptr<QMenu> menu = tree.BuildContextMenu();
    for (QAction* action : menu->actions()) {
      const int id = action->data().toInt();
      if (id == ID_POOL_LOAD || id == ID_POOL_SAVE) EXPECT_EQ(action->isEnabled(), c.pool) << id;
      if (id == ID_ASSIGN_APPLICATIONS) EXPECT_EQ(action->isEnabled(), c.assign);
    }
  }
  // From the editor, with the focus there, the same commands act as from the tree.
  Select(tree, 11010001);
  document->GetEditView()->Control().setFocus();
  EXPECT_TRUE(Frame().QueryCommand(ID_POOL_SAVE).enabled);
}

TEST_F(FormatDialogsTest, TheVariableListFollowsItsEditWindow) {
  ASSERT_TRUE(Start());
  CDraloDoc* first = Open("first.frt");
  ASSERT_NE(first, nullptr);
  Select(*first->GetTreeView(), 11010001);
  ASSERT_NE(first->GetTreeView()->VariableList(), nullptr);
  EXPECT_TRUE(first->GetTreeView()->VariableList()->isVisible());
  CDraloDoc* second = Open("second.frt");
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, first);
  // Opening the second document activates its window, and the first one's list must hide with the
  // loss of activation though its document stays open.
  EXPECT_FALSE(first->GetTreeView()->VariableList()->isVisible());
  // Goes back by window activation alone, without selecting a node again: the list has to return
  // by itself.
  Frame().MdiArea()->activatePreviousSubWindow();
  EXPECT_TRUE(first->GetTreeView()->VariableList()->isVisible());
}

// Moves on string 1 of the measurements (Survey and FreeStation assigned; Area belongs to
// string 2) and string 2, then OK or Cancel.
void MoveApplications(CAssignApplicationDlg& dialog) {
  using D = CAssignApplicationDlg;
  // Runs twice in the test below, and both runs expect the same starting lists. The second run
  // therefore also proves that Cancel in the first one put everything back.
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("配置应用软件"));
  EXPECT_EQ(dialog.GetDlgItemText(D::IDC_STRINGS), QString::fromUtf8("输出格式字串 1"));
  EXPECT_EQ(Entries(dialog, D::IDC_ASSIGNED), QStringList({"Survey", "FreeStation"}));
  // Area serves string 2 and is offered nowhere else.
  EXPECT_EQ(Entries(dialog, D::IDC_AVAILABLE), QStringList({"TieDistance", "Road"}));
  // Add appends at the end and Remove closes the gap: Survey, FreeStation becomes Survey,
  // FreeStation, TieDistance and then FreeStation, TieDistance.
  Choose(dialog, D::IDC_AVAILABLE, "TieDistance");
  Click(dialog, D::IDC_ADD);
  Choose(dialog, D::IDC_ASSIGNED, "Survey");
  Click(dialog, D::IDC_REMOVE);
  EXPECT_EQ(Entries(dialog, D::IDC_ASSIGNED), QStringList({"FreeStation", "TieDistance"}));
  auto* strings = qobject_cast<QComboBox*>(dialog.GetDlgItem(D::IDC_STRINGS));
  ASSERT_EQ(strings->count(), 2);
  strings->setCurrentIndex(1);
  // Qt emits activated only when a user picks an entry, not on setCurrentIndex, so the signal is
  // sent by hand to make the dialog switch strings.
  emit strings->activated(1);
  EXPECT_EQ(Entries(dialog, D::IDC_ASSIGNED), QStringList({"Area"}));
  // The moves on string 1 show here before OK: Survey was given up and is on offer again, while
  // TieDistance is now taken and has gone from the list.
  EXPECT_EQ(Entries(dialog, D::IDC_AVAILABLE), QStringList({"Survey", "Road"}));
  Click(dialog, D::IDC_REMOVE_ALL);
  EXPECT_TRUE(Entries(dialog, D::IDC_ASSIGNED).isEmpty());
}

// Makes the same moves twice, first cancelled and then accepted, and compares tree icons, stored
// numbers and the modified flag after each.
TEST_F(FormatDialogsTest, AssigningApplicationsWritesThreeDigitTextsAndCancelRestoresTheIcons) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = Open();
  ASSERT_NE(document, nullptr);
  CDraloViewTree& tree = *document->GetTreeView();
  CUTreeCtrl& icons = *tree.TreeCtrl();
  Select(tree, 11010001);

  // The second callback opens the dialog and stays inside ExecuteCommand while the first one works
  // the controls. The first must therefore end the dialog, here with reject(), before the checks
  // below can run.
  WithModal<CAssignApplicationDlg>(
      [&](CAssignApplicationDlg& dialog) {
        MoveApplications(dialog);
        // The tree follows before OK.
        EXPECT_EQ(icons.GetItemImage(11010002), kImageSlotText);
        dialog.reject();
      },
      [&] { ASSERT_TRUE(Frame().ExecuteCommand(ID_ASSIGN_APPLICATIONS)); });
  // Cancel has to undo the icon already changed in the tree as well as the lists, and must not
  // mark the document as modified.
  EXPECT_EQ(icons.GetItemImage(11010002), kImageSlotApplications);
  EXPECT_EQ(Applications(*document, 11010001), "101102");
  EXPECT_EQ(Applications(*document, 11010002), "103");
  EXPECT_FALSE(document->IsModified());

  WithModal<CAssignApplicationDlg>(
      [&](CAssignApplicationDlg& dialog) {
        MoveApplications(dialog);
        dialog.accept();
      },
      [&] { ASSERT_TRUE(Frame().ExecuteCommand(ID_ASSIGN_APPLICATIONS)); });
  // Survey is 101, FreeStation 102, Area 103 and TieDistance 104. String 1 went from 101, 102 to
  // 102, 104, and string 2 lost its only number, which leaves an empty text and the plain text
  // icon.
  EXPECT_EQ(Applications(*document, 11010001), "102104");
  EXPECT_EQ(Applications(*document, 11010002), "");
  EXPECT_EQ(icons.GetItemImage(11010002), kImageSlotText);
  EXPECT_TRUE(document->IsModified());
  // The editor keeps the new applications of its string when it stores it.
  std::string text, codes, applications;
  ASSERT_TRUE(document->GetEditView()->GetFormatString(text, codes, applications));
  EXPECT_EQ(applications, "102104");
}

// Takes the texts through a full round: dialog, document, file, a new document and the dialog
// again. The Chinese texts also check that the file's encoding carries them both ways.
TEST_F(FormatDialogsTest, PropertiesEditsSurviveCloseAndReopen) {
  ASSERT_TRUE(Start());
  // A name longer than the 15 characters the original's field held must not block OK.
  const std::string name = "一个很长的格式名称用于属性.frt";
  CDraloDoc* document = Open(name);
  ASSERT_NE(document, nullptr);
  using D = CFormatPropertiesDlg;
  WithModal<CFormatPropertiesDlg>(
      [&](CFormatPropertiesDlg& dialog) {
        // The title shows the format's name without the .frt extension.
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("属性 -一个很长的格式名称用于属性"));
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_APPLICATION), QStringLiteral("Dralo"));
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_KIND), QString::fromUtf8("输出格式"));
        EXPECT_FALSE(dialog.GetDlgItem(D::IDC_NAME)->isEnabled());
        dialog.SetDlgItemText(D::IDC_APPLICATION, QString::fromUtf8("测量员"));
        dialog.SetDlgItemText(D::IDC_COMPANY, QString::fromUtf8("测绘公司"));
        dialog.SetDlgItemText(D::IDC_COMMENT, QString::fromUtf8("导线测量"));
        dialog.accept();
      },
      [&] { ASSERT_TRUE(Frame().ExecuteCommand(ID_FORMAT_PROPERTIES)); });
  EXPECT_TRUE(document->IsModified());
  const std::string path = suite_.file(name);
  ASSERT_TRUE(document->DoSave(path, false));
  ASSERT_TRUE(Frame().ExecuteCommand(platform::ui::ID_FILE_CLOSE));
  // The old document must be gone before the file is opened again; otherwise the texts read below
  // could come from memory and prove nothing about the file.
  ASSERT_TRUE(EditDocuments().empty());

  ASSERT_NE(app_->OpenDocumentFile(path), nullptr);
  WithModal<CFormatPropertiesDlg>(
      [&](CFormatPropertiesDlg& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_APPLICATION), QString::fromUtf8("测量员"));
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_COMPANY), QString::fromUtf8("测绘公司"));
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_COMMENT), QString::fromUtf8("导线测量"));
        dialog.reject();
      },
      [&] { ASSERT_TRUE(Frame().ExecuteCommand(ID_FORMAT_PROPERTIES)); });
  // Looking at the properties and leaving with Cancel must not count as a change.
  EXPECT_FALSE(EditDocuments().back()->IsModified());
}

// Follows one string through two runs of the program: saved from string 1, loaded into string 2
// after a restart, then edited and deleted in the pool window.
TEST_F(FormatDialogsTest, PooledStringIsSavedAtomicallyAndLoadedAfterARestart) {
  using D = CStringPoolDlg;
  const std::string name = "测点串";
  ASSERT_TRUE(Start());
  std::string poolPath;
  {
    // The block ends the life of the document and tree pointers before Stop() below, which ends
    // the program they belong to. Only poolPath is kept for later.
    CDraloDoc* document = Open();
    ASSERT_NE(document, nullptr);
    CDraloViewTree& tree = *document->GetTreeView();
    Select(tree, 11010001);
    poolPath = app_->m_pStringPool->GetFilePath();
    WithModal<CStringPoolDlg>(
        [&](CStringPoolDlg& dialog) {
          // One button serves both commands: its label is Save here and Load when the window is
          // opened by ID_POOL_LOAD.
          EXPECT_EQ(dialog.GetDlgItemText(D::IDC_ACTION), QString::fromUtf8("(S)保存"));
          EXPECT_EQ(dialog.GetDlgItemText(D::IDC_POOL_COUNT), QStringLiteral("0"));
          EXPECT_FALSE(dialog.GetDlgItem(D::IDC_TEMPLATES)->isEnabled());
          // A name the pool's 127-byte field cannot hold is refused.
          auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(D::IDC_NAME));
          // Each of these characters takes two bytes in GBK, so 63 of them (126 bytes) would fit
          // and 64 (128 bytes) are just too many.
          edit->setText(QString(64, QChar(0x6D4B)));
          // setText does not emit textEdited, which Qt keeps for typing, so the test sends it to
          // let the dialog react as to a user.
          emit edit->textEdited(edit->text());
          prompt_.clear();
          Click(dialog, D::IDC_ACTION);
          EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{6});
          EXPECT_TRUE(dialog.isVisible());
          // So is a name that would break the list's line.
          edit->setText(QStringLiteral("a\nb"));
          prompt_.clear();
          Click(dialog, D::IDC_ACTION);
          EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{6});
          EXPECT_TRUE(dialog.isVisible());
          edit->setText(QString::fromUtf8(name.c_str()));
          emit edit->textEdited(edit->text());
          Click(dialog, D::IDC_ACTION);
        },
        [&] { ASSERT_TRUE(Frame().ExecuteCommand(ID_POOL_SAVE)); });
    EXPECT_EQ(app_->m_pStringPool->GetCount(), 1);
  }
  // Written at once, by a rename: no temporary file is left beside it.
  const std::string bytes = ReadBytes(poolPath);
  // Read while the program still runs, so the bytes come from the save itself and not from the
  // write at the program's end.
  ASSERT_FALSE(bytes.empty());
  // The pool file holds GBK while the literals in this source are UTF-8, hence the conversion
  // before the search.
  EXPECT_NE(bytes.find(platform::text::toGbk(QString::fromUtf8(name.c_str()))), std::string::npos);
  const std::filesystem::path folder = std::filesystem::path(poolPath).parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    EXPECT_TRUE(entry.path().filename() == "pool.dat" || entry.path().extension() != ".tmp") << entry.path();

  Stop();
  // A second run starts in the same test, so the flag that marks the program as ended has to be
  // taken back.
  stopped_ = false;
  prompt_.clear();  // the answers the shut-down did not use
  ASSERT_TRUE(Start());
  CDraloDoc* document = Open();
  ASSERT_NE(document, nullptr);
  CDraloViewTree& tree = *document->GetTreeView();
  // Deliberately not the string that was saved: the text found in the editor later can then only
  // have come from the pool.
  Select(tree, 11010002);
  // Queued before the dialog opens, because the question comes up inside the modal call, where the
  // click waits for its answer.
  prompt_.queue(prompt::Answer::Yes);  // replace the edited string
  WithModal<CStringPoolDlg>(
      [&](CStringPoolDlg& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_ACTION), QString::fromUtf8("加载"));
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_TEMPLATES), QStringLiteral("OstraD_Basic"));
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_BLOCK_TYPES), QStringLiteral("Measurements"));
        EXPECT_EQ(Entries(dialog, D::IDC_STRINGS), QStringList({QString::fromUtf8(name.c_str())}));
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_POOL_COUNT), QStringLiteral("1"));
        // The two variables are the ones in the text checked below, «斜距» and «点号».
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_VARIABLES), QStringLiteral("2"));
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_ACTION + 0), QString::fromUtf8("加载"));
        EXPECT_EQ(dialog.GetDlgItem(D::IDC_DELETE)->toolTip(), QString::fromUtf8("从池中删除格式字串。"));
        Click(dialog, D::IDC_ACTION);
      },
      [&] { ASSERT_TRUE(Frame().ExecuteCommand(ID_POOL_LOAD)); });
  CDraloViewEdit& editor = *document->GetEditView();
  // String 2 now shows the text of string 1, and both the editor and the document count as
  // modified, since the load replaced an edited string.
  EXPECT_EQ(editor.Control().toPlainText(), QString::fromUtf8("PT·«斜距»·«点号»"));
  EXPECT_TRUE(editor.IsModified());
  EXPECT_TRUE(document->IsModified());

  // The information dialog edits the pooled string's texts.
  WithModal<CStringPoolDlg>(
      [&](CStringPoolDlg& dialog) {
        // A second modal dialog inside the first: the click on the information button returns only
        // after the inner callback has accepted.
        WithModal<CFormatStringInfoDlg>(
            [&](CFormatStringInfoDlg& info) {
              using I = CFormatStringInfoDlg;
              EXPECT_EQ(info.GetDlgItemText(I::IDC_NAME), QString::fromUtf8(name.c_str()));
              EXPECT_EQ(info.GetDlgItemText(I::IDC_AUTHOR), QStringLiteral("Dralo"));
              EXPECT_EQ(info.GetDlgItemText(I::IDC_TEMPLATE), QStringLiteral("OstraD_Basic"));
              info.SetDlgItemText(I::IDC_AUTHOR, QString::fromUtf8("李四"));
              info.SetDlgItemText(I::IDC_DESCRIPTION, QString::fromUtf8("测点输出"));
              info.accept();
            },
            [&] { Click(dialog, D::IDC_INFO); });
        FrtFormatString* pooled = nullptr;
        // The pool looks strings up by their GBK name. In the descriptions, index 1 is the
        // description text and index 2 the author.
        ASSERT_EQ(app_->m_pStringPool->Get(platform::text::toGbk(QString::fromUtf8(name.c_str())), pooled), 1);
        EXPECT_EQ(pooled->GetDescriptions()[2], platform::text::toGbk(QString::fromUtf8("李四")));
        EXPECT_EQ(pooled->GetDescriptions()[1], platform::text::toGbk(QString::fromUtf8("测点输出")));
        EXPECT_TRUE(app_->m_pStringPool->IsChanged());
        // Delete asks first; No keeps the string.
        prompt_.queue(prompt::Answer::No);
        Click(dialog, D::IDC_DELETE);
        EXPECT_EQ(Entries(dialog, D::IDC_STRINGS).size(), 1);
        prompt_.queue(prompt::Answer::Yes);
        Click(dialog, D::IDC_DELETE);
        EXPECT_TRUE(Entries(dialog, D::IDC_STRINGS).isEmpty());
        EXPECT_EQ(dialog.GetDlgItemText(D::IDC_POOL_COUNT), QStringLiteral("0"));
        // With the last string deleted nothing is left to load, so the action button must go grey.
        EXPECT_FALSE(dialog.GetDlgItem(D::IDC_ACTION)->isEnabled());
        Click(dialog, D::IDC_CLOSE);
      },
      [&] {
        FrtFormatString* pooled = nullptr;
        // Checks that the load above took a copy: the string is still in the pool and can be
        // loaded again.
        ASSERT_EQ(app_->m_pStringPool->Get(platform::text::toGbk(QString::fromUtf8(name.c_str())), pooled), 1);
        ASSERT_TRUE(Frame().ExecuteCommand(ID_POOL_LOAD));
      });
  EXPECT_EQ(app_->m_pStringPool->GetCount(), 0);
  // The deletion has so far changed only the pool in memory; the flag is what gets it written
  // later.
  EXPECT_TRUE(app_->m_pStringPool->IsChanged());
}

// A pool file that cannot be replaced (a folder stands in its place) is reported: the
// window says the pool could not be read (1251), the save that the pool could not be saved
// (32 of the window texts); the string stays in the pool, to be written when the pool is
// saved next.
TEST_F(FormatDialogsTest, APoolThatCannotBeWrittenSaysSo) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = Open();
  ASSERT_NE(document, nullptr);
  Select(*document->GetTreeView(), 11010001);
  const std::string poolPath = app_->m_pStringPool->GetFilePath();
  // The pool file must not exist yet, or no folder could be made at its path.
  ASSERT_FALSE(std::filesystem::exists(poolPath));
  // A file cannot be renamed onto a folder, so the replacing step of the save fails for root too,
  // whom file permissions would not stop.
  std::filesystem::create_directory(poolPath);
  prompt_.clear();
  WithModal<CStringPoolDlg>(
      [&](CStringPoolDlg& dialog) {
        auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CStringPoolDlg::IDC_NAME));
        edit->setText(QStringLiteral("kept"));
        emit edit->textEdited(edit->text());
        Click(dialog, CStringPoolDlg::IDC_ACTION);
      },
      [&] { ASSERT_TRUE(Frame().ExecuteCommand(ID_POOL_SAVE)); });
  // The order follows the steps: 1251 as the window opens and reads the pool, 32 when the button
  // tries to save. The list was cleared before the window opened so that both are caught.
  EXPECT_EQ(prompt_.shownIds(), (std::vector<unsigned>{1251, 32}));
  EXPECT_TRUE(std::filesystem::is_directory(poolPath));
  EXPECT_EQ(app_->m_pStringPool->GetCount(), 1);
  // Clears the path again, so that the end of the program, which writes a changed pool, does not
  // meet the folder.
  std::filesystem::remove(poolPath);
}

// Needs no Start(): the dialog works on a plain record handed to it, without the application or a
// pool.
TEST_F(FormatDialogsTest, InformationDialogKeepsItsTextsAndFillsAnEmptyDate) {
  CFormatStringInfo record;
  record.m_strName = "A";
  record.m_strAuthor = "Dralo";
  CFormatStringInfoDlg dialog(&record, nullptr);
  WithModal<CFormatStringInfoDlg>(
      [&](CFormatStringInfoDlg& shown) {
        EXPECT_FALSE(shown.GetDlgItemText(CFormatStringInfoDlg::IDC_DATE).isEmpty());
        // 64 Chinese characters are 128 bytes: more than the pool's field holds.
        shown.SetDlgItemText(CFormatStringInfoDlg::IDC_AUTHOR, QString(64, QChar(0x6D4B)));
        // The refused OK leaves the dialog open, so the same modal call goes on with a shorter
        // author. Only the second accept() ends it, and DoModal answers IDOK.
        shown.accept();
        EXPECT_TRUE(shown.isVisible());
        shown.SetDlgItemText(CFormatStringInfoDlg::IDC_AUTHOR, QStringLiteral("B"));
        shown.accept();
      },
      [&] { EXPECT_EQ(dialog.DoModal(), platform::ui::IDOK); });
  EXPECT_EQ(record.m_strAuthor, "B");
  // The record came in without a date; the one the dialog filled in for display is stored by OK,
  // though the user never touched it.
  EXPECT_FALSE(record.m_strCreationDate.empty());
}

}  // namespace
}  // namespace dralo::test
