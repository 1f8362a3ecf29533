#include "tools/testsupport/WindowManager.h"

#include "tools/testsupport/TestSupport.h"

#include <QGuiApplication>
#include <QTest>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace testsupport {

namespace {

pid_t windowManager = -1;
std::unique_ptr<TempDir> configHome;
std::string startFailure;
bool started = false;

xcb_connection_t* connection() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// Whether a window manager said so on the root window (_NET_SUPPORTING_WM_CHECK).
bool windowManagerNamed() {
  xcb_connection_t* x = connection();
  const char name[] = "_NET_SUPPORTING_WM_CHECK";
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, sizeof name - 1, name), nullptr), &std::free);
  if (!atom) return false;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
      xcb_get_property_reply(x, xcb_get_property(x, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
      &std::free);
  return property && xcb_get_property_value_length(property.get()) > 0;
}

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string folders = path ? path : "/usr/bin:/bin";
  for (std::size_t at = 0; at <= folders.size();) {
    const std::size_t end = std::min(folders.find(':', at), folders.size());
    const std::string candidate = folders.substr(at, end - at) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  return {};
}

std::string launch() {
  if (QGuiApplication::platformName() != "xcb" || !connection())
    return "needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)";
  const std::string openbox = findProgram("openbox");
  if (openbox.empty()) return "needs openbox (scripts/bootstrap installs it)";
  configHome = std::make_unique<TempDir>();
  const std::string config = configHome->path();
  windowManager = ::fork();
  if (windowManager == 0) {
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::execl(openbox.c_str(), openbox.c_str(), "--sm-disable", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (!QTest::qWaitFor(windowManagerNamed, 20000)) return "openbox did not start on the display";
  // openbox names itself on the root window before it manages windows: a window mapped in
  // between stays unmapped. Once a window of ours is mapped, openbox is ready.
  QWidget probe;
  probe.resize(60, 40);
  for (int attempt = 0; attempt < 10; ++attempt) {
    probe.show();
    const bool ready = QTest::qWaitFor([&] { return WindowManager::mapped(&probe); }, 2000);
    probe.hide();
    if (ready) return {};
  }
  return "openbox maps no window on the display";
}

}  // namespace

std::string WindowManager::start() {
  if (!started) {
    started = true;
    startFailure = launch();
  }
  return startFailure;
}

void WindowManager::stop() {
  if (windowManager > 0) {
    ::kill(windowManager, SIGTERM);
    ::waitpid(windowManager, nullptr, 0);
    windowManager = -1;
  }
  configHome.reset();
  started = false;
  startFailure.clear();
}

bool WindowManager::runs() { return started && startFailure.empty(); }

bool WindowManager::mapped(QWidget* window) {
  xcb_connection_t* x = connection();
  if (x == nullptr) return window->isVisible();
  const xcb_get_window_attributes_cookie_t cookie =
      xcb_get_window_attributes(x, static_cast<xcb_window_t>(window->winId()));
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
      xcb_get_window_attributes_reply(x, cookie, nullptr), &std::free);
  return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

bool WindowManager::waitMapped(QWidget* window) {
  return QTest::qWaitForWindowExposed(window, 20000) && QTest::qWaitFor([&] { return mapped(window); }, 20000);
}

}  // namespace testsupport
