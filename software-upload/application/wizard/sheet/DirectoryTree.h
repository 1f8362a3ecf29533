#pragma once
// CDirectoryTree: the folder tree of the directory selection dialog. It shows the chain of
// folders from a drive's root down to the current folder as open folders and the current
// folder's subfolders, sorted, as closed folders; a double-click makes a folder current
// (an ancestor trims the chain, a closed subfolder opens and its siblings go) and tells
// the dialog (directoryChanged, the window message WM_DIRECTORY_CHANGED, queued). Paths are
// in drive form ("C:\PKG"); the drive's root item is "C:".

#include "software-upload/application/sheets/CurrentFolder.h"

#include <QTreeWidget>

#include <string>

namespace fenlo {

class CDirectoryTree : public QTreeWidget {
  Q_OBJECT

 public:
  // The image of an item, kept in kImageRole: closed folder (selected), open folder (selected).
  enum Image { kClosed = 0, kClosedSelected = 1, kOpen = 2, kOpenSelected = 3 };
  static constexpr int kImageRole = Qt::UserRole + 1;
  // No drive chosen yet.
  static constexpr char kNoDrive = 'a';

  CDirectoryTree(CFenloCurrentFolder& folder, QWidget* parent = nullptr);

  // Shows the chain down to Fenlo's current folder (after a drive was set: that drive's
  // root) and its subfolders; false after a message when the current folder cannot be read.
  bool ShowCurrentDirectory();
  const std::string& GetPath() const { return path_; }
  char GetDrive() const { return drive_; }
  void SetDrive(char letter) { drive_ = letter; }
  // A double-click on the current item.
  void OnDblClk();
  // The item's path: its text preceded by each ancestor's text and a backslash.
  static std::string GetItemPath(const QTreeWidgetItem* item);

 signals:
  void directoryChanged();

 private:
  void FillSubfolders(const std::string& path, QTreeWidgetItem* item);
  void SetImage(QTreeWidgetItem* item, bool open);
  void PathChanged(const QTreeWidgetItem* item);

  CFenloCurrentFolder& folder_;
  std::string path_;
  char drive_ = kNoDrive;
};

}  // namespace fenlo
