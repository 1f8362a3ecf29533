// The install wizard's pages offscreen: Next twice on one configuration, RemvoF's two pages,
// slot 6 and the software page, the summary without a slot, the browse button, the last
// folder per page and class across runs, typing a folder character by character, files
// beside a folder named like its own, and a folder of thousands of files scanned off the
// window's thread.

#include "WizardTestSupport.h"

#include "platform/profile/PrivateProfile.h"
#include "platform/text/GbkPath.h"
#include "platform/ui/MessageBoxType.h"
#include "software-upload/application/wizard/WizardLastFolder.h"
#include "software-upload/application/wizard/sheet/DirectoryTree.h"
#include "software-upload/application/wizard/sheet/SelectDirectoryDlg.h"
#include "software-upload/application/wizard/sheet/SteeringPages.h"
#include "software-upload/application/windows/FileSearchWnd.h"

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <fstream>

namespace fenlo::wizardtest {
namespace {

class WizardPages : public WizardSheetTest {
 protected:
  // The stored folder in UTF-8 (the profile file holds GBK).
  std::string lastFolder(const std::string& section) const {
    const std::string stored = platform::profile::getString(profile, section, "Path", "<none>");
    const auto path = platform::text::pathFromGbk(stored);
    return path ? path->string() : "<not GBK>";
  }
  // Other software, applications alone, Next: whether the applications page is reached.
  static bool toApplicationsPage(CInstWizardPropertySheet& sheet) {
    if (!check(sheet, CInstWizardPageMain::kOtherSoftware)) return false;
    next(sheet);
    if (!check(sheet, CInstWizardPageOtherSensorSoftware::kApplications)) return false;
    next(sheet);
    return sheet.ActivePage()->Kind() == WizardPage::Applications;
  }
};

TEST_F(WizardPages, NextTwiceOnTheSameConfigurationGivesTheSameFileList) {
  run("OstraF", 1, [&](CInstWizardPropertySheet& sheet) {
    ASSERT_TRUE(check(sheet, CInstWizardPageMain::kOtherSoftware));
    next(sheet);
    ASSERT_TRUE(check(sheet, CInstWizardPageOtherSensorSoftware::kConfiguration));
    next(sheet);
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Configuration);
    choose(sheet, folderOf("OstraF"));
    next(sheet);
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Summary);
    const std::string first = sheet.Flow().fileLists[wizard::kConfigurationSlot];
    EXPECT_NE(first.find("CONF1.LNG"), std::string::npos);
    back(sheet);
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Configuration);
    EXPECT_TRUE(sheet.NextButton()->isEnabled());
    next(sheet);
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Summary);
    EXPECT_EQ(sheet.Flow().fileLists[wizard::kConfigurationSlot], first);
    sheet.reject();
  });
}

TEST_F(WizardPages, RemvoFHasTwoPagesWithNextEnabledFromTheStart) {
  wizard::WizardFlow flow(false, "");
  const int result = run("RemvoF", 4, [&](CInstWizardPropertySheet& sheet) {
    EXPECT_EQ(sheet.Page(WizardPage::Choice), nullptr);
    EXPECT_EQ(sheet.Page(WizardPage::Software), nullptr);
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::SystemFirmware);
    EXPECT_TRUE(sheet.NextButton()->isEnabled());
    EXPECT_FALSE(sheet.BackButton()->isEnabled());
    next(sheet);  // nothing selected: it stays, Back still leads nowhere
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::SystemFirmware);
    EXPECT_FALSE(sheet.BackButton()->isEnabled());
    directoryPage(sheet).DirectoryEdit()->setText(QString::fromStdString(folderOf("RemvoF")));
    QListWidget* list = directoryPage(sheet).List();
    EXPECT_EQ(lines(list), (QStringList{"System Software (V3.30)", "System Software (V3.31)"}));
    list->item(1)->setSelected(true);
    next(sheet);
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Summary);
    sheet.FinishButton()->click();
  }, &flow);
  EXPECT_EQ(result, CInstWizardPropertySheet::kWizardFinish);
  EXPECT_EQ(flow.selected[wizard::kSystemFirmwareSlot], 1);
  EXPECT_EQ(flow.fileLists[wizard::kSystemFirmwareSlot], "REMVO31.IMG");
  EXPECT_EQ(flow.summaryLines[wizard::kSystemFirmwareSlot], "System Software (V3.31)");
}

