#pragma once
// CNvxTime::CTimeFormatComboBox: the drop-down list through which a settings page offers
// the 32 library time formats (each shown as the current time in that format). CNvxTime
// fills it, reads its choice and saves it, telling every window below a notify window
// when the format changed (WM_NVX_FORMAT_CHANGED_TIME, wParam old, lParam new index).

#include "Nvx/Dll/NvxTime.h"
#include "platform/ui/ComboBox.h"

class NVX_API CNvxTime::CTimeFormatComboBox : public CComboBox {
  DECLARE_DYNAMIC(CTimeFormatComboBox)

 public:
  CTimeFormatComboBox() = default;
  CTimeFormatComboBox(const CTimeFormatComboBox&) = delete;
  CTimeFormatComboBox& operator=(const CTimeFormatComboBox&) = delete;

  // Made as a drop-down list without sorting or owner drawing, whatever style is given.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  static DWORD PreCreateStyle(DWORD style);
};
