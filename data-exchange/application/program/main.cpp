// Vexa: the data exchange program.
#include "data-exchange/application/program/VexaApp.h"
#include "platform/ui/QtPromptPort.h"

#include <QApplication>

// The QApplication comes first because widgets need it; when InitInstance fails, no event loop
// runs and ExitInstance supplies the exit code.
int main(int argc, char** argv) {
  QApplication application(argc, argv);
  platform::ui::QtPromptPort prompts;
  CVEXAApp vexa;
  if (!vexa.InitInstance(platform::ui::Application::ArgumentsOf(argc, argv))) return vexa.ExitInstance();
  return QApplication::exec();
}