TEST_F(WizardPages, TheSoftwarePageClearsSlot6AndTheSummaryWithoutASlotHasNoFinish) {
  const int result = run("OstraE", 0, [&](CInstWizardPropertySheet& sheet) {
    next(sheet);
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::SystemFirmware);
    EXPECT_EQ(sheet.Flow().selected[wizard::kSystemFirmwareSlot], 1);
    back(sheet);
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Choice);
    ASSERT_TRUE(check(sheet, CInstWizardPageMain::kOtherSoftware));
    next(sheet);
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Software);
    EXPECT_EQ(sheet.Flow().selected[wizard::kSystemFirmwareSlot], 0);
    next(sheet);  // no box: it stays
    EXPECT_EQ(sheet.ActivePage()->Kind(), WizardPage::Software);
    sheet.SetActivePage(WizardPage::Summary);
    EXPECT_FALSE(sheet.FinishButton()->isEnabled());
    EXPECT_TRUE(sheet.BackButton()->isEnabled());
    sheet.FinishButton()->click();  // disabled: nothing happens
    sheet.accept();                 // nor by Enter
    EXPECT_TRUE(sheet.isVisible());
    sheet.reject();
  });
  EXPECT_EQ(result, platform::ui::IDCANCEL);
}

TEST_F(WizardPages, TheBrowsedFolderReachesTheEditAndScansOnce) {
  run("OstraF", 1, [&](CInstWizardPropertySheet& sheet) {
    next(sheet);
    CInstWizardDirectoryPage& page = directoryPage(sheet);
    const int scans = page.ScanCount();
    EXPECT_TRUE(testsupport::whileModal<CSelectDirectoryDlg>(
        [&](CSelectDirectoryDlg& dialog) {
          dialog.PathEdit()->setText(QString::fromStdString(folderOf("OstraF")));
          dialog.OkButton()->click();
        },
        [&] { page.OnBrowse(); }));
    EXPECT_EQ(page.DirectoryEdit()->text().toStdString(), folderOf("OstraF"));
    EXPECT_EQ(page.ScanCount(), scans + 1);
    EXPECT_EQ(lines(page.List()), QStringList{"System Software (V2.30)"});
    EXPECT_EQ(lastFolder("LAST_DIRECTORY_SYS_FIRMWAREOstraF"), "W:\\软件\\OstraF");
    sheet.reject();
  });
}

TEST_F(WizardPages, TheLastFolderPerPageAndClassComesBackInTheNextRun) {
  run("OstraF", 1, [&](CInstWizardPropertySheet& sheet) {
    next(sheet);
    choose(sheet, folderOf("OstraF"));
    sheet.reject();
  });
  EXPECT_EQ(lastFolder("LAST_DIRECTORY_SYS_FIRMWAREOstraF"), "W:\\软件\\OstraF");
  EXPECT_EQ(lastFolder("LAST_DIRECTORY_SYS_FIRMWAREOstraE"), "<none>");
  run("OstraF", 1, [&](CInstWizardPropertySheet& sheet) {
    next(sheet);
    CInstWizardDirectoryPage& page = directoryPage(sheet);
    EXPECT_EQ(page.DirectoryEdit()->text().toStdString(), folderOf("OstraF"));
    EXPECT_EQ(page.ScanCount(), 1);
    EXPECT_EQ(lines(page.List()), QStringList{"System Software (V2.30)"});
    sheet.reject();
  });
  run("OstraE", 0, [&](CInstWizardPropertySheet& sheet) {
    next(sheet);
    EXPECT_TRUE(directoryPage(sheet).DirectoryEdit()->text().isEmpty()) << "another class keeps its own folder";
    sheet.reject();
  });
}

