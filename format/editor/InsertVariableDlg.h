#pragma once
// The variable list window (dialog 131): a modeless window beside an edit window that
// lists the variables of one input or output definition of the template; inserting one
// sends its code to the format-string editor, while that is enabled.

#include "maker/uxk002/DialogEx.h"

class CComboBoxEx;
class CDraloViewEdit;
class CDraloViewTree;
class QListWidget;

namespace format {
class CFormatTemplate;
}

class CInsertVariableDlg : public CDialogEx {
  Q_OBJECT

 public:
  enum : unsigned { IDD = 131 };
  enum : int { IDC_BLOCK_TYPE = 2002, IDC_VARIABLES = 2003, IDC_INSERT = 2085 };

  CInsertVariableDlg(CDraloViewTree* tree, format::CFormatTemplate* formatTemplate);

  void ShowInputBlock(int type) { ShowBlock(1, type); }
  void ShowOutputBlock(int type) { ShowBlock(2, type); }
  void OnInsert();
  void FillList();
  int Kind() const { return m_nKind; }

 protected:
  void BuildTemplate() override;
  bool OnInitDialog() override;
  void OnOK() override { OnInsert(); }
  void OnCancel() override {}

 private:
  void ShowBlock(int kind, int type);
  void FillCombo();

  int m_nKind = 0;
  format::CFormatTemplate* m_pTemplate;
  CDraloViewTree* m_pTree;
  CDraloViewEdit* m_pTarget = nullptr;
  CComboBoxEx* m_pCombo = nullptr;
  QListWidget* m_pList = nullptr;
};
