// The program's look as a new user meets it: its own icon on the frame and the code-list
// window, tool bar buttons with pictures, all on view, a frame of a usable size with a
// document window that is more than a title strip, and Qt's file dialog and the questions
// Kdr asks in Chinese.
#include "StorageFixture.h"

#include "codelist/application/KdrApp.h"
#include "codelist/application/KdrFrames.h"
#include "codelist/application/KdrIds.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/AppProfile.h"
#include "platform/ui/ProgramLook.h"
#include "tools/testsupport/SuiteLook.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

class SuiteLook : public kdrtest::StorageTest {
 protected:
  SuiteLook() {
    platform::registry::setProfileName("Kdr");
    platform::registry::setRegistryKey("");
  }
  testsupport::ProgramLookScope look_;
};

TEST_F(SuiteLook, Kdr) {
  auto m = newManager();
  kdrtest::buildRoads(*m, false);
  m->SetCurrentCodelist("Roads");
  saveCurrentInFolder(*m);
  CKDRNeskApp app;
  ASSERT_TRUE(app.InitInstance({nativeFile("Roads.crf")}, {"/opt/suite/Kdr", "Terrak\\Gradia"}));
  CMainFrame* frame = app.MainFrame();
  ASSERT_NE(frame, nullptr);
  testsupport::keepScreenshot(frame, "Kdr");
  testsupport::expectProgramIconResource("Kdr");
  testsupport::expectWindowIcon(frame, platform::ui::ProgramIcon("Kdr"));
  EXPECT_GT(testsupport::expectToolBarsShowPictures(frame), 0);
  testsupport::expectUsableSize(frame);
  testsupport::expectIdleMessageComesBack(frame, QString::fromUtf8("Vexa中文版"));

  ASSERT_EQ(frame->MdiArea()->subWindowList().size(), 1);
  QMdiSubWindow* document = frame->MdiArea()->subWindowList().front();
  testsupport::keepScreenshot(document, "Kdr-document");
  testsupport::expectWindowIcon(document, platform::ui::ProgramIcon("Kdr"));
  testsupport::expectUsableSize(document, QSize(400, 300));
  testsupport::expectFileDialogLanguage(frame, true);
  // A question Kdr asks: deleting the code list, answered No.
  platform::prompt::ScriptedPrompt prompt;
  prompt.queue(platform::prompt::Answer::No);
  ASSERT_TRUE(frame->ExecuteCommand(kdrapp::ID_CODELIST_DELETE));
  ASSERT_EQ(prompt.shown().size(), 1u);
  testsupport::expectShownInLanguage(prompt.shown().front().text, true);
  frame->MdiArea()->closeAllSubWindows();
}

}  // namespace
