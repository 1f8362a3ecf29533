// A program with a single-instance guard, for the guard tests: the first copy prints
// "ready <pid>" and "raised" whenever another start asks it to come to the front, and ends
// when its standard input closes; a second copy prints "second" and ends with 3.
#include "GuardProbeStrings.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/SingleInstanceGuard.h"
#include "platform/ui/WindowActivation.h"

#include <QApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qt(argc, argv);
  platform::ui::Application app("GuardProbe");
  GuardProbeStrings();
  platform::ui::CSingleInstanceGuard guard;
  if (!guard.Create(128)) {
    std::puts("second");
    return 3;
  }
  platform::ui::MainFrame frame(128, false);
  frame.SetWindowClassName(QString::fromStdString(guard.GetClassName()));
  frame.setWindowTitle(QStringLiteral("GuardProbe"));
  frame.show();
  QObject::connect(&platform::ui::WindowActivationServer::instance(), &platform::ui::WindowActivationServer::raised,
                   [](QWidget*) {
                     std::puts("raised");
                     std::fflush(stdout);
                   });
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[64];
    if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) qt.quit();
  });
  std::printf("ready %d\n", static_cast<int>(::getpid()));
  std::fflush(stdout);
  return qt.exec();
}
