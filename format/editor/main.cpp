// Dralo: the format editor.
#include <QApplication>

#include "format/editor/DraloApp.h"
#include "platform/ui/QtPromptPort.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  platform::ui::QtPromptPort prompts;
  CDraloApp dralo;
  // A failed start skips the event loop but still runs ExitInstance, with code 1; otherwise the
  // loop's result is passed on.
  if (!dralo.InitInstance(platform::ui::Application::ArgumentsOf(argc, argv))) return dralo.ExitInstance(1);
  const int exitCode = QApplication::exec();
  return dralo.ExitInstance(exitCode);
}
