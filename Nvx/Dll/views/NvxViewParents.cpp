/*
 * Classifies widgets by run-time type and finds the nearest frame, giving the walks up the parent
 * chain one shared notion of dialog, frame and view. The casts turn null into null or false, so
 * callers can pass a missing parent.
 */
#include "Nvx/Dll/views/NvxViewParents.h"

#include "Nvx/Dll/views/NvxFormView.h"
#include "Nvx/Dll/views/NvxNestedView.h"
#include "platform/ui/View.h"

#include <QDialog>
#include <QMainWindow>
#include <QMdiSubWindow>

bool NvxIsDialogWindow(const QWidget* widget) { return qobject_cast<const QDialog*>(widget) != nullptr; }

bool NvxIsMDIChildWindow(const QWidget* widget) { return qobject_cast<const QMdiSubWindow*>(widget) != nullptr; }

bool NvxIsFrameWindow(const QWidget* widget) {
  return qobject_cast<const QMainWindow*>(widget) != nullptr || NvxIsMDIChildWindow(widget);
}

platform::ui::View* NvxAsView(QWidget* widget) { return qobject_cast<platform::ui::View*>(widget); }

CFormView* NvxAsFormView(QWidget* widget) { return dynamic_cast<CFormView*>(widget); }

CNvxNestedView* NvxAsNestedView(QWidget* widget) { return dynamic_cast<CNvxNestedView*>(widget); }

// Starts at the parent, so a frame does not find itself, and dialogs on the way do not stop it.
QWidget* NvxGetParentFrame(const QWidget* widget) {
  for (QWidget* at = widget ? widget->parentWidget() : nullptr; at; at = at->parentWidget())
    if (NvxIsFrameWindow(at)) return at;
  return nullptr;
}
