#pragma once
// CNvxDialogBrowseCV: the folder chooser "Choose Location" (template 26248): a drive view
// in place of frame 26522, a location field that follows the selected folder and an
// optional name field. The last chosen path is kept per dialog class ("InitialPath").
// - A drive root keeps its separator: the folder of "C:\data" is "C:\", never the
//   drive-relative "C:".
// - The existence rule is checked at OK; the name field is blamed when it has text. The
//   location field itself must not exist only while the name row is hidden (with a name
//   row the result is a name inside an existing location).

#include "Nvx/Dll/controls/NvxEditFilename.h"
#include "Nvx/Dll/dialogs/NvxDialogCV.h"
#include "Nvx/Dll/views/NvxDriveView.h"

class CNvxDialogBrowseCV;

// The drive view of the chooser: its selections reach the dialog's location field.
class NVX_API CDriveViewDialogBrowse : public CNvxDriveView {
 public:
  CDriveViewDialogBrowse(CNvxDialogBrowseCV* dialog, long nShowFlags);

 protected:
  void OnSelectItem(HTREEITEM hNew, long lParamNew, HTREEITEM hOld, long lParamOld, UINT nAction) override;

 private:
  CNvxDialogBrowseCV* m_pDialog;
};

// The result of a location and a name: the full path ('/' as '\' when asked), its folder
// (a root keeps its separator) and its file name.
struct NvxBrowseResult {
  CString strFullpath;
  CString strDirectory;
  CString strFilename;
};
NVX_API NvxBrowseResult NvxBrowseResultOf(const CString& location, const CString& name, BOOL replaceSlashes);
// The stored start folder: itself when it exists, else its nearest existing parent, else "".
NVX_API CString NvxBrowseNearestExisting(CString path);

class NVX_API CNvxDialogBrowseCV : public CNvxDialogCV {
  DECLARE_DYNCREATE(CNvxDialogBrowseCV)

 public:
  enum eExistence { eExistenceAny = 0, eExistenceMust = 1, eExistenceMustNot = 2 };
  enum : UINT {
    IDD_DEFAULT = 26248,
    IDC_NAME_LABEL = 26511,
    IDC_NAME = 26509,
    IDC_LOCATION_LABEL = 26507,
    IDC_LOCATION = 26504,
    IDC_DRIVE_VIEW = 26522
  };

  CNvxDialogBrowseCV();
  ~CNvxDialogBrowseCV() override;
  CNvxDialogBrowseCV(const CNvxDialogBrowseCV&) = delete;
  CNvxDialogBrowseCV& operator=(const CNvxDialogBrowseCV&) = delete;

  static CString& StaticLocationDefault();
  static CString& StaticDefaultFolderDefault();
  static const char* EntryPath() { return "InitialPath"; }

  virtual void SetCaption(HINSTANCE module, UINT id) { NvxLoadString(module, id, m_strCaption); }
  virtual void SetCaption(const CString& caption) { m_strCaption = caption; }
  virtual void SetName(HINSTANCE module, UINT id) { NvxLoadString(module, id, m_strNameLabel); }
  virtual void SetName(const CString& text) { m_strNameLabel = text; }
  virtual void SetLocation(HINSTANCE module, UINT id) { NvxLoadString(module, id, m_strLocationLabel); }
  virtual void SetLocation(const CString& text) { m_strLocationLabel = text; }
  virtual void SetNameMaxChars(UINT count) { m_nNameMaxChars = count; }
  virtual void SetDriveViewShowFlags(long flags) { m_nDriveViewShowFlags = flags; }
  virtual void SetExistence(eExistence existence) { m_eExistence = existence; }
  virtual void SetDefaultPath(const CString& path) { m_strDefaultPath = path; }
  virtual void SetInitialPath(const CString& path) { m_strInitialPath = path; }
  virtual void SetInitialName(const CString& name) { m_strInitialName = name; }
  virtual void SetShowName(BOOL show) { m_bShowName = show; }
  virtual void SetShowLocation(BOOL show) { m_bShowLocation = show; }
  virtual void SetReadOnly(BOOL readOnly) { m_bReadOnly = readOnly; }
  virtual void SetNoRename(BOOL noRename);
  virtual void OnSelectItem(CString path);
  // A folder selected whose path GBK cannot name: the location empties (OK refused) and
  // reason shows beside it.
  void OnSelectItemWithoutText(const std::string& reason);
  virtual void PrepareResult();

  CString GetFilename() const { return m_strFilename; }
  CString GetDirectory() const { return m_strDirectory; }
  CString GetFullpath() const { return m_strFullpath; }
  CString GetInitialPath() const { return m_strInitialPath; }
  BOOL GetNoRename() const { return m_bNoRename; }
  CNvxDriveView* GetDriveView() const { return m_pDriveView; }

  int DoModal(HINSTANCE module) override;
  CWnd* ValidateAllDlgCtrls(int mode, int command, unsigned long& errorId, CString& message) override;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  BOOL LoadPreviousPath();
  void StorePreviousPath();
  void ArrangeControls();

  CString m_strCaption;
  CString m_strNameLabel;
  CString m_strLocationLabel;
  CString m_strDefaultPath;
  UINT m_nNameMaxChars = static_cast<UINT>(-1);
  BOOL m_bShowName = TRUE;
  BOOL m_bShowLocation = TRUE;
  BOOL m_bReadOnly = FALSE;
  BOOL m_bNoRename = FALSE;
  long m_nDriveViewShowFlags = 7;
  eExistence m_eExistence = eExistenceAny;
  CString m_strInitialPath;
  CString m_strInitialName;
  CDriveViewDialogBrowse* m_pDriveView = nullptr;
  CNvxEditFilename m_editName{CNvxEditFilename::eTypeFile, CNvxEditFilename::eExistenceAny, 1};
  CNvxEditFilename m_editLocation{CNvxEditFilename::eTypeFile, CNvxEditFilename::eExistenceAny, 1};
  CString m_strFilename;
  CString m_strDirectory;
  CString m_strFullpath;
  CString m_strSection;
};
