/*
 * Checks that a named message box keeps a ticked OK, first for a second call on the same box and
 * then in a separate process, while a Cancel is not kept. Scripted prompts stand in for the user,
 * and the order matters: the probe run at the end relies on the OK given in the first block.
 */
#include "maker/uxk002/MessageBox.h"
#include "platform/process/Launch.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/AppProfile.h"
#include "platform/ui/MessageBoxType.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::ui;

TERRAK_QUESTION(kLoseValues, "UxkTest", "loseValues", OkCancel, Cancel, System);

TEST(NamedMessageBox, SilencedOnceStaysSilentInALaterProcess) {
  testsupport::ScopedRegistry registry;
  platform::registry::setProfileName("UxkProbe");
  platform::registry::setRegistryKey("Terrak\\Gradia");
  const unsigned type = MB_ICONEXCLAMATION;
  {
    platform::prompt::ScriptedPrompt prompt;
    // One answer for two calls: the second Show has to come back with IDOK without asking, so the
    // count stays at 1.
    prompt.queue(platform::prompt::Answer::Ok, true);
    CMessageBox box("KDR_ChangeValueTypeWarning");
    EXPECT_EQ(box.Show(nullptr, kLoseValues, "Will delete the default value!", "Change the section", type), IDOK);
    // Ends the test here on a mismatch, as the next lines read shown()[0].
    ASSERT_EQ(prompt.shown().size(), 1u);
    EXPECT_EQ(prompt.shown()[0].name, "KDR_ChangeValueTypeWarning");
    EXPECT_EQ(prompt.shown()[0].caption, "Change the section");
    // type carries only an icon flag, so the two buttons come from kLoseValues.
    EXPECT_EQ(prompt.shown()[0].buttons(), platform::prompt::Buttons::OkCancel);
    EXPECT_EQ(prompt.shown()[0].icon, platform::prompt::Icon::Warning);
    EXPECT_EQ(box.Show(nullptr, kLoseValues, "Will delete the default value!", "Change the section", type), IDOK);
    EXPECT_EQ(prompt.shown().size(), 1u);
  }
  {
    // Ticking "do not show again" while cancelling keeps nothing: the next time asks again,
    // and a Cancel kept by an earlier run is asked again too.
    platform::registry::writeProfileInt("MessageBox", "KDR_DeleteShortCutWarning", IDCANCEL);
    platform::prompt::ScriptedPrompt prompt;
    // Two answers, since neither the stored IDCANCEL nor the first ticked Cancel may stop the
    // question.
    prompt.queue(platform::prompt::Answer::Cancel, true);
    prompt.queue(platform::prompt::Answer::Cancel, true);
    CMessageBox box("KDR_DeleteShortCutWarning");
    EXPECT_EQ(box.Show(nullptr, kLoseValues, "Delete the short cut?", "Kdr", type), IDCANCEL);
    EXPECT_EQ(box.Show(nullptr, kLoseValues, "Delete the short cut?", "Kdr", type), IDCANCEL);
    EXPECT_EQ(prompt.shown().size(), 2u);
    EXPECT_FALSE(platform::prompt::isSilenced("KDR_DeleteShortCutWarning"));
  }
  struct Case {
    const char* name;
    std::string output;
  };
  // 1 is IDOK and 2 is IDCANCEL; the second name was not used above, so its question has to
  // appear.
  const Case cases[] = {
      {"KDR_ChangeValueTypeWarning", "answer=1 shown=0\n"},    // silenced: OK without asking
      {"KDR_ChangeValueRegionWarning", "answer=2 shown=1\n"},  // never silenced: asked
  };
  for (const Case& c : cases) {
    auto run = platform::process::run(MESSAGE_PROBE, {c.name}, true);
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_NE(run.output.find(c.output), std::string::npos) << c.name << ": " << run.output;
  }
}

}  // namespace
