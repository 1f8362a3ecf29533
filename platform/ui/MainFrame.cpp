/*
 * Ties menu entries, tool bar buttons and shortcuts to one table of actions keyed by command id,
 * and sends every trigger through ExecuteCommand. That function and UpdateCommandUi both rest on
 * QueryCommand, which walks the targets given by route() from the innermost outwards, so what is
 * shown as enabled and what may run follow the same rule. The route starts at the active view,
 * which comes from the active child frame or, in a single-document frame, from the event filter
 * watching clicks and focus. Menus may be rebuilt at run time while the actions in the table live
 * on with the frame.
 */
#include "platform/ui/MainFrame.h"

#include "platform/fs/DiskFile.h"
#include "platform/fs/FileFromText.h"

#include "platform/text/qt/QtText.h"
#include "platform/ui/Application.h"
#include "platform/ui/ChildFrame.h"
#include "platform/ui/Document.h"
#include "platform/ui/KeyState.h"
#include "platform/ui/LabelEditor.h"
#include "platform/ui/Menu.h"
#include "platform/ui/RecentFileList.h"
#include "platform/ui/ToolBarPictures.h"
#include "platform/ui/View.h"
#include "platform/ui/WindowSizes.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace platform::ui {

namespace {
// Toolbar buttons follow their update functions this often while the program is idle.
constexpr int kIdleUpdateMs = 250;

// An action lists every menu and tool bar it was added to as an associated object, so one QMenu
// among them is enough; an action known only to tool bars or by its key gives false.
bool shownInAMenu(const QAction& action) {
  const QList<QObject*> shownIn = action.associatedObjects();
  return std::any_of(shownIn.begin(), shownIn.end(), [](QObject* object) { return qobject_cast<QMenu*>(object); });
}
}  // namespace

MainFrame::MainFrame(unsigned resourceId, bool mdi, QWidget* parent) : QMainWindow(parent), resourceId_(resourceId) {
  // Closing only hides the frame; the object stays until its owner deletes it.
  setAttribute(Qt::WA_DeleteOnClose, false);
  resize(UsableWindowSize(this));
  if (mdi) {
    mdiArea_ = new QMdiArea(this);
    setCentralWidget(mdiArea_);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] { UpdateCommandUi(); });
    OnCommand(ID_WINDOW_CASCADE, [this] { mdiArea_->cascadeSubWindows(); });
    OnCommand(ID_WINDOW_TILE_HORZ, [this] { mdiArea_->tileSubWindows(); });
    // QMdiArea has a single tiling layout, so the two tile commands and the arrange command share
    // it.
    OnCommand(ID_WINDOW_TILE_VERT, [this] { mdiArea_->tileSubWindows(); });
    OnCommand(ID_WINDOW_ARRANGE, [this] { mdiArea_->tileSubWindows(); });
    addWindowSwitchKeys();
  }
  OnCommand(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
  OnUpdateCommand(ID_VIEW_STATUS_BAR, [this](CmdUI& ui) { ui.SetCheck(statusBar()->isVisible()); });
  // The lock-key panes: enabled (their text shown) while the lock is on.
  for (const auto& [id, key] : {std::pair{ID_INDICATOR_CAPS, LockKey::Caps}, std::pair{ID_INDICATOR_NUM, LockKey::Num},
                                std::pair{ID_INDICATOR_SCRL, LockKey::Scroll}})
    OnUpdateCommand(id, [key = key](CmdUI& ui) { ui.Enable(keyStateSource().IsLocked(key)); });
  // The timer catches state changes that no signal reports, such as a lock key pressed or a
  // selection changed inside a view.
  idleUpdate_ = new QTimer(this);
  connect(idleUpdate_, &QTimer::timeout, this, [this] { UpdateCommandUi(); });
  idleUpdate_->start(kIdleUpdateMs);
  // Clicks and focus changes anywhere in the program pass here first (see activateViewOf);
  // a multiple-document frame's child frames keep their own views.
  if (!mdi) qApp->installEventFilter(this);
}

MainFrame::~MainFrame() {
  // Child frames closing while the frame's widgets go must not reach this half-gone frame.
  if (mdiArea_) mdiArea_->disconnect(this);
  // A tree replaced through SetMenu was left to its caller, so only the one held now is destroyed
  // here.
  if (CMenu* tree = CMenu::FromHandle(menuTree_)) tree->DestroyMenu();
}

