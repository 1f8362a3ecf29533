#include "tools/testsupport/DisplayKeys.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace testsupport {

namespace {

xcb_connection_t* connection() {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

std::optional<xcb_keysym_t> keysymOf(Qt::Key key) {
  switch (key) {
    case Qt::Key_Escape: return 0xff1b;
    case Qt::Key_Return: return 0xff0d;
    case Qt::Key_Tab: return 0xff09;
    case Qt::Key_Space: return 0x20;
    default: return std::nullopt;
  }
}

// The key code the server's keyboard map gives keysym (its first level), 0 for none.
xcb_keycode_t keycodeOf(xcb_connection_t* x, xcb_keysym_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(x);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> map(
      xcb_get_keyboard_mapping_reply(x, xcb_get_keyboard_mapping(x, setup->min_keycode, static_cast<uint8_t>(count)),
                                     nullptr),
      &std::free);
  if (!map) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
  for (int code = 0; code < count; ++code)
    if (syms[code * map->keysyms_per_keycode] == keysym) return static_cast<xcb_keycode_t>(setup->min_keycode + code);
  return 0;
}

}  // namespace

bool pressOnDisplay(Qt::Key key) {
  xcb_connection_t* x = connection();
  const std::optional<xcb_keysym_t> keysym = keysymOf(key);
  if (x == nullptr || !keysym) return false;
  const xcb_keycode_t code = keycodeOf(x, *keysym);
  if (code == 0) return false;
  for (const uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
        xcb_request_check(x, xcb_test_fake_input_checked(x, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0)),
        &std::free);
    if (error) return false;
  }
  return true;
}

}  // namespace testsupport
