#pragma once
// CNvxSelectFilenameDlgCV: the library's own open and save dialog (template 26260): the
// folder combo with its folder tree, the folder content list, the path of the current
// folder, the file-name field, the file-type list, OK and Cancel, an area for child dialogs
// and a size grip. OK runs the validation chain that turns the typed text into full file
// names (GetFilename, GetFilenames, GetFilepath).
// - The first folder comes from the options (strFolder), else the saved "Last Folder";
//   never from the file-name field. The process's current folder is never changed.
// - Paths keep the drive-letter form ("C:\data\report.txt").
// - The content list is made by a factory (INvxSelectFilenameContent); without one the
//   dialog keeps frame 26603 and browses with the folder combo alone.
// - Prompts (26277, 26278) go through platform/prompt.

#include "Nvx/Dll/NvxComboBox.h"
#include "Nvx/Dll/NvxSizeGripper.h"
#include "Nvx/Dll/controls/NvxEditString.h"
#include "Nvx/Dll/dialogs/NvxDialogCV.h"
#include "Nvx/Dll/shell/NvxComboBoxFolder.h"
#include "Nvx/Dll/shell/NvxSelectFilenameContent.h"
#include "Nvx/Dll/shell/NvxSelectFilenameToolbar.h"
#include "Nvx/Dll/shell/NvxSelectFilenameStyles.h"

#include <functional>
#include <vector>

class NVX_API CNvxSelectFilenameDlgCV : public CNvxDialogCV {
  DECLARE_DYNCREATE(CNvxSelectFilenameDlgCV)

 public:
  enum : UINT {
    IDD_DEFAULT = 26260,
    IDC_FOLDER = 26600,
    IDC_TOOLBAR = 26601,
    IDC_LOOKIN_LABEL = 26602,
    IDC_CONTENT = 26603,
    IDC_FILENAME_LABEL = 26604,
    IDC_TYPE_LABEL = 26605,
    IDC_FILENAME = 26606,
    IDC_TYPE = 26607,
    IDC_CHILD_AREA = 26608,
    IDC_PATH = 26609,
    IDC_PATH_LABEL = 26610
  };
  enum : UINT { ID_GO_BACK = 56122, ID_UP_ONE_LEVEL = 56123, ID_CREATE_FOLDER = 56124, ID_VIEW_MENU = 56125 };
  using ContentFactory = std::function<INvxSelectFilenameContent*(QWidget* parent)>;

  explicit CNvxSelectFilenameDlgCV(const CRuntimeClass* contentView = nullptr, const CRuntimeClass* toolbar = nullptr);
  CNvxSelectFilenameDlgCV(UINT templateId, QWidget* parent, const CRuntimeClass* contentView, const CRuntimeClass* toolbar);
  CNvxSelectFilenameDlgCV(const CString& templateName, QWidget* parent, const CRuntimeClass* contentView,
                          const CRuntimeClass* toolbar);
  ~CNvxSelectFilenameDlgCV() override;
  CNvxSelectFilenameDlgCV(const CNvxSelectFilenameDlgCV&) = delete;
  CNvxSelectFilenameDlgCV& operator=(const CNvxSelectFilenameDlgCV&) = delete;

  // The defaults every dialog constructed afterwards copies.
  static NVX_SELECT_FILENAME_STYLES m_aStylesDefault;
  // The factory of the content list of dialogs constructed afterwards (empty: none).
  static void SetDefaultContentFactory(ContentFactory factory);
  void SetContentFactory(ContentFactory factory) { m_contentFactory = std::move(factory); }

  UINT SetFilter(const char* filter);

  // A null module is the library's; a template other than -1 replaces the dialog's.
  virtual int DoModal(HINSTANCE module, UINT templateId);
  int DoModal(HINSTANCE module) override { return DoModal(module, static_cast<UINT>(-1)); }
  BOOL Create(HINSTANCE module, QWidget* parent) override;
  BOOL Create(HINSTANCE module, const char* templateName, QWidget* parent) override;
  BOOL Create(HINSTANCE module, UINT templateId, QWidget* parent) override;

  // Results, valid after IDOK.
  CString GetFilename() const { return m_aFilenames.empty() ? CString() : m_aFilenames.front(); }
  UINT GetFilenames(std::vector<CString>& names) const;
  CString GetFilepath() const { return m_strFolder; }
  UINT GetCurrentFilter() const { return m_nCurrentFilter; }

  CWnd* ValidateAllDlgCtrls(int mode, int command, unsigned long& errorId, CString& message) override;
  void OnComboBoxSelChange(UINT controlId) override;

