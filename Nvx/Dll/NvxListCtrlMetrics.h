#pragma once
// CNvxListCtrlMetrics: the height of a list control's header and of one report row in the
// four row variants (plain, check boxes, sub-item images, both), measured on a hidden list
// control and kept until the display changes (WM_DISPLAYCHANGE to the hidden control, or a
// change of a screen's geometry or resolution). Views lay out with these numbers before
// they have a list of their own. The UI thread's only.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/ItemControls.h"

class NVX_API CNvxListCtrlMetrics : public CObject {
  DECLARE_DYNCREATE(CNvxListCtrlMetrics)

 public:
  CNvxListCtrlMetrics() = default;
  CNvxListCtrlMetrics(const CNvxListCtrlMetrics&) = delete;
  CNvxListCtrlMetrics& operator=(const CNvxListCtrlMetrics&) = delete;

  class NVX_API CListCtrlHidden : public CListCtrl {
   public:
    CListCtrlHidden() = default;
    CListCtrlHidden(const CListCtrlHidden&) = delete;
    CListCtrlHidden& operator=(const CListCtrlHidden&) = delete;

   protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnDisplayChange(WPARAM wParam, LPARAM lParam);
  };

  // Pixels; 0 when the hidden list control cannot be made.
  static int HeaderHeight();
  static int RVItemHeight();
  static int RVItemHeightCheck();
  static int RVItemHeightIcon();
  static int RVItemHeightCheckAndIcon();
  // The window of the hidden list control, null before the first query.
  static HWND HiddenListCtrlWindow() { return s_aListCtrlHidden.GetSafeHwnd(); }

 protected:
  static BOOL CreateHiddenListCtrl();
  static int RowHeight(int& cache, DWORD extendedStyles);
  static void Forget();

  static CListCtrlHidden s_aListCtrlHidden;
  static int s_nHeaderHeight;
  static int s_nRVItemHeight;
  static int s_nRVItemHeightCheck;
  static int s_nRVItemHeightIcon;
  static int s_nRVItemHeightCheckAndIcon;
};
