/*
 * Turns Qt key and mouse-button events into virtual-key codes and records each one as down or up
 * through setKeyDown. The filter only watches: it returns false for each event, so normal delivery
 * goes on. Installing needs an existing application object, which then owns the filter.
 */
#include "platform/ui/InputTracker.h"

#include "platform/ui/winapi/InputState.h"
#include "platform/ui/winapi/WinTypes.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

namespace platform::ui {

namespace {

int virtualKeyOfButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return VK_LBUTTON;
    case Qt::RightButton: return VK_RBUTTON;
    case Qt::MiddleButton: return VK_MBUTTON;
    default: return 0;
  }
}

// Qt numbers 0-9 and A-Z by their ASCII codes, which are also the virtual-key codes, so Key_A
// (0x41) passes unchanged. Shift+Tab arrives as Key_Backtab and still means VK_TAB; 0 means the
// key is not tracked.
int virtualKeyOfKey(int key) {
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return key;
  switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    default: return 0;
  }
}

void noteModifiers(Qt::KeyboardModifiers modifiers) {
  setKeyDown(VK_SHIFT, modifiers & Qt::ShiftModifier);
  setKeyDown(VK_CONTROL, modifiers & Qt::ControlModifier);
  setKeyDown(VK_MENU, modifiers & Qt::AltModifier);
}

class InputTracker : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat()) break;
        const bool down = event->type() == QEvent::KeyPress;
        // A modifier's own event carries the modifiers before the change.
        noteModifiers(key->modifiers());
        // Must follow noteModifiers: on a press of Shift the modifiers still lack it, so VK_SHIFT
        // is first noted up and then set down here.
        if (const int vk = virtualKeyOfKey(key->key())) setKeyDown(vk, down);
        break;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (const int vk = virtualKeyOfButton(mouse->button()))
          setKeyDown(vk, event->type() == QEvent::MouseButtonPress);
        break;
      }
      case QEvent::ApplicationDeactivate: releaseAllKeys(); break;
      default: break;
    }
    return false;
  }
};

}  // namespace

void installInputTracker() {
  // The QPointer turns null when the application deletes its child, so a later application object
  // can get a new tracker.
  static QPointer<InputTracker> tracker;
  QCoreApplication* application = QCoreApplication::instance();
  if (tracker || !application) return;
  tracker = new InputTracker;
  tracker->setParent(application);
  application->installEventFilter(tracker);
}

}  // namespace platform::ui
