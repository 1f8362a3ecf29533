#pragma once
// CTreeEdit: the editor of a node's label while it is edited; it keeps every key
// (Enter, Escape, Tab) for itself, also when the tree sits in a dialog, but an Alt+letter,
// which goes to the menu as in a Windows label edit.

#include <QKeyEvent>
#include <QLineEdit>

class CTreeEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CTreeEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride) {
      if ((static_cast<QKeyEvent*>(e)->modifiers() & Qt::AltModifier) != 0) {
        e->ignore();
      } else {
        e->accept();
      }
      return true;
    }
    return QLineEdit::event(e);
  }
};
