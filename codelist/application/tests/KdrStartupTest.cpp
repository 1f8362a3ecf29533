// The program's start-up: a refused attach and a project database that does not open end it
// silently; without arguments a new window starts the library's code-list creation, a .crf
// named on the command line is opened; "New" does nothing while a window is active; a
// second start raises the first and ends.
#include "StorageFixture.h"

#include "codelist/application/KdrApp.h"
#include "codelist/application/KdrDoc.h"
#include "codelist/application/KdrFrames.h"
#include "codelist/application/KdrView.h"
#include "codelist/library/views/KDRTreeView.h"
#include "platform/fs/DriveMap.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/registry/AppProfile.h"
#include "platform/ui/DocTemplate.h"
#include "tools/testsupport/SecondStart.h"

#include <QApplication>
#include <QMdiArea>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

namespace {

const orvik::CApplicationInfo kKdr{"/opt/suite/Kdr", "Terrak\\Gradia"};

// Closes every modal dialog that opens, counting them.
class ModalCloser : public QObject {
 public:
  ModalCloser() {
    connect(&timer_, &QTimer::timeout, this, [this] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr || !dialog->isVisible()) return;
      ++closed;
      QMetaObject::invokeMethod(dialog, "reject");
    });
    timer_.start(5);
  }
  int closed = 0;

 private:
  QTimer timer_;
};

// An application whose common controls are too old.
class OldControlsApp : public CKDRNeskApp {
 public:
  bool shownBeforeCheck = false;

 protected:
  CommonControls FindCommonControls() override {
    shownBeforeCheck = MainFrame() != nullptr && MainFrame()->isVisible();
    return {false, (4u << 16) | 70u};
  }
};

class KdrStartupTest : public kdrtest::StorageTest {
 protected:
  // The program sets its registry key itself, after the guard.
  KdrStartupTest() {
    platform::registry::setProfileName("Kdr");
    platform::registry::setRegistryKey("");
  }

  static std::vector<platform::ui::Document*> documents(CKDRNeskApp& app) {
    return app.DocTemplates().front()->Documents();
  }
  // Roads saved as a .crf in the code-list folder.
  std::string roadsFile() {
    auto m = newManager();
    kdrtest::buildRoads(*m, false);
    m->SetCurrentCodelist("Roads");
    saveCurrentInFolder(*m);
    return nativeFile("Roads.crf");
  }
  static CKDRNeskView* viewOf(platform::ui::Document* document) {
    return dynamic_cast<CKDRNeskView*>(dynamic_cast<CKDRNeskDoc&>(*document).ExplorerView());
  }
  static QStringList topItems(CKDRNeskView& view) {
    QStringList names;
    QTreeWidget& control = view.GetKDRTreeView()->GetTreeCtrl();
    for (int i = 0; i < control.topLevelItemCount(); ++i) names << control.topLevelItem(i)->text(0);
    return names;
  }
};

// In a process of its own: an attachment made by another test of this process would stand.
// A program whose name the office database refuses ends by itself (a started program would
// keep running, a message box would keep it waiting).
TEST_F(KdrStartupTest, ARefusedAttachEndsTheStartSilently) {
  const std::string program = runtime_.file("CodelistManager");
  std::filesystem::copy_file(TERRAK_BINARY_DIR "/suite/Kdr", program);
  QProcess run;
  run.start(QString::fromStdString(program), {});
  ASSERT_TRUE(run.waitForStarted());
  ASSERT_TRUE(run.waitForFinished(30000)) << "the refused start ends without waiting for an answer";
  EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(run.exitCode(), 0);
}

TEST_F(KdrStartupTest, AProjectDatabaseThatDoesNotOpenEndsTheStartSilently) {
  std::filesystem::create_directories(registry_.windowsDir() + "/Corvex.OfficeDatabase");
  std::filesystem::remove_all(registry_.windowsDir() + "/Corvex.OfficeDatabase/Database.Project");
  std::ofstream(registry_.windowsDir() + "/Corvex.OfficeDatabase/Database.Project") << "not a folder";
  CKDRNeskApp app;
  EXPECT_FALSE(app.InitInstance({}, kKdr));
  EXPECT_EQ(app.GetMainWnd(), nullptr);
  EXPECT_TRUE(prompt_.shown().empty());
}