// The view joins the document before it becomes active, so that GetActiveDocument can already find
// the document through it. setCentralWidget hands the view to the frame and discards an earlier
// central widget.
void MainFrame::CreateClient(Document* document, const std::function<View*()>& makeView) {
  View* view = makeView();
  document->AddView(view);
  setCentralWidget(view);
  SetActiveView(view);
  connect(document, &Document::titleChanged, this, [this] { OnUpdateFrameTitle(); });
  connect(document, &Document::modifiedChanged, this, [this] { OnUpdateFrameTitle(); });
}

// An active child frame answers for its own view, even with null; activeView_ counts only when
// there is no such child.
View* MainFrame::GetActiveView() const {
  if (ChildFrame* child = MDIGetActive()) return child->GetActiveView();
  return activeView_;
}

void MainFrame::SetIdleMessage(const QString& text) {
  idleMessage_ = text;
  statusBar()->showMessage(text);
  // The connection is made once, since each further one would put the text back again. The lambda
  // reads idleMessage_ when it runs, so a later text is used without reconnecting. Showing the
  // text emits messageChanged again, but with a non-empty string, which ends the round.
  if (idleMessageWatched_) return;
  idleMessageWatched_ = true;
  connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& shown) {
    if (shown.isEmpty() && !idleMessage_.isEmpty()) statusBar()->showMessage(idleMessage_);
  });
}

void MainFrame::SetActiveView(View* view) { activeView_ = view; }

// Sees the events of every object in the program, so the type tests come first and the cast is
// made only for widgets. The event is passed on and not consumed here: the click or focus change
// still reaches its widget.
bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::MouseButtonPress || type == QEvent::FocusIn) && watched->isWidgetType())
    activateViewOf(static_cast<QWidget*>(watched));
  return QMainWindow::eventFilter(watched, event);
}

void MainFrame::activateViewOf(QWidget* widget) {
  // Dialogs, open menus and other top-level windows are windows of their own, so using them leaves
  // the active view as it was and their commands still act on it.
  if (widget->window() != this) return;
  // Climbs from the widget to the nearest enclosing view, so a click on a scroll bar or cell
  // editor counts for the view around it, and the inner of two nested views wins. Outside any
  // view, on a tool bar for instance, nothing changes.
  for (QWidget* w = widget; w != nullptr && w != this; w = w->parentWidget()) {
    auto* view = qobject_cast<View*>(w);
    if (view == nullptr) continue;
    if (view != activeView_) {
      SetActiveView(view);
      UpdateCommandUi();
    }
    return;
  }
}

Document* MainFrame::GetActiveDocument() const {
  View* view = GetActiveView();
  return view ? view->GetDocument() : nullptr;
}

ChildFrame* MainFrame::MDIGetActive() const {
  if (!mdiArea_) return nullptr;
  return qobject_cast<ChildFrame*>(mdiArea_->activeSubWindow());
}

// The order is the precedence: view, its document, child frame, this frame, application. Absent
// ones are left out, so callers need no null checks.
std::vector<const CommandTarget*> MainFrame::route() const {
  std::vector<const CommandTarget*> targets;
  View* view = GetActiveView();
  if (view) targets.push_back(view);
  if (view && view->GetDocument()) targets.push_back(view->GetDocument());
  if (ChildFrame* child = MDIGetActive()) targets.push_back(child);
  targets.push_back(this);
  if (Application* app = Application::Instance()) targets.push_back(app);
  return targets;
}

CmdUI MainFrame::QueryCommand(int id) const {
  CmdUI ui(id);
  for (const CommandTarget* target : route()) {
    // The first target that knows the id decides. A target with a handler but no update function
    // also ends the search, leaving the state as CmdUI started it, so an update function further
    // out does not apply to a command handled further in.
    if (target->RunUpdate(ui)) return ui;
    if (target->HasHandler(id)) return ui;
  }
  ui.Enable(false);
  return ui;
}

bool MainFrame::ExecuteCommand(int id) {
  // A shortcut or a tool button leaves the focus in a cell being edited, where a menu ends the
  // edit: the command reads the value typed either way.
  if (!LabelEditor::commitFocusedDataCell()) return false;
  // The state is asked for afresh, because the action may still show what was true up to one timer
  // interval ago, and ending the cell edit may have changed it.
  if (!QueryCommand(id).enabled) return false;
  for (const CommandTarget* target : route())
    if (target->RunCommand(id)) {
      // The handler may have changed any state, so the actions are refreshed at once instead of at
      // the next timer tick.
      UpdateCommandUi();
      return true;
    }
  return false;
}

