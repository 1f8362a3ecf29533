#pragma once
// CNvxHelpApp: routes context-help requests to the program's help, with an optional hook
// that may change the request first. The program's help is a port the host sets (what
// the main window's WinHelp call did); one process-wide instance serves the library.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/MfcNames.h"

// The help system a host shows help with.
class INvxHelpPort {
 public:
  virtual void WinHelp(DWORD data, UINT command) = 0;

 protected:
  ~INvxHelpPort() = default;
};

// The port ShowHelp hands requests to; null: requests go nowhere.
NVX_API void NvxSetHelpPort(INvxHelpPort* port);

class NVX_API CNvxHelpApp {
 public:
  using HelpHook = void (*)(DWORD& data, UINT& command);

  explicit CNvxHelpApp(CWinApp* application);
  CNvxHelpApp(const CNvxHelpApp&) = default;
  CNvxHelpApp& operator=(const CNvxHelpApp&) = default;
  virtual ~CNvxHelpApp();

  // Answers the previous hook.
  HelpHook SetHelpHook(HelpHook hook);
  // The hook first, then the idle kick to the main window (when there is one) and the
  // request to the help port.
  virtual void ShowHelp(DWORD data, UINT command);
  CWinApp* Application() const { return m_application; }
  void SetApplication(CWinApp* application) { m_application = application; }

 private:
  CWinApp* m_application;
  DWORD m_reserved = 0;
  HelpHook m_hook = nullptr;
};

// The process-wide instance; its application is the framework's current one when unset.
NVX_API CNvxHelpApp& NvxGetHelpApp();
NVX_API void NvxSetHelpApp(CWinApp* application);
