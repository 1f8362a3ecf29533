#include "tools/testsupport/WindowManager.h"

#include "tools/testsupport/TestSupport.h"

#include <QElapsedTimer>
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

xcb_atom_t atomOf(xcb_connection_t* x, const std::string& name) {
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(name.size()), name.c_str()), nullptr),
      &std::free);
  return atom ? atom->atom : XCB_ATOM_NONE;
}

// Whether a window manager holds the screen's manager selection (ICCCM WM_S0). The selection
// goes with the client that held it, unlike _NET_SUPPORTING_WM_CHECK, which a window manager
// ended by a signal leaves on the root window (naming a window gone, or one whose id the next
// window manager's windows take again).
bool selectionHeld() {
  xcb_connection_t* x = connection();
  const xcb_atom_t selection = atomOf(x, "WM_S0");
  if (selection == XCB_ATOM_NONE) return false;
  std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
      xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, selection), nullptr), &std::free);
  return owner && owner->owner != XCB_WINDOW_NONE;
}

// Whether a window manager has taken window in and shows it: the X server shows it and the
// window manager gave it its state (WM_STATE, NormalState), which only a window manager
// that manages the window sets. A window merely mapped proves nothing: with no window manager
// yet listening on the root the server maps it directly.
bool managedAndShown(QWidget* window) {
  if (!WindowManager::mapped(window)) return false;
  xcb_connection_t* x = connection();
  const xcb_atom_t state = atomOf(x, "WM_STATE");
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(x, xcb_get_property(x, 0, static_cast<xcb_window_t>(window->winId()), state, state, 0, 2),
                             nullptr),
      &std::free);
  if (!reply || xcb_get_property_value_length(reply.get()) < static_cast<int>(sizeof(uint32_t))) return false;
  const uint32_t normalState = 1;
  return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get())) == normalState;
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
  if (!QTest::qWaitFor(selectionHeld, 20000)) return "openbox did not start on the display";
  // openbox takes the selection early in its start-up, before it manages windows. A window
  // mapped in between meets the start-up half-way (taken for one it found already shown) and
  // may stay unshown for good, unmapped in its frame or beside it, and a window never shown
  // never becomes active. Ready once openbox has framed and shown a window of ours. A probe
  // caught in the start-up stays unshown, so a new one follows every few tenths of a second,
  // the earlier ones kept for a window manager slow to answer on a loaded machine.
  std::vector<std::unique_ptr<QWidget>> probes;
  QElapsedTimer sinceLastProbe;
  const bool ready = QTest::qWaitFor(
      [&] {
        for (const auto& probe : probes)
          if (managedAndShown(probe.get())) return true;
        if (probes.empty() || sinceLastProbe.elapsed() >= 300) {
          probes.push_back(std::make_unique<QWidget>());
          probes.back()->resize(60, 40);
          probes.back()->show();
          sinceLastProbe.start();
        }
        return false;
      },
      20000);
  if (ready) return {};
  return "openbox shows no window on the display";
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
    // The server lets the selection go once it has seen the client leave: the next start then
    // waits for its own window manager, and that one finds no other to give way to. (Were it
    // never let go, the next start would find no window of its probe shown, and say so.)
    if (connection() != nullptr) static_cast<void>(QTest::qWaitFor([] { return !selectionHeld(); }, 20000));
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

void WindowManager::close(QWidget* window) {
  xcb_connection_t* x = connection();
  if (x == nullptr) return;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = static_cast<xcb_window_t>(window->winId());
  request.type = atomOf(x, "_NET_CLOSE_WINDOW");
  request.data.data32[0] = XCB_CURRENT_TIME;
  request.data.data32[1] = 2;  // from a pager or a user's tool: the window manager acts as for its close box
  xcb_send_event(x, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(x);
}

bool WindowManager::waitMapped(QWidget* window) {
  return QTest::qWaitForWindowExposed(window, 20000) && QTest::qWaitFor([&] { return mapped(window); }, 20000);
}

}  // namespace testsupport
