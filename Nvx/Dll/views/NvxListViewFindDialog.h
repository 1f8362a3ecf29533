#pragma once
// CNvxListViewFindDialog: the "Find" dialog of the list views (template 26246 of the
// library). Its controls edit the process's one set of search criteria; its buttons run
// the find object's steps. Run modally (inside dialogs) it closes after any one action;
// modeless it stays, is hidden while its view is inactive and stores the criteria when
// cancelled.

#include "Nvx/Dll/NvxComboBox.h"
#include "Nvx/Dll/dialogs/NvxDialog.h"
#include "Nvx/Dll/views/NvxListViewFind.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class NVX_API CNvxListViewFindDialog : public CNvxDialog {
 public:
  enum : UINT {
    IDD = 26246,
    IDC_SEARCH = 26527,
    IDC_MATCH_WORD = 26528,
    IDC_MATCH_CASE = 26529,
    IDC_FROM_BEGINNING = 26530,
    IDC_FROM_FOCUSED = 26531,
    IDC_COLUMN = 26532,
    IDC_FIND_NEXT = 26533,
    IDC_SELECT_ALL = 26534,
    IDC_CHECK_ALL = 26535,
    IDC_FIND_PREV = 26536,
    IDC_ADD_TO_SELECTION = 26537,
    IDC_ADD_TO_CHECKED = 26538,
  };
  // The column choice's value of "[All columns]" (string 26007).
  static constexpr long kAllColumns = -4711;
  enum : UINT { IDS_ALL_COLUMNS = 26007 };

  CNvxListViewFindDialog(CNvxListView* view, CNvxListViewFind* find);
  ~CNvxListViewFindDialog() override;
  CNvxListViewFindDialog(const CNvxListViewFindDialog&) = delete;
  CNvxListViewFindDialog& operator=(const CNvxListViewFindDialog&) = delete;

  CNvxComboBox& ColumnCombo() { return m_cmbColumn; }
  virtual void EnableDisable();

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnComboBoxSelChange(UINT controlId) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  CNvxListViewListCtrl& ListCtrl();
  static CNvxListViewFind::CSearchCrit& SearchCrit() { return CNvxListViewFind::SearchCrit(); }

  void OnFindNextClicked();
  void OnFindPrevClicked();
  void OnSelectAllClicked();
  void OnAddToSelectionClicked();
  void OnCheckAllClicked();
  void OnAddToCheckedClicked();
  void OnMatchWord();
  void OnMatchCase();
  void OnSearchFrom();
  void OnSearchStringChange();

  QLineEdit* m_editSearch = nullptr;
  QCheckBox* m_chkMatchWord = nullptr;
  QCheckBox* m_chkMatchCase = nullptr;
  QPushButton* m_btnCheckAll = nullptr;
  QPushButton* m_btnAddToChecked = nullptr;
  QPushButton* m_btnSelectAll = nullptr;
  QPushButton* m_btnAddToSelection = nullptr;
  QPushButton* m_btnFindNext = nullptr;
  QPushButton* m_btnFindPrev = nullptr;
  QRadioButton* m_radFromBeginning = nullptr;
  QRadioButton* m_radFromFocused = nullptr;
  CNvxComboBox m_cmbColumn;
  CNvxListView* m_pListView = nullptr;
  CNvxListViewFind* m_pFind = nullptr;

 private:
  void EndIfModal();
  void FillColumns();
};
