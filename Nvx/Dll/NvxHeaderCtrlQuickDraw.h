#pragma once
// CNvxHeaderCtrlQuickDraw: the plainest header of the library's list views: it paints
// without flicker through CNvxQuickDraw on the button face colour and can freeze its
// painting while its owner rebuilds the columns. The base of CNvxHeaderCtrl.

#include "Nvx/Dll/NvxQuickDrawSwitch.h"
#include "platform/ui/ItemControls.h"

class NVX_API CNvxHeaderCtrlQuickDraw : public CHeaderCtrl {
  DECLARE_DYNCREATE(CNvxHeaderCtrlQuickDraw)

 public:
  explicit CNvxHeaderCtrlQuickDraw(BOOL quickDraw = TRUE);
  CNvxHeaderCtrlQuickDraw(const CNvxHeaderCtrlQuickDraw&) = delete;
  CNvxHeaderCtrlQuickDraw& operator=(const CNvxHeaderCtrlQuickDraw&) = delete;

  virtual void SetQuickDraw(BOOL quickDraw);
  virtual BOOL GetQuickDraw() const;
  virtual BOOL SubclassDlgItem(UINT id, CWnd* parent);
  virtual BOOL SubclassWindow(HWND hwnd);
  virtual BOOL StopWindowUpdate();
  virtual void ContinueWindowUpdate(BOOL erase);
  // HDM_HITTEST; the item is -1 when no item is hit.
  int HitTest(const POINT& point, HD_HITTESTINFO& info) const;
  const CNvxQuickDraw& GetDrawingObject() const { return m_Switch.Drawing(); }

 protected:
  // Installs and sizes the drawing object when the window exists and quick draw is on.
  // Derived headers extend it and call it first.
  virtual void Initialize();
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CNvxQuickDrawSwitch m_Switch;
};
