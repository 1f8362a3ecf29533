/*
 * Sends help requests through an optional hook to a process-wide port, posting an idle message to
 * the main window on the way. The port is not owned here, so it must stay alive until it is
 * replaced or reset to null.
 */
#include "Nvx/Dll/NvxHelpApp.h"

#include "platform/ui/Window.h"

namespace {

// The framework's message that makes the message loop run its idle processing.
constexpr UINT kKickIdle = 0x036A;

INvxHelpPort* helpPort = nullptr;

}  // namespace

void NvxSetHelpPort(INvxHelpPort* port) { helpPort = port; }

CNvxHelpApp::CNvxHelpApp(CWinApp* application) : m_application(application) {}

CNvxHelpApp::~CNvxHelpApp() {
  m_application = nullptr;
  m_hook = nullptr;
}

CNvxHelpApp::HelpHook CNvxHelpApp::SetHelpHook(HelpHook hook) {
  const HelpHook previous = m_hook;
  m_hook = hook;
  return previous;
}

void CNvxHelpApp::ShowHelp(DWORD data, UINT command) {
  // The hook takes both values by reference, so the port receives whatever it changed.
  if (m_hook) m_hook(data, command);
  CWinApp* application = m_application ? m_application : CWinApp::Instance();
  if (application && application->GetMainWnd())
    platform::ui::PostMessage(platform::ui::windowHandle(application->GetMainWnd()), kKickIdle, 0, 0);
  if (helpPort) helpPort->WinHelp(data, command);
}

CNvxHelpApp& NvxGetHelpApp() {
  static CNvxHelpApp instance(nullptr);
  // Asked again on each call until an application is found, so an early call does not fix it at
  // null.
  if (!instance.Application()) instance.SetApplication(CWinApp::Instance());
  return instance;
}

void NvxSetHelpApp(CWinApp* application) { NvxGetHelpApp().SetApplication(application); }
