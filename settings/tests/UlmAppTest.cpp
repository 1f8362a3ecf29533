// The library's warning box and its counted resource switch.

#include "platform/prompt/ScriptedPrompt.h"
#include "platform/strings/StringTable.h"
#include "settings/UlmApp.h"

#include <gtest/gtest.h>

namespace {

std::string programWindowTitle() { return "Vexa - COM1"; }
std::string noWindow() { return ""; }

// A missing source and a source returning an empty title both fall back to "Error message"; only a
// title with text replaces it.
TEST(UlmApp, WarningBoxCaptionIsTheMainWindowsTitleElseErrorMessage) {
  platform::prompt::ScriptedPrompt prompt;
  platform::strings::setCurrentModule("TheProgram");
  const struct {
    CUlmApp::MainWindowTitle source;
    const char* caption;
  } cases[] = {{nullptr, "Error message"}, {noWindow, "Error message"}, {programWindowTitle, "Vexa - COM1"}};
  for (const auto& c : cases) {
    CUlmApp::SetMainWindowTitleSource(c.source);
    // Emptied for each case, so the two calls below account for both messages counted.
    prompt.clear();
    CUlmApp::ShowError(57739u);
    // Covers the second form of ShowError, which takes text instead of a string id. The GBK bytes
    // given here must reach the prompt as UTF-8, two bytes per character becoming three.
    CUlmApp::ShowError("Port COM3 \xB6\xCB\xBF\xDA");  // GBK for 端口
    const auto shown = prompt.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Could not find any valid instrument classes.");
    EXPECT_EQ(shown[0].stringId, 57739u);
    EXPECT_EQ(shown[1].text, "Port COM3 \xE7\xAB\xAF\xE5\x8F\xA3");
    for (const auto& message : shown) {
      EXPECT_EQ(message.caption, c.caption);
      EXPECT_EQ(message.icon, platform::prompt::Icon::Warning);
      EXPECT_EQ(message.buttons(), platform::prompt::Buttons::Ok);
    }
  }
  // The title source is static and would carry over into later tests.
  CUlmApp::SetMainWindowTitleSource(nullptr);
  // Six warnings have been shown by now, and the module set at the start must be current again
  // with no switch left open.
  EXPECT_EQ(platform::strings::currentModule(), "TheProgram");
  EXPECT_EQ(platform::strings::ResourceModuleSwitch::depth(), 0);
}

}  // namespace
