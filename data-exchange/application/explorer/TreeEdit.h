#pragma once
// CTreeEdit: the editor of a node's label while it is edited; it keeps every key
// (Enter, Escape, Tab) for itself, also when the tree sits in a dialog.

#include <QKeyEvent>
#include <QLineEdit>

class CTreeEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit CTreeEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride) {
      e->accept();
      return true;
    }
    return QLineEdit::event(e);
  }
};
