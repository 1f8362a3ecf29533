#include "tools/testsupport/WindowManager.h"

#include "tools/testsupport/TestSupport.h"

#include <QGuiApplication>
#include <QTest>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cctype>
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

namespace {

xcb_atom_t atomOf(xcb_connection_t* x, const std::string& name) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr),
      &std::free);
  return atom ? atom->atom : XCB_ATOM_NONE;
}

std::string nameOf(xcb_connection_t* x, xcb_atom_t atom) {
  std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> reply(
      xcb_get_atom_name_reply(x, xcb_get_atom_name(x, atom), nullptr), &std::free);
  if (!reply) return {};
  return std::string(xcb_get_atom_name_name(reply.get()),
                     static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
}

}  // namespace

std::vector<std::string> WindowManager::allowedActions(QWidget* window) {
  std::vector<std::string> actions;
  xcb_connection_t* x = connection();
  if (x == nullptr) return actions;
  const xcb_atom_t property = atomOf(x, "_NET_WM_ALLOWED_ACTIONS");
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(
          x, xcb_get_property(x, 0, static_cast<xcb_window_t>(window->winId()), property, XCB_ATOM_ATOM, 0, 64), nullptr),
      &std::free);
  if (!reply) return actions;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / static_cast<int>(sizeof(xcb_atom_t));
  const std::string prefix = "_NET_WM_ACTION_";
  for (int i = 0; i < count; ++i) {
    std::string name = nameOf(x, atoms[i]);
    if (name.rfind(prefix, 0) == 0) name = name.substr(prefix.size());
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    actions.push_back(name);
  }
  return actions;
}

WindowManager::Buttons WindowManager::askedButtons(QWidget* window) {
  Buttons buttons;
  xcb_connection_t* x = connection();
  if (x == nullptr) return buttons;
  const xcb_atom_t property = atomOf(x, "_MOTIF_WM_HINTS");
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(x, xcb_get_property(x, 0, static_cast<xcb_window_t>(window->winId()), property, property, 0, 5),
                             nullptr),
      &std::free);
  if (!reply || xcb_get_property_value_length(reply.get()) < static_cast<int>(3 * sizeof(uint32_t))) return buttons;
  const auto* hints = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  // flags, functions, decorations: MWM_HINTS_FUNCTIONS 1, MWM_HINTS_DECORATIONS 2; functions
  // ALL 1, MINIMIZE 8, MAXIMIZE 16; decorations ALL 1, MINIMIZE 32, MAXIMIZE 64.
  const uint32_t flags = hints[0], functions = hints[1], decorations = hints[2];
  const bool allFunctions = !(flags & 1) || (functions & 1);
  const bool allDecorations = !(flags & 2) || (decorations & 1);
  buttons.minimise = allFunctions || (functions & 8) || allDecorations || (decorations & 32);
  buttons.maximise = allFunctions || (functions & 16) || allDecorations || (decorations & 64);
  return buttons;
}

unsigned long WindowManager::transientFor(QWidget* window) {
  xcb_connection_t* x = connection();
  if (x == nullptr) return 0;
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(x,
                             xcb_get_property(x, 0, static_cast<xcb_window_t>(window->winId()), XCB_ATOM_WM_TRANSIENT_FOR,
                                              XCB_ATOM_WINDOW, 0, 1),
                             nullptr),
      &std::free);
  if (!reply || xcb_get_property_value_length(reply.get()) < static_cast<int>(sizeof(xcb_window_t))) return 0;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

bool WindowManager::waitMapped(QWidget* window) {
  return QTest::qWaitForWindowExposed(window, 20000) && QTest::qWaitFor([&] { return mapped(window); }, 20000);
}

}  // namespace testsupport
