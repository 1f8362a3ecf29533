// Save, Save As, Save All and the close question of the panes on real code-list files.

#include "PaneHost.h"

#include "platform/fs/DriveMap.h"
#include "platform/registry/AppProfile.h"
#include "platform/text/qt/QtText.h"

#include <QApplication>
#include <QPrinter>
#include "platform/ui/Printing.h"
#include "tools/testsupport/TestSupport.h"
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kdrtest {
namespace {

using platform::prompt::Answer;

class Saving : public PaneTest {
 protected:
  std::string folder() const { return folder_.path() + "/代码表"; }
  // The folder Save As has remembered in the profile. Tests compare it with folder() to see that
  // it was kept, even where the store itself was refused.
  std::string savedFolder() const {
    return platform::registry::getProfileString("CDlgSaveAsCodelist", "FolderName");
  }
  // Two new code lists typed into the code-list pane.
  void typeTwoNewLists() {
    show(*codelists);
    type(*codelists, 2, 1, "One");
    // Row 2 is the empty row that follows the first list; a name typed there makes a second list.
    type(*codelists, 2, 2, "Two");
    ASSERT_EQ(manager->GetCountOfCodelist(), 2u);
  }
};

TEST_F(Saving, SaveAsStoresTheNewListUnderTheChosenTitleAndSaveRewritesItWithoutADialog) {
  build();
  show(*codelists);
  type(*codelists, 2, 1, "One");
  FileDialogScripts dialogs;
  // The script has to be queued before the command runs, since RunCommand does not return until
  // the dialog it opens is closed.
  dialogs.choose(folder() + "/道路.crf");
  codelists->RunCommand(57603);
  EXPECT_EQ(dialogs.shown(), 1);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder() + "/道路.crf"));
  EXPECT_EQ(savedFolder(), folder());
  // The list has taken the file's title, so One is now 道路. The manager is given names in GBK while
  // cell() returns UTF-8, hence gbk() here and the plain literal in the grid check below.
  manager->SetCurrentCodelist(gbk("道路"));
  EXPECT_FALSE(manager->IsCurrentCodelistNew());
  EXPECT_FALSE(manager->IsCurrentCodelistChanged());
  EXPECT_EQ(cell(*codelists, 2, 1), "道路");
  EXPECT_EQ(std::count(tree->calls.begin(), tree->calls.end(), "SaveSpreadColWidthes"), 1);

  // Save of a changed stored list: no dialog, the file is rewritten.
  type(*codelists, 3, 1, "Surveyor");
  ASSERT_TRUE(manager->IsCurrentCodelistChanged());
  codelists->RunCommand(57603);
  // shown() counts from the construction of dialogs, so a count that is still 1 means this second
  // command opened no dialog.
  EXPECT_EQ(dialogs.shown(), 1);
  EXPECT_FALSE(manager->IsCurrentCodelistChanged());
}

TEST_F(Saving, SaveAllOffersTheSecondNewListAfterTheFirstIsCancelledAndAnswersNotAllSaved) {
  build();
  typeTwoNewLists();
  FileDialogScripts dialogs;
  // Scripts are used in the order of the dialogs: the cancel meets the one for One, the path the
  // one for Two. SaveAll must go on after the cancel and still answer 0, because One remains new.
  dialogs.cancel();
  dialogs.choose(folder() + "/Two.crf");
  EXPECT_EQ(codelists->SaveAll(), 0);
  EXPECT_EQ(dialogs.shown(), 2);
  EXPECT_FALSE(std::filesystem::exists(folder() + "/One.crf"));
  EXPECT_TRUE(std::filesystem::is_regular_file(folder() + "/Two.crf"));
  manager->SetCurrentCodelist("One");
  EXPECT_TRUE(manager->IsCurrentCodelistNew());
  manager->SetCurrentCodelist("Two");
  EXPECT_FALSE(manager->IsCurrentCodelistNew());

  // Both stored: all saved.
  dialogs.choose(folder() + "/One.crf");
  // Only One is still new, so one script is enough. A dialog for Two would find the queue empty
  // and show up in unexpected().
  EXPECT_EQ(codelists->SaveAll(), 1);
  EXPECT_EQ(dialogs.unexpected(), 0);
}

