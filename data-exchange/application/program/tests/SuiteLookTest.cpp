// The program's look as a new user meets it: its own icon, tool bar buttons with pictures,
// all on view, a main window of a usable size, and Qt's file dialog in English, the
// language of the program's resources.
#include "VexaFixture.h"

#include "data-exchange/application/program/VexaApp.h"
#include "data-exchange/application/program/VexaFrame.h"
#include "platform/registry/AppProfile.h"
#include "platform/ui/ProgramLook.h"
#include "tools/testsupport/SuiteLook.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class SuiteLook : public VexaTest {
 protected:
  // The next program object of this process starts with its profile in its INI file again.
  ~SuiteLook() override { platform::registry::setRegistryKey(""); }
  testsupport::PtyPair pty_;
  testsupport::TempDir runtime_;
  testsupport::ScopedEnv runtimeEnv_{"XDG_RUNTIME_DIR", runtime_.path()};
  testsupport::TempDir temp_;
  testsupport::ScopedEnv tempEnv_{"TERRAK_TEMP_DIR", temp_.path()};
  testsupport::ProgramLookScope look_;
};

TEST_F(SuiteLook, Vexa) {
  registerPort(pty_.slavePath(), "COM3");
  assign("COM3", "");
  platform::registry::setProfileName("Vexa");
  platform::registry::setRegistryKey("Terrak\\Gradia");
  CVEXAApp app;
  ASSERT_TRUE(app.InitInstance({}));
  CVEXAFrame* frame = app.Frame();
  ASSERT_NE(frame, nullptr);
  testsupport::keepScreenshot(frame, "Vexa");
  testsupport::expectProgramIconResource("Vexa");
  testsupport::expectWindowIcon(frame, platform::ui::ProgramIcon("Vexa"));
  EXPECT_EQ(testsupport::expectToolBarsShowPictures(frame), 4);
  testsupport::expectUsableSize(frame);
  testsupport::expectFileDialogLanguage(frame, false);
  testsupport::expectFrameworkPromptsLanguage(false);
}

}  // namespace
