// The program's look as a new user meets it: its own icon, tool bar buttons with pictures
// and plain tips, all on view, and Qt's file dialog and Fenlo's own messages in Chinese.
// The first window keeps the placement the program writes into its profile on a fresh
// machine (640 x 480 at 0,0), the size it remembers from then on.
#include "FenloFixture.h"

#include "platform/ui/ProgramLook.h"
#include "tools/testsupport/SuiteLook.h"

#include <QToolBar>

namespace {

class SuiteLook : public FenloTest {
 protected:
  testsupport::ProgramLookScope look_;
};

TEST_F(SuiteLook, Fenlo) {
  assign("");
  startApp();
  ASSERT_TRUE(started_);
  testsupport::keepScreenshot(&frame(), "Fenlo");
  testsupport::expectProgramIconResource("Fenlo");
  testsupport::expectWindowIcon(&frame(), platform::ui::ProgramIcon("Fenlo"));
  EXPECT_EQ(testsupport::expectToolBarsShowPictures(&frame()), 8);
  auto* bar = frame().findChild<QToolBar*>(QStringLiteral("toolbar59392"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->actions().front()->toolTip(), QString::fromUtf8("传输文件")) << "no \"Ctrl+T\" on the button";
  testsupport::expectUsableSize(&frame(), QSize(640, 480));
  testsupport::expectFileDialogLanguage(&frame(), true);
  testsupport::expectFrameworkPromptsLanguage(true);
  // A message Fenlo shows: an instrument class it does not support is assigned to the port.
  assign("ostraF");
  view().OnInitialUpdate();
  ASSERT_EQ(prompt_.shownIds(), std::vector<unsigned>{61353});
  testsupport::expectShownInLanguage(prompt_.shown().back().text, true);
}

}  // namespace
