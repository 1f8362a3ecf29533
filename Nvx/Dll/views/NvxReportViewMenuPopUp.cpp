/*
 * Ties a popup menu to a report view and to the real item and column it was opened for. Each
 * constructor starts the base class with a null window, stores the view and cell, then calls
 * TieToView to set the view's window. The cell numbers arrive as int and are kept as UINT, so -1
 * becomes the largest UINT.
 */
#include "Nvx/Dll/views/NvxReportViewMenuPopUp.h"

#include "Nvx/Dll/views/NvxReportView.h"
#include "platform/ui/Window.h"

IMPLEMENT_DYNAMIC(CNvxReportViewMenuPopUp, CNvxMenuPopUp)

CNvxReportViewMenuPopUp::CNvxReportViewMenuPopUp(CMenu* pMenu, CNvxReportView* view, int nRealItem, int nRealCol)
    : CNvxMenuPopUp(pMenu, nullptr), m_pReportView(view), m_nRealItem(static_cast<UINT>(nRealItem)),
      m_nRealCol(static_cast<UINT>(nRealCol)) {
  TieToView();
}

CNvxReportViewMenuPopUp::CNvxReportViewMenuPopUp(HINSTANCE module, UINT nIDMenu, CNvxReportView* view, int nRealItem,
                                                 int nRealCol)
    : CNvxMenuPopUp(module, nIDMenu, nullptr), m_pReportView(view), m_nRealItem(static_cast<UINT>(nRealItem)),
      m_nRealCol(static_cast<UINT>(nRealCol)) {
  TieToView();
}

CNvxReportViewMenuPopUp::CNvxReportViewMenuPopUp(HINSTANCE module, const CString& strMenu, CNvxReportView* view,
                                                 int nRealItem, int nRealCol)
    : CNvxMenuPopUp(module, strMenu, nullptr), m_pReportView(view), m_nRealItem(static_cast<UINT>(nRealItem)),
      m_nRealCol(static_cast<UINT>(nRealCol)) {
  TieToView();
}

CNvxReportViewMenuPopUp::CNvxReportViewMenuPopUp(const CMenu& menu, DWORD dwFlags, CNvxReportView* view, int nRealItem,
                                                 int nRealCol)
    : CNvxMenuPopUp(menu, dwFlags, nullptr), m_pReportView(view), m_nRealItem(static_cast<UINT>(nRealItem)),
      m_nRealCol(static_cast<UINT>(nRealCol)) {
  TieToView();
}

CNvxReportViewMenuPopUp::~CNvxReportViewMenuPopUp() {
  m_wndView.m_hWnd = nullptr;  // the view's window is only borrowed
  m_pReportView = nullptr;
}

// A null view leaves the menu without a window. The base class receives a pointer to the member
// m_wndView, which holds the view's handle, so that wrapper has to last as long as the menu uses
// it.
void CNvxReportViewMenuPopUp::TieToView() {
  if (!m_pReportView) return;
  m_wndView.m_hWnd = platform::ui::windowHandle(m_pReportView);
  SetWindow(&m_wndView);
}
