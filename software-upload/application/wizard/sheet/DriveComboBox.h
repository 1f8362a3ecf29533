#pragma once
// CDriveComboBox: the drive list of the directory selection dialog. Each drive of the drive
// map (platform/fs) is listed as "X: " followed by its label (the mount folder's name of a
// removable medium; the fixed drives have none), the drive of Fenlo's current folder is
// selected, and a drive whose root cannot be listed or holds no entry is "not ready".

#include <QComboBox>

#include <string>

namespace fenlo {

class CDriveComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit CDriveComboBox(QWidget* parent = nullptr);

  // Lists the drives and selects the one of currentFolder (drive form, "C:\PKG"); false
  // after a message when there is no drive or no current folder.
  bool FillDrives(const std::string& currentFolder);
  // Whether the item's drive can be searched; "Drive X: is not ready." otherwise.
  bool IsDriveReady(int index) const;
  // Selects the first item beginning with letter and a colon, if there is one.
  void SelectDrive(char letter);
};

}  // namespace fenlo
