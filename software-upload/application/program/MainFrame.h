#pragma once
// CMainFrame: the single-document frame of Fenlo: the menus "应用", "查看", "仪器" and "帮助",
// the toolbar, the status bar (message pane, instrument name 59142, brand 59143, lock keys),
// and a placement that survives the program in the profile file's [Settings] section. Its
// window class is the single-instance guard's name, by which a second start finds it.

#include "platform/ui/MainFrame.h"

#include <QPointer>
#include <string>

class QLabel;

class CMainFrame : public platform::ui::MainFrame {
  Q_OBJECT

 public:
  explicit CMainFrame(const QString& windowClass);
  ~CMainFrame() override;

  // Pane 59142 (stretching) shows the instrument name, pane 59143 (130 pixels) the brand.
  void SetInstrumentPanes(const QString& instrument, const QString& brand);
  QString PaneText(int id) const;

  // Places the window by the profile file (made with the frame's defaults when missing).
  void RestorePlacement();
  // Writes Style and, for a normal window, its rectangle into the profile file.
  void SavePlacement();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // A dropped file opens as the document (a ".sul" marker starts afresh).
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void buildMenus();
  void buildToolBar();
  void buildStatusBar();
  void updateIndicators();

  QPointer<QLabel> instrumentPane_;
  QPointer<QLabel> brandPane_;
  QPointer<QLabel> capsPane_;
  QPointer<QLabel> numPane_;
  QPointer<QLabel> scrollPane_;
};
