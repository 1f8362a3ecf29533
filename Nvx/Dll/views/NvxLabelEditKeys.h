#pragma once
// CNvxLabelEditKeys: Enter and Escape of an item view's label editor, caught before the edit
// handles them. The label editor takes the edit's window, so its keys travel as messages and
// no Qt event filter of the item view hears them: Enter ends the edit keeping the text,
// Escape ends it dropping the text.

#include "Nvx/Dll/NvxSubclassWnd.h"
#include "platform/ui/Window.h"

#include <functional>
#include <utility>

class CNvxLabelEditKeys : public CNvxSubclassWnd {
 public:
  // end is called with true for Enter, false for Escape.
  explicit CNvxLabelEditKeys(std::function<void(bool bKeep)> end) : m_end(std::move(end)) {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
      m_end(wParam == VK_RETURN);
      return 0;
    }
    return CNvxSubclassWnd::WindowProc(message, wParam, lParam);
  }

 private:
  std::function<void(bool bKeep)> m_end;
};