TEST_F(Saving, CloseQuestionKeepsTheWindowUnlessEveryListIsStored) {
  struct Case {
    const char* name;
    Answer answer;
    bool cancelSaveAs;
    bool mayClose;
  } cases[] = {
      {"Yes, Save As cancelled", Answer::Yes, true, false},
      {"Yes, both stored", Answer::Yes, false, true},
      {"No", Answer::No, false, true},
      {"Cancel", Answer::Cancel, false, false},
  };
  for (const Case& c : cases) {
    // Each case starts from a new manager and new panes, so lists stored or left unsaved by the
    // case before do not count.
    build();
    typeTwoNewLists();
    FileDialogScripts dialogs;
    // Only Yes leads to Save As dialogs, so the No and Cancel cases queue no scripts. In both Yes
    // cases Two gets stored; the cancelled dialog for One is what keeps the window open in the
    // first.
    if (c.answer == Answer::Yes) {
      if (c.cancelSaveAs) {
        dialogs.cancel();
      } else {
        dialogs.choose(folder() + "/One.crf");
      }
      dialogs.choose(folder() + "/Two.crf");
    }
    // Drops whatever was shown during build and typing, so that the count of one below stands for
    // the close question alone.
    prompt_.clear();
    prompt_.queue(c.answer);
    EXPECT_EQ(codelists->CanCloseWindow(), c.mayClose) << c.name;
    ASSERT_EQ(prompt_.shownIds().size(), 1u) << c.name;
    EXPECT_EQ(prompt_.shown()[0].text, "Do you want to save？") << c.name;
    EXPECT_EQ(prompt_.shown()[0].caption, "Kdr") << c.name;
    // Removed so that the next case finds no file of that name when it saves. A file the case
    // never wrote is no error: remove just returns false.
    std::filesystem::remove(folder() + "/One.crf");
    std::filesystem::remove(folder() + "/Two.crf");
  }
}

TEST_F(Saving, NothingToSaveClosesWithoutAQuestion) {
  build();
  EXPECT_TRUE(codelists->CanCloseWindow());
  EXPECT_TRUE(prompt_.shown().empty());
}

TEST_F(Saving, AFailedStoreShowsItsMessageAndKeepsThePane) {
  build();
  show(*codelists);
  type(*codelists, 2, 1, "One");
  FileDialogScripts dialogs;
  dialogs.choose(folder() + "/One.crf");
  codelists->RunCommand(57604);
  ASSERT_TRUE(std::filesystem::is_regular_file(folder() + "/One.crf"));
  // The list's folder becomes a path under a regular file: it cannot be stored there.
  std::ofstream(folder_.path() + "/plain") << "x";
  manager->SetCurrentCodelist("One");
  // The list stays loaded and has a file already, so Save goes straight to the store, which fails
  // as no file can be made below a regular file.
  manager->UpdateCurrentCodelistDBName(gbk(folder_.path() + "/plain"));
  prompt_.clear();
  codelists->RunCommand(57603);
  EXPECT_FALSE(prompt_.shown().empty());
  prompt_.clear();
  // Yes leads into the same failing store. The window must then stay open, as closing it would
  // lose the list's unsaved state.
  prompt_.queue(Answer::Yes);
  EXPECT_FALSE(codelists->CanCloseWindow());
  EXPECT_TRUE(std::filesystem::is_regular_file(folder() + "/One.crf"));
}

TEST_F(Saving, SaveAsWithATitleTheModelRefusesSaysSoStoresNothingButKeepsTheFolder) {
  build();
  show(*codelists);
  type(*codelists, 2, 1, "One");
  FileDialogScripts dialogs;
  // The dialog itself takes this name and closes, so a plain choose is enough. The refusal comes
  // afterwards from the model, by which time the folder has been remembered.
  dialogs.choose(folder() + "/a;b.crf");
  prompt_.clear();
  codelists->RunCommand(57604);
  ASSERT_EQ(prompt_.shown().size(), 1u) << "the refusal is said";
  EXPECT_NE(prompt_.shown()[0].text.find("a;b"), std::string::npos) << prompt_.shown()[0].text;
  EXPECT_FALSE(std::filesystem::exists(folder() + "/a;b.crf"));
  EXPECT_EQ(savedFolder(), folder());
  manager->SetCurrentCodelist("One");
  EXPECT_TRUE(manager->IsCurrentCodelistNew());
}

