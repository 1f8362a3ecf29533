/*
 * Joins the library's GBK string table to Qt text and to the prompt service. The warning box is
 * given the function mainFrameTitle, not a title read at that moment, so the window text is looked
 * up when it is called; without an application or main window the result is an empty string.
 */
#include "settings/dialogs/LibraryWindows.h"

#include "platform/prompt/Prompt.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "settings/LibraryResources.h"
#include "settings/UlmApp.h"

namespace {

std::string mainFrameTitle() {
  const platform::ui::Application* application = platform::ui::Application::Instance();
  const platform::ui::MainFrame* frame = application != nullptr ? application->GetMainWnd() : nullptr;
  return frame != nullptr ? platform::text::toGbk(frame->windowTitle()) : std::string();
}

}  // namespace

QString libraryWidgetText(unsigned id) { return platform::text::fromGbk(libraryText(id)); }

void showPlainLibraryMessage(unsigned id) {
  platform::prompt::Message message;
  message.text = libraryWidgetText(id).toStdString();
  message.stringId = id;
  platform::prompt::show(message);
}

void useProgramMainWindowForWarnings() { CUlmApp::SetMainWindowTitleSource(mainFrameTitle); }
