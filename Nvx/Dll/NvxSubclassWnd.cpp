/*
 * Keeps a linked chain of hooks for each hooked window behind one replaced window procedure. A
 * static map leads from the window to its newest hook; HookedWndProc finds that hook, records the
 * message as the current one and calls its WindowProc, from where m_pNext leads to the older
 * hooks. Each hook of a chain carries the same saved procedure, so whichever leaves last can
 * restore it. The map and the links are plain pointers and own no hook.
 */
#include "Nvx/Dll/NvxSubclassWnd.h"

#include "platform/ui/Window.h"
#include "platform/ui/winapi/CurrentMessage.h"

IMPLEMENT_DYNCREATE(CNvxSubclassWnd, CObject)

CNvxSubclassWnd::~CNvxSubclassWnd() {
  // The map or a newer hook still points to this object, so it must leave the chain before it
  // goes.
  if (IsHooked()) UnhookWindow();
  m_hWnd = nullptr;
  m_pfnOldWndProc = nullptr;
  m_pNext = nullptr;
}

std::map<HWND, CNvxSubclassWnd*>& CNvxSubclassWnd::StaticMapHwndToSubclassWnd() {
  static std::map<HWND, CNvxSubclassWnd*> MAP_HWND_SUBCLASSWND;
  return MAP_HWND_SUBCLASSWND;
}

CNvxSubclassWnd* CNvxSubclassWnd::LookupMap(HWND hwnd) {
  auto& map = StaticMapHwndToSubclassWnd();
  auto at = map.find(hwnd);
  return at == map.end() ? nullptr : at->second;
}

BOOL CNvxSubclassWnd::IsWindowHooked(HWND hwnd) { return LookupMap(hwnd) != nullptr; }

BOOL CNvxSubclassWnd::HookWindow(HWND hwnd) {
  // Joining a second time would link the object to itself, and a message would then circle for
  // ever.
  if (m_hWnd) return m_hWnd == hwnd;
  // A window the layer does not know has no procedure to replace.
  if (!platform::ui::IsWindow(hwnd)) return FALSE;
  m_pfnOldWndProc = AddMap(hwnd, this);
  m_hWnd = hwnd;
  return TRUE;
}

WNDPROC CNvxSubclassWnd::AddMap(HWND hwnd, CNvxSubclassWnd* hook) {
  auto& map = StaticMapHwndToSubclassWnd();
  auto [at, inserted] = map.emplace(hwnd, hook);
  if (inserted) {
    hook->m_pNext = nullptr;
    return platform::ui::SetWindowProc(hwnd, &CNvxSubclassWnd::HookedWndProc);
  }
  CNvxSubclassWnd* head = at->second;
  hook->m_pNext = head;
  at->second = hook;
  // The window's current procedure is already HookedWndProc; saving that one would make the oldest
  // hook call back into the chain. The head's saved procedure is handed on instead.
  return head->m_pfnOldWndProc;
}

BOOL CNvxSubclassWnd::UnhookWindow() {
  if (!m_hWnd) return FALSE;
  RemoveMap(this);
  m_pfnOldWndProc = nullptr;
  m_hWnd = nullptr;
  return TRUE;
}

void CNvxSubclassWnd::RemoveMap(CNvxSubclassWnd* hook) {
  auto& map = StaticMapHwndToSubclassWnd();
  auto at = map.find(hook->m_hWnd);
  if (at == map.end()) return;
  if (at->second == hook) {
    if (hook->m_pNext) {
      at->second = hook->m_pNext;
    } else {
      // The last hook has left, so the window gets its own procedure back.
      map.erase(at);
      platform::ui::SetWindowProc(hook->m_hWnd, hook->m_pfnOldWndProc);
    }
    return;
  }
  // A hook behind the head is only unlinked; the window's procedure stays replaced for the others.
  for (CNvxSubclassWnd* at2 = at->second; at2; at2 = at2->m_pNext)
    if (at2->m_pNext == hook) {
      at2->m_pNext = hook->m_pNext;
      return;
    }
}

void CNvxSubclassWnd::OnDestroyWindow() { UnhookWindow(); }

void CNvxSubclassWnd::OnDestroyWindow(HWND hwnd) {
  // The head is looked up afresh in each round, because OnDestroyWindow changes the chain and may
  // delete the hook.
  while (CNvxSubclassWnd* head = LookupMap(hwnd)) {
    head->OnDestroyWindow();
    // An override that did not call the base would leave the head in place for ever.
    if (LookupMap(hwnd) == head) head->UnhookWindow();
  }
}

LRESULT CNvxSubclassWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pNext) return m_pNext->WindowProc(message, wParam, lParam);
  return platform::ui::CallWindowProc(m_pfnOldWndProc, m_hWnd, message, wParam, lParam);
}

LRESULT CNvxSubclassWnd::Default() {
  const MSG& now = platform::ui::currentMessage();
  // The qualified name bypasses the virtual call, so an override that calls Default does not enter
  // itself again.
  return CNvxSubclassWnd::WindowProc(now.message, now.wParam, now.lParam);
}

LRESULT CNvxSubclassWnd::HookedWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Handlers may send messages that come back in here. Restoring the copy lets Default in the
  // outer handler still see its own message.
  const MSG saved = platform::ui::currentMessage();
  MSG& now = platform::ui::currentMessage();
  now.hwnd = hwnd;
  now.message = message;
  now.wParam = wParam;
  now.lParam = lParam;
  CNvxSubclassWnd* head = LookupMap(hwnd);
  const LRESULT result = head ? head->WindowProc(message, wParam, lParam) : 0;
  // Comes after the dispatch, since unhooking clears the pointers that the hooks need to pass the
  // message on.
  if (message == WM_DESTROY) OnDestroyWindow(hwnd);
  platform::ui::currentMessage() = saved;
  return result;
}
