#pragma once
// A real window manager for tests where focus, activation and decorations matter: openbox,
// started on the X server the test runs on (xvfb-run picks a free display), with a
// configuration folder of its own, and ended with the test suite. Whether the X server has
// mapped a window (it shows), and where the window manager put a window's frame.

#include <QRect>
#include <QWidget>

#include <string>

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
};

}  // namespace testsupport
