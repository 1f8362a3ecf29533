// Kdr: the code-list manager.
#include "codelist/application/KdrApp.h"
#include "platform/ui/QtPromptPort.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  platform::ui::QtPromptPort prompts;
  CKDRNeskApp kdr;
  // When InitInstance returns false, the program ends with code 0 and the event loop never starts.
  if (!kdr.InitInstance(platform::ui::Application::ArgumentsOf(argc, argv))) return 0;
  return QApplication::exec();
}
