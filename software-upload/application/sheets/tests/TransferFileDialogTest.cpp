// The sensor software transfer dialog offscreen, on a folder of type-220 packages made by
// testdata/sensor-packages, with the instrument checked on its serial link and the upload
// started on the simulator.

#include "SimulatedOlderInstrument.h"

#include "platform/fs/DriveMap.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/text/GbkPath.h"
#include "settings/UlmIni.h"
#include "software-upload/application/sheets/SheetCommands.h"
#include "software-upload/application/sheets/TransferFileDialog.h"
#include "software-upload/application/windows/WaitDialog.h"
#include "software-upload/engine/ProgressSink.h"
#include "software-upload/engine/SerialInstrumentCheck.h"
#include "software-upload/engine/UploadEngine.h"
#include "tools/testsupport/ModalScript.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <filesystem>

namespace fenlo {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr unsigned kNotFound = 61354;
constexpr unsigned kFolderHoldsMark = 61402;
const fs::path kPackages = fs::path(SENSOR_PACKAGES_DIR) / "packages";

json uploadInstrument() {
  return json{{"version", {2, 20, 0}},
              {"limits", {2, 0, 0, 2, 99, 0}},
              {"systemLoaderVersion", {1, 0, 0}},
              {"memory", {{"flashKind", 1}, {"ramKind", 4}, {"info", {1000000, 0, 1000000, 0}}}}};
}

QStringList lines(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

class TransferFileDialogTest : public testing::SimulatedOlderInstrument {
 protected:
  TransferFileDialogTest() : drive('P', work.path()) {
    fs::copy(kPackages, work.path() + "/软件包", fs::copy_options::recursive);
    profile = registry.windowsDir() + "/Fenlo";
  }

  // Runs the dialog on folder; script acts on it while it is open (and must close it).
  int run(CFenloCurrentFolder& folder, const std::function<void(CTransferFileDialog&)>& script,
          std::string* selection = nullptr, std::function<void()> startUpload = {}) {
    CTransferFileDialog dialog(folder, profile, InstrumentLink{3, 19200, 5});
    dialog.SetStartUploadHandler(std::move(startUpload));
    int result = -1;
    EXPECT_TRUE(testsupport::whileModal<CTransferFileDialog>(script, [&] { result = dialog.DoModal(); }));
    if (selection) *selection = dialog.GetSelection();
    return result;
  }

  static QListWidget* list(CTransferFileDialog& d, int id) { return qobject_cast<QListWidget*>(d.GetDlgItem(id)); }
  static void select(CTransferFileDialog& d, const QString& line, bool on = true) {
    const auto found = list(d, CTransferFileDialog::kPackageList)->findItems(line, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << line.toStdString();
    found.front()->setSelected(on);
  }
  std::string lastDirectory() const {
    return platform::profile::getString(profile, "LAST_DIRECTORY", "Path", "<none>");
  }

  testsupport::TempDir work;
  platform::fs::ScopedDrive drive;
  std::string profile;
};

TEST_F(TransferFileDialogTest, ListsThePackagesOfTheFolder) {
  writeSettings("Levra");
  startInstrument(uploadInstrument());
  CFenloCurrentFolder folder(work.path() + "/软件包");
  const int result = run(folder, [](CTransferFileDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("上载文件"));
    EXPECT_EQ(lines(list(d, CTransferFileDialog::kPackageList)),
              (QStringList{"ABCDEFGHIJKLMNOPQRS Version 4.00.0", "BIG Version 101.00.0", "LOW Version 3.01.",
                           "SECOND Version 1.10.0", "XYZ Version 2.05.AB"}));
    EXPECT_EQ(qobject_cast<QLabel*>(d.GetDlgItem(CTransferFileDialog::kFolderText))->text(), QStringLiteral("P:\\软件包"));
    EXPECT_FALSE(d.TransferEnabled());
    EXPECT_FALSE(d.GetDlgItem(CTransferFileDialog::kUploadList)->isVisibleTo(&d));
    EXPECT_FALSE(d.GetDlgItem(CTransferFileDialog::kUploadLabel)->isVisibleTo(&d));
    EXPECT_FALSE(d.GetDlgItem(CTransferFileDialog::kFileList)->isVisibleTo(&d));
    EXPECT_EQ(list(d, CTransferFileDialog::kFileList)->count(), 24);
    auto* drives = qobject_cast<QComboBox*>(d.GetDlgItem(CTransferFileDialog::kDriveList));
    EXPECT_EQ(drives->currentText(), QStringLiteral("P:"));
    d.reject();
  });
  EXPECT_EQ(result, platform::ui::IDCANCEL);
  // The instrument was checked on its serial link, then connected once through the library.
  EXPECT_EQ(count("COM_OpenConnection"), 1);
  EXPECT_FALSE(shown(kNotFound));
}

TEST_F(TransferFileDialogTest, SharedFilesAreUploadedOnceAndDeselectingDisablesTransfer) {
  writeSettings("OstraB/D");
  startInstrument(uploadInstrument());
  CFenloCurrentFolder folder(work.path() + "/软件包");
  run(folder, [](CTransferFileDialog& d) {
    select(d, "XYZ Version 2.05.AB");
    select(d, "SECOND Version 1.10.0");
    // Ascending line order: SECOND's files first, then XYZ's without its "a.bin".
    EXPECT_EQ(lines(list(d, CTransferFileDialog::kUploadList)), (QStringList{"A.BIN", "B.BIN", "C.BIN"}));
    EXPECT_TRUE(d.TransferEnabled());
    select(d, "XYZ Version 2.05.AB", false);
    EXPECT_EQ(lines(list(d, CTransferFileDialog::kUploadList)), (QStringList{"A.BIN", "B.BIN"}));
    select(d, "SECOND Version 1.10.0", false);
    EXPECT_TRUE(lines(list(d, CTransferFileDialog::kUploadList)).isEmpty());
    EXPECT_FALSE(d.TransferEnabled());
    d.accept();  // Transfer is disabled: the dialog stays
    EXPECT_TRUE(d.isVisible());
    d.reject();
  });
}

// XYZ lists "a.bin": beside A.BIN a file a.BIN makes it name either; it is left out of the
// upload, and the user reads why, by the drive path.
TEST_F(TransferFileDialogTest, APackageFileThatCouldNameTwoFilesIsLeftOutWithItsReason) {
  writeSettings("Levra");
  startInstrument(uploadInstrument());
  work.write("软件包/a.BIN", "another case of A.BIN");
  CFenloCurrentFolder folder(work.path() + "/软件包");
  run(folder, [](CTransferFileDialog& d) {
    select(d, "XYZ Version 2.05.AB");
    EXPECT_EQ(lines(list(d, CTransferFileDialog::kUploadList)), QStringList{"C.BIN"});
    d.reject();
  });
  ASSERT_TRUE(shown(61413));
  const std::string text = prompt.shown().back().text;
  EXPECT_NE(text.find("P:\\软件包\\"), std::string::npos) << text;
  EXPECT_NE(text.find("two files"), std::string::npos) << text;
}

// The reason is told once for each time the package is chosen, not again at every change of
// the selection while it stays chosen.
TEST_F(TransferFileDialogTest, APackageFileLeftOutIsToldOncePerChoiceOfItsPackage) {
  writeSettings("Levra");
  startInstrument(uploadInstrument());
  work.write("软件包/a.BIN", "another case of A.BIN");
  CFenloCurrentFolder folder(work.path() + "/软件包");
  const auto told = [this] {
    const auto ids = prompt.shownIds();
    return std::count(ids.begin(), ids.end(), 61413u);
  };
  run(folder, [&](CTransferFileDialog& d) {
    select(d, "XYZ Version 2.05.AB");
    EXPECT_EQ(told(), 1);
    select(d, "SECOND Version 1.10.0");
    select(d, "SECOND Version 1.10.0", false);
    EXPECT_EQ(told(), 1) << "XYZ stayed chosen";
    select(d, "XYZ Version 2.05.AB", false);
    select(d, "XYZ Version 2.05.AB");
    EXPECT_EQ(told(), 2) << "XYZ chosen anew";
    d.reject();
  });
}

TEST_F(TransferFileDialogTest, TransferStartsTheUploadAndTheFolderSurvivesARestart) {
  writeSettings("Levra");
  startInstrument(uploadInstrument());
  std::string selection;
  int uploadResult = -1;
  int connectionsBeforeUpload = -1;
  bool started = false;
  {
    CFenloCurrentFolder folder(work.path() + "/软件包");
    const int result = run(
        folder,
        [](CTransferFileDialog& d) {
          select(d, "SECOND Version 1.10.0");
          d.accept();
        },
        &selection,
        [&] {
          started = true;
          connectionsBeforeUpload = count("COM_OpenConnection");
          upload::CUploadEngine engine(5, false);
          engine.SetUploadParameters(3, 19200, 5, selection);
          uploadResult = engine.UploadFiles(true);
        });
    EXPECT_EQ(result, platform::ui::IDOK);
  }
  EXPECT_EQ(selection, "P:\\软件包>A.BIN>B.BIN");
  EXPECT_FALSE(started);  // posted: it runs once the dialog is gone
  for (int i = 0; i < 100 && !started; ++i) QApplication::processEvents();
  ASSERT_TRUE(started);
  EXPECT_GT(count("COM_OpenConnection"), connectionsBeforeUpload);
  for (const auto& message : prompt.shown()) EXPECT_EQ(message.text.find("no valid files"), std::string::npos);
  EXPECT_NE(uploadResult, -1);
  EXPECT_EQ(platform::text::pathFromGbk(lastDirectory())->string(), "P:\\软件包");

  // A new start of the program: the folder comes from the profile.
  CFenloCurrentFolder fresh;
  run(fresh, [](CTransferFileDialog& d) {
    EXPECT_EQ(qobject_cast<QLabel*>(d.GetDlgItem(CTransferFileDialog::kFolderText))->text(), QStringLiteral("P:\\软件包"));
    EXPECT_EQ(list(d, CTransferFileDialog::kPackageList)->count(), 5);
    d.reject();
  });
}

// What the upload's progress window is told: "open", "close", "step <item text>".
class WindowSteps : public upload::IProgressSink {
 public:
  void openWindow() override { calls.push_back("open"); }
  void closeWindow() override { calls.push_back("close"); }
  void setProgress(int, const std::string& itemText) override { calls.push_back("step " + itemText); }
  void stepProgress(int) override {}
  void enableCancel(bool) override {}
  void showPanel(upload::ProgressPanel, bool) override {}
  void setCaption(const std::string&) override {}
  void update() override {}
  void pumpOneMessage() override {}
  std::vector<std::string> calls;
};

// After a sensor upload the instrument is switched off and on again over seconds: the
// progress window is up meanwhile, naming the wait, and goes at the end.
TEST_F(TransferFileDialogTest, TheSwitchingOffAndOnAfterASensorUploadShowsItsWait) {
  writeSettings("Levra");
  startInstrument(uploadInstrument());
  upload::CUploadEngine engine(5, false);
  engine.SetUploadParameters(3, 19200, 5, "P:\\软件包>A.BIN>B.BIN");
  WindowSteps window;
  engine.SetProgressSink(&window);
  engine.UploadFiles(false);
  const auto step = std::find(window.calls.begin(), window.calls.end(), "step 系统将删除，请等待。");
  ASSERT_NE(step, window.calls.end()) << ::testing::PrintToString(window.calls);
  const auto opened = std::find(std::make_reverse_iterator(step), window.calls.rend(), "open");
  const auto closed = std::find(std::make_reverse_iterator(step), window.calls.rend(), "close");
  EXPECT_LT(opened - std::make_reverse_iterator(step), closed - std::make_reverse_iterator(step))
      << "the window was not up for the wait: " << ::testing::PrintToString(window.calls);
  EXPECT_EQ(window.calls.back(), "close");
}

// A package whose name holds bytes that are no GBK text reads as it is (the byte 0xFF as
// "\xFF"), and choosing its line lists its files and hands them to the upload.
TEST_F(TransferFileDialogTest, APackageNamedInBytesThatAreNoTextReadsAsItIsAndIsLoaded) {
  fs::copy(fs::path(SENSOR_PACKAGES_DIR) / "odd-names", work.path() + "/odd", fs::copy_options::recursive);
  writeSettings("Levra");
  startInstrument(uploadInstrument());
  CFenloCurrentFolder folder(work.path() + "/odd");
  std::string selection;
  const int result = run(
      folder,
      [](CTransferFileDialog& d) {
        const QString line = QStringLiteral("BAD\\xFF€X Version 1.00.0");
        EXPECT_EQ(lines(list(d, CTransferFileDialog::kPackageList)), QStringList{line});
        select(d, line);
        EXPECT_EQ(lines(list(d, CTransferFileDialog::kUploadList)), QStringList{"D.BIN"});
        EXPECT_TRUE(d.TransferEnabled());
        d.accept();
      },
      &selection);
  EXPECT_EQ(result, platform::ui::IDOK);
  EXPECT_EQ(selection, "P:\\odd>D.BIN");
}

// A refused serial check cancels the dialog before any scan: an instrument that only echoes,
// and a port whose settings were never stored as the class's current settings (the check
// takes no class defaults, and a record without an end mark opens no port).
struct RefusedCheckRow {
  const char* name;
  const char* instrumentClass;
  bool defaultsOnly;  // the class's settings stand only as its defaults
  bool echoes;
};

class RefusedSerialCheck : public TransferFileDialogTest, public ::testing::WithParamInterface<RefusedCheckRow> {};

TEST_P(RefusedSerialCheck, CancelsBeforeAnyScan) {
  const RefusedCheckRow& row = GetParam();
  writeSettings(row.instrumentClass, "19200", row.defaultsOnly ? Stored::DefaultsOnly : Stored::Current);
  startInstrument(uploadInstrument(), row.echoes ? json{{"loopback", true}} : json::object());
  CFenloCurrentFolder folder(work.path() + "/软件包");
  CTransferFileDialog dialog(folder, profile, InstrumentLink{3, 19200, 2});
  bool windowShown = false;
  QTimer::singleShot(0, [&] {
    if (QWidget* open = QApplication::activeModalWidget()) {
      windowShown = true;
      open->close();
    }
  });
  EXPECT_EQ(dialog.DoModal(), platform::ui::IDCANCEL);
  QApplication::processEvents();
  EXPECT_FALSE(windowShown);
  EXPECT_TRUE(shown(kNotFound));
  EXPECT_EQ(count("COM_OpenConnection"), 0);
  EXPECT_EQ(lastDirectory(), "<none>");
}

INSTANTIATE_TEST_SUITE_P(Rows, RefusedSerialCheck,
                         ::testing::Values(RefusedCheckRow{"EchoingInstrument", "OstraB/D", false, true},
                                           RefusedCheckRow{"OstraBDDefaultsOnly", "OstraB/D", true, false},
                                           RefusedCheckRow{"LevraDefaultsOnly", "Levra", true, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// The wait box on the screen, nullptr when none shows.
CWaitDialog* shownWaitBox() {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<CWaitDialog*>(window); box != nullptr && box->isVisible()) return box;
  return nullptr;
}

// An instrument that answers its serial link but not the upload library (stopped): the
// dialog's connection waits behind the wait box, whose Cancel ends the wait quietly and the
// command with it: the dialog does not open, and no folder is saved.
TEST_F(TransferFileDialogTest, AConnectionToAStoppedInstrumentWaitsBehindTheWaitBoxAndItsCancelEndsTheCommand) {
  writeSettings("Levra");
  json stopped = uploadInstrument();
  stopped["faults"] = json::array({{{"call", "COM_OpenConnection"}, {"kind", "mute"}}});
  startInstrument(stopped);
  CFenloCurrentFolder folder(work.path() + "/软件包");
  CTransferFileDialog* shownDialog = nullptr;
  bool cancelled = false;
  QTimer hand;
  QObject::connect(&hand, &QTimer::timeout, [&] {
    if (shownDialog == nullptr || cancelled) return;
    CWaitDialog* wait = shownWaitBox();
    if (wait == nullptr || !wait->CancelButton()->isVisible()) return;
    cancelled = true;
    QTest::mouseClick(wait->CancelButton(), Qt::LeftButton);
  });
  hand.start(10);
  CTransferFileDialog dialog(folder, profile, InstrumentLink{3, 19200, 5});
  shownDialog = &dialog;
  bool opened = false;
  int result = -1;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (QApplication::activeModalWidget() != &dialog) return;
    opened = true;
    dialog.reject();
  });
  watch.start(10);
  result = dialog.DoModal();
  watch.stop();
  hand.stop();
  EXPECT_TRUE(cancelled) << "no wait box with Cancel while the connection waited";
  EXPECT_FALSE(opened) << "the dialog opened after the user's Cancel";
  EXPECT_EQ(result, platform::ui::IDCANCEL);
  EXPECT_EQ(shownWaitBox(), nullptr) << "the wait box outlived the connection";
  EXPECT_EQ(lastDirectory(), "<none>");
  for (const auto& message : prompt.shown()) ADD_FAILURE() << "a box after Cancel: " << message.text;
}

// A connection the instrument refuses (not the user's Cancel) is said by the engine and the
// dialog opens all the same, its packages listed: the connection is only opened and closed
// again before the dialog shows.
TEST_F(TransferFileDialogTest, AConnectionThatFailsIsSaidAndTheDialogOpensAllTheSame) {
  writeSettings("OstraE");  // no instrument on the port: the connection fails at once
  CFenloCurrentFolder folder(work.path() + "/软件包");
  bool opened = false;
  EXPECT_EQ(run(folder,
                [&](CTransferFileDialog& d) {
                  opened = true;
                  d.reject();
                }),
            platform::ui::IDCANCEL);
  EXPECT_TRUE(opened) << "a failed connection ended the command before the dialog";
  EXPECT_FALSE(prompt.shown().empty()) << "the failed connection was not said";
}

// The serial check waits on the instrument too: it runs off the window's thread, behind the
// wait box with its Cancel, already on the screen when the check asks which port to wake.
TEST_F(TransferFileDialogTest, TheSerialCheckWaitsBehindTheWaitBoxFromItsStart) {
  writeSettings("Levra");
  startInstrument(uploadInstrument());
  bool offTheWindowsThread = false;
  bool boxWithCancel = false;
  upload::setSerialCheckReaders(
      {[&](unsigned& port, std::string& instrumentClass) {
         offTheWindowsThread = QThread::currentThread() != qApp->thread();
         const CWaitDialog* wait = shownWaitBox();
         boxWithCancel = wait != nullptr && wait->CancelButton()->isVisible();
         CUlmIni::GetSelectedPortInstrument(port, instrumentClass);
       },
       [](const std::string& instrumentClass, SETTINGS& settings) { CUlmIni::GetSettings(instrumentClass, settings); }});
  CFenloCurrentFolder folder(work.path() + "/软件包");
  EXPECT_EQ(run(folder, [](CTransferFileDialog& d) { d.reject(); }), platform::ui::IDCANCEL);
  EXPECT_TRUE(offTheWindowsThread) << "the check held the window's thread";
  EXPECT_TRUE(boxWithCancel) << "no wait box with Cancel while the check waited";
  EXPECT_EQ(count("COM_OpenConnection"), 1);
}

TEST_F(TransferFileDialogTest, OtherClassesAreNotChecked) {
  writeSettings("OstraE");
  startInstrument(uploadInstrument(), json{{"loopback", true}});
  CFenloCurrentFolder folder(work.path() + "/软件包");
  run(folder, [](CTransferFileDialog& d) { d.reject(); });
  EXPECT_FALSE(shown(kNotFound));
}

TEST_F(TransferFileDialogTest, WalkingFoldersAndDrivesRescans) {
  writeSettings("Levra");
  startInstrument(uploadInstrument());
  fs::create_directories(work.path() + "/empty");
  for (const char* file : {"SECOND.PKG", "A.BIN", "B.BIN"}) fs::copy(kPackages / file, work.path() + "/" + file);
  CFenloCurrentFolder folder(work.path() + "/empty");
  std::string selection;
  run(
      folder,
      [](CTransferFileDialog& d) {
        EXPECT_EQ(list(d, CTransferFileDialog::kPackageList)->count(), 0);
        d.OpenFolderEntry("..");
        EXPECT_EQ(qobject_cast<QLabel*>(d.GetDlgItem(CTransferFileDialog::kFolderText))->text(), QStringLiteral("P:"));
        EXPECT_EQ(lines(list(d, CTransferFileDialog::kFolderList)),
                  (QStringList{"..", "empty", "软件包"}));
        d.OpenFolderEntry("软件包");
        EXPECT_EQ(list(d, CTransferFileDialog::kPackageList)->count(), 5);
        select(d, "SECOND Version 1.10.0");
        EXPECT_TRUE(d.TransferEnabled());
        // A new folder from the drive list: a new scan, nothing selected.
        d.ChooseDrive("P:");
        EXPECT_EQ(lines(list(d, CTransferFileDialog::kPackageList)), QStringList{"SECOND Version 1.10.0"});
        EXPECT_FALSE(d.TransferEnabled());
        EXPECT_TRUE(lines(list(d, CTransferFileDialog::kUploadList)).isEmpty());
        select(d, "SECOND Version 1.10.0");
        d.accept();
      },
      &selection);
  // The drive's root: its letter and the colon, no backslash.
  EXPECT_EQ(selection, "P:>A.BIN>B.BIN");
}

// A folder a program of code page 936 named: its name's bytes are GBK (数据 is CA FD BE DD).
// The folder list shows it by its characters, and a double-click on it enters it by its bytes.
TEST_F(TransferFileDialogTest, AFolderNamedInGbkBytesIsShownAsItReadsAndEnteredByADoubleClick) {
  writeSettings("Levra");
  startInstrument(uploadInstrument());
  const std::string gbk = "\xCA\xFD\xBE\xDD";
  fs::create_directories(work.path() + "/" + gbk);
  for (const char* file : {"SECOND.PKG", "A.BIN", "B.BIN"}) fs::copy(kPackages / file, work.path() + "/" + gbk + "/" + file);
  CFenloCurrentFolder folder(work.path());
  std::string selection;
  run(
      folder,
      [](CTransferFileDialog& d) {
        QListWidget* folders = list(d, CTransferFileDialog::kFolderList);
        EXPECT_EQ(lines(folders), (QStringList{"..", "数据", "软件包"}));
        const auto found = folders->findItems(QStringLiteral("数据"), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        const QPoint at = folders->visualItemRect(found.front()).center();
        QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(qobject_cast<QLabel*>(d.GetDlgItem(CTransferFileDialog::kFolderText))->text(), QStringLiteral("P:\\数据"));
        EXPECT_EQ(lines(list(d, CTransferFileDialog::kPackageList)), QStringList{"SECOND Version 1.10.0"});
        select(d, "SECOND Version 1.10.0");
        d.accept();
      },
      &selection);
  EXPECT_EQ(selection, "P:\\" + gbk + ">A.BIN>B.BIN");
}

// The folder 测量 in GBK bytes beside its UTF-8 twin: the folder list tells them apart, and
// the folder the dialog ended in comes back as that very folder the next time (its twin holds
// another package); a folder "x\\y" beside x/y, whose drive path would name both, is refused
// at Transfer naming it.
TEST_F(TransferFileDialogTest, TheRememberedFolderIsTheFolderItWasAndTwinsAreToldApart) {
  writeSettings("Levra");
  startInstrument(uploadInstrument());
  const std::string gbk = "\xB2\xE2\xC1\xBF";
  for (const std::string& folder : {gbk, std::string("测量"), std::string("x\\y"), std::string("x/y")})
    fs::create_directories(work.path() + "/" + folder);
  for (const char* file : {"SECOND.PKG", "A.BIN", "B.BIN"}) fs::copy(kPackages / file, work.path() + "/" + gbk + "/" + file);
  for (const char* file : {"LOW.PKG", "L.BIN"}) {
    fs::copy(kPackages / file, work.path() + "/测量/" + file);
    fs::copy(kPackages / file, work.path() + "/x\\y/" + file);
  }
  {
    CFenloCurrentFolder folder(work.path());
    run(folder, [](CTransferFileDialog& d) {
      EXPECT_EQ(lines(list(d, CTransferFileDialog::kFolderList)),
                (QStringList{"..", "x", "x\\y", "测量", "测量 (GBK)", "软件包"}));
      d.OpenFolderEntry("\xB2\xE2\xC1\xBF");
      EXPECT_EQ(lines(list(d, CTransferFileDialog::kPackageList)), QStringList{"SECOND Version 1.10.0"});
      d.reject();
    });
  }
  CFenloCurrentFolder fresh;
  run(fresh, [](CTransferFileDialog& d) {
    EXPECT_EQ(lines(list(d, CTransferFileDialog::kPackageList)), QStringList{"SECOND Version 1.10.0"})
        << "the remembered folder is the GBK one, not its twin";
    EXPECT_EQ(qobject_cast<QLabel*>(d.GetDlgItem(CTransferFileDialog::kFolderText))->text(),
              QStringLiteral("P:\\测量 (GBK)"))
        << "目录 tells the folder from its twin";
    d.reject();
  });
  ASSERT_TRUE(platform::profile::writeString(profile, "LAST_DIRECTORY", "Path", "None").ok);
  CFenloCurrentFolder backslash(work.path() + "/x\\y");
  prompt.clear();
  const int result = run(backslash, [](CTransferFileDialog& d) {
    select(d, "LOW Version 3.01.");
    d.accept();
    EXPECT_TRUE(d.isVisible()) << "a folder its drive path cannot carry is not sent";
    d.reject();
  });
  EXPECT_EQ(result, platform::ui::IDCANCEL);
  ASSERT_EQ(prompt.shownIds(), std::vector<unsigned>{61412});
  EXPECT_NE(prompt.shown()[0].text.find("P:\\x\\y"), std::string::npos) << prompt.shown()[0].text;
}

TEST_F(TransferFileDialogTest, FolderWhoseNameHoldsTheSeparatorIsRefused) {
  writeSettings("Levra");
  startInstrument(uploadInstrument());
  const std::string odd = work.path() + "/a>b";
  fs::create_directories(odd);
  for (const char* file : {"SECOND.PKG", "A.BIN", "B.BIN"}) fs::copy(kPackages / file, odd + "/" + file);
  CFenloCurrentFolder folder(odd);
  const int result = run(folder, [&](CTransferFileDialog& d) {
    select(d, "SECOND Version 1.10.0");
    d.accept();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(shown(kFolderHoldsMark));
    ASSERT_FALSE(prompt.shown().empty());
    EXPECT_NE(prompt.shown().back().text.find("P:\\a>b"), std::string::npos);
    d.reject();
  });
  EXPECT_EQ(result, platform::ui::IDCANCEL);
}

// F1 in the dialog asks for its own help topic (0x20000 + 181), which the program names on
// standard error as every help request of it (no help file exists).
TEST_F(TransferFileDialogTest, F1NamesTheDialogsHelpTopic) {
  writeSettings("Levra");
  startInstrument(uploadInstrument());
  CFenloCurrentFolder folder(work.path() + "/软件包");
  std::ostringstream log;
  std::streambuf* const standardError = std::clog.rdbuf(log.rdbuf());
  run(folder, [](CTransferFileDialog& d) {
    QApplication::setActiveWindow(&d);
    QWidget* packages = d.GetDlgItem(CTransferFileDialog::kPackageList);
    packages->setFocus();
    QTest::keyClick(packages, Qt::Key_F1);
    d.reject();
  });
  std::clog.rdbuf(standardError);
  EXPECT_EQ(log.str(), "Fenlo help topic 0x200b5\n");
}

TEST_F(TransferFileDialogTest, EnterAndEscapeOnTheDriveListMoveTheFocus) {
  writeSettings("Levra");
  startInstrument(uploadInstrument());
  CFenloCurrentFolder folder(work.path() + "/软件包");
  run(folder, [](CTransferFileDialog& d) {
    select(d, "SECOND Version 1.10.0");
    QWidget* drives = d.GetDlgItem(CTransferFileDialog::kDriveList);
    d.activateWindow();
    drives->setFocus();
    QApplication::processEvents();
    if (!drives->hasFocus()) GTEST_SKIP() << "no keyboard focus on this platform";
    d.accept();
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(drives->hasFocus());
    drives->setFocus();
    d.reject();
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(drives->hasFocus());
    d.setFocus();
    d.reject();
  });
}

}  // namespace
}  // namespace fenlo
