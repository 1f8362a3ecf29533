#pragma once
// CNvxDialogCustomFile: the library's file-open and file-save dialog. The suite's file
// dialog (platform/ui FileDialog: names listed by the disk's bytes, shown as they read, handed
// back as bytes) runs embedded in a library dialog, which adds: a child-dialog area below it
// (the dialog mix-in's child dialogs), kept captions of OK and Cancel, up to 4096 chosen
// files, the last folder and file type per class in the library profile ("InitialPath",
// "FileType" 0-based, in the section of the run-time class name), the save dialog's default
// extension, completion of names typed without the extension the shell hides (HKCU
// "HideFileExt"; open dialogs only; where it is set to hide them, the list shows files without
// them), aliases a derived class gives files (shown in the list
// and the name field while the results name the files), and ForceOK. Cancel stores nothing;
// ForceOK ends the dialog with IDOK and stores like OK. The Delete key sends the rows chosen
// in the list to the trash (asked first) and F2 renames a row, except where aliases show.
// An open dialog lists its folder again when files there are made, removed or renamed.
// The list shows names only or details, whose columns a derived class may retitle, fill or cut.
//
// Results: GetPathName and its siblings give drive paths as GBK text (a name in GBK bytes
// as its characters); SelectedPaths gives the chosen files by their bytes, to open them by.
//
// Context help: F1 (WM_HELP) shows the help id + 0x20000 (HELP_CONTEXT) through the library's
// help app; after a click on the caption's help button (WM_NCLBUTTONDOWN on HTHELP) or with
// Shift held, a control's context id shows as a popup. With ShowCommDlgContextHelp the
// request is left to the file dialog's own help instead (Qt's file dialog has none).

#include "Nvx/Dll/NvxString.h"
#include "Nvx/Dll/dialogs/NvxCustomFileNames.h"
#include "Nvx/Dll/dialogs/NvxDialog.h"
#include "Nvx/Dll/dialogs/NvxDialogExtensions.h"
#include "Nvx/Dll/dialogs/NvxDialogParts.h"
#include "Nvx/Dll/shell/NvxFolderWatcher.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MfcNames.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <filesystem>
#include <functional>
#include <unordered_map>
#include <vector>

class QLineEdit;
class QListWidgetItem;
class QTreeWidgetItem;
class QPushButton;

// The flags of the dialog structure the dialog reads.
enum : DWORD {
  OFN_READONLY = 0x00000001,
  OFN_OVERWRITEPROMPT = 0x00000002,
  OFN_HIDEREADONLY = 0x00000004,
  OFN_ALLOWMULTISELECT = 0x00000200,
  OFN_PATHMUSTEXIST = 0x00000800,
  OFN_FILEMUSTEXIST = 0x00001000,
};