TEST_F(KdrStartupTest, WithoutArgumentsANewWindowStartsTheCodeListCreation) {
  ModalCloser closer;
  CKDRNeskApp app;
  ASSERT_TRUE(app.InitInstance({}, kKdr));
  ASSERT_NE(app.MainFrame(), nullptr);
  EXPECT_TRUE(app.MainFrame()->isVisible());
  ASSERT_EQ(documents(app).size(), 1u);
  EXPECT_EQ(documents(app)[0]->GetTitle(), "NoName1");
  CKDRNeskView* view = viewOf(documents(app)[0]);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->IsStarted());
  // The creation's dialog comes once the event loop runs.
  for (int i = 0; i < 200 && closer.closed == 0; ++i) QTest::qWait(10);
  EXPECT_EQ(closer.closed, 1) << "the library's code-list creation opened its dialog";
  // The guard wrote its record into Kdr's INI profile before the registry key was set.
  EXPECT_EQ(platform::profile::getString(registry_.windowsDir() + "/Kdr.INI", "SingleInstance", "MutexName", ""),
            "Kdr Class");

  // The creation cancelled: the window opened for it goes again, with its document.
  QApplication::processEvents();
  EXPECT_TRUE(app.MainFrame()->MdiArea()->subWindowList().isEmpty());
  EXPECT_TRUE(documents(app).empty());
  app.MainFrame()->MdiArea()->closeAllSubWindows();
  QApplication::processEvents();
}

// The file may be named as this machine names it or as a Windows user types it, by its drive
// path.
TEST_F(KdrStartupTest, TheCodeListNamedOnTheCommandLineIsOpened) {
  const std::string file = roadsFile();
  struct Case {
    const char* what;
    std::string argument;
  };
  const Case cases[] = {
      {"the machine path", file},
      {"the drive path", platform::fs::nativeToDrive(file)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.argument.empty());
    ModalCloser closer;
    CKDRNeskApp app;
    ASSERT_TRUE(app.InitInstance({c.argument}, kKdr));
    ASSERT_EQ(documents(app).size(), 1u);
    EXPECT_EQ(documents(app)[0]->GetPathName(), file);
    CKDRNeskView* view = viewOf(documents(app)[0]);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->IsStarted());
    EXPECT_EQ(topItems(*view), QStringList{"Roads"});
    QTest::qWait(50);
    EXPECT_EQ(closer.closed, 0) << "an opened file starts no creation";
    EXPECT_TRUE(prompt_.shown().empty());
  }
}

TEST_F(KdrStartupTest, AFileThatIsNotACodeListLeavesNoWindow) {
  const std::string file = nativeFile("bad.crf");
  std::ofstream(file) << "not a code list";
  ModalCloser closer;
  CKDRNeskApp app;
  app.InitInstance({file}, kKdr);
  for (int i = 0; i < 50; ++i) QTest::qWait(10);
  ASSERT_NE(app.MainFrame(), nullptr);
  EXPECT_TRUE(app.MainFrame()->MdiArea()->subWindowList().isEmpty());
}

TEST_F(KdrStartupTest, OldCommonControlsShowTheVersionAfterTheWindowAndEnd) {
  ModalCloser closer;
  OldControlsApp app;
  EXPECT_FALSE(app.InitInstance({}, kKdr));
  EXPECT_TRUE(app.shownBeforeCheck);
  ASSERT_FALSE(prompt_.shown().empty());
  EXPECT_EQ(prompt_.shown().back().text,
            "ComCtl32.Dll V4.70 found.\nUpdate to V4.71 or higher.\nExecute 40comupd.exe.");
  app.MainFrame()->MdiArea()->closeAllSubWindows();
  QApplication::processEvents();
}

TEST_F(KdrStartupTest, ASecondStartRaisesTheFirstAndEnds) {
  const std::string ini = registry_.windowsDir() + "/Kdr.INI";
  testsupport::expectASecondStartToEndBesideTheFirst(QStringLiteral(TERRAK_BINARY_DIR "/suite/Kdr"), [&] {
    return !platform::profile::getString(ini, "SingleInstance", "ThreadId", "").empty();
  });
}

}  // namespace
