// The list view's save-as entry points: a record of its rows, the dialog, the file.

#include "Nvx/Dll/views/NvxListView.h"
#include "Nvx/Dll/views/NvxListViewPropCtrl.h"
#include "platform/ui/MessageBoxType.h"

// Builds a record on the stack and hands it to the overload below. The fileTypes argument goes
// into the record as a mask, so 3 offers types 1 and 2.
void CNvxListView::SaveAs(long fileTypes) {
  CNvxListViewSaveAsDlgCV::SAVE_AS_INFO info;
  info.pListCtrl = m_pListCtrl;
  if (m_eDisplayStyle == eDisplayItemProperties) {
    info.pListCtrl = m_pPropCtrl;
    info.nSaveWhat = 0;
    info.bSaveWhatFixed = TRUE;
  }
  info.nFileType = static_cast<UINT>(fileTypes);
  SaveAs(&info);
}

// A null record means the view's own defaults. These are declared outside the branch because the
// dialog works on the record through a pointer, so it must live until SaveData has run.
void CNvxListView::SaveAs(CNvxListViewSaveAsDlgCV::SAVE_AS_INFO* info) {
  CNvxListViewSaveAsDlgCV::SAVE_AS_INFO defaults;
  if (!info) {
    defaults.pListCtrl = m_pListCtrl;
    if (m_eDisplayStyle == eDisplayItemProperties) {
      defaults.pListCtrl = m_pPropCtrl;
      defaults.nSaveWhat = 0;
      defaults.bSaveWhatFixed = TRUE;
    }
    info = &defaults;
  }
  CNvxListViewSaveAsDlgCV dialog(info, nullptr, static_cast<UINT>(-1));
  dialog.SetInitialFolder(m_strSaveAsDefaultFolder);
  if (dialog.DoModal() == platform::ui::IDOK) dialog.SaveData();
}
