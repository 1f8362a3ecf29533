#pragma once
// CNvxTabCtrlInfo: one tab of the library's tab strip: label, the text the layout fitted,
// measures and rectangle, enabled state, icon, the tab's window and its class, two owner
// values the strip keeps for its users, and the tab's context menu.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/winapi/GdiTypes.h"

class NVX_API CNvxTabCtrlInfo : public CObject {
  DECLARE_DYNCREATE(CNvxTabCtrlInfo)

 public:
  CNvxTabCtrlInfo() = default;
  CNvxTabCtrlInfo(const CNvxTabCtrlInfo&) = default;
  CNvxTabCtrlInfo& operator=(const CNvxTabCtrlInfo&) = default;

  CString m_strDisplay;
  CString m_strLabel;
  int m_nNaturalWidth = 0;
  int m_nTextWidth = 0;
  int m_nTextAvailable = 0;
  int m_nTabWidth = 0;
  int m_nTabHeight = 0;
  RECT m_rect;
  BOOL m_bEnabled = TRUE;
  HICON m_hIcon = nullptr;
  CWnd* m_pWnd = nullptr;
  const CRuntimeClass* m_pRuntimeClass = nullptr;
  UINT m_nOwnerValue1 = 0xFFFFFFFF;
  UINT m_nOwnerValue2 = 0xFFFFFFFF;
  HINSTANCE m_hMenuModule = nullptr;
  UINT m_nMenuResource = 0xFFFFFFFF;
};
