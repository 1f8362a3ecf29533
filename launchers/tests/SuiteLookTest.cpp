// Each launcher's look as a new user meets it, started as the program starts: its own icon
// on the dialog, the dialog as large as its skin and buttons ask, and Qt's file dialog in
// the language of the launcher's string table (Chinese for Terrak and Sendal, English for
// Pelno).
#include "launchers/LauncherApp.h"
#include "launchers/LauncherArt.h"
#include "launchers/LauncherDialog.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/SuiteLook.h"
#include "tools/testsupport/TestSupport.h"

#include <QAbstractButton>
#include <gtest/gtest.h>

namespace launchers {
namespace {

void checkLook(const LauncherBuild& build, bool chinese) {
  testsupport::ScopedRegistry registry;
  testsupport::TempDir runtime;
  testsupport::ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.path());
  platform::prompt::ScriptedPrompt prompt;
  testsupport::ProgramLookScope look;
  useStrings(build);
  CLauncherApp app(build, build.name);
  const bool ran = testsupport::whileModal<CLauncherDlg>(
      [&](CLauncherDlg& dialog) {
        testsupport::keepScreenshot(&dialog, build.name);
        testsupport::expectWindowIcon(&dialog, launcherIcon(build, kProgramIcon));
        // Every button lies inside the dialog.
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
          EXPECT_TRUE(dialog.rect().contains(button->geometry())) << button->text().toStdString();
        testsupport::expectFileDialogLanguage(&dialog, chinese);
        testsupport::expectFrameworkPromptsLanguage(chinese);
        dialog.reject();
      },
      [&] { app.InitInstance(); });
  EXPECT_TRUE(ran);
  EXPECT_TRUE(prompt.shown().empty());
}

TEST(SuiteLook, Terrak) { checkLook(terrakBuild(), true); }
TEST(SuiteLook, Sendal) { checkLook(sendalBuild(), true); }
TEST(SuiteLook, Pelno) { checkLook(pelnoBuild(), false); }

}  // namespace
}  // namespace launchers
