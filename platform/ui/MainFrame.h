#pragma once
// The main frame of a single- or multiple-document program: menus and toolbars whose
// actions carry command ids, routed through the active view, its document, the frame and
// the application (CommandTarget.h), with their states refreshed from the update
// functions whenever a menu opens and while the program is idle. The lock-key indicators
// (ID_INDICATOR_CAPS, _NUM, _SCRL) are enabled while their lock is on (KeyState.h).
//
// In a single-document frame the view that gets the focus, by mouse or keyboard, becomes
// the active view, so commands act on the pane the user is in.
//
// A frame may carry the window class name of the program's single-instance guard; a
// second start finds the window by that name.

#include "platform/ui/CommandTarget.h"
#include "platform/ui/MenuResource.h"

#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QStyle>
#include <functional>
#include <map>
#include <vector>

class CMenu;
class QMdiArea;
class QMenu;
class QTimer;
struct HMENU__;

namespace platform::ui {

class ChildFrame;
class Document;
class View;

class MainFrame : public QMainWindow, public CommandTarget {
  Q_OBJECT

 public:
  static constexpr const char* kWindowClassProperty = "terrakWindowClass";

  MainFrame(unsigned resourceId, bool mdi, QWidget* parent = nullptr);
  ~MainFrame() override;

  unsigned resourceId() const { return resourceId_; }
  bool IsMdi() const { return mdiArea_ != nullptr; }
  QMdiArea* MdiArea() const { return mdiArea_; }

  // Single-document frames: makes the frame's view(s) for the document. The default is one
  // view filling the frame; frames with splitters override it.
  virtual void CreateClient(Document* document, const std::function<View*()>& makeView);
  View* GetActiveView() const;
  void SetActiveView(View* view);
  // The status bar's text while no tip or other message shows ("Ready"): it comes back
  // whenever the message shown is cleared (the mouse leaving a menu entry or a button).
  void SetIdleMessage(const QString& text);
  Document* GetActiveDocument() const;
  ChildFrame* MDIGetActive() const;

  // An action for command id in menu (nullptr: no menu), made once per id.
  QAction* AddCommand(QMenu* menu, int id, const QString& text, const QKeySequence& shortcut = {});
  // One button of a tool bar table: id 0 is a separator; the icon theme's picture named
  // theme (a standard command's when none is named), else icon, stands in where the
  // command's action has none.
  struct ToolBarButton {
    int id;
    const char* text;  // UTF-8
    QStyle::StandardPixmap icon;
    const char* theme = nullptr;
  };
  // Adds a tool bar (by default the program's main one, "toolbar128") of 16-pixel pictures
  // with the buttons' commands, each command's text its tool tip (ToolBarPictures.h).
  QToolBar* AddToolBarFromTable(const std::vector<ToolBarButton>& buttons,
                                const std::function<QKeySequence(int)>& accelerator,
                                const QString& name = QStringLiteral("toolbar128"));
  QAction* CommandAction(int id) const;
  // Runs the command along the route; false when no target handles it or it is disabled.
  bool ExecuteCommand(int id);
  // The state the update functions give id (disabled when nobody handles it).
  CmdUI QueryCommand(int id) const;
  void UpdateCommandUi();

  // The recent-file entries are put into menu in place of the disabled placeholder entry
  // (nullptr: at the end), which shows only while the list is empty.
  void SetRecentFileMenu(QMenu* menu, QAction* placeholder = nullptr);
  // Replaces the menu bar with items: a top entry with sub-items becomes a menu, one without
  // a plain command; commands get their shortcut from accelerator, and the entry with id
  // recentFiles (when not 0) becomes the disabled placeholder the recent files replace.
  void ShowMenuBar(const std::vector<MenuItem>& items, const std::function<QKeySequence(int)>& accelerator,
                   int recentFiles = 0);
  // Adds items to menu as ShowMenuBar adds them to the bar's menus. An entry shows its own
  // text: a command another menu shows under another text gets an entry of its own there.
  // In a multiple-document frame the menu that holds the window commands (ID_WINDOW_NEW to
  // ID_WINDOW_TILE_VERT) lists the open windows below them whenever it opens.
  void FillMenu(QMenu* menu, const std::vector<MenuItem>& items, const std::function<QKeySequence(int)>& accelerator,
                int recentFiles = 0);

  // The menu bar as a menu tree (platform/ui/Menu.h), for code that edits the bar by position
  // (GetMenu, SetMenu, DrawMenuBar). A frame whose bar comes from ShowMenuBar has none (GetMenu answers null).
  // SetMenu shows the tree (null: an empty bar) and the frame destroys the tree it holds
  // when it goes; a tree replaced by another is left to the caller. DrawMenuBar renders the
  // tree into the bar again after it was edited: popups become menus, each command an
  // action with the tree's text that runs the command along the frame's route, its state
  // from the update functions whenever its menu opens; false without a tree.
  CMenu* GetMenu() const;
  bool SetMenu(CMenu* menu);
  bool DrawMenuBar();

  void SetWindowClassName(const QString& name);
  QString WindowClassName() const;
  virtual void OnUpdateFrameTitle();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The first show widens the frame so that every tool bar button is on view (WindowSizes.h).
  void showEvent(QShowEvent* event) override;

 private:
  void activateViewOf(QWidget* widget);
  std::vector<const CommandTarget*> route() const;
  void rebuildRecentFiles();
  void fillMenuFromTree(QMenu* menu, CMenu* tree);
  // An entry of its own for command id: run along the route, its state from the update
  // functions.
  QAction* entryCommand(QObject* parent, unsigned id, const QString& text);
  void refreshEntry(QAction* action) const;
  // The window menu (MainFrameWindowMenu.cpp): the open windows listed in menu, and the keys
  // that go from window to window.
  void listWindowsIn(QMenu* menu);
  void addWindowSwitchKeys();

  unsigned resourceId_;
  QMdiArea* mdiArea_ = nullptr;
  QPointer<View> activeView_;
  std::map<int, QAction*> actions_;
  QTimer* idleUpdate_ = nullptr;
  QString idleMessage_;
  bool idleMessageWatched_ = false;
  QMenu* recentMenu_ = nullptr;
  QAction* recentBefore_ = nullptr;
  std::vector<QAction*> recentActions_;
  HMENU__* menuTree_ = nullptr;  // the menu bar's tree (platform/ui/Menu.h)
  bool shown_ = false;
};

}  // namespace platform::ui
