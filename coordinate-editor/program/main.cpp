// Mirel: the coordinate list editor.
#include "coordinate-editor/program/MirelApp.h"
#include "platform/ui/QtPromptPort.h"

#include <QApplication>

// The QApplication is made before any window; a false InitInstance ends the program with code 0,
// without an event loop.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  platform::ui::QtPromptPort prompts;
  CMirelApp mirel;
  if (!mirel.InitInstance(platform::ui::Application::ArgumentsOf(argc, argv))) return 0;
  return QApplication::exec();
}
