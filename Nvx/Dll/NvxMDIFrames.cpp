/*
 * Walks from the window itself up through its parents, collecting the handles of the MDI child and
 * main frames for callers such as CNvxMDIChildTitle.
 */
#include "Nvx/Dll/NvxMDIFrames.h"

#include "platform/ui/MainFrame.h"
#include "platform/ui/Window.h"

#include <QDialog>
#include <QMdiSubWindow>

NvxMDIFrames NvxFindMDIFrames(QWidget* window) {
  NvxMDIFrames found;
  for (QWidget* at = window; at; at = at->parentWidget()) {
    // Every dialog of the framework (dialogs and property sheets) is a QDialog.
    if (qobject_cast<QDialog*>(at)) {
      found.refused = true;
      // Drops a child frame already met below the dialog.
      found.child = found.frame = nullptr;
      return found;
    }
    if (!found.child && qobject_cast<QMdiSubWindow*>(at)) found.child = platform::ui::windowHandle(at);
    if (qobject_cast<platform::ui::MainFrame*>(at)) {
      found.frame = platform::ui::windowHandle(at);
      break;
    }
  }
  return found;
}
