#pragma once
// CTransferFileDialog: the sensor software transfer dialog of the older instrument classes
// (OstraB/D, Levra), template 181 "传输" rebuilt by hand: the current folder, the folder
// list (each entry shown as it reads, kept by its bytes) and the drive list to walk the PC, the sorted package list of the folder's type-220
// packages (several lines may be selected), the hidden upload list of their files, Transfer
// and Cancel. It checks the instrument on its serial link before it lists anything. The
// result is the selection "folder>name>name"; after Transfer the start-upload handler runs
// (the view's WM_START_UPLOAD), queued once the dialog is gone.

#include "maker/uxk002/DialogEx.h"
#include "software-upload/application/sheets/CurrentFolder.h"
#include "software-upload/application/document/EngineSession.h"
#include "software-upload/engine/SensorPackageList.h"

#include <functional>
#include <memory>
#include <string>
#include <set>
#include <vector>

class QComboBox;
class QListWidget;
class QLabel;

namespace fenlo {

class CTransferFileDialog : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned kTemplate = 181;
  enum ControlId : int {
    kPackageList = 1106,
    kUploadList = 1107,
    kUploadLabel = 1155,
    kFolderText = 1088,
    kFolderList = 1121,
    kDriveLabel = 1091,
    kDriveList = 1137,
    kFileList = 1120,
  };
  // The profile file's section and key of the last folder.
  static constexpr char kLastDirectorySection[] = "LAST_DIRECTORY";
  static constexpr char kLastDirectoryKey[] = "Path";

  // folder: Fenlo's current folder, changed to [LAST_DIRECTORY] Path of profileFile (the
  // active document's profile) when that names one; link: the document's port, baud rate
  // and family, for the connection the dialog opens and closes once.
  CTransferFileDialog(CFenloCurrentFolder& folder, std::string profileFile, InstrumentLink link,
                      QWidget* parent = nullptr);
  ~CTransferFileDialog() override;

  // IDOK after Transfer, IDCANCEL otherwise; IDCANCEL at once, shown never, when the
  // instrument check refuses (it has shown its message).
  int DoModal() override;
  // The selection: the folder followed by ">" and each file of the upload list.
  virtual std::string GetSelection() const { return selection_; }
  // The disk path of each file of the selection, by the text the selection gives it.
  const upload::UploadDiskPaths& GetSelectionDiskPaths() const { return selectionDiskPaths_; }
  // Runs, queued, after the dialog ended with Transfer.
  void SetStartUploadHandler(std::function<void()> handler) { startUpload_ = std::move(handler); }

  // The folder list's entry for folder name (a subfolder's name as the disk holds it, or ".."
  // for the parent) was opened, as a double click opens it.
  void OpenFolderEntry(const std::string& name);
  // A drive was chosen in the drive list ("C:").
  void ChooseDrive(const QString& drive);
  bool TransferEnabled() const;

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;

 private:
  // Checks the instrument on its serial link, connects to it and lets it go; false when the
  // check or the connection failed (said) or was cancelled.
  bool ConnectToInstrument();
  void ScanFolder();
  void FillPackageList();
  const upload::CUploadComponent* FindPackageByLine(const std::string& line) const;
  // The package's files into the upload list; the reasons of those refused.
  std::vector<std::string> AddPackageFiles(const upload::CUploadComponent& package);
  void DeletePackages();
  void SaveLastFolder();
  void OnSelChangePackages();
  // The folder or drive list changed the folder: a new scan.
  void OnFolderChanged();
  void FillFolderAndDriveLists();
  bool FocusOnDriveList() const;
  void EnableTransfer(bool enabled);

  CFenloCurrentFolder& folder_;
  std::string profileFile_;
  InstrumentLink link_;
  bool closedWithTransfer_ = false;
  upload::SensorPackages packages_;
  bool havePackages_ = false;
  std::string currentFolder_;
  std::string selection_;
  upload::UploadDiskPaths selectionDiskPaths_;
  std::vector<std::string> uploadList_;
  // The chosen packages whose left-out files the user was told about: told once per choice.
  std::set<std::string> toldPackages_;
  bool initialising_ = true;
  std::function<void()> startUpload_;

  QListWidget* packageList_ = nullptr;
  QListWidget* uploadListBox_ = nullptr;
  QLabel* uploadLabel_ = nullptr;
  QLabel* folderText_ = nullptr;
  QListWidget* folderList_ = nullptr;
  QComboBox* driveList_ = nullptr;
  QListWidget* fileList_ = nullptr;
};

}  // namespace fenlo
