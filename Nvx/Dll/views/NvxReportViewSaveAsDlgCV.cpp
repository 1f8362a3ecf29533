/*
 * Saves the rows of a report view through the list view dialog it derives from. The constructor
 * looks up the view that owns the list control; if there is none, saving and the choice of rows
 * fall back to the base class. Otherwise the view is marked as saving for the length of the base
 * save, and each row is mapped to its real item before its state is asked.
 */
#include "Nvx/Dll/views/NvxReportViewSaveAsDlgCV.h"

#include "Nvx/Dll/views/NvxReportView.h"

IMPLEMENT_DYNAMIC(CNvxReportViewSaveAsDlgCV, CNvxListViewSaveAsDlgCV)

CNvxReportViewSaveAsDlgCV::CNvxReportViewSaveAsDlgCV(SAVE_AS_INFO* info, HINSTANCE module, UINT childDialogId)
    : CNvxListViewSaveAsDlgCV(info, module, childDialogId) {
  auto* list = dynamic_cast<CNvxListViewListCtrl*>(ListCtrl());
  m_pReportView = list ? dynamic_cast<CNvxReportView*>(list->GetOwnerView()) : nullptr;
}

CNvxReportViewSaveAsDlgCV::~CNvxReportViewSaveAsDlgCV() { m_pReportView = nullptr; }

BOOL CNvxReportViewSaveAsDlgCV::SaveData() {
  if (!m_pReportView) return CNvxListViewSaveAsDlgCV::SaveData();
  // The earlier state is put back afterwards, so a save begun while the view was already saving
  // does not end that state.
  const BOOL wasSaving = m_pReportView->IsSaving();
  m_pReportView->SetSaving(TRUE);
  const BOOL saved = CNvxListViewSaveAsDlgCV::SaveData();
  m_pReportView->SetSaving(wasSaving);
  return saved;
}

BOOL CNvxReportViewSaveAsDlgCV::GetItemsSelected() { return m_pReportView && m_pReportView->GetItemsSelected(); }

BOOL CNvxReportViewSaveAsDlgCV::GetItemsChecked() {
  return m_pReportView && m_pReportView->ShowCheckboxes() && m_pReportView->GetItemsChecked();
}

BOOL CNvxReportViewSaveAsDlgCV::IsItemToSave(int row) {
  if (!m_pReportView) return CNvxListViewSaveAsDlgCV::IsItemToSave(row);
  const UINT real = m_pReportView->ScreenItemToReal(static_cast<UINT>(row));
  switch (SaveAsInfo().nSaveWhat) {
    case 1: return m_pReportView->GetRealItemSelected(real);
    case 2: return m_pReportView->GetRealItemChecked(real);
    default: return TRUE;
  }
}