// A name code page 936 cannot store is refused naming the file by its drive path.
TEST_F(Saving, SaveAsUnderANameTheCodePageCannotStoreNamesItsDrivePath) {
  build();
  show(*codelists);
  type(*codelists, 2, 1, "One");
  // With folder() mapped to S, the message has to name the file as S:\a….crf and must not contain
  // the folder's path on disk.
  platform::fs::ScopedDrive drive('S', folder());
  FileDialogScripts dialogs;
  // Here the dialog refuses the name and stays open, so the script has to cancel it or RunCommand
  // would not return.
  dialogs.chooseRefused(folder() + "/a\xF0\x9F\x93\x8D.crf");
  prompt_.clear();
  codelists->RunCommand(57604);
  ASSERT_EQ(prompt_.shown().size(), 1u) << "the refusal is said";
  EXPECT_NE(prompt_.shown()[0].text.find("S:\\a\xF0\x9F\x93\x8D.crf"), std::string::npos) << prompt_.shown()[0].text;
  EXPECT_EQ(prompt_.shown()[0].text.find(folder()), std::string::npos) << prompt_.shown()[0].text;
  EXPECT_FALSE(std::filesystem::exists(folder() + "/a\xF0\x9F\x93\x8D.crf"));
}

// A path that begins with a slash is cut at its last slash, a drive path at its last backslash. If
// there is nothing to cut, as in a.crf, or the only separator comes first, as in \a.crf, the whole
// path comes back. The byte 0x5C also occurs as the second half of a GBK character: in C:\表乗 the
// last one belongs to 乗, so the cut falls after C: and not at the end.
TEST_F(Saving, SaveAsFolderIsCutAtTheLastSeparatorOfThePathsKind) {
  struct Case {
    std::string path, folder;
  } cases[] = {{"/home/u/a.crf", "/home/u"}, {"C:\\lists\\a.crf", "C:\\lists"}, {"\\a.crf", "\\a.crf"},
               {"a.crf", "a.crf"}, {"C:\\x/y\\a.crf", "C:\\x/y"}, {"C:\\测站\\a.crf", "C:\\测站"},
               // GBK names ending in 乗 (0x81 0x5C, no separator), which are no UTF-8.
               {"C:\\\xB1\xED\x81\x5C", "C:"}, {"/home/\xB1\xED\x81\x5C/\x81\x5C.crf", "/home/\xB1\xED\x81\x5C"},
               // On this disk a backslash is part of a name: "a\\b.crf" is a file of /home/u.
               {"/home/u/a\\b.crf", "/home/u"}, {"/home/u\\v/a.crf", "/home/u\\v"}};
  for (const Case& c : cases) EXPECT_EQ(kdr::saveAsFolder(c.path), c.folder) << c.path;
}

TEST_F(Saving, ColumnWidthsLiveUnderThePanesOwnKeys) {
  // The first build sets the profile name and registry key, so the widths written next land where
  // the panes of the second build read them.
  build();
  platform::registry::writeProfileInt("KDRSpreadSheetWidthes", "CodeShortCut", 25);
  platform::registry::writeProfileInt("KDRSpreadSheetWidthes", "AllCodeId", 21);
  build();
  // Its own key's default (7), widened to show its heading, not the code pane's 25.
  EXPECT_GE(allCodes->Sheet().GetColWidth(3), 7);
  EXPECT_LT(allCodes->Sheet().GetColWidth(3), 25);
  EXPECT_EQ(static_cast<int>(codes->Sheet().GetColWidth(3)), 25);
  EXPECT_EQ(static_cast<int>(allCodes->Sheet().GetColWidth(2)), 21);
  // Widths are stored as whole numbers with the fraction dropped: 11.7 becomes 11, which the
  // registry file shows as dword:0000000b.
  allCodes->Sheet().SetColWidth(3, 11.7);
  allCodes->SaveColWidthes();
  EXPECT_EQ(platform::registry::getProfileInt("KDRSpreadSheetWidthes", "ALlCodeShortCut", 0), 11);
  // The entry is written with the spelling the program has always used.
  std::ifstream hive(registry_.registryDir() + "/HKCU.reg");
  std::stringstream text;
  text << hive.rdbuf();
  EXPECT_NE(text.str().find("\"ALlCodeShortCut\"=dword:0000000b"), std::string::npos);
}

}  // namespace
}  // namespace kdrtest

