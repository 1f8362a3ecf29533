/*
 * Turns a menu-selection message into a status-bar text by way of the command's offset in the verb
 * list.
 */
#include "Nvx/Dll/shell/NvxShellMenuHelp.h"

#include "Nvx/Dll/shell/NvxShellHelper.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Menu.h"

#include <QMainWindow>
#include <QStatusBar>

QMainWindow* NvxMenuHelpFrame(QWidget* widget) {
  if (platform::ui::Application* application = platform::ui::Application::Instance())
    if (platform::ui::MainFrame* frame = application->GetMainWnd()) return frame;
  return widget ? qobject_cast<QMainWindow*>(widget->window()) : nullptr;
}

BOOL NvxShowVerbMenuHelp(QMainWindow* frame, const std::vector<std::string>& verbs, UINT first, UINT last,
                         WPARAM wParam) {
  if (!frame) return FALSE;
  const UINT id = LOWORD(wParam);
  const UINT flags = HIWORD(wParam);
  // Tested first because 0xFFFF also contains the MF_POPUP bit: the test below would return FALSE
  // and leave the old text standing.
  if (flags == 0xFFFF) {
    frame->statusBar()->clearMessage();
    return TRUE;
  }
  // The range check also keeps the unsigned id - first from wrapping; with first 100, id 102
  // selects verb 2.
  if ((flags & MF_POPUP) || id < first || id > last) return FALSE;
  const std::string text = NvxShellHelper::GetCommandHelpText(NvxShellHelper::GetCommandVerb(verbs, id - first));
  frame->statusBar()->showMessage(QString::fromStdString(text));
  return TRUE;
}
