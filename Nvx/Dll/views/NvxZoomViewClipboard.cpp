// CNvxZoomView: clipboard, drag source and drop target.

#include "Nvx/Dll/views/NvxZoomView.h"

#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>

BOOL CNvxZoomView::DoCutCopy(BOOL bCut, BOOL bDrag, CPoint* pPoint) {
  auto data = std::make_unique<QMimeData>();
  // A refusal frees the data here and leaves a drag that is already waiting as it was.
  if (!CacheClipboardData(data.get())) return FALSE;
  if (!bDrag) {
    // The clipboard becomes the owner of the data, hence release(). DeletedCuttedData runs after
    // this, so the view's data goes only once its copy has been handed over.
    QGuiApplication::clipboard()->setMimeData(data.release());
    if (bCut) DeletedCuttedData();
    return TRUE;
  }
  const DWORD effects = CutAllowed() ? (DROPEFFECT_COPY | DROPEFFECT_MOVE) : DROPEFFECT_COPY;
  if (!pPoint) {
    ExecDrag(data.release(), effects);
    return FALSE;
  }
  // The start rectangle is built in screen coordinates because FeedPendingDrag passes global
  // points to the drag source.
  const QPoint screen = mapToGlobal(QPoint(pPoint->x, pPoint->y));
  const CRect start = CNvxZoomDragSource::StartRectAround(CPoint(screen.x(), screen.y()));
  // As the platform's capture: every move comes while the drag waits, button held or not.
  const bool hadTracking = m_pendingDrag ? m_pendingDrag->hadMouseTracking : hasMouseTracking();
  // A second call while a drag waits replaces it and frees its data. The tracking flag was taken
  // from the old drag above, since hasMouseTracking() would by now report the true set below and
  // the view's own setting would be lost.
  m_pendingDrag.reset(new PendingDrag{std::move(data), CNvxZoomDragSource(start), effects, hadTracking});
  setMouseTracking(true);
  return FALSE;
}

bool CNvxZoomView::FeedPendingDrag(CNvxZoomDragSource::eInput input, const QPoint& globalPoint) {
  if (!m_pendingDrag) return false;
  const CNvxZoomDragSource::eStep step = m_pendingDrag->source.Feed(input, CPoint(globalPoint.x(), globalPoint.y()));
  if (step == CNvxZoomDragSource::StepWait) return true;
  setMouseTracking(m_pendingDrag->hadMouseTracking);
  // Emptied before ExecDrag, because exec() handles events until the drop and those must not feed
  // a drag that has ended. After a cancel the data is freed together with ended.
  std::unique_ptr<PendingDrag> ended = std::move(m_pendingDrag);
  if (step == CNvxZoomDragSource::StepStart) ExecDrag(ended->data.release(), ended->effects);
  return true;
}

void CNvxZoomView::ExecDrag(QMimeData* pData, DWORD allowedEffects) {
  auto* drag = new QDrag(this);
  drag->setMimeData(pData);
  drag->exec(NvxDropActionsOf(allowedEffects), Qt::CopyAction);
  drag->deleteLater();
}

BOOL CNvxZoomView::DoPaste(const QMimeData* pDataObject, CPoint* pPoint, DWORD* pDropEffect) {
  if (!pDataObject) pDataObject = QGuiApplication::clipboard()->mimeData();
  if (!pDataObject) return FALSE;
  return PasteClipboardData(pDataObject, pPoint, pDropEffect);
}

DWORD CNvxZoomView::OnDragOver(const QMimeData* pDataObject, DWORD, CPoint) {
  // The key state is not read and bMove is FALSE, so a drop is offered as a copy whatever keys are
  // held.
  return DropDataObjectAcceptable(pDataObject, FALSE) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

BOOL CNvxZoomView::OnDrop(const QMimeData* pDataObject, DWORD dropEffect, CPoint point) {
  // Both pointers lead to this call's own parameters, so PasteClipboardData must not keep them.
  return DoPaste(pDataObject, &point, &dropEffect);
}

void CNvxZoomView::dragEnterEvent(QDragEnterEvent* event) {
  // An ignored enter ends the drag over the view: the moves must still come.
  dragMoveEvent(event);
  event->accept();
}

void CNvxZoomView::dragMoveEvent(QDragMoveEvent* event) {
  const QPoint at = event->position().toPoint();
  if (OnDragOver(event->mimeData(), 0, CPoint(at.x(), at.y())) == DROPEFFECT_NONE) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void CNvxZoomView::dropEvent(QDropEvent* event) {
  // Qt delivers the drop only after an accepted move, whose effect was the copy.
  const QPoint at = event->position().toPoint();
  if (OnDrop(event->mimeData(), DROPEFFECT_COPY, CPoint(at.x(), at.y()))) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void CNvxZoomView::OnEditCopy() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Cleared first so that, when the view refuses to give data, the picture does not join what was
  // on the clipboard before.
  clipboard->clear();
  DoCutCopy(FALSE, FALSE, nullptr);
  QImage image;
  if (!GetBitmapFromClientRect(image)) return;
  // The picture joins the view's formats on the clipboard.
  auto* data = new QMimeData;
  // setMimeData below replaces the whole content, so the formats already held must be copied into
  // the new object before it.
  if (const QMimeData* held = clipboard->mimeData())
    for (const QString& format : held->formats()) data->setData(format, held->data(format));
  data->setImageData(image);
  clipboard->setMimeData(data);
}

void CNvxZoomView::OnUpdateEditCut(platform::ui::CmdUI* pCmdUI) const {
  if (pCmdUI) pCmdUI->Enable(CutAllowed() != FALSE);
}

void CNvxZoomView::OnUpdateEditCopy(platform::ui::CmdUI* pCmdUI) const {
  if (pCmdUI) pCmdUI->Enable(true);
}

void CNvxZoomView::OnUpdateEditPaste(platform::ui::CmdUI* pCmdUI) {
  if (pCmdUI) pCmdUI->Enable(PasteClipboardAcceptable() != FALSE);
}