// A folder named in GBK bytes (测乗, whose second character ends in 0x5C), typed as its
// characters: scanned, kept as its characters, and found again by them in the next run.
TEST_F(WizardPages, AFolderNamedInGbkBytesComesBackInTheNextRun) {
  fs::copy(fs::path(WIZARD_FOLDERS_DIR) / "OstraF", fs::path(pc.path()) / "软件" / "\xB2\xE2\x81\x5C",
           fs::copy_options::recursive);
  const std::string typed = "W:\\软件\\测乗";
  run("OstraF", 1, [&](CInstWizardPropertySheet& sheet) {
    next(sheet);
    choose(sheet, typed);
    EXPECT_EQ(lines(directoryPage(sheet).List()), QStringList{"System Software (V2.30)"});
    sheet.reject();
  });
  EXPECT_EQ(lastFolder("LAST_DIRECTORY_SYS_FIRMWAREOstraF"), typed);
  run("OstraF", 1, [&](CInstWizardPropertySheet& sheet) {
    next(sheet);
    CInstWizardDirectoryPage& page = directoryPage(sheet);
    EXPECT_EQ(page.DirectoryEdit()->text().toStdString(), typed);
    EXPECT_EQ(page.ScanCount(), 1);
    EXPECT_EQ(lines(page.List()), QStringList{"System Software (V2.30)"});
    sheet.reject();
  });
}

// A real double-click on a folder of the browse dialog's tree, as the user gives it.
void doubleClick(QTreeWidget& tree, QTreeWidgetItem* item) {
  tree.scrollToItem(item);
  const QPoint at = tree.visualItemRect(item).center();
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
  QApplication::processEvents();
}

QTreeWidgetItem* childShown(QTreeWidgetItem* parent, const QString& text) {
  for (int i = 0; parent != nullptr && i < parent->childCount(); ++i)
    if (parent->child(i)->text(0) == text) return parent->child(i);
  return nullptr;
}

// A folder in GBK bytes chosen in the browse dialog beside its UTF-8 twin, which holds another
// family's files: the next run scans that very folder again, and the edit tells it from its
// twin.
TEST_F(WizardPages, AGbkFolderChosenBesideItsUtf8TwinComesBackInTheNextRun) {
  const fs::path software = fs::path(pc.path()) / "软件";
  fs::copy(fs::path(WIZARD_FOLDERS_DIR) / "OstraF", software / "\xB2\xE2\xC1\xBF", fs::copy_options::recursive);
  fs::copy(fs::path(WIZARD_FOLDERS_DIR) / "OstraE", software / "测量", fs::copy_options::recursive);
  const QStringList gbkFolderLines{"System Software (V2.30)"};
  run("OstraF", 1, [&](CInstWizardPropertySheet& sheet) {
    next(sheet);
    CInstWizardDirectoryPage& page = directoryPage(sheet);
    EXPECT_TRUE(testsupport::whileModal<CSelectDirectoryDlg>(
        [&](CSelectDirectoryDlg& dialog) {
          CDirectoryTree& tree = *dialog.Tree();
          QTreeWidgetItem* folder = childShown(tree.topLevelItem(0), QStringLiteral("软件"));
          if (folder != nullptr) doubleClick(tree, folder);
          QTreeWidgetItem* twin = childShown(folder, QStringLiteral("测量 (GBK)"));
          if (twin != nullptr) doubleClick(tree, twin);
          EXPECT_NE(twin, nullptr) << "the tree shows no GBK twin";
          dialog.OkButton()->click();
        },
        [&] { page.OnBrowse(); }));
    EXPECT_EQ(lines(page.List()), gbkFolderLines);
    sheet.reject();
  });
  run("OstraF", 1, [&](CInstWizardPropertySheet& sheet) {
    next(sheet);
    CInstWizardDirectoryPage& page = directoryPage(sheet);
    EXPECT_EQ(lines(page.List()), gbkFolderLines) << "the UTF-8 twin was scanned";
    EXPECT_EQ(page.DirectoryEdit()->text(), QStringLiteral("W:\\软件\\测量 (GBK)"));
    sheet.reject();
  });
}

