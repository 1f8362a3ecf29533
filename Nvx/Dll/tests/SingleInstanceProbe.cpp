// The first copy of a program for the single-instance test: it takes the name given as
// its first argument, shows its main window of that class (minimised, or maximised with
// the second argument "maximized"), says "READY" and, when another process brings the
// window to the front, says "RAISED <maximised> <minimised>" and ends. It also ends when
// its standard input closes (the test went away).

#include "Nvx/Dll/NvxSingleInstance.h"

#include "platform/ui/Window.h"
#include "platform/ui/WindowActivation.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  CNvxSingleInstance instance;
  if (!instance.SetObjectName(argv[1]) || instance.IsAlreadyExisting()) {
    std::printf("NOT FIRST\n");
    return 3;
  }
  if (!instance.RegisterMainWindowClass(nullptr, nullptr, 0)) return 4;
  QWidget window;
  window.setWindowTitle(QStringLiteral("main window"));
  window.resize(200, 100);
  instance.SetMainWindowClass(platform::ui::windowHandle(&window));
  if (argc > 2 && std::strcmp(argv[2], "maximized") == 0) {
    window.showMaximized();
  } else {
    window.showMinimized();
  }
  QObject::connect(&platform::ui::WindowActivationServer::instance(), &platform::ui::WindowActivationServer::raised,
                   [&](QWidget* raised) {
                     std::printf("RAISED %d %d\n", raised == &window && window.isMaximized() ? 1 : 0,
                                 window.isMinimized() ? 1 : 0);
                     std::fflush(stdout);
                     application.quit();
                   });
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char byte;
    if (::read(STDIN_FILENO, &byte, 1) <= 0) application.quit();
  });
  std::printf("READY\n");
  std::fflush(stdout);
  return application.exec();
}
