#pragma once
// What a user sees in a multiple-document program's window menu: the open windows it lists
// below its own entries ("&1 caption", the active one checked), and choosing one of them.

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QString>
#include <cstddef>
#include <utility>
#include <vector>

namespace testsupport {

// The entries of the windows listed in the bar's menu titled title, as it opens.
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

// Each listed window's entry text and whether it is checked.
inline std::vector<std::pair<QString, bool>> listedWindows(QMainWindow& frame, const QString& title) {
  std::vector<std::pair<QString, bool>> listed;
  for (QAction* entry : listedWindowEntries(frame, title)) listed.emplace_back(entry->text(), entry->isChecked());
  return listed;
}

// Chooses the window listed as number (from 1) in the bar's menu titled title; false when
// the menu lists no such window.
inline bool chooseListedWindow(QMainWindow& frame, const QString& title, std::size_t number) {
  const std::vector<QAction*> entries = listedWindowEntries(frame, title);
  if (number == 0 || number > entries.size()) return false;
  entries[number - 1]->trigger();
  return true;
}

}  // namespace testsupport