QToolBar* MainFrame::AddToolBarFromTable(const std::vector<ToolBarButton>& buttons,
                                         const std::function<QKeySequence(int)>& accelerator, const QString& name) {
  QToolBar* bar = addToolBar(QStringLiteral("toolbar"));
  bar->setObjectName(name);
  bar->setIconSize(QSize(16, 16));
  for (const ToolBarButton& button : buttons) {
    if (button.id == 0) {
      bar->addSeparator();
      continue;
    }
    const QString text = QString::fromUtf8(button.text);
    QAction* action = AddCommand(nullptr, button.id, text, accelerator ? accelerator(button.id) : QKeySequence());
    // The action may already exist from a menu or another bar; a picture it has is kept.
    if (action->icon().isNull())
      action->setIcon(button.theme ? ThemePicture(button.theme, button.icon) : CommandPicture(button.id, button.icon));
    bar->addAction(action);
  }
  ShowPictures(bar);
  return bar;
}

// Looks the id up first, so a menu entry and a button share one action and with it one enabled
// state, check mark and text. The shortcut counts only on the call that creates the action; later
// calls with another key leave it unchanged.
QAction* MainFrame::AddCommand(QMenu* menu, int id, const QString& text, const QKeySequence& shortcut) {
  QAction* action = CommandAction(id);
  if (!action) {
    action = new QAction(text, this);
    action->setData(id);
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    actions_[id] = action;
  } else if (action->text().isEmpty() && !text.isEmpty()) {
    // A tool bar made the action without a text: the menu's text is its text.
    action->setText(text);
  }
  if (menu) {
    menu->addAction(action);
    // The unique connection keeps a menu with twenty commands from refreshing everything twenty
    // times when it opens.
    connect(menu, &QMenu::aboutToShow, this, &MainFrame::UpdateCommandUi, Qt::UniqueConnection);
  }
  return action;
}

QAction* MainFrame::CommandAction(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void MainFrame::UpdateCommandUi() {
  for (auto& [id, action] : actions_) {
    CmdUI ui = QueryCommand(id);
    action->setEnabled(ui.enabled);
    // Once checkable, an action stays so; otherwise a command would lose its check box whenever it
    // is off. setChecked does not emit triggered, so refreshing a state runs no command.
    action->setCheckable(ui.checked != 0 || action->isCheckable());
    action->setChecked(ui.checked != 0);
    if (ui.hasText) action->setText(ui.text);
  }
}

void MainFrame::SetRecentFileMenu(QMenu* menu, QAction* placeholder) {
  recentMenu_ = menu;
  recentBefore_ = placeholder;
  if (placeholder != nullptr) placeholder->setEnabled(false);
  connect(menu, &QMenu::aboutToShow, this, &MainFrame::rebuildRecentFiles);
  rebuildRecentFiles();
}

void MainFrame::FillMenu(QMenu* menu, const std::vector<MenuItem>& items,
                         const std::function<QKeySequence(int)>& accelerator, int recentFiles) {
  for (const MenuItem& entry : items) {
    if (entry.separator()) {
      menu->addSeparator();
    } else if (!entry.subItems.empty()) {
      // The sub-menu goes through the same steps, so a recent-file entry or window commands are
      // found at any depth.
      FillMenu(menu->addMenu(entry.text), entry.subItems, accelerator, recentFiles);
    } else if (recentFiles != 0 && entry.id == recentFiles) {
      // The entry only holds the place of the recent files: never a command of its own.
      SetRecentFileMenu(menu, menu->addAction(entry.text));
    } else if (QAction* shared = CommandAction(entry.id); shared != nullptr && shared->text() != entry.text) {
      // The shared action can carry one text only, so changing it here would also rename the entry
      // in the other menu.
      if (shownInAMenu(*shared)) {
        // Another menu shows the command under another text: this menu keeps its own.
        QAction* own = entryCommand(menu, static_cast<unsigned>(entry.id), entry.text);
        // This entry is not in actions_, so UpdateCommandUi passes it by and it is refreshed when
        // its menu opens. With the entry itself as context, the connection ends when the entry is
        // deleted.
        connect(menu, &QMenu::aboutToShow, own, [this, own] { refreshEntry(own); });
        menu->addAction(own);
      } else {
        // Only a tool bar or a key had the command: the menu's text is its text.
        shared->setText(entry.text);
        AddCommand(menu, entry.id, entry.text, accelerator ? accelerator(entry.id) : QKeySequence());
      }
    } else {
      AddCommand(menu, entry.id, entry.text, accelerator ? accelerator(entry.id) : QKeySequence());
    }
  }
  const auto windowCommand = [](const MenuItem& entry) {
    return entry.id >= ID_WINDOW_NEW && entry.id <= ID_WINDOW_TILE_VERT;
  };
  // Only the direct entries are tested; a sub-menu holding window commands was already connected
  // by its own call.
  if (mdiArea_ && std::any_of(items.begin(), items.end(), windowCommand))
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { listWindowsIn(menu); });
}

