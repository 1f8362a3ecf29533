#pragma once
// The hook a root view puts on its own window: every message goes to the view's window
// procedure, which passes on what it does not take with PassOn.

#include "Nvx/Dll/NvxSubclassWnd.h"
#include "platform/ui/Window.h"

#include <functional>

class CNvxViewWindowHook : public CNvxSubclassWnd {
 public:
  using Procedure = std::function<LRESULT(UINT, WPARAM, LPARAM)>;
  CNvxViewWindowHook(QWidget* view, Procedure procedure) : m_procedure(std::move(procedure)) {
    HookWindow(platform::ui::windowHandle(view));
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override { return m_procedure(message, wParam, lParam); }
  LRESULT PassOn() { return CNvxSubclassWnd::Default(); }

 private:
  Procedure m_procedure;
};
