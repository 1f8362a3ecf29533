// The editor's command table with an edit window open: every command is enabled under
// its rule, and the framework's commands that open windows or dialogs do so (Window New,
// printer setup, help).

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QTreeWidget>
#include <QPageSetupDialog>
#include <QTest>

#include "DraloFixture.h"
#include "format/editor/DraloCommands.h"
#include "format/editor/DraloDoc.h"
#include "format/editor/DraloViewEdit.h"
#include "format/editor/DraloViewTree.h"
#include "format/editor/MainFrame.h"
#include "format/editor/UTreeCtrl.h"
#include "format/engine/DocFormat.h"
#include "platform/fs/DiskFile.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/Printing.h"

namespace dralo::test {
namespace {

namespace ui = platform::ui;

constexpr int kMeasurementString = 11010001;

class CommandTableTest : public DraloAppTest {
 protected:
  // A function that returns a value cannot use ASSERT, so a failed open is recorded here and
  // callers must check for null. The document returned is the last in the list.
  CDraloDoc* OpenFixture() {
    EXPECT_NE(app_->OpenDocumentFile(WriteFixtureFormat()), nullptr);
    const auto documents = EditDocuments();
    return documents.empty() ? nullptr : documents.back();
  }
};

TEST_F(CommandTableTest, EveryCommandOfAnEditWindowIsEnabledUnderItsRule) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = OpenFixture();
  ASSERT_NE(document, nullptr);
  // Select first: the table below asks the tree for its answers once, while it is being built, and
  // they depend on this node being current.
  ASSERT_EQ(document->GetTreeView()->TreeCtrl()->SelectByData(kMeasurementString), 1);
  CDraloViewTree& tree = *document->GetTreeView();
  // Three rows take their expected value from the tree itself, so they check that the frame
  // reports what the view answers. The others are fixed to true.
  struct Rule {
    int id;
    bool enabled;
  } const rules[] = {
      {ui::ID_FILE_NEW, true},
      {ui::ID_FILE_OPEN, true},
      {ui::ID_FILE_CLOSE, true},
      {ui::ID_FILE_SAVE, true},
      {ui::ID_FILE_SAVE_AS, true},
      {ui::ID_FILE_PRINT_SETUP, true},
      {ui::ID_APP_EXIT, true},
      {ID_ASSIGN_APPLICATIONS, tree.CanAssignApplications()},
      {ID_POOL_LOAD, tree.CanUsePool()},
      {ID_POOL_SAVE, tree.CanUsePool()},
      {ID_FORMAT_EXPORT_PREVIEW, true},
      {ID_FORMAT_PROPERTIES, true},
      {ID_FORMAT_SETTINGS, true},
      {ID_VARIABLE_DEFAULTS, true},
      {ID_CLEAR_STRING, true},
      {ui::ID_WINDOW_NEW, true},
      {ui::ID_WINDOW_CASCADE, true},
      {ui::ID_WINDOW_TILE_HORZ, true},
      {ui::ID_WINDOW_ARRANGE, true},
      {ui::ID_APP_ABOUT, true},
      {ID_HELP, true},
      {ID_CONTEXT_HELP, true},
      {ID_HELP_INDEX, true},
      {ID_NEXT_PANE, true},
      {ID_PREV_PANE, true},
  };
  // From the tree and from the editor, which passes the format commands on to the tree.
  for (QWidget* focus : {static_cast<QWidget*>(tree.TreeWidget()),
                         static_cast<QWidget*>(&document->GetEditView()->Control())}) {
    focus->setFocus();
    for (const Rule& rule : rules)
      EXPECT_EQ(Frame().QueryCommand(rule.id).enabled, rule.enabled) << rule.id;
  }
  // Pins the value itself: if the tree refused and the frame agreed, the loop above would still
  // pass.
  EXPECT_TRUE(tree.CanAssignApplications());
}

TEST_F(CommandTableTest, WindowNewShowsTheFormatInASecondWindowWithItsOwnEditor) {
  ASSERT_TRUE(Start());
  CDraloDoc* document = OpenFixture();
  ASSERT_NE(document, nullptr);
  // Taken before the command, because GetTreeView answers with the new window's tree afterwards.
  CDraloViewTree* first = document->GetTreeView();
  ASSERT_TRUE(Frame().ExecuteCommand(ui::ID_WINDOW_NEW));
  ASSERT_EQ(Frame().MdiArea()->subWindowList().size(), 2);
  ASSERT_EQ(document->Views().size(), 2u);
  CDraloViewTree* second = document->GetTreeView();
  ASSERT_NE(second, first);
  ASSERT_NE(second->Editor(), first->Editor());
  EXPECT_EQ(second->TreeCtrl()->SelectByData(kMeasurementString), 1);
  // The first tree is selected last on purpose. If it drove the second editor, that editor would
  // now show 14000000 and the check on second would fail.
  EXPECT_EQ(first->TreeCtrl()->SelectByData(14000000), 1);
  // The first window's tree drives its own editor, not the new one's.
  EXPECT_EQ(first->Editor()->BlockId(), 14000000);
  EXPECT_EQ(second->Editor()->BlockId(), kMeasurementString);
  // Typed into the second window, stored by the save.
  QTextCursor cursor = second->Editor()->Control().textCursor();
  // At position 0 the typed X lands in front, so "PT ..." becomes "XPT ...".
  cursor.setPosition(0);
  second->Editor()->Control().setTextCursor(cursor);
  QTest::keyClicks(&second->Editor()->Control(), QStringLiteral("X"));
  const std::string path = suite_.file("two-windows.frt");
  // No other node is chosen after typing, so the save itself has to collect the text still in the
  // editor. The checks below look at the format in memory and at the bytes written.
  ASSERT_TRUE(document->OnSaveDocument(path));
  std::string text, codes, applications;
  ASSERT_TRUE(document->GetFormat()->DescribeFormatString(kMeasurementString, text, codes, applications, nullptr));
  EXPECT_EQ(text, "XPT %12.3lf %-8.5s");
  // The quotes in the search make the whole string match, not just a part of a longer one.
  EXPECT_NE(ReadBytes(path).find("\"XPT %12.3lf %-8.5s\""), std::string::npos);
}

TEST_F(CommandTableTest, PrinterSetupWorksOnThePrinterThePrintDialogStartsFrom) {
  ASSERT_TRUE(Start());
  bool shown = false;
  QTimer answer;
  answer.setSingleShot(true);
  // The command below does not return while the dialog is open, so its answer is prepared
  // beforehand and runs inside the dialog's own event loop.
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // Set only once a dialog of the right type was found; the last check of the test relies on it.
    shown = true;
    EXPECT_EQ(dialog->printer(), &ui::applicationPrinter());
    // Ends the dialog without accepting any setting, which lets ExecuteCommand return.
    dialog->reject();
  });
  // A zero timer still waits for an event loop, so it cannot fire before the command has started.
  answer.start(0);
  EXPECT_TRUE(Frame().ExecuteCommand(ui::ID_FILE_PRINT_SETUP));
  EXPECT_TRUE(shown);
}

TEST_F(CommandTableTest, HelpSaysWhichHelpFileIsMissing) {
  ASSERT_TRUE(Start());
  for (int command : {ID_HELP, ID_CONTEXT_HELP, ID_HELP_INDEX}) {
    // Each command is counted by itself: without clearing, the second would find two messages
    // instead of one.
    prompt_.clear();
    EXPECT_TRUE(Frame().ExecuteCommand(command)) << command;
    // ASSERT, because front() on an empty list would be undefined.
    ASSERT_EQ(prompt_.shown().size(), 1u) << command;
    EXPECT_NE(prompt_.shown().front().text.find(platform::fs::shownPath(app_->HelpFilePath())), std::string::npos);
    EXPECT_NE(prompt_.shown().front().text.find("Dralo.hlp"), std::string::npos);
  }
}

}  // namespace
}  // namespace dralo::test
