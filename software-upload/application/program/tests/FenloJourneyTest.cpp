// Fenlo's main journey through its real window, by the menus, the keys and mouse clicks as a
// user gives them: the program started through its document template with a simulated OstraF
// on COM1; the status read with Ctrl+V; the install wizard opened from the 应用 menu, a system
// language taken from a folder named on a Chinese Windows (its name no UTF-8) through the
// real folder dialog and a double-click, the applications and the configuration from a
// typed Chinese folder; the files checked on the simulated instrument. Then the instrument
// falls silent: Cancel in the progress dialog ends an upload within seconds during an
// ordinary call and on a line nobody answers, and the status sheet keeps the window's thread
// serving while it waits. Screenshots go to the artefacts folder.

#include "FenloFixture.h"

#include "platform/fs/DriveMap.h"
#include "platform/process/HoldableClock.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "platform/text/Codepage.h"
#include "software-upload/application/sheets/PSView.h"
#include "software-upload/application/windows/WaitDialog.h"
#include "software-upload/application/wizard/sheet/DirectoryTree.h"
#include "software-upload/application/wizard/sheet/SelectDirectoryDlg.h"
#include "software-upload/application/wizard/sheet/SteeringPages.h"
#include "software-upload/application/wizard/sheet/tests/WizardDriver.h"
#include "software-upload/engine/UploadTexts.h"
#include "software-upload/engine/tests/SimulatedUpload.h"
#include "tools/instrument-simulator/testing/InstrumentPeer.h"
#include "tools/testsupport/TestSupport.h"

#include <QAction>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <filesystem>

namespace {

using nlohmann::json;
using fenlo::CInstWizardPageMain;
using fenlo::CInstWizardPageOtherSensorSoftware;
using fenlo::CInstWizardPropertySheet;
using fenlo::wizard::WizardPage;
namespace fs = std::filesystem;
namespace wt = fenlo::wizardtest;

const char kTypedFolder[] = "W:\\软件";
const std::string kGbkFolder = "\xb2\xe2\xca\xd4";  // 测试, named on a Chinese Windows

json ostraF() {
  return json{{"version", {2, 20, 0}},
              {"instrumentNo", 612345},
              {"userName", "NORTH"},
              {"limits", {2, 0, 0, 2, 99, 0}},
              {"systemLoaderVersion", {1, 0, 0}},
              {"device", {{"class", 7}, {"type", 0}}},
              {"edm", {{"class", 1}, {"version", {1, 40, 0}}}},
              {"krex", {{"version", {1, 8, 0}}}},
              {"memory", {{"flashKind", 1}, {"ramKind", 4}, {"info", {1000000, 0, 1000000, 0}}}},
              {"languages", {{{"slot", 0}, {"name", "DEUTSCH"}, {"charSet", 0}}}},
              {"charSets", {{{"id", 0}, {"name", "LATIN"}}}},
              {"programs", {{{"slot", 0}, {"name", "ROADS"}, {"type", 102}, {"major", 2}, {"minor", 10},
                             {"build", 1}, {"identifier", 4100}}}}};
}

// Runs start, which opens a modal window of type Window, and script on it once it is up and
// ready (the clicks that open it may let events through first, and a window may work in an
// event loop of its own before it is ready); false when none came.
template <typename Window>
bool whileModal(const std::function<void(Window&)>& script, const std::function<void()>& start,
                const std::function<bool(Window&)>& ready = [](Window&) { return true; }) {
  bool ran = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
    if (window == nullptr || !window->isVisible() || ran || !ready(*window)) return;
    ran = true;
    poll.stop();
    script(*window);
    if (window->isVisible()) {
      ADD_FAILURE() << "the script left the window open";
      window->close();
    }
  });
  poll.start(5);
  start();
  poll.stop();
  return ran;
}

// A click on a button; on a box or option, on its mark (its label may end before its width).
void click(QWidget* widget) {
  ASSERT_NE(widget, nullptr);
  ASSERT_TRUE(widget->isEnabled());
  const auto* button = qobject_cast<QAbstractButton*>(widget);
  const bool marked = button != nullptr && button->isCheckable() && qobject_cast<QPushButton*>(widget) == nullptr;
  QTest::mouseClick(widget, Qt::LeftButton, {}, marked ? QPoint(6, widget->height() / 2) : widget->rect().center());
}

