#pragma once
// CNvxListCtrlQuickDraw: the list control of the library's list views, report views and
// folder content lists. It paints without flicker through CNvxQuickDraw and can freeze its
// painting while it is filled. Its header is never painted over by the drawing object.

#include "Nvx/Dll/NvxQuickDrawSwitch.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/ItemControls.h"

class NVX_API CNvxListCtrlQuickDraw : public CListCtrl {
  DECLARE_DYNCREATE(CNvxListCtrlQuickDraw)

 public:
  explicit CNvxListCtrlQuickDraw(BOOL quickDraw = TRUE);
  CNvxListCtrlQuickDraw(const CNvxListCtrlQuickDraw&) = delete;
  CNvxListCtrlQuickDraw& operator=(const CNvxListCtrlQuickDraw&) = delete;

  virtual void SetQuickDraw(BOOL quickDraw);
  virtual BOOL GetQuickDraw() const;
  virtual BOOL SubclassDlgItem(UINT id, CWnd* parent);
  virtual BOOL SubclassWindow(HWND hwnd);
  virtual BOOL StopWindowUpdate();
  virtual void ContinueWindowUpdate(BOOL erase);

  // The whole text of the cell, however long.
  CString GetItemText(int item, int subItem) const;
  int GetItemText(int item, int subItem, char* buffer, int length) const;
  const CNvxQuickDraw& GetDrawingObject() const { return m_Switch.Drawing(); }

 protected:
  // The rows of the header that lie inside the item window are kept out of the drawing
  // object's painting: the header's height in report view, else none.
  virtual void UpdateExludeFromTop();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CNvxQuickDrawSwitch m_Switch;
};
