/*
 * Brings a document's first view to the front and closes the document by way of that view's frame.
 * Both walk up the parents of the first entry in the view list to find the frame.
 */
#include "Nvx/Dll/NvxDocument.h"

#include "Nvx/Dll/NvxMessages.h"
#include "platform/ui/Window.h"

#include <QMdiArea>
#include <QMdiSubWindow>

IMPLEMENT_DYNCREATE(CNvxDocument, CObject)

namespace {

// The frame that holds a view: its MDI child window, else its top-level window.
QWidget* frameOf(CView* view) {
  // Starts at the parent, so a view without one has no frame, even if it is itself a window.
  for (QWidget* widget = view ? view->parentWidget() : nullptr; widget; widget = widget->parentWidget())
    if (qobject_cast<QMdiSubWindow*>(widget) || widget->isWindow()) return widget;
  return nullptr;
}

}  // namespace

CNvxDocument::~CNvxDocument() { CDocument::SetDocTemplate(nullptr); }

int CNvxDocument::Compare(CNvxDocument* other) { return other == this ? TRUE : FALSE; }

void CNvxDocument::ActivateFirstView() const {
  if (Views().empty()) return;
  QWidget* frame = frameOf(Views().front());
  if (!frame) return;
  frame->show();
  // An MDI child is not a top-level window, so its area has to make it active.
  if (auto* child = qobject_cast<QMdiSubWindow*>(frame); child && child->mdiArea())
    child->mdiArea()->setActiveSubWindow(child);
  else
    frame->activateWindow();
}

void CNvxDocument::RemoveView(CView* view) {
  CDocument::RemoveView(view);
  // A view that points to another document keeps that document.
  if (view && view->GetDocument() == this) view->SetDocument(nullptr);
  OnChangedViewList();
}

void CNvxDocument::OnCloseDocument() {
  if (Views().empty()) return;
  QWidget* frame = frameOf(Views().front());
  if (!frame) return;
  if (CWinApp* app = CWinApp::Instance())
    if (CFrameWnd* main = app->GetMainWnd())
      platform::ui::SendMessage(platform::ui::windowHandle(main), WM_NVX_DOCUMENT_CLOSE, reinterpret_cast<WPARAM>(this), 0);
  platform::ui::DestroyWindow(platform::ui::windowHandle(frame));
}
