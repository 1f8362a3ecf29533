#pragma once
// CNvxWndSplash: a program's start-up picture: a window centred on the screen that shows a
// bitmap (from a resource, a file or a DIB), may stay on top, closes itself after a time-out
// (timer 4711) or at the first key press or click when asked to, and can disable its parent
// while it is shown (enabled again whenever it closes). A time-out of 0xFFFFFFFF never
// closes it, and then input does not either.

#include "Nvx/Dll/NvxDib.h"
#include "Nvx/Dll/NvxDrawDib.h"
#include "platform/ui/Wnd.h"

#include <string>

class NVX_API CNvxWndSplash : public CWnd {
  DECLARE_DYNAMIC(CNvxWndSplash)

 public:
  static constexpr UINT kNever = 0xFFFFFFFF;
  static constexpr UINT kTimerId = 4711;

  CNvxWndSplash(HINSTANCE module, UINT resourceId, BOOL topmost, UINT timeout, BOOL closeOnInput);
  CNvxWndSplash(const CNvxDib* picture, BOOL topmost, UINT timeout, BOOL closeOnInput);
  CNvxWndSplash(const char* fileName, BOOL topmost, UINT timeout, BOOL closeOnInput);
  ~CNvxWndSplash() override;
  CNvxWndSplash(const CNvxWndSplash&) = delete;
  CNvxWndSplash& operator=(const CNvxWndSplash&) = delete;

  // Null parent: the program's main window, if it has one.
  virtual BOOL Create(CWnd* parent, DWORD style, DWORD extendedStyle, BOOL disableParent);
  virtual void SetTaskbarTitle(const std::string& title);
  // Input that closes the splash is eaten here.
  virtual BOOL PreTranslateMessage(MSG* message);

  const CNvxDib& Picture() const { return m_Picture; }
  UINT TimerId() const { return m_nTimer; }
  // The top-left corner that centres a picture of the size on a screen (halves toward zero).
  static CPoint CentredPosition(int screenWidth, int screenHeight, int width, int height);

 protected:
  // Called after the picture is drawn; a derived splash draws over it.
  virtual void PostSplashDraw(CDC* dc);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint();
  void OnTimer(WPARAM id);
  void OnClose();

 private:
  HINSTANCE m_hResourceModule = nullptr;
  UINT m_nResourceId = 0xFFFFFFFF;
  std::string m_FileName;
  BOOL m_bTopmost = FALSE;
  UINT m_nTimeout = kNever;
  BOOL m_bCloseOnInput = FALSE;
  CWnd* m_pParent = nullptr;
  HWND m_hParent = nullptr;
  BOOL m_bParentDisabled = FALSE;
  UINT m_nTimer = 0;
  std::string m_TaskbarTitle;
  CNvxDrawDib m_DrawDib;
  CNvxDib m_Picture;
};
