#pragma once
// A real window manager for tests where focus, activation and decorations matter: openbox,
// started on the X server the test runs on (xvfb-run picks a free display), with a
// configuration folder of its own, and ended with the test suite. Whether the X server has
// mapped a window (it shows), and where the window manager put a window's frame.

#include <QRect>
#include <QWidget>

#include <string>
#include <vector>

namespace testsupport {

class WindowManager {
 public:
  // Starts openbox once for the process; the empty text when it runs, else why it cannot
  // (no X server, no openbox), for the test to skip with.
  static std::string start();
  // Ends openbox (the process this started, by its id).
  static void stop();
  static bool runs();

  // The X server has mapped window and shows it (its own map state and its parents').
  static bool mapped(QWidget* window);
  // Waits (a generous bound for a loaded machine, not a speed test) until window is mapped.
  static bool waitMapped(QWidget* window);
  // What the window manager lets the user do with window (_NET_WM_ALLOWED_ACTIONS: "maximize",
  // "minimize", "close", ... in lower case, without the _NET_WM_ACTION_ prefix).
  static std::vector<std::string> allowedActions(QWidget* window);
  // The minimise and maximise buttons window asks for (_MOTIF_WM_HINTS, which Windows-like
  // window managers follow; openbox keeps its own for dialogs and resizable windows).
  struct Buttons {
    bool minimise = true;
    bool maximise = true;
  };
  static Buttons askedButtons(QWidget* window);
  // Asks the window manager to close window as its close box and Alt+F4 do (it sends the
  // window WM_DELETE_WINDOW); returns at once, the window's answer comes through its events.
  static void close(QWidget* window);
  // The window window stays above (WM_TRANSIENT_FOR), 0 for none.
  static unsigned long transientFor(QWidget* window);
};

}  // namespace testsupport
