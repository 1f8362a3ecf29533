#pragma once
// The coordinate editor's frames: the MDI main window with its toolbar and the status bar
// whose two panes show the active grid's unit and resolution, and the child frame that
// stores the grid's unit settings in the profile when it closes.

#include "platform/ui/ChildFrame.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/MenuResource.h"

#include <vector>

class QLabel;
class QToolBar;

class CMainFrame : public platform::ui::MainFrame {
  Q_OBJECT

 public:
  // windowClass: the single-instance guard's name, by which a second start finds the window.
  explicit CMainFrame(const QString& windowClass = QString());

  void SetUnitPanes(const QString& unit, const QString& resolution);
  QString UnitPane() const;
  QString ResolutionPane() const;
  // The menu bar now shown: 128 without a document window, 129 with one.
  unsigned ShownMenu() const { return m_nMenu; }

 private:
  void ShowMenu(unsigned menuId);
  void BuildToolBar();
  void BuildStatusBar();

  QToolBar* m_wndToolBar = nullptr;
  QLabel* m_unitPane = nullptr;
  QLabel* m_resolutionPane = nullptr;
  unsigned m_nMenu = 0;
};

class CChildFrame : public platform::ui::ChildFrame {
  Q_OBJECT

 protected:
  void closeEvent(QCloseEvent* event) override;
};

namespace mirel {
// Registers the program's menus (128, 129, the grid's context menu 130, the template list's 142).
void RegisterMenus();
}  // namespace mirel
