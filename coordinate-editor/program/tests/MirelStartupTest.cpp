// The program's start-up: a file on the command line is not opened, a refused attach and a
// project database that does not open end it silently, File Open's kinds and template, and
// a second start that raises the first and ends.
#include "MirelFixture.h"

#include "coordinate-editor/program/MirelApp.h"
#include "coordinate-editor/program/MirelFrames.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/tests/OpenFileSpellings.h"
#include "tools/testsupport/SecondStart.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include <deque>
#include <filesystem>
#include <fstream>

namespace {

const orvik::CApplicationInfo kMirel{"/opt/suite/Mirel", "Terrak\\Gradia"};

// File Open answered from a queue (an empty answer cancels), counting the dialogs.
class ScriptedOpenApp : public CMirelApp {
 public:
  std::deque<std::optional<OpenChoice>> answers;
  int dialogs = 0;

 protected:
  std::optional<OpenChoice> RunOpenDialog() override {
    ++dialogs;
    if (answers.empty()) return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class MirelStartupTest : public MirelTest {
 protected:
  // The program sets its registry key itself, after the guard.
  MirelStartupTest() { platform::registry::setRegistryKey(""); }

  testsupport::TempDir runtime_;
  testsupport::ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path()};

  std::string teskFile(const std::string& name = "点.tesk") {
    const std::string path = runtime_.file(name);
    std::filesystem::copy_file(TERRAK_SOURCE_DIR "/coordinate-editor/points/tests/data/golden8.tesk", path);
    return path;
  }
  static QMdiSubWindow* activeWindow(CMirelApp& app) { return app.MainFrame()->MdiArea()->activeSubWindow(); }
  static std::size_t documents(CMirelApp& app) { return app.DocTemplates().front()->Documents().size(); }
};

TEST_F(MirelStartupTest, ARefusedAttachEndsTheStartSilently) {
  CMirelApp app;
  EXPECT_FALSE(app.InitInstance({}, orvik::CApplicationInfo{"/opt/suite/CoordinateEditor", "Terrak\\Gradia"}));
  EXPECT_EQ(app.GetMainWnd(), nullptr);
  EXPECT_TRUE(prompt_.shown().empty());
}

TEST_F(MirelStartupTest, AProjectDatabaseThatDoesNotOpenEndsTheStartSilently) {
  std::filesystem::create_directories(registry_.windowsDir() + "/Corvex.OfficeDatabase");
  std::ofstream(registry_.windowsDir() + "/Corvex.OfficeDatabase/Database.Project") << "not a folder";
  CMirelApp app;
  EXPECT_FALSE(app.InitInstance({}, kMirel));
  EXPECT_EQ(app.GetMainWnd(), nullptr);
  EXPECT_TRUE(prompt_.shown().empty());
}

TEST_F(MirelStartupTest, AFileOnTheCommandLineIsNotOpened) {
  const std::string file = teskFile();
  CMirelApp app;
  ASSERT_TRUE(app.InitInstance({file}, kMirel));
  ASSERT_NE(app.MainFrame(), nullptr);
  EXPECT_EQ(documents(app), 0u);
  EXPECT_EQ(app.MainFrame()->ShownMenu(), 128u);
  QStringList bar;
  for (QAction* entry : app.MainFrame()->menuBar()->actions()) bar << entry->text();
  EXPECT_EQ(bar, (QStringList{"&File", "&View", "&Help Topics"}));
  EXPECT_EQ(app.GetOpenKind(), mirel::kKindNone);
  // The guard wrote its record into Mirel's INI profile before the registry key was set.
  EXPECT_EQ(platform::profile::getString(registry_.windowsDir() + "/Mirel.INI", "SingleInstance", "MutexName", ""),
            "Mirel Class");
}

TEST_F(MirelStartupTest, FileOpenSetsTheKindAndCarriesTheTemplateName) {
  ScriptedOpenApp app;
  ASSERT_TRUE(app.InitInstance({}, kMirel));
  EXPECT_EQ(app.GetOpenKind(), 5);
  const std::string name22 = "Baustelle_Nord_2026_01";
  ASSERT_EQ(name22.size(), 22u);
  struct Case {
    std::string file;
    int filterIndex;
    int kind;
  } cases[] = {{teskFile(), 1, 2}, {teskFile("点二.tesk"), 2, 3}};
  for (const Case& c : cases) {
    app.answers = {CMirelApp::OpenChoice{c.file, c.filterIndex, name22}};
    app.OnFileOpen();
    EXPECT_EQ(app.GetOpenKind(), c.kind);
    EXPECT_EQ(app.GetOpenTemplate(), name22);
  }
  EXPECT_EQ(documents(app), 2u) << "each open makes its own document";
  ASSERT_EQ(app.MainFrame()->ShownMenu(), 129u);
  // The kind stays after the open.
  EXPECT_EQ(app.GetOpenKind(), 3);

  // A file that does not open shows the dialog again.
  app.dialogs = 0;
  prompt_.clear();
  app.answers = {CMirelApp::OpenChoice{runtime_.file("missing.tesk"), 1, ""}, std::nullopt};
  app.OnFileOpen();
  EXPECT_EQ(app.dialogs, 2);
  EXPECT_FALSE(prompt_.shown().empty()) << "the point file said why";

  // Both windows are untouched: the program closes at the first request, asking nothing.
  prompt_.clear();
  EXPECT_TRUE(app.MainFrame()->close());
  EXPECT_TRUE(prompt_.shown().empty());
  QApplication::processEvents();
  EXPECT_EQ(documents(app), 0u);
}

// One window per file, however the file is named: the same path, another spelling, a link.
TEST_F(MirelStartupTest, OpeningAnOpenFileBringsItsWindowForward) {
  const std::string file = teskFile();
  const std::string other = teskFile("点二.tesk");
  ScriptedOpenApp app;
  ASSERT_TRUE(app.InitInstance({}, kMirel));
  app.answers = {CMirelApp::OpenChoice{file, 1, ""}};
  app.OnFileOpen();
  QMdiSubWindow* first = activeWindow(app);
  ASSERT_NE(first, nullptr);
  app.answers = {CMirelApp::OpenChoice{other, 1, ""}};
  app.OnFileOpen();
  ASSERT_EQ(documents(app), 2u);
  for (const uitest::FileSpelling& spelling : uitest::openFileSpellings(file)) {
    app.MainFrame()->MdiArea()->setActiveSubWindow(app.MainFrame()->MdiArea()->subWindowList().back());
    app.answers = {CMirelApp::OpenChoice{spelling.path, 1, ""}};
    app.OnFileOpen();
    EXPECT_EQ(documents(app), 2u) << spelling.what;
    EXPECT_EQ(activeWindow(app), first) << spelling.what << ": its window came forward";
  }
  EXPECT_TRUE(app.MainFrame()->close());
  QApplication::processEvents();
}

TEST_F(MirelStartupTest, ASecondStartRaisesTheFirstAndEnds) {
  const std::string ini = registry_.windowsDir() + "/Mirel.INI";
  testsupport::expectASecondStartToEndBesideTheFirst(QStringLiteral(TERRAK_BINARY_DIR "/suite/Mirel"), [&] {
    return !platform::profile::getString(ini, "SingleInstance", "ThreadId", "").empty();
  });
}

}  // namespace
