#pragma once
// Assigning the template's applications to the strings of one output block (dialog 133):
// the block's strings with text in a combo box, the applications free for the chosen one
// and those assigned to it in two linked lists. Each application serves at most one
// string of the block. The tree's icons follow every move; OK stores the application
// numbers of every string, Cancel puts the icons back as the format has them.

#include <memory>
#include <string>
#include <vector>

#include "maker/uxk002/DialogEx.h"

class CComboBoxEx;
class CDraloDoc;
class CDraloViewTree;
class CU2ListBox;
class QListWidget;

namespace format {
class CDocFormat;
}

class CAssignApplicationDlg : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 133 };
  enum : int {
    IDC_STRINGS = 2012,
    IDC_ASSIGNED = 2013,
    IDC_AVAILABLE = 2014,
    IDC_ADD = 2015,
    IDC_REMOVE = 2016,
    IDC_ADD_ALL = 2017,
    IDC_REMOVE_ALL = 2018,
    IDC_DEFINITION = 2030,
  };

  CAssignApplicationDlg(CDraloViewTree* view, int blockId, int base);
  ~CAssignApplicationDlg() override;

  void OnSelChangeStrings();
  void OnAdd();
  void OnRemove();
  void OnAddAll();
  void OnRemoveAll();

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void Update();
  int ComboData(int index) const;

  int m_nCurrentEntry = -1;
  int m_nBlockType;
  int m_nBlockId;
  int m_nBase;
  CDraloViewTree* m_pView;
  CDraloDoc* m_pDocument;
  format::CDocFormat* m_pFormat = nullptr;
  std::unique_ptr<CU2ListBox> m_pLists;
  std::vector<std::string> m_applications;
  CComboBoxEx* m_pCombo = nullptr;
  QListWidget* m_pAvailable = nullptr;
  QListWidget* m_pAssigned = nullptr;
};