void MainFrame::ShowMenuBar(const std::vector<MenuItem>& items, const std::function<QKeySequence(int)>& accelerator,
                            int recentFiles) {
  // The old menus go (later: one of them may be the menu whose signal brought us here).
  for (QAction* entry : menuBar()->actions()) {
    QMenu* menu = entry->menu();
    if (!menu) continue;
    if (menu == recentMenu_) {
      // The recent entries belong to the frame, not to the menu, so deleting the menu would leave
      // them behind. Clearing the list also keeps the next rebuild from touching them.
      for (QAction* action : recentActions_) action->deleteLater();
      recentActions_.clear();
      recentMenu_ = nullptr;
    }
    menu->deleteLater();
  }
  menuBar()->clear();
  for (const MenuItem& entry : items) {
    if (entry.subItems.empty() && !entry.separator()) {
      // A plain entry of the bar: a command of its own, or only a text.
      QAction* action = entry.id != 0 ? AddCommand(nullptr, entry.id, entry.text, QKeySequence())
                                      : new QAction(entry.text, menuBar());
      menuBar()->addAction(action);
      continue;
    }
    FillMenu(menuBar()->addMenu(entry.text), entry.subItems, accelerator, recentFiles);
  }
  // Gives new actions their state now, without waiting for a menu to open or the timer.
  UpdateCommandUi();
}

// Runs on each opening of the menu, so the entries follow the application's list. Old entries are
// deleted later, once control is back in the event loop.
void MainFrame::rebuildRecentFiles() {
  for (QAction* action : recentActions_) {
    recentMenu_->removeAction(action);
    action->deleteLater();
  }
  recentActions_.clear();
  Application* app = Application::Instance();
  if (!app || !recentMenu_) return;
  const std::vector<std::string>& files = app->RecentFiles().Files();
  for (std::size_t i = 0; i < files.size(); ++i) {
    // The file as the user reads every path: its drive path, a part in GBK bytes beside its
    // UTF-8 twin marked so that the two entries read apart.
    const QString shown = QString::fromStdString(fs::shownPathMarked(files[i]));
    // The path is filled in last, so a "%1" within a file name stays as it is. The third file (i =
    // 2) reads "&3 path" and runs ID_FILE_MRU_FILE1 + 2.
    auto* action = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), this);
    int id = ID_FILE_MRU_FILE1 + static_cast<int>(i);
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    // With a null recentBefore_ insertAction appends, which puts the files at the menu's end.
    recentMenu_->insertAction(recentBefore_, action);
    recentActions_.push_back(action);
  }
  if (recentBefore_ != nullptr) recentBefore_->setVisible(files.empty());
}

void MainFrame::SetWindowClassName(const QString& name) { setProperty(kWindowClassProperty, name); }

QString MainFrame::WindowClassName() const { return property(kWindowClassProperty).toString(); }

// A document titled "Plan" gives "Plan - " and the application's name; a multiple-document frame
// shows the name alone.
void MainFrame::OnUpdateFrameTitle() {
  QString app = QApplication::applicationName();
  if (IsMdi()) {
    setWindowTitle(app);
    return;
  }
  Document* document = GetActiveDocument();
  if (!document || document->GetTitle().isEmpty()) {
    setWindowTitle(app);
    return;
  }
  setWindowTitle(document->GetTitle() + QStringLiteral(" - ") + app);
}

void MainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Spontaneous shows come from the window system, for example on restoring a minimised window;
  // they and later shows must not undo a size the user chose.
  if (shown_ || event->spontaneous()) return;
  shown_ = true;
  WidenForToolBars(this);
}

void MainFrame::closeEvent(QCloseEvent* event) {
  if (mdiArea_) {
    mdiArea_->closeAllSubWindows();
    // A child that refused to close is still in the list, and one is enough to keep the frame
    // open.
    if (!mdiArea_->subWindowList().isEmpty()) {
      event->ignore();
      return;
    }
  } else if (Document* document = GetActiveDocument();
             document && !document->IsClosing() && !document->SaveModified()) {
    event->ignore();
    return;
  }
  // Reached only when nothing has stopped the close, so a cancelled close writes nothing; closing
  // a frame other than the main window skips it too.
  if (Application* app = Application::Instance(); app != nullptr && app->GetMainWnd() == this) app->WriteBeforeExit();
  event->accept();
}

}  // namespace platform::ui
