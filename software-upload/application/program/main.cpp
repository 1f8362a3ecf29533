// Fenlo: the software loading program.
#include "software-upload/application/program/FenloApp.h"
#include "platform/ui/QtPromptPort.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Declared before the program object, so it exists during InitInstance and is destroyed after
  // that object.
  platform::ui::QtPromptPort prompts;
  CFenloApp fenlo;
  // A false result ends the program with exit code 0, without an event loop.
  if (!fenlo.InitInstance(platform::ui::Application::ArgumentsOf(argc, argv))) return 0;
  return QApplication::exec();
}
