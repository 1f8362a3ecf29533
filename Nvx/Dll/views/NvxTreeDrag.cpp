/*
 * Decides what a drag out of a tree offers, whether its end removes the dragged item and whether a
 * target lies in the dragged branch, and runs the drag as a blocking call.
 */
#include "Nvx/Dll/views/NvxTreeDrag.h"

#include "Nvx/Dll/views/NvxTreeItems.h"

#include <QDrag>
#include <QMimeData>
#include <QPointer>

DWORD NvxTreeDragEffects(BOOL bCutAllowed, BOOL bDeleteAllowed) {
  return bCutAllowed && bDeleteAllowed ? DROPEFFECT_COPY | DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

bool NvxTreeDragRemovesSource(DWORD effect, BOOL bCutAllowed, BOOL bDeleteAllowed) {
  return (effect & DROPEFFECT_MOVE) != 0 && bCutAllowed && bDeleteAllowed;
}

bool NvxTreeDropInsideSource(const CNvxTreeItems& items, HTREEITEM target, HTREEITEM source) {
  if (!source || !items.Exists(source)) return false;
  // Climbs from the target to the top level, so the source itself counts as inside it.
  for (HTREEITEM at = target; at && items.Exists(at); at = items.GetParentItem(at))
    if (at == source) return true;
  return false;
}

DWORD NvxRunDrag(QWidget* source, QMimeData* data, DWORD effects) {
  // The drag manager may delete the drag object itself.
  QPointer<QDrag> drag = new QDrag(source);
  drag->setMimeData(data);
  const Qt::DropAction done = drag->exec(NvxDropActionsOf(effects), Qt::CopyAction);
  // The guarded pointer reads null if the drag was already deleted during exec.
  if (drag) drag->deleteLater();
  return NvxDropEffectOf(done);
}
