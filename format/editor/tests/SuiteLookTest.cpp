// The program's look as a new user meets it: its own icon on the frame and the edit window,
// tool bar buttons with pictures and plain tips, all on view, a frame of a usable size with
// its edit window maximised in it, and Qt's file dialog in Chinese.
#include "DraloFixture.h"
#include "format/editor/MainFrame.h"
#include "platform/ui/ProgramLook.h"
#include "tools/testsupport/SuiteLook.h"

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

namespace dralo::test {
namespace {

class SuiteLook : public DraloAppTest {
 protected:
  testsupport::ProgramLookScope look_;
};

TEST_F(SuiteLook, Dralo) {
  const std::string path = WriteFixtureFormat();
  ASSERT_TRUE(Start({path}));
  CMainFrame& frame = Frame();
  ASSERT_EQ(frame.MdiArea()->subWindowList().size(), 1);
  testsupport::keepScreenshot(&frame, "Dralo");
  testsupport::expectProgramIconResource("Dralo");
  testsupport::expectWindowIcon(&frame, platform::ui::ProgramIcon("Dralo"));
  EXPECT_GE(testsupport::expectToolBarsShowPictures(&frame), 9);
  testsupport::expectUsableSize(&frame);
  QMdiSubWindow* document = frame.MdiArea()->subWindowList().front();
  testsupport::keepScreenshot(document, "Dralo-document");
  testsupport::expectWindowIcon(document, platform::ui::ProgramIcon("Dralo"));
  testsupport::expectUsableSize(document, QSize(400, 300));
  testsupport::expectFileDialogLanguage(&frame, true);
  testsupport::expectFrameworkPromptsLanguage(true);
}

}  // namespace
}  // namespace dralo::test