// A language whose header name holds bytes that are no GBK text reads as it is (0xFF as
// "\xFF") in the combo and the list, and its line leads to its files.
TEST_F(WizardPages, ALanguageNamedInBytesThatAreNoTextReadsAsItIsAndIsLoaded) {
  fs::copy(fs::path(WIZARD_FOLDERS_DIR) / "OddNames", fs::path(pc.path()) / "软件" / "OddNames",
           fs::copy_options::recursive);
  run("OstraF", 1, [&](CInstWizardPropertySheet& sheet) {
    ASSERT_TRUE(check(sheet, CInstWizardPageMain::kOtherSoftware));
    next(sheet);
    ASSERT_TRUE(check(sheet, CInstWizardPageOtherSensorSoftware::kLanguage));
    next(sheet);
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Language);
    choose(sheet, folderOf("OddNames"));
    CInstWizardDirectoryPage& page = directoryPage(sheet);
    auto* combo = qobject_cast<QComboBox*>(page.GetDlgItem(CInstWizardDirectoryPage::kLanguageCombo));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentText(), QStringLiteral("BAD\\xFF€X"));
    EXPECT_EQ(lines(page.List()), QStringList{QStringLiteral("System Language (BAD\\xFF€X Version 2.20)")});
    next(sheet);
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Summary);
    EXPECT_EQ(sheet.Flow().fileLists[wizard::kLanguageSlot], "SYSTEM.SYS>SYSTEM8.SYS");
    auto* summary = qobject_cast<QPlainTextEdit*>(sheet.ActivePage()->GetDlgItem(CInstWizardPageSelection::kSummary));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->toPlainText(), QStringLiteral("System Language (BAD\\xFF€X Version 2.20)\n"))
        << "the summary shows the line as the list does";
    sheet.reject();
  });
}

TEST_F(WizardPages, AStoredFolderThatIsGoneLeavesTheEditEmpty) {
  ASSERT_TRUE(platform::profile::writeString(profile, "LAST_DIRECTORY_SYS_FIRMWAREOstraF", "Path", "W:\\gone").ok);
  run("OstraF", 1, [&](CInstWizardPropertySheet& sheet) {
    next(sheet);
    CInstWizardDirectoryPage& page = directoryPage(sheet);
    EXPECT_TRUE(page.DirectoryEdit()->text().isEmpty());
    EXPECT_EQ(page.List()->count(), 0);
    EXPECT_EQ(page.ScanCount(), 0);
    sheet.reject();
  });
}

TEST_F(WizardPages, TypingAFolderRescansAndSavesAtEveryEnterableStep) {
  run("OstraF", 1, [&](CInstWizardPropertySheet& sheet) {
    next(sheet);
    CInstWizardDirectoryPage& page = directoryPage(sheet);
    const QString target = QString::fromStdString(folderOf("OstraF"));
    std::vector<std::string> saved;
    int enterable = 0;
    for (int n = 1; n <= target.size(); ++n) {
      page.DirectoryEdit()->setText(target.left(n));
      const std::string now = lastFolder("LAST_DIRECTORY_SYS_FIRMWAREOstraF");
      if (now != "<none>" && (saved.empty() || saved.back() != now)) saved.push_back(now);
      const std::string typed = target.left(n).toStdString();
      if (typed == "W:" || typed == "W:\\" || typed == "W:\\软件" || typed == "W:\\软件\\" || typed == folderOf("OstraF"))
        ++enterable;
    }
    EXPECT_EQ(page.ScanCount(), enterable);
    EXPECT_EQ(saved, (std::vector<std::string>{"W:", "W:\\", "W:\\软件", "W:\\软件\\", "W:\\软件\\OstraF"}));
    EXPECT_EQ(lines(page.List()), QStringList{"System Software (V2.30)"});
    // A folder that cannot be entered empties the list and saves nothing.
    page.DirectoryEdit()->setText(target + "X");
    EXPECT_EQ(page.List()->count(), 0);
    EXPECT_EQ(lastFolder("LAST_DIRECTORY_SYS_FIRMWAREOstraF"), "W:\\软件\\OstraF");
    sheet.reject();
  });
}

