#pragma once
// The launcher's main window: a skinned dialog with one picture button per program. A
// click starts the program beside the launcher, with no arguments, and does not wait for
// it. The window is dragged by any point of its background or caption; the caption boxes
// minimise and close it.

#include "launchers/FrameSkin.h"
#include "launchers/LauncherBuild.h"

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <map>
#include <string>

namespace launchers {

class CImageButton;

class CLauncherDlg : public QDialog {
  Q_OBJECT

 public:
  // folder: where the programs are started from; empty means the launcher's own folder.
  explicit CLauncherDlg(const LauncherBuild& build, std::string folder = {}, QWidget* parent = nullptr);
  ~CLauncherDlg() override;

  // Starts folder + "/" + program. A program that is missing or cannot run is not started,
  // and nothing is said; programLaunched tells which start was tried and how it went.
  void LaunchProgram(const std::string& program);

  CImageButton* Button(int id) const;
  const std::string& LauncherFolder() const { return folder_; }
  QSize ClientSize() const { return clientSize_; }
  // The text of the system menu's About item; empty when the build has none.
  const QString& AboutMenuText() const { return aboutMenuText_; }
  void ShowAbout();

 signals:
  // Each start tried: the program's full path and whether it started.
  void programLaunched(const QString& path, bool started);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void createButtons();
  void initDialog();
  void startDrag(QPoint globalPosition);

  const LauncherBuild& build_;
  std::string folder_;
  QSize clientSize_;
  FrameSkin skin_;
  QImage background_;
  QIcon icon_;
  QString aboutMenuText_;
  std::map<int, CImageButton*> buttons_;
  bool dragging_ = false;
  QPoint dragOffset_;
};

}  // namespace launchers
