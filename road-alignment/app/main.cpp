// Halvo: the road alignment tool.
#include "platform/ui/QtPromptPort.h"
#include "road-alignment/app/HalvoApp.h"

#include <QApplication>

int main(int argc, char** argv) {
  // Qt needs the application object before any widget exists, and it must outlive them, so it is
  // declared first.
  QApplication application(argc, argv);
  platform::ui::QtPromptPort prompts;
  halvo::CHalvoApp halvo;
  if (!halvo.InitInstance(platform::ui::Application::ArgumentsOf(argc, argv))) return 1;
  return QApplication::exec();
}