// A typed folder that could name two folders (x\y beside a folder x holding y), or whose name
// holds the file list's separator ">" (a list would split it), is refused with why once the
// typing ends, as the browse dialog refuses it, and nothing of it is listed; one that names
// nothing yet (the typing goes on) or that names one folder says nothing.
TEST_F(WizardPages, ATypedFolderTheUploadCannotTakeIsRefusedWithWhyWhenTheTypingEnds) {
  fs::create_directories(fs::path(pc.path()) / "x\\y");
  fs::create_directories(fs::path(pc.path()) / "x" / "y");
  fs::copy(fs::path(pc.path()) / "软件" / "OstraF", fs::path(pc.path()) / "x>y", fs::copy_options::recursive);
  run("OstraF", 1, [&](CInstWizardPropertySheet& sheet) {
    next(sheet);
    CInstWizardDirectoryPage& page = directoryPage(sheet);
    struct Case {
      QString typed;
      std::vector<unsigned> said;
    } cases[] = {{QStringLiteral("W:\\x\\y"), {CSelectDirectoryDlg::kFolderRefused}},
                 {QStringLiteral("W:\\x>y"), {CSelectDirectoryDlg::kFolderHoldsMark}},
                 {QStringLiteral("W:\\nowhere"), {}},
                 {QString::fromStdString(folderOf("OstraF")), {}}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed.toStdString());
      prompt.clear();
      page.DirectoryEdit()->setFocus();
      page.DirectoryEdit()->setText(c.typed);
      EXPECT_TRUE(prompt.shown().empty()) << "nothing is said while the typing goes on";
      emit page.DirectoryEdit()->editingFinished();
      EXPECT_EQ(prompt.shownIds(), c.said);
      if (!c.said.empty()) {
        EXPECT_NE(prompt.shown()[0].text.find(c.typed.toStdString()), std::string::npos) << prompt.shown()[0].text;
        EXPECT_EQ(page.List()->count(), 0);
      }
      emit page.DirectoryEdit()->editingFinished();
      EXPECT_EQ(prompt.shownIds(), c.said) << "said once";
    }
    sheet.reject();
  });
}

// A kept folder whose name holds ">" (a profile written by hand) is not scanned: the page opens
// without lines, as for a kept folder that is gone.
TEST_F(WizardPages, AKeptFolderHoldingTheSeparatorIsNotScanned) {
  fs::copy(fs::path(pc.path()) / "软件" / "OstraF", fs::path(pc.path()) / "x>y", fs::copy_options::recursive);
  ASSERT_TRUE(wizard::KeepLastFolder(profile, WizardPage::SystemFirmware, "OstraF", "W:\\x>y"));
  run("OstraF", 1, [&](CInstWizardPropertySheet& sheet) {
    next(sheet);
    CInstWizardDirectoryPage& page = directoryPage(sheet);
    EXPECT_EQ(page.ScanCount(), 0);
    EXPECT_EQ(page.List()->count(), 0);
    sheet.reject();
  });
}

