#pragma once
// Controls of a dialog or page found by the numeric ids the call sites use (1 = OK,
// 2 = Cancel, 1029 = an edit of a template), as GetDlgItem found them in a dialog template.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>

namespace platform::ui {

class ControlMap {
 public:
  void add(int id, QWidget* control);
  void remove(int id);
  void clear();
  QWidget* find(int id) const;
  // The id a control was registered under, 0 when it is not registered.
  int idOf(const QWidget* control) const;
  const std::map<int, QPointer<QWidget>>& all() const { return controls_; }

  // Texts and checks as SetDlgItemText, GetDlgItemText and CheckDlgButton gave them, for
  // edits, labels, buttons and combo boxes.
  static QString textOf(const QWidget* control);
  static void setTextOf(QWidget* control, const QString& text);

 private:
  std::map<int, QPointer<QWidget>> controls_;
};

}  // namespace platform::ui
