#pragma once
// What a user sees in a multiple-document program's window menu: the open windows it lists
// below its own entries ("&1 caption", the active one checked), and choosing one of them.

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QString>
#include <utility>
#include <vector>

namespace testsupport {

// The listed windows of the bar's menu titled title, as it opens: each entry and whether it
// is checked.
inline std::vector<QAction*> listedWindowEntries(QMainWindow& frame, const QString& title) {
  static const QRegularExpression numbered(QStringLiteral("^&[1-9] "));
  std::vector<QAction*> entries;
  for (QAction* entry : frame.menuBar()->actions()) {
    if (entry->menu() == nullptr || entry->text() != title) continue;
    emit entry->menu()->aboutToShow();
    for (QAction* action : entry->menu()->actions())
      if (!action->isSeparator() && action->menu() == nullptr && numbered.match(action->text()).hasMatch())
        entries.push_back(action);
  }
  return entries;
}

inline std::vector<std::pair<QString, bool>> listedWindows(QMainWindow& frame, const QString& title) {
  std::vector<std::pair<QString, bool>> listed;
  for (QAction* entry : listedWindowEntries(frame, title)) listed.emplace_back(entry->text(), entry->isChecked());
  return listed;
}

}  // namespace testsupport