TEST_F(WizardPages, TheOrderSpinMovesTheOneSelectedApplicationLine) {
  run("OstraE", 0, [&](CInstWizardPropertySheet& sheet) {
    ASSERT_TRUE(toApplicationsPage(sheet));
    CInstWizardDirectoryPage& page = directoryPage(sheet);
    page.DirectoryEdit()->setText(QString::fromStdString(folderOf("OstraE")));
    QListWidget* list = page.List();
    const QStringList before = lines(list);
    ASSERT_EQ(before.size(), 3);
    list->item(0)->setSelected(true);
    page.OnOrderSpin(-1);  // the first line stays first
    EXPECT_EQ(lines(list), before);
    page.OnOrderSpin(1);
    EXPECT_EQ(lines(list), (QStringList{before[1], before[0], before[2]}));
    EXPECT_TRUE(list->item(1)->isSelected());
    list->item(2)->setSelected(true);  // two lines: the spin does nothing
    page.OnOrderSpin(-1);
    EXPECT_EQ(lines(list), (QStringList{before[1], before[0], before[2]}));
    list->clearSelection();
    list->item(2)->setSelected(true);
    page.OnOrderSpin(1);  // the last line stays last
    EXPECT_EQ(lines(list), (QStringList{before[1], before[0], before[2]}));
    sheet.reject();
  });
}

// Beside the typed folder a, files named like its own (a\SURVEY.TXT in the folder holding a)
// are none of its files: the applications page lists the same lines as for the folder alone,
// and Next on all of them fills the slot with the same files.
TEST_F(WizardPages, FilesBesideTheFolderNamedLikeItsOwnChangeNothing) {
  const fs::path beside = fs::path(pc.path()) / "软件" / "w4";
  fs::create_directories(beside);
  fs::copy(fs::path(pc.path()) / "软件" / "OstraE", beside / "a", fs::copy_options::recursive);
  for (const fs::directory_entry& own : fs::directory_iterator(beside / "a"))
    std::ofstream(beside / ("a\\" + own.path().filename().string()), std::ios::binary) << "no upload file";
  struct Listed {
    QStringList lines;
    std::string files;
  };
  auto listed = [&](const QString& typed) {
    Listed seen;
    wizard::WizardFlow flow(true, "OstraE");
    run("OstraE", 0, [&](CInstWizardPropertySheet& sheet) {
      ASSERT_TRUE(toApplicationsPage(sheet));
      CInstWizardDirectoryPage& page = directoryPage(sheet);
      page.DirectoryEdit()->setText(typed);
      seen.lines = lines(page.List());
      for (int i = 0; i < page.List()->count(); ++i) page.List()->item(i)->setSelected(true);
      next(sheet);
      ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Summary);
      sheet.reject();
    }, &flow);
    seen.files = flow.fileLists[wizard::kApplicationsSlot];
    return seen;
  };
  const Listed alone = listed(QString::fromStdString(folderOf("OstraE")));
  ASSERT_EQ(alone.lines.size(), 3);
  const Listed withLookAlikes = listed(QStringLiteral("W:\\软件\\w4\\a"));
  EXPECT_EQ(withLookAlikes.lines, alone.lines);
  EXPECT_EQ(withLookAlikes.files, alone.files);
}

