/*
 * Both forms of ShowError bring their text to UTF-8 and meet in showWarning, which picks the
 * caption and shows the box.
 */
#include "settings/UlmApp.h"

#include "platform/prompt/Prompt.h"
#include "platform/text/Codepage.h"
#include "settings/LibraryResources.h"

namespace {

constexpr unsigned kTextErrorCaption = 57725;

CUlmApp::MainWindowTitle mainWindowTitle = nullptr;

// Takes UTF-8, while the title source answers code page 936 and is converted here. Without a
// source, or with an empty title, the library's own caption is used.
void showWarning(std::string utf8Text, unsigned stringId) {
  const std::string title = mainWindowTitle != nullptr ? mainWindowTitle() : std::string();
  platform::prompt::Message message;
  message.text = std::move(utf8Text);
  message.caption = title.empty() ? platform::text::gbkToUtf8(libraryText(kTextErrorCaption))
                                  : platform::text::gbkToUtf8(title);
  message.icon = platform::prompt::Icon::Warning;
  message.stringId = stringId;
  platform::prompt::show(message);
}

}  // namespace

void CUlmApp::SetMainWindowTitleSource(MainWindowTitle source) { mainWindowTitle = source; }

void CUlmApp::ShowError(unsigned stringId) {
  std::string text;
  {
    // The inner block ends the switch to the library's table before the box opens.
    const LibraryResources resources;
    text = platform::strings::loadString(stringId);
  }
  showWarning(std::move(text), stringId);
}

// A null text shows as an empty message; id 0 goes with a text that has no string id.
void CUlmApp::ShowError(const char* text) { showWarning(platform::text::gbkToUtf8(text != nullptr ? text : ""), 0); }
