// The program's look as a new user meets it: its own icon on the frame and the point-list
// window, tool bar buttons with pictures, all on view, a frame of a usable size with a
// document window that is more than a title strip, and Qt's file dialog and Mirel's own
// messages in English, the language of the program's resources.
#include "MirelFixture.h"

#include "coordinate-editor/program/MirelApp.h"
#include "coordinate-editor/program/MirelFrames.h"
#include "platform/ui/ProgramLook.h"
#include "tools/testsupport/SuiteLook.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>

namespace {

// File Open answered with one point file.
class OneFileApp : public CMirelApp {
 public:
  std::string file;

 protected:
  std::optional<OpenChoice> RunOpenDialog() override {
    if (file.empty()) return std::nullopt;
    return OpenChoice{std::exchange(file, std::string()), 1, std::string()};
  }
};

class SuiteLook : public MirelTest {
 protected:
  SuiteLook() { platform::registry::setRegistryKey(""); }
  testsupport::TempDir runtime_;
  testsupport::ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path()};
  testsupport::ProgramLookScope look_;
};

TEST_F(SuiteLook, Mirel) {
  OneFileApp app;
  ASSERT_TRUE(app.InitInstance({}, orvik::CApplicationInfo{"/opt/suite/Mirel", "Terrak\\Gradia"}));
  CMainFrame* frame = app.MainFrame();
  ASSERT_NE(frame, nullptr);
  app.file = runtime_.file("点.tesk");
  std::filesystem::copy_file(TERRAK_SOURCE_DIR "/coordinate-editor/points/tests/data/golden8.tesk", app.file);
  app.OnFileOpen();
  ASSERT_EQ(frame->MdiArea()->subWindowList().size(), 1);

  testsupport::keepScreenshot(frame, "Mirel");
  testsupport::expectProgramIconResource("Mirel");
  testsupport::expectWindowIcon(frame, platform::ui::ProgramIcon("Mirel"));
  EXPECT_GT(testsupport::expectToolBarsShowPictures(frame), 10);
  testsupport::expectUsableSize(frame);
  QMdiSubWindow* document = frame->MdiArea()->subWindowList().front();
  testsupport::keepScreenshot(document, "Mirel-document");
  testsupport::expectWindowIcon(document, platform::ui::ProgramIcon("Mirel"));
  testsupport::expectUsableSize(document, QSize(400, 300));
  testsupport::expectFileDialogLanguage(frame, false);
  testsupport::expectFrameworkPromptsLanguage(false);
  frame->MdiArea()->closeAllSubWindows();
  // A message Mirel shows: a point file that is not there.
  const std::size_t shown = prompt_.shown().size();
  app.file = runtime_.file("none.tesk");
  app.OnFileOpen();
  ASSERT_EQ(prompt_.shown().size(), shown + 1);
  testsupport::expectShownInLanguage(prompt_.shown().back().text, false);
}

}  // namespace
