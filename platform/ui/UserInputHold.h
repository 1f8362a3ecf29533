#pragma once
// Holds back the user's input to every window but one while it lives: work that runs for a
// while with the window's thread serving its events (a progress or waiting dialog up) must
// not let a second command start half-way through it. Mouse buttons, keys, the wheel,
// context menus and shortcuts reach only the allowed window (and its children) and a modal
// box that opens while the hold lasts; with HoldClose, closing another window is refused
// too (the close event is ignored, so the window stays open).

#include <QObject>
#include <QPointer>

class QEvent;
class QWidget;

namespace platform::ui {

class UserInputHold : public QObject {
 public:
  enum class Close { Allow, Hold };

  explicit UserInputHold(QWidget* allowed, Close close = Close::Allow);
  ~UserInputHold() override;
  UserInputHold(const UserInputHold&) = delete;
  UserInputHold& operator=(const UserInputHold&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool reaches(const QWidget* widget) const;
  // A shortcut's object (a QShortcut, an action) reaches where a widget it belongs to does.
  bool shortcutReaches(const QObject* target) const;

  QPointer<QWidget> allowed_;  // may go while the hold lasts
  Close close_;
  // The modal window already up when the hold began: it is held like any other.
  QPointer<QWidget> modalBefore_;
};

}  // namespace platform::ui
