#pragma once
// CNvxSubclassWnd: lets an object that is no window watch and alter the messages of an
// existing window by replacing its window procedure. Any number of hooks may hook one
// window; they form a chain, newest first, and a message travels from the newest hook to
// the oldest and then to the window's own procedure, each hook deciding whether to pass
// it on. The last hook leaving puts back the procedure the window had before. When the
// window is destroyed, every hook leaves during WM_DESTROY, after it has seen it.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <map>

class NVX_API CNvxSubclassWnd : public CObject {
  DECLARE_DYNCREATE(CNvxSubclassWnd)

 public:
  CNvxSubclassWnd() = default;
  // Unhooks a hooked object, then zeroes the fields.
  ~CNvxSubclassWnd() override;
  CNvxSubclassWnd(const CNvxSubclassWnd&) = delete;
  CNvxSubclassWnd& operator=(const CNvxSubclassWnd&) = delete;

  // TRUE when hooked; an object that hooks a window already answers whether it is this one.
  BOOL HookWindow(HWND hwnd);
  // FALSE when nothing is hooked.
  BOOL UnhookWindow();
  BOOL IsHooked() const { return m_hWnd != nullptr; }
  HWND GetHookedWindow() const { return m_hWnd; }
  static BOOL IsWindowHooked(HWND hwnd);

 protected:
  // Called when the hooked window is being destroyed; the base unhooks, and an override
  // must call it.
  virtual void OnDestroyWindow();
  // Every message that reaches this hook; the base passes it on to the next older hook or
  // to the window's previous procedure.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Passes on the message being dispatched, with the values the window procedure got.
  LRESULT Default();
  // The procedure installed in every hooked window.
  static LRESULT HookedWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static WNDPROC AddMap(HWND hwnd, CNvxSubclassWnd* hook);
  static void RemoveMap(CNvxSubclassWnd* hook);
  static CNvxSubclassWnd* LookupMap(HWND hwnd);
  static std::map<HWND, CNvxSubclassWnd*>& StaticMapHwndToSubclassWnd();
  static void OnDestroyWindow(HWND hwnd);

  HWND m_hWnd = nullptr;
  WNDPROC m_pfnOldWndProc = nullptr;
  CNvxSubclassWnd* m_pNext = nullptr;
};
