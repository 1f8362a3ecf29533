#pragma once
// The editor's main window: the menu of the active kind of window (none, edit, preview),
// the main toolbar, and the status bar with its message, template, CAPS, NUM and SCRL
// panes. The frame's caption is the program's name alone; child windows carry the
// documents' titles.

#include <vector>

#include "platform/ui/MainFrame.h"
#include "platform/ui/MenuResource.h"

class CDraloDoc;
class QLabel;
class QToolBar;

class CMainFrame : public platform::ui::MainFrame {
  Q_OBJECT

 public:
  static constexpr int kTemplatePane = 1;
  static constexpr int kCapsPane = 2;
  static constexpr int kNumPane = 3;
  static constexpr int kScrollPane = 4;

  CMainFrame();

  // Panes: 1 template, 2 CAPS, 3 NUM, 4 SCRL (pane 0 is the message area).
  void SetPaneText(int pane, const QString& text);
  QString GetPaneText(int pane) const;
  // Brings the panes up to date with the template and the lock keys; runs while the
  // program is idle.
  void UpdatePanes();
  QToolBar* MainToolBar() const { return m_pToolBar; }
  // The menu resource the menu bar shows now.
  unsigned CurrentMenu() const { return m_nMenu; }
  // Window New: one more edit window on the active window's format; false without one.
  bool OnWindowNew();

 private:
  CDraloDoc* ActiveEditDocument() const;
  void ShowMenu(unsigned menuId);
  void BuildToolBar();
  void BuildStatusBar();
  // "CAP", "NUM" or "SCRL": what a lock-key pane shows while its lock is on.
  static QString KeyPaneText(int pane);
  unsigned MenuOfActiveWindow() const;

  QToolBar* m_pToolBar = nullptr;
  std::vector<QLabel*> m_panes;
  unsigned m_nMenu = 0;
};
