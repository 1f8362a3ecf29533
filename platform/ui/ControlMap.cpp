/*
 * Maps numeric ids to dialog controls and reads or writes a control's text whatever its widget
 * class. The map holds QPointers and owns no control: one deleted elsewhere turns null in its
 * entry, so find then answers null, as for an unknown id. The text functions are static and work
 * on unregistered controls too.
 */
#include "platform/ui/ControlMap.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform::ui {

void ControlMap::add(int id, QWidget* control) { controls_[id] = control; }

void ControlMap::remove(int id) { controls_.erase(id); }

void ControlMap::clear() { controls_.clear(); }

QWidget* ControlMap::find(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second.data();
}

int ControlMap::idOf(const QWidget* control) const {
  // Scans in ascending id order, so a control registered under several ids gives the lowest.
  for (const auto& [id, widget] : controls_)
    if (widget == control) return id;
  return 0;
}

QString ControlMap::textOf(const QWidget* control) {
  // qobject_cast passes null through, so a null control falls to the last line and gives an empty
  // string.
  if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  if (auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(control)) return plain->toPlainText();
  if (auto* rich = qobject_cast<const QTextEdit*>(control)) return rich->toPlainText();
  return control ? control->windowTitle() : QString();
}

void ControlMap::setTextOf(QWidget* control, const QString& text) {
  if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->setText(text);
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    if (combo->isEditable()) return combo->setEditText(text);
    // A drop-down list can only show its entries: unknown text gives index -1, which clears the
    // selection.
    return combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
  }
  if (auto* label = qobject_cast<QLabel*>(control)) return label->setText(text);
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->setText(text);
  if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) return plain->setPlainText(text);
  if (auto* rich = qobject_cast<QTextEdit*>(control)) return rich->setPlainText(text);
  if (control) control->setWindowTitle(text);
}

}  // namespace platform::ui
