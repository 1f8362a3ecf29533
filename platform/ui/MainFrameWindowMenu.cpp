// The window menu of a multiple-document frame: below its own entries, the open windows
// numbered in the order they opened, the active one checked, each bringing its window
// forward; Ctrl+F6 and Ctrl+Shift+F6 go to the next and the previous window.
#include "platform/ui/MainFrame.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace platform::ui {

namespace {

constexpr const char* kWindowEntry = "terrakWindowListEntry";
constexpr int kListedWindows = 9;

// The caption as the window shows it, its '&' not taken for an access key.
QString listedTitle(const QMdiSubWindow& window) {
  QString title = window.windowTitle();
  title.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
  title.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return title;
}

}  // namespace

void MainFrame::listWindowsIn(QMenu* menu) {
  for (QAction* old : menu->findChildren<QAction*>(kWindowEntry, Qt::FindDirectChildrenOnly)) {
    menu->removeAction(old);
    delete old;
  }
  std::vector<QMdiSubWindow*> shown;
  for (QMdiSubWindow* window : mdiArea_->subWindowList())
    if (!window->isHidden() && static_cast<int>(shown.size()) < kListedWindows) shown.push_back(window);
  if (shown.empty()) return;
  auto* separator = new QAction(menu);
  separator->setSeparator(true);
  separator->setObjectName(kWindowEntry);
  menu->addAction(separator);
  QMdiSubWindow* active = mdiArea_->activeSubWindow();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    auto* entry = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(listedTitle(*shown[i])), menu);
    entry->setObjectName(kWindowEntry);
    entry->setCheckable(true);
    entry->setChecked(shown[i] == active);
    connect(entry, &QAction::triggered, this, [this, window = QPointer<QMdiSubWindow>(shown[i])] {
      if (window) mdiArea_->setActiveSubWindow(window);
    });
    menu->addAction(entry);
  }
}

void MainFrame::addWindowSwitchKeys() {
  auto* next = new QAction(this);
  next->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F6));
  connect(next, &QAction::triggered, mdiArea_, &QMdiArea::activateNextSubWindow);
  addAction(next);
  auto* previous = new QAction(this);
  previous->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6));
  connect(previous, &QAction::triggered, mdiArea_, &QMdiArea::activatePreviousSubWindow);
  addAction(previous);
}

}  // namespace platform::ui
