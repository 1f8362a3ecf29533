// The program's look as a new user meets it: its own icon, tool bar buttons with pictures
// and plain tips, all on view, a main window of a usable size, and Qt's file dialog and the
// messages Halvo shows in Chinese.
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/ProgramLook.h"
#include "road-alignment/app/HalvoApp.h"
#include "road-alignment/app/FixPtView.h"
#include "road-alignment/app/HalvoFrame.h"
#include "road-alignment/app/HalvoIds.h"
#include "tools/testsupport/SuiteLook.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

TEST(SuiteLook, Halvo) {
  testsupport::ScopedRegistry registry;
  platform::prompt::ScriptedPrompt prompt;
  testsupport::ProgramLookScope look;
  halvo::CHalvoApp app;
  ASSERT_TRUE(app.InitInstance({}));
  halvo::CMainFrame* frame = app.MainFrame();
  ASSERT_NE(frame, nullptr);
  testsupport::keepScreenshot(frame, "Halvo");
  testsupport::expectProgramIconResource("Halvo");
  testsupport::expectWindowIcon(frame, platform::ui::ProgramIcon("Halvo"));
  EXPECT_EQ(testsupport::expectToolBarsShowPictures(frame), 8);
  testsupport::expectUsableSize(frame);
  testsupport::expectIdleMessageComesBack(frame, QString::fromUtf8("就绪"));
  testsupport::expectFileDialogLanguage(frame, true);
  testsupport::expectFrameworkPromptsLanguage(true);
  EXPECT_TRUE(prompt.shown().empty());
  // A message Halvo shows, reached as a user reaches it: Compute clicked in the alignment
  // editor before two points are entered.
  frame->ShowAlignmentEditor();
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  QCoreApplication::processEvents();  // the new view is shown once the frame's events are served
  ASSERT_NE(frame->alignmentEditor(), nullptr);
  QWidget* compute = frame->alignmentEditor()->GetDlgItem(halvo::IDC_COMPUTE);
  EXPECT_TRUE(compute->isVisible());
  QTest::mouseClick(compute, Qt::LeftButton);
  ASSERT_EQ(prompt.shown().size(), 1u) << "Compute enabled: " << compute->isEnabled();
  testsupport::expectShownInLanguage(prompt.shown().front().text, true);
}

}  // namespace
