#pragma once
// CNvxTreeCtrlQuickDraw: the tree control of the library's tree views and folder trees. It
// paints without flicker through CNvxQuickDraw and can freeze its painting while many
// items change (StopWindowUpdate / ContinueWindowUpdate).

#include "Nvx/Dll/NvxQuickDrawSwitch.h"
#include "platform/ui/ItemControls.h"

class NVX_API CNvxTreeCtrlQuickDraw : public CTreeCtrl {
  DECLARE_DYNCREATE(CNvxTreeCtrlQuickDraw)

 public:
  explicit CNvxTreeCtrlQuickDraw(BOOL quickDraw = TRUE);
  CNvxTreeCtrlQuickDraw(const CNvxTreeCtrlQuickDraw&) = delete;
  CNvxTreeCtrlQuickDraw& operator=(const CNvxTreeCtrlQuickDraw&) = delete;

  virtual void SetQuickDraw(int quickDraw);
  virtual BOOL GetQuickDraw() const;
  virtual BOOL SubclassDlgItem(UINT id, CWnd* parent);
  virtual BOOL SubclassWindow(HWND hwnd);
  // Whether updates were stopped before the call.
  virtual BOOL StopWindowUpdate();
  virtual void ContinueWindowUpdate(int redraw);
  const CNvxQuickDraw& GetDrawingObject() const { return m_Switch.Drawing(); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CNvxQuickDrawSwitch m_Switch;
};
