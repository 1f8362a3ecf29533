#pragma once
// CNvxReportViewSaveAsDlgCV: the save-as dialog of the report views. Rows are saved in
// screen order; "Selected" and "Checked" are the states of the real items behind them.

#include "Nvx/Dll/views/NvxListViewSaveAsDlgCV.h"

class CNvxReportView;

class NVX_API CNvxReportViewSaveAsDlgCV : public CNvxListViewSaveAsDlgCV {
  DECLARE_DYNAMIC(CNvxReportViewSaveAsDlgCV)

 public:
  CNvxReportViewSaveAsDlgCV(SAVE_AS_INFO* info, HINSTANCE module = nullptr,
                            UINT childDialogId = static_cast<UINT>(-1));
  ~CNvxReportViewSaveAsDlgCV() override;
  CNvxReportViewSaveAsDlgCV(const CNvxReportViewSaveAsDlgCV&) = delete;
  CNvxReportViewSaveAsDlgCV& operator=(const CNvxReportViewSaveAsDlgCV&) = delete;

  CNvxReportView* ReportView() const { return m_pReportView; }
  // Writes with the view saving: cells scrolled out of sight give their texts too.
  BOOL SaveData() override;

 protected:
  BOOL GetItemsSelected() override;
  BOOL GetItemsChecked() override;
  BOOL IsItemToSave(int row) override;

  CNvxReportView* m_pReportView = nullptr;
};
