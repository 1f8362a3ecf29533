#pragma once
// CNvxListViewSaveAsDlgCV: saving the rows of a list view into a comma-, tab- or
// blank-delimited text file. The record SAVE_AS_INFO carries the caller's wishes in and the
// choices out; SaveData writes the file after a confirmed run. Every text is checked to be
// GBK before anything is written, and the file is replaced whole (platform/fs's atomic
// save): a failed save keeps the old file and says why.
//
// The window is the library's select-filename dialog (template 26260, a save dialog that
// asks before replacing a file) with the child dialog 26239 ("Include header", "Lines to
// save:") and the three file types. A replaceable file chooser (SetFileChooser) can take
// the window's place, for callers that run without one.

#include "Nvx/Dll/NvxComboBox.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "Nvx/Dll/shell/NvxSelectFilenameDlgCV.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <functional>
#include <vector>

class CNvxListCtrlQuickDraw;

class NVX_API CNvxListViewSaveAsDlgCV : public CNvxSelectFilenameDlgCV {
  DECLARE_DYNAMIC(CNvxListViewSaveAsDlgCV)

 public:
  struct SAVE_AS_INFO {
    BOOL bPersistSaveWhat = TRUE;
    CNvxListCtrlQuickDraw* pListCtrl = nullptr;
    BOOL bIncludeHeader = FALSE;
    int nSaveWhat = 0;  // 0 all rows, 1 selected rows, 2 checked rows
    BOOL bSaveWhatFixed = FALSE;
    UINT nFileType = 7;  // in: mask of 1, 2, 4 (0 = 7); out: the type chosen
    CString strFileName;
  };
  struct COL_ORDER {
    UINT nCol = 0;
    int nOrder = 0;
  };
  // One file type as the file dialog offers it.
  struct FILE_TYPE {
    CString strDescription;
    CString strPattern;
    CString strDefaultExtension;
    UINT nType = 0;
  };
  // What "Lines to save:" offers (values 0, 1, 2 in order), which one is chosen, and
  // whether the choice is disabled.
  struct SAVE_WHAT_CHOICE {
    std::vector<int> values;
    int chosen = 0;
    BOOL disabled = FALSE;
  };
  // Runs the file choice: fills strFileName and nFileType of the record, answers IDOK or
  // IDCANCEL.
  using FileChooser = std::function<int(CNvxListViewSaveAsDlgCV&)>;

  enum : UINT {
    IDD_CHILD = 26239,
    IDC_INCLUDE_HEADER = 26513,
    IDC_SAVE_WHAT = 26525,
    IDC_SAVE_WHAT_LABEL = 26526,
    IDS_SAVE_ALL = 26045,
    IDS_SAVE_SELECTED = 26046,
    IDS_SAVE_CHECKED = 26047,
  };

  CNvxListViewSaveAsDlgCV(SAVE_AS_INFO* info, HINSTANCE module = nullptr, UINT childDialogId = static_cast<UINT>(-1));
  ~CNvxListViewSaveAsDlgCV() override;
  CNvxListViewSaveAsDlgCV(const CNvxListViewSaveAsDlgCV&) = delete;
  CNvxListViewSaveAsDlgCV& operator=(const CNvxListViewSaveAsDlgCV&) = delete;

  // Replaces the window of every dialog by a file chooser (an empty one restores the window).
  static void SetFileChooser(FileChooser chooser);
  int DoModal() override;

  void DisableFileTypeCombo(BOOL disable) { m_bDisableFileTypeCombo = disable; }
  BOOL FileTypeComboDisabled() const { return m_bDisableFileTypeCombo; }
  void SetInitialFolder(const CString& folder) {
    m_strInitialFolder = folder;
    m_aStyles.strFolder = folder;
  }
  const CString& InitialFolder() const { return m_strInitialFolder; }
  const std::vector<FILE_TYPE>& FileTypes() const { return m_vecFileTypes; }
  SAVE_WHAT_CHOICE SaveWhatChoice();

  virtual BOOL SaveData();

  SAVE_AS_INFO& SaveAsInfo() { return *m_pSaveAsInfo; }
  CNvxListCtrlQuickDraw* ListCtrl() const { return m_pSaveAsInfo ? m_pSaveAsInfo->pListCtrl : nullptr; }
  virtual BOOL LoadCustomProperties(const CString& section);
  virtual BOOL StoreCustomProperties(const CString& section);

 protected:
  bool OnInitDialog() override;
  void OnDestroy() override;
  void resizeEvent(QResizeEvent* event) override;
  // Keeps "Lines to save:" right-aligned with the file-type list.
  virtual void OnSize();
  virtual BOOL GetItemsSelected();
  virtual BOOL GetItemsChecked();
  // The header line and one data line; FALSE (and what is wrong in problem) when a text
  // holds a character GBK cannot represent.
  virtual BOOL GetHeaderData(const std::vector<COL_ORDER>& columns, CString& line, CString& problem);
  virtual BOOL GetItemData(const std::vector<COL_ORDER>& columns, UINT row, CString& line, CString& problem);
  virtual BOOL IsItemToSave(int row);
  UINT GetColumns(std::vector<COL_ORDER>& columns) const;

  SAVE_AS_INFO* m_pSaveAsInfo = nullptr;
  HINSTANCE m_hResource = nullptr;
  UINT m_nIDChildDialog = IDD_CHILD;
  CWnd m_chkIncludeHeader;
  CNvxComboBox m_cmbSaveWhat;
  CWnd m_stcSaveWhat;
  BOOL m_bDisableFileTypeCombo = FALSE;
  CString m_strInitialFolder;
  std::vector<FILE_TYPE> m_vecFileTypes;

 private:
  BOOL Refuse(const CString& problem);
};
