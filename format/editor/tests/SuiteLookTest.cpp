// The program's look as a new user meets it: its own icon on the frame and the edit window,
// tool bar buttons with pictures and plain tips, all on view, a frame of a usable size with
// its edit window maximised in it, and Qt's file dialog and Dralo's own messages in Chinese.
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
  // A message Dralo shows: a format file that is not there.
  const std::size_t shown = prompt_.shown().size();
  EXPECT_EQ(app_->OpenDocumentFile(suite_.file("none.frt")), nullptr);
  ASSERT_EQ(prompt_.shown().size(), shown + 1);
  testsupport::expectShownInLanguage(prompt_.shown().back().text, true);
}

}  // namespace
}  // namespace dralo::test
