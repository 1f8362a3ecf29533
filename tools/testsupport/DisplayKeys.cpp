/*
 * Turns Qt keys, text and widget positions into XTest requests on the X connection that Qt itself
 * holds. A key goes from Qt::Key to keysym, then to a keycode looked up in the server's current
 * keyboard map, and is sent as a press and a release. Text skips the first step, and clicks skip
 * both lookups. A true result means that the server accepted the requests, not that a widget has
 * handled the events, which reach the program later through its event loop.
 */
#include "tools/testsupport/DisplayKeys.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace testsupport {

namespace {

constexpr xcb_keysym_t kShift = 0xffe1;
constexpr xcb_keysym_t kControl = 0xffe3;
constexpr xcb_keysym_t kAlt = 0xffe9;

// Null when Qt runs on a platform other than X11; the public functions then return false.
xcb_connection_t* connection() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

std::optional<xcb_keysym_t> keysymOf(Qt::Key key) {
  // Letters map to their lower-case keysyms, so Key_C gives 'a' + 2 = 'c'; a capital comes only
  // from Shift among the modifiers.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'a' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return 0xffbe + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Escape: return 0xff1b;
    case Qt::Key_Return: return 0xff0d;
    case Qt::Key_Tab: return 0xff09;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_Backspace: return 0xff08;
    case Qt::Key_Delete: return 0xffff;
    case Qt::Key_Left: return 0xff51;
    case Qt::Key_Up: return 0xff52;
    case Qt::Key_Right: return 0xff53;
    case Qt::Key_Down: return 0xff54;
    case Qt::Key_Home: return 0xff50;
    case Qt::Key_PageUp: return 0xff55;
    case Qt::Key_PageDown: return 0xff56;
    case Qt::Key_End: return 0xff57;
    default: return std::nullopt;
  }
}

// A key of the server's keyboard and whether Shift gives the keysym asked for (its second level).
struct KeyOnBoard {
  xcb_keycode_t code = 0;
  bool shifted = false;
};

// Where the server's keyboard map has keysym (its first level, else its second); code 0 for
// nowhere.
KeyOnBoard keyOf(xcb_connection_t* x, xcb_keysym_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(x);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  // The reply is allocated by xcb with malloc, hence std::free; the keysyms read below point into
  // it and must not outlive it.
  std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> map(
      xcb_get_keyboard_mapping_reply(x, xcb_get_keyboard_mapping(x, setup->min_keycode, static_cast<uint8_t>(count)),
                                     nullptr),
      &std::free);
  if (!map) return {};
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
  // The whole first level is searched before the second, so a key that gives the keysym without
  // Shift wins. The map is one row per keycode: with 4 keysyms per keycode, row 2 at level 1 is
  // entry 9, and with min_keycode 8 that row is keycode 10.
  for (const int level : {0, 1}) {
    if (level >= map->keysyms_per_keycode) break;
    for (int code = 0; code < count; ++code)
      if (syms[code * map->keysyms_per_keycode + level] == keysym)
        return {static_cast<xcb_keycode_t>(setup->min_keycode + code), level == 1};
  }
  return {};
}

bool fake(xcb_connection_t* x, uint8_t type, uint8_t detail, int16_t rootX = 0, int16_t rootY = 0) {
  // Only motion needs a root window, the first screen's; its detail of 0 makes the coordinates
  // absolute.
  const xcb_window_t root = type == XCB_MOTION_NOTIFY ? xcb_setup_roots_iterator(xcb_get_setup(x)).data->root : XCB_NONE;
  // The checked request waits for the server's verdict, so successive calls are handled in order
  // and a refusal is seen here.
  std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
      xcb_request_check(x, xcb_test_fake_input_checked(x, type, detail, XCB_CURRENT_TIME, root, rootX, rootY, 0)),
      &std::free);
  return !error;
}

// Presses keysym with the modifiers' keysyms held down around it, releasing them in the
// opposite order.
bool strike(xcb_connection_t* x, xcb_keysym_t keysym, std::vector<xcb_keysym_t> held) {
  const KeyOnBoard key = keyOf(x, keysym);
  if (key.code == 0) return false;
  if (key.shifted) held.push_back(kShift);
  std::vector<xcb_keycode_t> down;
  // Every modifier is looked up before anything is pressed, so a missing one returns with no key
  // left down.
  for (const xcb_keysym_t modifier : held) {
    const KeyOnBoard board = keyOf(x, modifier);
    if (board.code == 0) return false;
    down.push_back(board.code);
  }
  bool taken = true;
  // fake stands left of && so that it runs even after a failure; swapped, a refused press would
  // skip the releases and leave modifiers held.
  for (const xcb_keycode_t code : down) taken = fake(x, XCB_KEY_PRESS, code) && taken;
  taken = fake(x, XCB_KEY_PRESS, key.code) && taken;
  taken = fake(x, XCB_KEY_RELEASE, key.code) && taken;
  for (auto code = down.rbegin(); code != down.rend(); ++code) taken = fake(x, XCB_KEY_RELEASE, *code) && taken;
  return taken;
}

}  // namespace

bool pressOnDisplay(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  xcb_connection_t* x = connection();
  const std::optional<xcb_keysym_t> keysym = keysymOf(key);
  if (x == nullptr || !keysym) return false;
  std::vector<xcb_keysym_t> held;
  if (modifiers & Qt::ControlModifier) held.push_back(kControl);
  if (modifiers & Qt::AltModifier) held.push_back(kAlt);
  if (modifiers & Qt::ShiftModifier) held.push_back(kShift);
  return strike(x, *keysym, held);
}

bool typeOnDisplay(const QString& text) {
  xcb_connection_t* x = connection();
  if (x == nullptr) return false;
  // Stops at the first character that fails; those before it have already been typed.
  for (const QChar c : text) {
    // Printable ASCII characters are their own keysyms.
    if (c.unicode() < 0x20 || c.unicode() > 0x7e || !strike(x, c.unicode(), {})) return false;
  }
  return true;
}

bool clickOnDisplay(const QWidget* widget, QPoint at) {
  xcb_connection_t* x = connection();
  if (x == nullptr || widget == nullptr) return false;
  // Qt's positions are device-independent while the server counts pixels: at a ratio of 2, (100,
  // 50) becomes (200, 100).
  const QPoint global = widget->mapToGlobal(at) * widget->devicePixelRatioF();
  return fake(x, XCB_MOTION_NOTIFY, 0, static_cast<int16_t>(global.x()), static_cast<int16_t>(global.y())) &&
         fake(x, XCB_BUTTON_PRESS, XCB_BUTTON_INDEX_1) && fake(x, XCB_BUTTON_RELEASE, XCB_BUTTON_INDEX_1);
}

}  // namespace testsupport
