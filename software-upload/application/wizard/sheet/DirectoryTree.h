#pragma once
// CDirectoryTree: the folder tree of the directory selection dialog. It shows the chain of
// folders from a drive's root down to the current folder as open folders and the current
// folder's subfolders, sorted, as closed folders; a double-click makes a folder current
// (an ancestor trims the chain, a closed subfolder opens and its siblings go) and tells
// the dialog (directoryChanged, the window message WM_DIRECTORY_CHANGED, queued); Qt's own
// expanding and collapsing on a double-click is off. Paths are in drive form ("C:\PKG"); the
// drive's root item is "C:". Each item keeps its name's bytes as the file system holds them
// (kNameRole), shows them as platform/text's shownFileName does (a name that is no UTF-8 as
// GBK), and paths are built from the bytes.

#include "software-upload/application/sheets/CurrentFolder.h"

#include <QIcon>
#include <QTreeWidget>

#include <functional>
#include <string>

namespace fenlo {

class CDirectoryTree : public QTreeWidget {
  Q_OBJECT

 public:
  // The image of an item, kept in kImageRole: closed folder (selected), open folder (selected).
  enum Image { kClosed = 0, kClosedSelected = 1, kOpen = 2, kOpenSelected = 3 };
  static constexpr int kImageRole = Qt::UserRole + 1;
  // The name's bytes (QByteArray).
  static constexpr int kNameRole = Qt::UserRole + 2;
  // No drive chosen yet.
  static constexpr char kNoDrive = 'a';

  CDirectoryTree(CFenloCurrentFolder& folder, QWidget* parent = nullptr);

  // Shows the chain down to Fenlo's current folder (after a drive was set: that drive's
  // root) and its subfolders; false after a message when the current folder cannot be read.
  bool ShowCurrentDirectory();
  // The path's bytes in drive form, the folder's own bytes (below the drive's folder each
  // item's name as the disk holds it), and the path as the tree shows it.
  const std::string& GetPath() const { return path_; }
  const std::string& GetNativePath() const { return native_; }
  QString GetShownPath() const;
  char GetDrive() const { return drive_; }
  void SetDrive(char letter) { drive_ = letter; }
  // A double-click on the current item.
  void OnDblClk();
  // The item's path: its name preceded by each ancestor's name and a backslash (bytes).
  static std::string GetItemPath(const QTreeWidgetItem* item);
  // The item's folder as the disk holds it: its drive's folder and the names' bytes.
  static std::string GetItemNative(const QTreeWidgetItem* item);
  static std::string ItemName(const QTreeWidgetItem* item);

 signals:
  void directoryChanged();

 private:
  // Lists the item's own folder (GetItemNative) into it.
  void FillSubfolders(QTreeWidgetItem* item);
  // A new item of name (bytes) under parent, or at the top without one; spelt tells a name
  // in GBK bytes beside its UTF-8 twin.
  QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const std::string& name, bool open,
                           const std::function<bool(const std::string&)>& spelt = {});
  void SetImage(QTreeWidgetItem* item, bool open);
  void PathChanged(const QTreeWidgetItem* item);

  CFenloCurrentFolder& folder_;
  std::string path_;
  std::string native_;
  char drive_ = kNoDrive;
  // The pictures of closed and open folders, taken from the style once: every item shares
  // them (the style reads and decodes a picture's files anew for each one asked for).
  QIcon closedPicture_;
  QIcon openPicture_;
};

}  // namespace fenlo