namespace kdrtest {
namespace {

class Commands : public PaneTest {};

TEST_F(Commands, DirectPrintGoesToTheApplicationPrinterWithoutADialog) {
  build();
  manager->AddCodelist("Roads");
  manager->SetCurrentCodelist("Roads");
  manager->AddLayer("L1");
  show(*layers);
  const std::string pdf = testsupport::artifactPath("direct-print-layers.pdf");
  // Artifacts may remain from an earlier run; removing the file first makes its presence
  // afterwards proof of this print.
  std::filesystem::remove(pdf);
  QPrinter& printer = platform::ui::applicationPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  layers->RunCommand(57608);
  EXPECT_TRUE(std::filesystem::is_regular_file(pdf));
  EXPECT_EQ(layers->Sheet().GetPrintedPages(), 1);
  // The application printer is shared by the whole process, so the file name is cleared or later
  // prints would go to this PDF as well.
  printer.setOutputFileName(QString());
}

TEST_F(Commands, APrintToPrinterThatCannotBeMadeShowsTheMessageAndPrintsNothing) {
  build();
  manager->AddCodelist("Roads");
  show(*codelists);
  CKDRFormView::SetCommandLinePrinter("Kein Drucker 打印机");
  prompt_.clear();
  codelists->RunCommand(57608);
  // Reset before the checks: ASSERT_EQ leaves the test at once on failure, and the static printer
  // name would then carry over into later tests.
  CKDRFormView::SetCommandLinePrinter("");
  ASSERT_EQ(prompt_.shown().size(), 1u);
  EXPECT_NE(prompt_.shown()[0].text.find("Kein Drucker 打印机"), std::string::npos) << prompt_.shown()[0].text;
  EXPECT_EQ(codelists->Sheet().GetPrintedPages(), 0);
}

TEST_F(Commands, CommandStatesFollowTheCurrentCodelist) {
  build();
  auto enabled = [&](int id) {
    platform::ui::CmdUI ui(id);
    EXPECT_TRUE(codelists->RunUpdate(ui));
    return ui.enabled;
  };
  // No code list is current yet, so there is nothing to save or print and these commands are
  // disabled.
  EXPECT_FALSE(enabled(57603));
  EXPECT_FALSE(enabled(57604));
  EXPECT_FALSE(enabled(57607));
  manager->AddCodelist("Roads");
  manager->SetCurrentCodelist("Roads");
  EXPECT_TRUE(enabled(57603));  // a new list is changed
  EXPECT_TRUE(enabled(57604));
  EXPECT_TRUE(enabled(57607));
  EXPECT_TRUE(enabled(32781));
}

TEST_F(Commands, ExitAnsweredNoClosesTheMainWindowAndCancelKeepsIt) {
  build();
  show(*codelists);
  // The unsaved list is needed for the question to appear; with nothing to save the window would
  // close unasked.
  type(*codelists, 2, 1, "One");
  prompt_.queue(Answer::Cancel);
  codelists->RunCommand(57665);
  EXPECT_TRUE(host->isVisible());
  prompt_.queue(Answer::No);
  codelists->RunCommand(57665);
  EXPECT_FALSE(host->isVisible());
}

// Uses no fixture: the pane never receives a manager, so each call has to cope with having none.
// SaveAll answers 0 here just as it does when a list stays unsaved, yet the window may close.
TEST(PaneWithoutManager, SavesNothingAndClosesWithoutAQuestion) {
  platform::prompt::ScriptedPrompt prompt;
  CKDRCodelistView pane;
  EXPECT_EQ(pane.SaveAll(), 0);
  EXPECT_TRUE(pane.CanCloseWindow());
  pane.OnFileSave();
  pane.OnFileSaveAs();
  EXPECT_TRUE(prompt.shown().empty());
  std::string name;
  EXPECT_EQ(pane.GetSelectedItem(name), AE_None);
}

}  // namespace
}  // namespace kdrtest