// Thousands of language files beside one application: the window's thread serves its events
// while the page scans (a timer keeps firing), the search window over the wizard steps
// through the files, and the page lists the application it found; its Cancel, clicked, ends
// a scan with nothing listed and nothing to go on with.
TEST_F(WizardPages, AFolderOfThousandsOfFilesIsScannedOffTheWindowsThread) {
  const fs::path folder = fs::path(pc.path()) / "软件" / "大";
  fs::create_directories(folder);
  const fs::path family = fs::path(pc.path()) / "软件" / "OstraF";
  fs::copy_file(family / "SURVEY.PRG", folder / "SURVEY.PRG");
  fs::copy_file(family / "SURVEY.ENG", folder / "SURVEY.ENG");
  std::ifstream in(family / "SURVEY.ENG", std::ios::binary);
  const std::string module((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  constexpr int kLanguageFiles = 3000;
  for (int i = 0; i < kLanguageFiles; ++i)
    std::ofstream(folder / ("L" + std::to_string(i) + ".LNG"), std::ios::binary) << module;
  run("OstraF", 1, [&](CInstWizardPropertySheet& sheet) {
    ASSERT_TRUE(toApplicationsPage(sheet));
    CInstWizardDirectoryPage& page = directoryPage(sheet);
    sheet.move(20, 20);  // away from the screen's centre
    int ticksWhileScanning = 0;
    int barMaximum = 0;
    bool overTheWizard = false, cancel = false, cancelled = false;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      if (!page.Scanning()) return;
      ++ticksWhileScanning;
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* search = qobject_cast<CFileSearchWnd*>(window);
        if (search == nullptr || !search->isVisible() || search->SearchBar() == nullptr) continue;
        barMaximum = std::max(barMaximum, search->SearchBar()->maximum());
        // Owned by the wizard and standing on it, not where the screen puts a new window.
        const QPoint off = search->frameGeometry().center() - sheet.frameGeometry().center();
        overTheWizard = search->parentWidget() == &sheet && off.manhattanLength() < 40;
        if (cancel && !cancelled) {
          cancelled = true;
          QTest::mouseClick(search->CancelButton(), Qt::LeftButton);
        }
      }
    });
    ticker.start(5);
    page.DirectoryEdit()->setText(QStringLiteral("W:\\软件\\大"));
    ticker.stop();
    EXPECT_GE(ticksWhileScanning, 2) << "the window's thread waited for the scan";
    EXPECT_EQ(barMaximum, kLanguageFiles + 2);
    EXPECT_EQ(lines(page.List()), QStringList{QStringLiteral("Ostra-Application SURVEY (SURVEY.PRG) V2.05")});
    EXPECT_TRUE(overTheWizard);
    QListWidget& found = *page.List();
    QTest::mouseClick(found.viewport(), Qt::LeftButton, {}, found.visualItemRect(found.item(0)).center());
    EXPECT_TRUE(sheet.NextButton()->isEnabled()) << "a line chosen";
    // Once more, cancelled: nothing to choose, and no Next.
    cancel = true;
    ticker.start(5);
    page.DirectoryEdit()->setText(QStringLiteral("W:\\nowhere"));  // not scanned
    page.DirectoryEdit()->setText(QStringLiteral("W:\\软件\\大"));
    ticker.stop();
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(lines(page.List()).isEmpty());
    EXPECT_FALSE(sheet.NextButton()->isEnabled()) << "下一步 after a cancelled scan";
    sheet.reject();
  });
}

// A folder typed after another: while it is scanned, the list shows nothing of the folder
// before (whose lines would be taken for the new folder's), and then the new folder's lines.
TEST_F(WizardPages, WhileANewFolderIsScannedTheListShowsNothingOfTheFolderBefore) {
  const fs::path folder = fs::path(pc.path()) / "软件" / "语言";
  fs::create_directories(folder);
  const fs::path family = fs::path(pc.path()) / "软件" / "OstraF";
  std::ifstream in(family / "SURVEY.ENG", std::ios::binary);
  const std::string module((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (int i = 0; i < 2000; ++i) std::ofstream(folder / ("L" + std::to_string(i) + ".LNG"), std::ios::binary) << module;
  run("OstraF", 1, [&](CInstWizardPropertySheet& sheet) {
    ASSERT_TRUE(toApplicationsPage(sheet));
    CInstWizardDirectoryPage& page = directoryPage(sheet);
    page.DirectoryEdit()->setText(QStringLiteral("W:\\软件\\OstraF"));
    ASSERT_FALSE(lines(page.List()).isEmpty()) << "the first folder's application";
    int ticksWhileScanning = 0;
    QStringList shownWhileScanning;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      if (!page.Scanning()) return;
      ++ticksWhileScanning;
      shownWhileScanning += lines(page.List());
    });
    ticker.start(5);
    page.DirectoryEdit()->setText(QStringLiteral("W:\\软件\\语言"));
    ticker.stop();
    EXPECT_GE(ticksWhileScanning, 1);
    EXPECT_TRUE(shownWhileScanning.isEmpty()) << shownWhileScanning.value(0).toStdString();
    EXPECT_TRUE(lines(page.List()).isEmpty()) << "no application in the new folder";
    sheet.reject();
  });
}

}  // namespace
}  // namespace fenlo::wizardtest
