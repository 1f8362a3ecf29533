#pragma once
// CSelectDirectoryDlg: the directory selection dialog of the install wizard (template 175,
// "选择目录"): the drive combo, the folder tree and the edit that holds the chosen path. It
// opens at Fenlo's current folder and changes it when the user switches drives. OK returns
// the edit's text as a path: the part that is the tree's path as the tree shows it stands for
// that path's bytes (a folder whose name is no UTF-8 shows as GBK), what was typed after it
// is UTF-8; a path holding ">" (the separator of the upload selection) is refused with a
// message naming it and the dialog stays open.

#include "platform/ui/Dialog.h"
#include "software-upload/application/sheets/CurrentFolder.h"

#include <string>

class QLineEdit;

namespace fenlo {

class CDirectoryTree;
class CDriveComboBox;

class CSelectDirectoryDlg : public platform::ui::Dialog {
  Q_OBJECT

 public:
  static constexpr unsigned kTemplate = 175;
  enum ControlId : int { kPathEdit = 1204, kTree = 1205, kDrives = 1207 };
  static constexpr unsigned kFolderHoldsMark = 61403;
  // A folder that cannot be used as chosen or typed, with the reason.
  static constexpr unsigned kFolderRefused = 61412;

  explicit CSelectDirectoryDlg(CFenloCurrentFolder& folder, QWidget* parent = nullptr);
  ~CSelectDirectoryDlg() override;

  // The chosen path after OK (drive form, the file system's bytes, or what the user typed),
  // and the folder it names as the disk holds it (found through the one resolver, the text
  // leading back to the folder the tree showed).
  const std::string& GetPath() const { return path_; }
  const std::string& GetNativePath() const { return native_; }

  CDirectoryTree* Tree() const { return tree_; }
  CDriveComboBox* Drives() const { return drives_; }
  QLineEdit* PathEdit() const { return edit_; }
  // A drive was chosen in the combo.
  void OnDriveChange(int index);

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string EditedPath() const;
  CFenloCurrentFolder& folder_;
  std::string path_;
  std::string native_;
  CDirectoryTree* tree_ = nullptr;
  CDriveComboBox* drives_ = nullptr;
  QLineEdit* edit_ = nullptr;
};

}  // namespace fenlo