class NVX_API CNvxDialogCustomFile : public CDialog,
                                     public CObject,
                                     public CNvxDialogExtensions,
                                     public INvxDialogHost {
  DECLARE_DYNAMIC(CNvxDialogCustomFile)

 public:
  // The placeholder of the child area.
  enum : UINT { IDC_CHILD_AREA = 26520 };

  // filter: "description|pattern|description|pattern||" (or with NUL characters).
  CNvxDialogCustomFile(BOOL openFileDialog, const char* defaultExtension = nullptr, const char* fileName = nullptr,
                       DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                       QWidget* parent = nullptr);
  ~CNvxDialogCustomFile() override;
  CNvxDialogCustomFile(const CNvxDialogCustomFile&) = delete;
  CNvxDialogCustomFile& operator=(const CNvxDialogCustomFile&) = delete;

  virtual operator CNvxDialogExtensions*() { return this; }
  // IDOK or IDCANCEL.
  int DoModal() override;
  using CNvxDialogExtensions::ExchangeChildDialogId;
  // (UINT)-1 selects the child area 26520.
  void ExchangeChildDialogId(UINT placeholderId);
  // The look of the list: names only, or details with columns.
  enum : int { eDetails = 1, eList = 3 };
  // Switched on, a folder holding files only shows in details and one with folders as a list
  // (switched on, the details default goes off).
  void UseAutomaticViewStyleSwitch(BOOL use);
  // The first folder shows in details (switched on, the automatic switch goes off).
  void DetailViewAsDefault(BOOL details);
  int ViewStyle() const { return m_nViewStyle; }
  // The maximum number of files: 1 allows one, -1 or more than 4096 allow 4096.
  virtual void AllowMultiSelect(int maximum);
  int MaxFiles() const { return m_nMaxFiles; }
  static void SetInitialDirectory(const CString& folder);
  void SetOkButtonText(const CString& caption);
  void SetCancelButtonText(const CString& caption);
  // Ends the running dialog with IDOK and the files OK would take for the name box (several
  // names, an extension completed, a name in another case as the folder holds it), without
  // the checks that guard only the user's choice; where OK would take none (a name the
  // results' text cannot carry, one that names two files) the reason shows and the dialog
  // stays open.
  void ForceOK();
  // OK enabled by OnEnableOkButton(TRUE); the verdict.
  BOOL EnableOkButton() override;
  void SetHelpStateFromChild(BOOL) override {}
  // The file dialog's own context help instead of the library's; the default for dialogs
  // constructed later (off at start).
  void ShowCommDlgContextHelp(BOOL show) { m_bShowCommDlgContextHelp = show; }
  int ShowCommDlgContextHelp() const { return m_bShowCommDlgContextHelp; }
  static void ShowCommDlgContextHelpDefault(BOOL show) { s_bShowCommDlgContextHelpDefault = show; }
  static int ShowCommDlgContextHelpDefault() { return s_bShowCommDlgContextHelpDefault; }
  DWORD GetHelpID() const { return m_nIDHelp; }
  void SetHelpID(DWORD helpId) { m_nIDHelp = helpId; }
  BOOL HelpState() const { return m_bHelpState; }
  // The dialog's window, as help requests and the caption's help button reach it.
  HWND GetSafeHwnd() const { return m_wndHelp.GetSafeHwnd(); }

  CString GetPathName() const;
  CString GetFileName() const { return m_state.specification; }
  CString GetFileTitle() const { return NvxCustomFileTitle(m_state.specification); }
  CString GetFileExt() const { return NvxCustomFileExtension(m_state.specification); }
  // 1 when there is a name, 0 otherwise.
  int GetStartPosition() const { return m_state.specification.empty() ? 0 : 1; }
  // The path of name position (1-based); position moves on, to 0 after the last.
  CString GetNextPathName(int& position) const;
  // The chosen files by their bytes (empty before OK and after Cancel; ForceOK: what OK would take).
  const std::vector<std::filesystem::path>& SelectedPaths() const { return m_vecSelectedPaths; }

  DWORD Flags() const { return m_dwFlags; }
  // The 1-based filter entry.
  int FilterIndex() const { return m_nFilterIndex; }
  void SetFilterIndex(int index) { m_nFilterIndex = index; }
  void SetInitialFolder(const CString& folder) { m_strCallerFolder = folder; }
  const CString& InitialFolder() const { return m_strInitialFolder; }
  const std::vector<CString>& FilterExtensions() const { return m_vecFilterExtensions; }
  BOOL HideExtensions() const { return m_bHideExtensions; }
  BOOL ShellSettingsKnown() const { return m_bShellSettingsKnown; }
  const CString& ProfileSection() const { return m_strSection; }
  const NvxCustomFileState& State() const { return m_state; }
  const CNvxCustomFileAliases& Aliases() const { return m_aliases; }
  platform::ui::FileDialog* FileDialog() const { return m_pFileDialog; }
  QLineEdit* FileNameEdit() const;
  QPushButton* FileDialogOkButton() const;
  QPushButton* FileDialogCancelButton() const;
  // The area below the file dialog that holds the child dialogs.
  QWidget* ChildArea() const { return m_pChildArea; }

  // Drive paths (GBK text) and native paths (bytes).
  static CString DrivePathOf(const std::filesystem::path& nativePath);
  static std::filesystem::path NativePathOf(const CString& drivePath);

 protected:
  virtual BOOL OnInitDialogCustomFile();
  virtual void OnPostInitDialog() {}
  virtual BOOL LoadCustomProperties(const CString&) { return TRUE; }
  virtual BOOL StoreCustomProperties(const CString&) { return TRUE; }
  // Before the file dialog handles OK.
  virtual void OnOkClicked();
  virtual void OnEditChanged() { EnableOkButton(); }
  virtual void OnStartBuildAliasFilename(const CString&) {}
  virtual BOOL BuildAliasFilename(const CString&, const CString&, CString&, int&) { return TRUE; }
  // Each column of the details (as the list made them, from 0) with an empty text: TRUE and a
  // text retitle it; remove cuts it (never column 0), the other columns' texts staying under
  // their headers.
  virtual BOOL OnModifyColumnHeader(int, CString&, int&) { return FALSE; }
  // Each column after the first of a row showing an alias (path, the file's name, alias,
  // column, its text): TRUE puts newText there.
  virtual BOOL OnModifySubItemText(const CString&, const CString&, const CString&, int, const CString&, CString&) {
    return FALSE;
  }
  virtual BOOL OnEnableOkButton(BOOL quiet) { return OnChildDialogEnableOk(quiet); }
  // The last check before the file dialog takes OK; FALSE keeps the dialog open.
  virtual BOOL CanAcceptOk() { return TRUE; }
  // WM_HELP: the help id or, in help mode, the control's context id as a popup; TRUE.
  virtual BOOL OnHelpInfo(const HELPINFO* info);

  void BuildTemplate() override;
  bool OnInitDialog() override;
  // The child dialogs belong to the mix-in: they leave the window before it goes.
  void OnDestroy() override;
  void EnableOkBtnWindow(BOOL enable);
  void EnableCancelBtnWindow(BOOL enable);
  // The text of the name field, GBK.
  CString FieldText() const;
  void SetFieldText(const CString& text);

 private:
  class EmbeddedFileDialog;
  // The dialog's window procedure for context help: WM_HELP and F1 go to OnHelpInfo (or on
  // to the file dialog's own help), the caption's help button sets the help mode.
  class CHelpWnd : public CWnd {
   public:
    explicit CHelpWnd(CNvxDialogCustomFile& owner) : m_owner(owner) {}

   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

   private:
    CNvxDialogCustomFile& m_owner;
  };
  // The results name these files (OK's choice, or ForceOK's).
  void TakeChosenPaths(const std::vector<std::filesystem::path>& paths);
  void LoadPreviousPath();
  BOOL StorePreviousPath();
  void ReadShellSettings();
  void KeepCaptions();
  void ApplyOkState();
  // The drive and folder of the state from the folder the file dialog shows.
  void TakeShownFolder();
  void OnFolderChanged();
  // Aliases and removals of a derived class on the rows listed.
  void ApplyAliases();
  // A file's row as the derived class titles it: removed, its alias (aliasText), or as
  // listed (without its extension where the shell hides them).
  enum class RowTitle { Removed, Aliased, Hiding, Listed };
  RowTitle TitleRow(const CString& folder, const QListWidgetItem* item, QString& aliasText);
  // Rows of files that read without their extensions where the shell hides them, weighed
  // against the rows that read as they are (folders, aliases).
  void HideExtensions(const std::vector<QListWidgetItem*>& rows, const std::vector<QListWidgetItem*>& asTheyRead);
  std::size_t ReadingOf(const QListWidgetItem* item) const;
  // Rows another program's change brought or took, the other rows as they read.
  void OnRowsGoing(const QList<QListWidgetItem*>& rows);
  void OnRowsCame(const QList<QListWidgetItem*>& rows);
  // The Delete key on the list: the rows go to the trash through the shell's delete, which
  // asks first; TRUE when any went.
  BOOL DeleteRows(const platform::ui::ListedRows& rows);
  // F2 on the list: the row takes the name typed (keeping an extension the list hides)
  // through the shell's rename, which never replaces another file; TRUE when it did, newName
  // then the file's new name.
  BOOL RenameRow(const std::filesystem::path& row, std::string& newName);
  // The automatic switch once the rows are known.
  void SwitchViewStyle();
  void SetViewStyle(int style);
  // The derived dialog's headers and sub-item texts on the details just filled.
  void ModifyDetails();
  // The same for details rows made alone, and the sub-item texts of one row.
  void ModifyDetailRows(const QList<QTreeWidgetItem*>& rows);
  void ModifySubItems(QTreeWidgetItem* item);
  void OnTypeChanged(int filterIndex);
  void OnSelectionChanged();
  void OnFieldChanged(const QString& text);
  void TakeFieldText(const QString& text);
  // The field's name part becomes name (GBK), behind the folder parts as they were typed.
  void SetFieldNameBehind(const QString& typedLead, const CString& name);
  void OnFileDialogFinished(bool accepted);

  BOOL m_bOpen;
  DWORD m_dwFlags;
  CString m_strDefaultExtension;
  CString m_strFileName;
  CString m_strFilter;
  BOOL m_bHideExtensions = TRUE;
  BOOL m_bShellSettingsKnown = FALSE;
  NvxCustomFileState m_state;
  BOOL m_bAliasResolved = FALSE;
  CString m_strLastFieldText;
  // What the rows chosen last put into the field.
  CString m_strSelectionFieldText;
  BOOL m_bInitialised = FALSE;
  BOOL m_bForcedOk = FALSE;
  BOOL m_bSettingField = FALSE;
  BOOL m_bOkVerdict = TRUE;
  CString m_strCallerFolder;
  CString m_strInitialFolder;
  CString m_strOkText;
  CString m_strCancelText;
  int m_nMaxFiles = 1;
  BOOL m_bAutomaticViewSwitch = FALSE;
  BOOL m_bDetailsAsDefault = FALSE;
  int m_nViewStyle = eList;
  int m_nFilterIndex = 1;
  std::vector<CString> m_vecFilterExtensions;
  CNvxCustomFileAliases m_aliases;
  // How many rows read as each text (by its hash), extensions hidden (HideExtensions); stale
  // once a row that kept its extension beside another may read without it.
  std::unordered_map<std::size_t, int> m_readings;
  // The details' columns the derived dialog cut, in the order cut, each where it stood then.
  std::vector<int> m_cutColumns;
  BOOL m_bReadingsStale = FALSE;
  CString m_strSection;
  std::vector<std::filesystem::path> m_vecSelectedPaths;
  // The specification GetNextPathName split last, and its names.
  mutable CString m_splitSpecification;
  mutable std::vector<CString> m_specificationNames;
  QPointer<platform::ui::FileDialog> m_pFileDialog;
  QPointer<QWidget> m_pChildArea;
  // An open dialog's watch of the folder shown: files made, removed or renamed there list
  // it again.
  CNvxFolderWatcher m_watcher{TRUE};

  BOOL m_bShowCommDlgContextHelp;
  BOOL m_bHelpState = FALSE;
  DWORD m_nIDHelp = 0;
  CHelpWnd m_wndHelp{*this};

  static CString s_strInitialDirectory;
  static int s_bShowCommDlgContextHelpDefault;
};
