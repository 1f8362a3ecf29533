// The program's look as a new user meets it, started as the program starts: its own icon on
// the main dialog, a dialog as large as its contents, and Qt's file dialog and the messages
// Quenta shows in Chinese.
#include "levelling-report/QuentaApp.h"
#include "levelling-report/QuentaDlg.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/ui/ProgramLook.h"
#include "tools/testsupport/ModalScript.h"
#include "tools/testsupport/SuiteLook.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace quenta {
namespace {

TEST(SuiteLook, Quenta) {
  testsupport::ScopedRegistry registry;
  testsupport::TempDir runtime;
  testsupport::ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime.path());
  platform::prompt::ScriptedPrompt prompt;
  testsupport::ProgramLookScope look;
  CQuentaApp app;
  const bool ran = testsupport::whileModal<CQuentaDlg>(
      [&](CQuentaDlg& dialog) {
        testsupport::keepScreenshot(&dialog, "Quenta");
        testsupport::expectProgramIconResource("Quenta");
        testsupport::expectWindowIcon(&dialog, platform::ui::ProgramIcon("Quenta"));
        testsupport::expectUsableSize(&dialog, dialog.minimumSizeHint());
        testsupport::expectFileDialogLanguage(&dialog, true);
        testsupport::expectFrameworkPromptsLanguage(true);
        // A message Quenta shows: a report asked for before any data was opened.
        EXPECT_TRUE(prompt.shown().empty());
        dialog.OnGenerateReport();
        EXPECT_EQ(prompt.shown().size(), 1u);
        if (!prompt.shown().empty()) testsupport::expectShownInLanguage(prompt.shown().front().text, true);
        dialog.close();
      },
      [&] { app.InitInstance(); });
  EXPECT_TRUE(ran);
  EXPECT_EQ(prompt.shown().size(), 1u);
}

}  // namespace
}  // namespace quenta
