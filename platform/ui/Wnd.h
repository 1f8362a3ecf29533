#pragma once
// CWnd: an object tied to one window of the window layer (platform/ui/Window.h). Making a
// window (Create of a control class) or subclassing an existing one (SubclassWindow,
// SubclassDlgItem) puts the object's WindowProc in front of the window's procedure;
// Default and DefWindowProc pass a message on to the procedure that was there before.
// Control classes: CButton (push button; with BS_OWNERDRAW its WM_PAINT becomes a
// DrawItem call and nothing else is drawn) and CScrollBar (with SBS_SIZEBOX a size box
// that resizes the top-level window when dragged).

#include "platform/ui/Window.h"
#include "platform/ui/winapi/RuntimeClass.h"

class QWidget;

// Window styles the suite's controls are made with.
enum : DWORD {
  WS_CHILD = 0x40000000,
  WS_VISIBLE = 0x10000000,
  WS_CLIPSIBLINGS = 0x04000000,
  WS_TABSTOP = 0x00010000,
  WS_BORDER = 0x00800000,
  WS_VSCROLL = 0x00200000,
  WS_HSCROLL = 0x00100000,
  WS_DISABLED = 0x08000000,
  SBS_SIZEBOX = 0x00000008,
  BS_OWNERDRAW = 0x0000000B,
};

class CWnd : public CObject {
  DECLARE_DYNCREATE(CWnd)

 public:
  CWnd() = default;
  // Destroys a window the object made; lets go of one it subclassed.
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  QWidget* widget() const { return platform::ui::widgetFromHandle(m_hWnd); }
  // The object tied to a window, null when none is.
  static CWnd* FromHandlePermanent(HWND hwnd);

  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();
  virtual BOOL DestroyWindow();

  int GetDlgCtrlID() const { return platform::ui::GetDlgCtrlID(m_hWnd); }
  HWND GetParentHwnd() const { return platform::ui::GetParent(m_hWnd); }
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return platform::ui::SendMessage(m_hWnd, message, wParam, lParam);
  }
  void GetClientRect(RECT* rect) const;
  // Moves and sizes the window without changing its stacking order.
  void MoveWindow(int x, int y, int width, int height);

 protected:
  // Every message of the window reaches the object here first.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The message being dispatched, passed on unchanged.
  LRESULT Default();
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Makes widget the object's window with the given id and style.
  BOOL attachNew(QWidget* widget, DWORD style, const RECT& rect, UINT id);

 private:
  static LRESULT objectWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  BOOL attach(HWND hwnd);

  WNDPROC m_pfnSuper = nullptr;
  bool created_ = false;
};

class CButton : public CWnd {
  DECLARE_DYNAMIC(CButton)

 public:
  BOOL Create(const char* text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // The button style of a push button widget (BS_OWNERDRAW or another).
  static void SetButtonStyle(HWND button, DWORD style);
  // Owner drawing: the window's WM_PAINT calls DrawItem with a painter and nothing else.
  virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CScrollBar : public CWnd {
  DECLARE_DYNAMIC(CScrollBar)

 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
};