void clickItem(QListWidget* list, int row) {
  list->scrollToItem(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

void doubleClick(QTreeWidget* tree, QTreeWidgetItem* item) {
  tree->scrollToItem(item);
  const QPoint at = tree->visualItemRect(item).center();
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
  QApplication::processEvents();  // the tree tells the dialog by a posted message
}

// Replaces the edit's text by typing, as the user does: keys for ASCII, the input method's
// commits for Chinese characters.
void type(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_Delete);
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(edit, c.toLatin1());
    } else {
      QInputMethodEvent committed;
      committed.setCommitString(QString(c));
      QApplication::sendEvent(edit, &committed);
    }
  }
}

class FenloJourney : public FenloTest {
 protected:
  FenloJourney() : useClock_(clock_), drive_('W', pc_.path()) {
    fs::create_directories(internal_.path() + "/CONF");
    for (const std::string& folder : {std::string("软件"), kGbkFolder})
      fs::copy(fs::path(WIZARD_FOLDERS_DIR) / "OstraF", fs::path(pc_.path()) / folder, fs::copy_options::recursive);
  }
  ~FenloJourney() override {
    app_.reset();
    peer_.reset();
  }
  // A shortcut of the main window, pressed.
  void press(Qt::Key key) {
    QApplication::setActiveWindow(&frame());
    QTest::keyClick(&frame(), key, Qt::ControlModifier);
  }
  // An entry of a menu of the bar, opened and clicked with the mouse.
  void menu(const QString& title, int command) {
    QMenuBar* bar = frame().menuBar();
    QMenu* opened = nullptr;
    for (QAction* entry : bar->actions())
      if (entry->menu() != nullptr && entry->text() == title) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(entry).center());
        opened = entry->menu();
      }
    ASSERT_NE(opened, nullptr) << title.toStdString();
    ASSERT_TRUE(opened->isVisible());
    QAction* target = frame().CommandAction(command);
    ASSERT_TRUE(opened->actions().contains(target));
    QTest::mouseClick(opened, Qt::LeftButton, {}, opened->actionGeometry(target).center());
  }
  // The wizard's applications page on the typed folder, its lines chosen, then Finish.
  static void loadApplications(CInstWizardPropertySheet& sheet) {
    click(sheet.ActivePage()->GetDlgItem(CInstWizardPageMain::kOtherSoftware));
    click(sheet.NextButton());
    click(sheet.ActivePage()->GetDlgItem(CInstWizardPageOtherSensorSoftware::kApplications));
    click(sheet.NextButton());
    fenlo::CInstWizardDirectoryPage& page = wt::directoryPage(sheet);
    type(page.DirectoryEdit(), QString::fromUtf8(kTypedFolder));
    ASSERT_GT(page.List()->count(), 0);
    for (int row = 0; row < page.List()->count(); ++row) clickItem(page.List(), row);
    click(sheet.NextButton());
    ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Summary);
    click(sheet.FinishButton());
  }
  static QString shot(const char* name) { return QString::fromStdString(std::string(TERRAK_ARTIFACT_DIR) + "/" + name); }

  platform::process::HoldableClock clock_;
  platform::process::ScopedClock useClock_;
  testsupport::TempDir pc_;
  platform::fs::ScopedDrive drive_;
};

