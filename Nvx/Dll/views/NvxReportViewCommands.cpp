// CNvxReportView: the commands that open dialogs (the column chooser, save-as, find) and
// the find steps, and saving through the report views' save-as dialog.

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/views/NvxListViewPropCtrl.h"
#include "Nvx/Dll/views/NvxReportView.h"
#include "Nvx/Dll/views/NvxReportViewColumnsDlg.h"
#include "Nvx/Dll/views/NvxReportViewSaveAsDlgCV.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/MessageBoxType.h"
#include "platform/ui/Window.h"

namespace {
constexpr UINT kNone = static_cast<UINT>(-1);
}  // namespace

// The three find commands and save-as get an update handler that enables them unconditionally. The
// column chooser gets none here, so this function does not decide its enabled state.
void CNvxReportView::RegisterDialogCommands() {
  const auto id = [](UINT message) { return static_cast<int>(message); };
  OnCommand(id(WM_NVX_REPORTVIEW_COLUMNS_DLG), [this] { OnCmdColumnsDlg(); });
  OnCommand(id(WM_NVX_REPORTVIEW_SAVE_AS), [this] { OnCmdSaveAs(); });
  OnCommand(id(WM_NVX_REPORTVIEW_FIND), [this] { OnCmdFind(); });
  OnCommand(id(WM_NVX_REPORTVIEW_FIND_NEXT), [this] { OnCmdFindNext(); });
  OnCommand(id(WM_NVX_REPORTVIEW_FIND_PREV), [this] { OnCmdFindPrev(); });
  for (UINT message : {WM_NVX_REPORTVIEW_SAVE_AS, WM_NVX_REPORTVIEW_FIND, WM_NVX_REPORTVIEW_FIND_NEXT,
                       WM_NVX_REPORTVIEW_FIND_PREV})
    OnUpdateCommand(id(message), [](CCmdUI& ui) { ui.Enable(TRUE); });
}

// The stack CWnd merely lends the dialog this view's window as its parent.
void CNvxReportView::OnCmdColumnsDlg() {
  CWnd owner;
  owner.m_hWnd = platform::ui::windowHandle(this);
  CNvxReportViewColumnsDlg dialog(&owner, this, m_eColumnsDlgStyle);
  dialog.DoModal();
  // The handle is taken back before owner goes out of scope, because a CWnd that still holds a
  // handle when it is destroyed would destroy the view's window with it.
  owner.m_hWnd = nullptr;
}

// In the property form nothing is prepared here: the null argument makes SaveAs fill in the
// property list itself.
void CNvxReportView::OnCmdSaveAs() {
  if (m_eDisplayStyle == eDisplayItemProperties) {
    SaveAs(nullptr);
    return;
  }
  CNvxListViewSaveAsDlgCV::SAVE_AS_INFO info;
  info.bIncludeHeader = FALSE;
  info.pListCtrl = m_pListCtrl;
  // Opened on an item: the selected rows are offered first.
  info.nSaveWhat = m_nContextRealItem != kNone ? 1 : 0;
  SaveAs(&info);
}

// The clicked column is kept as a real column, while the find dialog takes a screen column.
// Without a clicked column kNone is passed through unconverted.
void CNvxReportView::OnCmdFind() {
  const UINT screen = m_nContextRealCol == kNone ? kNone : RealColToScreen(m_nContextRealCol, FALSE);
  ShowFindDialog(screen);
}

void CNvxReportView::OnCmdFindNext() { FindNext(TRUE); }

void CNvxReportView::OnCmdFindPrev() { FindNext(FALSE); }

// With a null info the choices are built here. In the property form they name the property control
// and fix what is saved at 0; otherwise they name the list control.
void CNvxReportView::SaveAs(CNvxListViewSaveAsDlgCV::SAVE_AS_INFO* info) {
  CNvxListViewSaveAsDlgCV::SAVE_AS_INFO defaults;
  const bool properties = m_eDisplayStyle == eDisplayItemProperties;
  if (!info) {
    defaults.pListCtrl = m_pListCtrl;
    if (properties) {
      defaults.pListCtrl = m_pPropCtrl;
      defaults.nSaveWhat = 0;
      defaults.bSaveWhatFixed = TRUE;
    }
    // The local defaults outlive the use of this pointer, since the dialog runs modally and
    // SaveData is called before the function returns.
    info = &defaults;
  }
  // The property list holds its texts itself; the rows of the list come from the items.
  if (properties) {
    CNvxListViewSaveAsDlgCV dialog(info, nullptr, static_cast<UINT>(-1));
    dialog.SetInitialFolder(m_strSaveAsDefaultFolder);
    if (dialog.DoModal() == platform::ui::IDOK) dialog.SaveData();
    return;
  }
  CNvxReportViewSaveAsDlgCV dialog(info, nullptr, static_cast<UINT>(-1));
  dialog.SetInitialFolder(m_strSaveAsDefaultFolder);
  if (dialog.DoModal() == platform::ui::IDOK) dialog.SaveData();
}
