#pragma once
// CNvxQuickDraw: flicker-free painting of an existing window. It hooks the window, answers
// WM_ERASEBKGND by filling an off-screen bitmap instead of the screen, lets the window paint
// into that bitmap (a view through OnPrepareDC and OnDraw; any other window gets WM_PAINT
// with the memory DC in WPARAM), and copies the result to the screen in one transfer. It can
// freeze the window's painting while a caller fills it and thaw it afterwards. The top
// "exclude" rows (a list's header) are never painted over.

#include "Nvx/Dll/NvxSubclassWnd.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/Wnd.h"

namespace platform::ui {
class View;
}

class NVX_API CNvxQuickDraw : public CNvxSubclassWnd {
  DECLARE_DYNAMIC(CNvxQuickDraw)

 public:
  CNvxQuickDraw();
  ~CNvxQuickDraw() override;
  CNvxQuickDraw(const CNvxQuickDraw&) = delete;
  CNvxQuickDraw& operator=(const CNvxQuickDraw&) = delete;

  // FALSE when already installed on a window or when the window cannot be hooked.
  virtual BOOL Install(CWnd* window);
  virtual BOOL Uninstall();
  // Whether updates were already stopped; stops them.
  virtual BOOL StopWindowUpdate();
  virtual void ContinueWindowUpdate(BOOL erase);
  virtual void SetSize(const SIZE& size);
  virtual BOOL EraseBkgnd(CWnd* window);
  virtual CDC* GetCompDC(CWnd* window);
  virtual void SetCustomBkColor(const COLORREF& color);
  virtual void LoadSystemColors();
  virtual void SetExcludeFromTop(UINT rows);
  virtual UINT GetExcludeFromTop() const;
  void Draw(CPaintDC& dc);

  CWnd* GetWindow() const { return m_pWnd; }
  COLORREF GetBkColor() const { return m_crBackground; }
  CSize GetSize() const { return m_Size; }

 protected:
  virtual void Clean();
  virtual BOOL Initialize(CWnd* window);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  LRESULT OnPaint(WPARAM wParam, LPARAM lParam);

  CWnd* m_pWnd = nullptr;
  platform::ui::View* m_pView = nullptr;
  BOOL m_bUpdatesStopped = FALSE;
  CDC m_MemDC;
  CBitmap m_MemBitmap;
  HBITMAP m_hOldBitmap = nullptr;
  CSize m_Size;
  CRect m_ClientRect;
  UINT m_nExcludeFromTop = 0;
  COLORREF m_crBackground = 0;
  BOOL m_bCustomBackground = FALSE;
};
