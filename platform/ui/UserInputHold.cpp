#include "platform/ui/UserInputHold.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QShortcut>
#include <QWidget>

#include <algorithm>

namespace platform::ui {

UserInputHold::UserInputHold(QWidget* allowed, Close close)
    : allowed_(allowed), close_(close), modalBefore_(QApplication::activeModalWidget()) {
  qApp->installEventFilter(this);
}

UserInputHold::~UserInputHold() { qApp->removeEventFilter(this); }

bool UserInputHold::reaches(const QWidget* widget) const {
  const QWidget* window = widget->window();
  if (window == allowed_ || (allowed_ != nullptr && allowed_->isAncestorOf(widget))) return true;
  // A box opened while the hold lasts (a question or an error of the work) takes input.
  const QWidget* modal = QApplication::activeModalWidget();
  return modal != nullptr && modal != modalBefore_ && window == modal;
}

bool UserInputHold::shortcutReaches(const QObject* target) const {
  if (const auto* widget = qobject_cast<const QWidget*>(target)) return reaches(widget);
  if (const auto* shortcut = qobject_cast<const QShortcut*>(target))
    return shortcut->parentWidget() != nullptr && reaches(shortcut->parentWidget());
  if (const auto* action = qobject_cast<const QAction*>(target)) {
    const QList<QObject*> owners = action->associatedObjects();
    return std::any_of(owners.begin(), owners.end(), [this](const QObject* owner) {
      const auto* widget = qobject_cast<const QWidget*>(owner);
      return widget != nullptr && reaches(widget);
    });
  }
  return false;
}

bool UserInputHold::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::ShortcutOverride: {
      // Input reaches a widget after its native window: the widget decides.
      const auto* widget = qobject_cast<QWidget*>(watched);
      return widget != nullptr && !reaches(widget);
    }
    case QEvent::Shortcut:
      // A shortcut is sent to its action or shortcut object, not to a window: it goes on
      // where a widget it belongs to takes input (the progress window's own Escape).
      return !shortcutReaches(watched);
    case QEvent::Close: {
      const auto* widget = qobject_cast<QWidget*>(watched);
      if (close_ == Close::Allow || widget == nullptr || reaches(widget)) return false;
      event->ignore();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace platform::ui
