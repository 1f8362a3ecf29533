/*
 * Binds an MDI window to one view and, through it, to a document. SetView() makes the title follow
 * the document's signals, and closeEvent() detaches the view before the window goes, closing the
 * document with its last view.
 */
#include "platform/ui/ChildFrame.h"

#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/View.h"

#include <QCloseEvent>

namespace platform::ui {

// An accepted close also deletes the frame.
ChildFrame::ChildFrame() { setAttribute(Qt::WA_DeleteOnClose); }

void ChildFrame::SetView(View* view, DocTemplate* docTemplate) {
  view_ = view;
  template_ = docTemplate;
  setWidget(view);
  if (Document* document = view->GetDocument()) {
    connect(document, &Document::titleChanged, this, [this] { OnUpdateFrameTitle(); });
    connect(document, &Document::modifiedChanged, this, [this] { OnUpdateFrameTitle(); });
  }
  OnUpdateFrameTitle();
}

void ChildFrame::OnUpdateFrameTitle() {
  Document* document = view_ ? view_->GetDocument() : nullptr;
  if (!document) return;
  setWindowTitle(document->GetTitle() + (document->IsModified() ? QStringLiteral("*") : QString()));
}

void ChildFrame::closeEvent(QCloseEvent* event) {
  Document* document = view_ ? view_->GetDocument() : nullptr;
  // Read before RemoveView() below changes the count.
  bool lastView = document && document->Views().size() == 1;
  // A document already closing isn't asked about saving again. A refusal must return before
  // anything is detached, so the window stays usable.
  if (lastView && !document->IsClosing() && !document->SaveModified()) {
    event->ignore();
    return;
  }
  if (document) document->RemoveView(view_);
  if (view_) view_->SetDocument(nullptr);
  if (lastView && template_) template_->CloseDocument(document);
  event->accept();
  // The MDI area lets go of the window now, so a main frame closing all windows can end.
  QMdiSubWindow::closeEvent(event);
}

}  // namespace platform::ui