TEST_F(FenloJourney, StatusWizardSystemLanguageAndApplicationsThenCancelOnASilentInstrument) {
  // Connect: the instrument on COM1, the port set for OstraF.
  startInstrument(ostraF());
  assign("OstraF", "38400");
  startApp();
  ASSERT_TRUE(started_);
  ASSERT_EQ(view().Family(), 1);
  frame().show();
  app_->m_currentFolder.Change(pc_.path());
  frame().grab().save(shot("fenlo-main-window.png"));

  // Ctrl+V: the status sheet reads the instrument; the software tab is clicked.
  QString number, software;
  EXPECT_TRUE(whileModal<fenlo::CPSView>(
      [&](fenlo::CPSView& sheet) {
        number = sheet.GeneralPage().GetDlgItemText(fenlo::CGeneralStatusPage::kNumber);
        QTabBar* tabs = sheet.GetTabControl();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
        software = sheet.SoftwarePage().GetDlgItemText(fenlo::CSoftwareStatusPage::kList);
        sheet.grab().save(shot("fenlo-status-software.png"));
        click(sheet.OkButton());
      },
      [&] { press(Qt::Key_V); }, [](fenlo::CPSView& sheet) { return sheet.Read(); }));
  EXPECT_EQ(number, QStringLiteral("612345"));
  EXPECT_TRUE(software.contains(QStringLiteral("ROADS"))) << software.toStdString();

  // 应用 > 传输文件...: the system language from the folder named on a Chinese Windows, through
  // the folder dialog; applications and configuration from a typed Chinese folder.
  bool pictured = false;
  view().ProgressSink().observer = [&](CUploadProgressDlg& dialog, const char* call) {
    if (!pictured && std::string(call) == "step" && dialog.BarMode()) {
      pictured = true;
      dialog.grab().save(shot("fenlo-progress.png"));
    }
  };
  QStringList languageLines;
  EXPECT_TRUE(whileModal<CInstWizardPropertySheet>(
      [&](CInstWizardPropertySheet& sheet) {
        click(sheet.ActivePage()->GetDlgItem(CInstWizardPageMain::kOtherSoftware));
        click(sheet.NextButton());
        for (int box : {CInstWizardPageOtherSensorSoftware::kLanguage, CInstWizardPageOtherSensorSoftware::kApplications,
                        CInstWizardPageOtherSensorSoftware::kConfiguration})
          click(sheet.ActivePage()->GetDlgItem(box));
        click(sheet.NextButton());
        ASSERT_EQ(sheet.ActivePage()->Kind(), WizardPage::Language);
        fenlo::CInstWizardDirectoryPage& language = wt::directoryPage(sheet);
        EXPECT_TRUE(whileModal<fenlo::CSelectDirectoryDlg>(
            [&](fenlo::CSelectDirectoryDlg& dialog) {
              QTreeWidget* tree = dialog.Tree();
              QTreeWidgetItem* gbk = nullptr;
              QTreeWidgetItem* root = tree->topLevelItem(0);
              const QString gbkShown = QString::fromStdString(platform::text::gbkToUtf8(kGbkFolder));
              for (int i = 0; i < root->childCount(); ++i)
                if (root->child(i)->text(0) == gbkShown) gbk = root->child(i);
              ASSERT_NE(gbk, nullptr) << "the folder shows as GBK";
              doubleClick(tree, gbk);
              EXPECT_EQ(dialog.PathEdit()->text(), "W:\\" + gbkShown);
              dialog.grab().save(shot("fenlo-folder-dialog.png"));
              click(dialog.OkButton());
            },
            [&] { click(language.GetDlgItem(fenlo::CInstWizardDirectoryPage::kBrowse)); }));
        languageLines = wt::lines(language.List());
        ASSERT_FALSE(languageLines.isEmpty());
        clickItem(language.List(), 0);
        click(sheet.NextButton());
        while (sheet.ActivePage()->Kind() != WizardPage::Summary) {
          const WizardPage page = sheet.ActivePage()->Kind();
          fenlo::CInstWizardDirectoryPage& directory = wt::directoryPage(sheet);
          type(directory.DirectoryEdit(), QString::fromUtf8(kTypedFolder));
          for (int row = 0; row < directory.List()->count(); ++row) clickItem(directory.List(), row);
          click(sheet.NextButton());
          ASSERT_NE(sheet.ActivePage()->Kind(), page) << "Next stayed";
        }
        click(sheet.FinishButton());
      },
      [&] { menu(QStringLiteral("应用"), fenlo::ID_TRANSFER_FILES); }));
  view().ProgressSink().observer = nullptr;

  // What the instrument holds now: the system language in a slot of its own with the
  // system's text module, its character set, the application, the configuration.
  EXPECT_EQ(prompt_.shownIds(), std::vector<unsigned>{61209}) << (prompt_.shown().empty() ? "" : prompt_.shown()[0].text);
  json state = peer_->state();
  json english;
  for (const json& l : state["languages"])
    if (l.value("name", "") == "ENGLISH") english = l;
  ASSERT_FALSE(english.is_null()) << languageLines.join('|').toStdString() << state.dump();
  // The system's text module (its handle's thousands), then SURVEY's (its handle 2 + 5).
  EXPECT_EQ(english["modules"], json::array({2, 7})) << state.dump();
  EXPECT_NE(state["charSets"].dump().find("FONT7"), std::string::npos);
  EXPECT_TRUE(hasProgram("SURVEY")) << state.dump();
  EXPECT_TRUE(hasProgram("ROADS"));
  EXPECT_TRUE(fs::is_regular_file(internal_.path() + "/CONF/CONFIG1.TLF"));
  EXPECT_TRUE(fs::is_regular_file(internal_.path() + "/APP/SURVEY.TXT"));
  EXPECT_TRUE(pictured);
  EXPECT_FALSE(view().IsBusy());
  EXPECT_FALSE(fenlo::engineRunning());

  // The instrument falls silent after the first block: during an ordinary call (that block),
  // and on a line that nobody answers any more. Ctrl+T, the wizard, then Cancel in the
  // progress dialog: the upload ends within seconds and says that it was cancelled.
  struct Silence {
    const char* kind;
    bool lineSilent;
  };
  for (const Silence& silence : {Silence{"silence", false}, Silence{"mute", true}}) {
    SCOPED_TRACE(silence.kind);
    json upload = ostraF();
    upload["faults"] = json::array(
        {json{{"call", "LDR_Transfer_Fx"}, {"after", 1}, {"kind", silence.kind}, {"times", 1000}}});
    startInstrument(upload);
    prompt_.clear();
    const std::string faultLine = std::string("FAULT: LDR_Transfer_Fx ") + silence.kind;
    // From the silence until Cancel is pressed the worker's time-outs stand still, however
    // long a loaded machine takes to run this thread's timer (bounded in real time).
    bool pressed = false;
    std::atomic<bool> silent{false};
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
      CUploadProgressDlg* dialog = view().ProgressDialog();
      if (pressed || !silent.load() || dialog == nullptr || !dialog->CancelButton()->isEnabled()) return;
      pressed = true;
      QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
      clock_.releaseTimeOuts();
    });
    cancel.start(5);
    std::uint64_t silentAt = 0;
    bool pulled = false;
    const auto realBegin = std::chrono::steady_clock::now();
    {
      upload::testing::SilenceWatcher cable(*peer_, faultLine, [&] {
        silentAt = clock_.holdTimeOuts();
        silent.store(true);
      });
      EXPECT_TRUE(whileModal<CInstWizardPropertySheet>(loadApplications, [&] { press(Qt::Key_T); }));
      cable.finished();
      pulled = cable.pulled();
    }
    cancel.stop();
    clock_.releaseTimeOuts();
    EXPECT_TRUE(pressed);
    EXPECT_FALSE(pulled) << "the upload went on waiting after Cancel";
    EXPECT_LT(std::chrono::steady_clock::now() - realBegin, std::chrono::seconds(20));
    EXPECT_LT(clock_.tickMs() - silentAt, upload::CUploadEngine::kCleanUpLimitMs + 3000u) << "ended within seconds";
    ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{61406}) << prompt_.shown()[0].text;
    const bool unconfirmed = prompt_.shown()[0].text.find(upload::textUtf8(61407)) != std::string::npos;
    EXPECT_EQ(unconfirmed, silence.lineSilent);
    EXPECT_FALSE(hasProgram("SURVEY"));
    EXPECT_FALSE(view().IsBusy());
    EXPECT_FALSE(fenlo::engineRunning());
  }

  // Ctrl+V on an instrument that answers nothing: the window's thread serves its events (a
  // timer keeps firing) while the sheet waits, and the wait box's Cancel ends the wait.
  startInstrument(ostraF());
  peer_->silent();
  prompt_.clear();
  int ticks = 0;
  bool cancelled = false;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    auto* sheet = qobject_cast<fenlo::CPSView*>(QApplication::activeModalWidget());
    if (sheet == nullptr || !sheet->Reading()) return;
    if (++ticks == 3 && sheet->WaitBox() != nullptr) {
      cancelled = true;
      QTest::mouseClick(sheet->WaitBox()->CancelButton(), Qt::LeftButton);
    }
  });
  ticker.start(5);
  EXPECT_TRUE(whileModal<fenlo::CPSView>(
      [&](fenlo::CPSView& sheet) { click(sheet.OkButton()); }, [&] { press(Qt::Key_V); },
      [](fenlo::CPSView& sheet) { return sheet.Read(); }));
  ticker.stop();
  EXPECT_GE(ticks, 3) << "the window's thread waited for the instrument";
  EXPECT_TRUE(cancelled);
  EXPECT_TRUE(prompt_.shown().empty()) << prompt_.shown()[0].text;
  EXPECT_FALSE(view().IsBusy());
}

}  // namespace
