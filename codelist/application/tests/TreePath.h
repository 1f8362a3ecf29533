#pragma once
// The program's tests select a tree item as the user does: by the names on its path from
// the top level, each item opened on the way.

#include <QString>
#include <QTreeWidget>

#include <vector>

namespace kdrtest {

// The item at the path of names, made current; null when a name is not found.
inline QTreeWidgetItem* selectTreePath(QTreeWidget& control, const std::vector<QString>& path) {
  QTreeWidgetItem* found = nullptr;
  for (const QString& name : path) {
    QTreeWidgetItem* next = nullptr;
    const int count = found ? found->childCount() : control.topLevelItemCount();
    for (int i = 0; i < count && !next; ++i) {
      QTreeWidgetItem* candidate = found ? found->child(i) : control.topLevelItem(i);
      if (candidate->text(0) == name) next = candidate;
    }
    if (next == nullptr) return nullptr;
    found = next;
    found->setExpanded(true);
  }
  control.setCurrentItem(found);
  return found;
}

}  // namespace kdrtest
