#pragma once
// CNvxReportViewMenuPopUp: the context menu a report view builds for a column header, a
// cell or the empty background; it remembers the view (the window it reports to) and the
// real item and real column it was built for, so the view's menu hooks know what was
// clicked.

#include "Nvx/Dll/NvxMenuPopUp.h"

class CNvxReportView;

class NVX_API CNvxReportViewMenuPopUp : public CNvxMenuPopUp {
  DECLARE_DYNAMIC(CNvxReportViewMenuPopUp)

 public:
  CNvxReportViewMenuPopUp(CMenu* pMenu, CNvxReportView* view, int nRealItem, int nRealCol);
  CNvxReportViewMenuPopUp(HINSTANCE module, UINT nIDMenu, CNvxReportView* view, int nRealItem, int nRealCol);
  CNvxReportViewMenuPopUp(HINSTANCE module, const CString& strMenu, CNvxReportView* view, int nRealItem, int nRealCol);
  CNvxReportViewMenuPopUp(const CMenu& menu, DWORD dwFlags, CNvxReportView* view, int nRealItem, int nRealCol);
  ~CNvxReportViewMenuPopUp() override;
  CNvxReportViewMenuPopUp(const CNvxReportViewMenuPopUp&) = delete;
  CNvxReportViewMenuPopUp& operator=(const CNvxReportViewMenuPopUp&) = delete;

  CNvxReportView* GetReportView() const { return m_pReportView; }
  UINT GetRealItem() const { return m_nRealItem; }
  UINT GetRealCol() const { return m_nRealCol; }

 private:
  void TieToView();

  CNvxReportView* m_pReportView;
  UINT m_nRealItem;
  UINT m_nRealCol;
  CWnd m_wndView;
};
