#pragma once
// CNvxSingleInstance: whether another copy of a program already runs, and bringing that
// copy's main window to the front. The object name (always ending in " Class") names the
// lock every process of the user shares and the main window's class, by which the window
// activation of platform/ui finds it in any process of the suite.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"
#include "platform/ui/winapi/RuntimeClass.h"

#include <memory>

namespace platform::process {
class NamedLock;
}

class NVX_API CNvxSingleInstance : public CObject {
  DECLARE_DYNAMIC(CNvxSingleInstance)

 public:
  CNvxSingleInstance();
  ~CNvxSingleInstance() override;
  CNvxSingleInstance(const CNvxSingleInstance&) = delete;
  CNvxSingleInstance& operator=(const CNvxSingleInstance&) = delete;

  // Only while no lock is held and for a non-empty name; FALSE when the name with its
  // suffix would reach 260 bytes.
  BOOL SetObjectName(CString name);
  BOOL SetObjectName(HINSTANCE module, UINT stringId);
  CString GetObjectName() const { return m_objectName; }
  // TRUE when another process holds the name; FALSE when this object now holds it (until
  // it is destroyed) or the lock cannot be made (a message says why).
  BOOL IsAlreadyExisting();
  // Registers the main window class (the object name) and starts answering other
  // processes' look-ups; FALSE (with a message) when that fails. The procedure and icon
  // are kept with the class.
  BOOL RegisterMainWindowClass(HINSTANCE instance, WNDPROC procedure, UINT iconId);
  // Makes window a window of the registered class (what creating it with the class name did).
  BOOL SetMainWindowClass(HWND window) const;
  // This process's top-level window of the class; null without one or without a name.
  HWND FindMainWindow() const;
  // Shows the class's window (in this or another process) maximised when it was, else
  // restored, on top and active; FALSE when no process has one.
  BOOL ActivateMainWindow() const;

 private:
  std::unique_ptr<platform::process::NamedLock> m_mutex;
  CString m_objectName;
};
