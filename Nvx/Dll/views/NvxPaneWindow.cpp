/*
 * Turns an object into a child window: views and form views build theirs through their own Create,
 * while another QWidget is adopted and given its parent, geometry, id and visibility by hand.
 */
#include "Nvx/Dll/views/NvxPaneWindow.h"

#include "Nvx/Dll/views/NvxFormView.h"
#include "Nvx/Dll/views/NvxView.h"
#include "platform/ui/Window.h"
#include "platform/ui/Wnd.h"

#include <QWidget>

BOOL NvxIsWindowClass(const CRuntimeClass* runtimeClass) {
  if (!runtimeClass) return FALSE;
  return runtimeClass->IsDerivedFrom(RUNTIME_CLASS(CWnd)) || runtimeClass->IsDerivedFrom(RUNTIME_CLASS(CNvxView)) ||
         runtimeClass->IsDerivedFrom(RUNTIME_CLASS(CNvxFormView));
}

QWidget* NvxCreatePaneWindow(CObject* object, DWORD style, const RECT& rect, QWidget* parent, UINT id) {
  if (auto* view = dynamic_cast<CNvxView*>(object)) {
    return view->Create(nullptr, style, rect, parent, id) ? view : nullptr;
  }
  if (auto* form = dynamic_cast<CNvxFormView*>(object)) {
    return form->Create(style, rect, parent, id) ? static_cast<QWidget*>(form) : nullptr;
  }
  auto* widget = dynamic_cast<QWidget*>(object);
  if (!widget) return nullptr;
  // Qt hides a widget when its parent is set, so visibility comes last, from WS_VISIBLE. A
  // rectangle of 10, 20, 110, 70 gives a width of 100 and a height of 50.
  widget->setParent(parent);
  widget->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  platform::ui::SetDlgCtrlID(platform::ui::windowHandle(widget), static_cast<int>(id));
  widget->setVisible((style & WS_VISIBLE) != 0);
  return widget;
}

void NvxSendInitialUpdate(QWidget* pWnd) {
  if (auto* view = dynamic_cast<platform::ui::View*>(pWnd)) view->OnInitialUpdate();
}
