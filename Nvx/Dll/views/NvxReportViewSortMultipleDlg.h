#pragma once
// CNvxReportViewSortMultipleDlg: "Sort by multiple columns" (template 26255): up to three
// levels, each a shown column of the report view (or "<No Selection>") and a direction;
// OK sorts the view by them and stores the state when the view keeps it. The same column
// on two levels cannot be confirmed; "<No Selection>" on a level clears the levels below.

#include "Nvx/Dll/NvxComboBox.h"
#include "Nvx/Dll/dialogs/NvxDialogCV.h"

class CNvxReportView;
class QAbstractButton;

class NVX_API CNvxReportViewSortMultipleDlg : public CNvxDialogCV {
  DECLARE_DYNAMIC(CNvxReportViewSortMultipleDlg)

 public:
  static constexpr UINT kTemplateId = 26255;
  static constexpr long kNoSelection = -4711;
  static constexpr UINT kComboIds[3] = {26566, 26567, 26568};
  static constexpr UINT kCheckIds[3] = {26569, 26570, 26572};

  CNvxReportViewSortMultipleDlg(CWnd* pParent, CNvxReportView* view);
  ~CNvxReportViewSortMultipleDlg() override;
  CNvxReportViewSortMultipleDlg(const CNvxReportViewSortMultipleDlg&) = delete;
  CNvxReportViewSortMultipleDlg& operator=(const CNvxReportViewSortMultipleDlg&) = delete;

  int DoModal() override;
  CNvxReportView* ReportViewToCustomize() const { return m_pReportView; }
  CNvxComboBox& Level(int k) { return m_cmbSort[k]; }
  QAbstractButton* Ascending(int k) const;

  void OnComboBoxSelChange(UINT controlId) override;
  CWnd* ValidateAllDlgCtrls(int mode, int command, unsigned long& errorId, CString& message) override;
  void OnOK() override;
  virtual void EnableDisable();

 protected:
  bool OnInitDialog() override;

 private:
  CNvxReportView* m_pReportView;
  CNvxComboBox m_cmbSort[3];
};