  // Whether a browsing command (56122-56124) is enabled now.
  BOOL IsCommandEnabled(UINT id) const;
  const std::vector<CString>& History() const { return m_aHistory; }
  CNvxTreeCtrlFolders* GetTree() { return m_comboFolder ? m_comboFolder->GetTreeCtrlFolders() : nullptr; }
  INvxSelectFilenameContent* GetContent() const { return m_pContentView; }
  CNvxSelectFilenameToolbar* GetToolbar() const { return m_pToolbar; }

  NVX_SELECT_FILENAME_STYLES m_aStyles;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  virtual void InitializeStyles();
  virtual void SnapToLargestChildDialog(const CRect& rect);
  virtual void InitializeFolderContentView();
  virtual void InitializeTreeCtrlFolders();
  virtual void InitializeArrangeControls();
  virtual CWnd* ValidateFolder(int, int, unsigned long&, CString& text);
  virtual CWnd* ValidateFilenames(int, int, unsigned long&, CString& text);
  virtual CWnd* ValidateFilesAllowed(int, int, unsigned long&, CString& text);
  virtual CWnd* ValidateFilesMustExist(int, int, unsigned long&, CString& text);
  virtual CWnd* ValidateNoReadOnlyReturn(int, int, unsigned long&, CString& text);
  // Whether an existing path counts as read-only for ValidateNoReadOnlyReturn: the user
  // cannot write it (access W_OK).
  virtual BOOL HasReadOnlyAttribute(const CString& path);
  virtual void ReadState();
  virtual void WriteState();
  virtual void SetFolderContentFilter(UINT index);
  virtual CString GetManualEnteredFilter();
  virtual BOOL RetrieveFilenames(CString text, std::vector<CString>& names);
  virtual void AddDefaultExtension(const CString& extension, int prefixLength, std::vector<CString>& names);
  virtual void DereferenceLinks(CString folder, std::vector<CString>& names);
  virtual BOOL AskForFileCreation();
  virtual BOOL AskForFileOverwrite();
  virtual void OnStateChanged();
  virtual void OnCmbTypeChanged();
  virtual void OnUpdateOKFunctionality();
  virtual UINT ExtractFileTypes(const char* text, std::vector<NVX_PAIR_STRING>& pairs);
  virtual UINT ExtractFilters(const char* text, std::vector<NVX_PAIR_STRING>& pairs);

  LRESULT OnTreeCtrlFolderSelectionChanged();
  LRESULT OnFolderContentSelectionChanged(WPARAM, LPARAM);
  LRESULT OnFolderContentEntrySelected(WPARAM, LPARAM);
  void OnGoFolderBack();
  void OnUpOneLevel();
  void OnCreateFolder();
  void OnViewMenu();

  ContentFactory m_contentFactory;
  CNvxSelectFilenameToolbar* m_pToolbar = nullptr;
  INvxSelectFilenameContent* m_pContentView = nullptr;
  CSize m_sizeWindowMin{0, 0};
  CNvxComboBoxFolder* m_comboFolder = nullptr;
  // The folder combo as the control validation blames (a handle, never destroying it).
  CWnd* m_pFolderWnd = nullptr;
  CNvxEditString m_editFilename;
  CNvxComboBox m_comboType;
  CSize m_sizeClientInitial{0, 0};
  CSize m_sizeClientMin{0, 0};
  std::vector<CString> m_aHistory;
  CString m_strNewFolderName;
  CString m_strOpenFolderText;
  BOOL m_bOpenFolder = FALSE;
  BOOL m_bListHadFocus = FALSE;
  UINT m_nCurrentFilter = static_cast<UINT>(-1);
  CNvxSizeGripper m_sizeGripper;
  CString m_strFolder;
  std::vector<CString> m_aFilenames;
  BOOL m_bBackEnabled = FALSE;
  BOOL m_bUpEnabled = FALSE;
  BOOL m_bCreateFolderEnabled = FALSE;

 private:
  void Initialize(const CRuntimeClass* contentView, const CRuntimeClass* toolbar);
  // The toolbar's buttons follow the enabled commands.
  void SyncToolbar();
  void ClearResult();
  // The names of the entries the list's delete removed leave the file-name field.
  void DropDeletedNames();
  BOOL IsEmbedded() const { return IsChildDialog(); }
  void SetOkText(const CString& text);
  // A text of the library's string table in the program's language (GBK).
  CString LibraryString(UINT id) const;
  CWnd* Fail(CWnd* control, CString& text, UINT id, const std::vector<CString>& values);
};
