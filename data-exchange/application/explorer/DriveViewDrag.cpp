// Drag and drop between the nodes and the views of one document: the drag runs on the
// mouse the view holds, passes to another view of the document when the pointer enters it
// (with its mode and the Shift state), and ends in a drop on the node under the pointer
// when the target allows the mode.
#include "data-exchange/application/explorer/DriveTree.h"
#include "data-exchange/application/explorer/DriveViewEx.h"

#include <QGuiApplication>
#include <QTreeWidgetItem>

bool CDriveViewEx::OnBeginDrag(Node node) {
  if (!m_dragEnabled || node == nullptr || (GetNodeData(node) & drivers::TID_CAN_DRAG) == 0) return false;
  m_tree->setCurrentItem(node);
  m_draggedNode = node;
  m_sourceView = this;
  m_dragging = true;
  // No mode has the value -1, so the SetDragImageMode call below is not skipped as unchanged and
  // sets a cursor. m_dragging has to be true by then, because that method returns at once without
  // it.
  m_dropMode = -1;
  m_allowedModes = 0;
  m_shiftHeld = (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
  m_preferredMode = m_shiftHeld ? DROP_MOVE : DROP_COPY;
  SetDragImageMode(DROP_NONE);
  for (CDriveViewEx* view : DocumentViews()) view->SetDragOwner(this);
  SetDragOwner(this);
  m_tree->viewport()->grabMouse();
  return true;
}

void CDriveViewEx::SetDragImageMode(int mode) {
  if (!m_dragging || mode == m_dropMode) return;
  m_dropMode = mode;
  static const Qt::CursorShape shapes[] = {Qt::ForbiddenCursor, Qt::DragMoveCursor, Qt::DragCopyCursor};
  m_tree->viewport()->setCursor(shapes[mode]);
}

void CDriveViewEx::SetDragOwner(CDriveViewEx* owner) { m_dragOwner = owner; }

void CDriveViewEx::SetDropHighlight(Node node) {
  if (m_dropHighlight == node) return;
  if (m_dropHighlight != nullptr) m_dropHighlight->setBackground(0, QBrush());
  m_dropHighlight = node;
  if (node != nullptr) node->setBackground(0, palette().highlight());
}

CDriveViewEx* CDriveViewEx::ViewAtPoint(const QPoint& globalPos) const {
  for (CDriveViewEx* view : DocumentViews()) {
    QWidget* area = view->Tree()->viewport();
    if (view->isVisible() && area->rect().contains(area->mapFromGlobal(globalPos))) return view;
  }
  return nullptr;
}

void CDriveViewEx::DragMouseMove(const QPoint& globalPos, bool leftHeld) {
  if (!m_dragging) return;
  // A move with the left button up ends the drag without a drop.
  if (!leftHeld) {
    EndDrag();
    return;
  }
  QWidget* area = m_tree->viewport();
  if (area->rect().contains(area->mapFromGlobal(globalPos))) {
    Node node = NodeAt(globalPos);
    int allowed = node != nullptr ? GetDropEffect(m_sourceView, m_draggedNode, node) : 0;
    int mode = DROP_NONE;
    if (allowed != 0) {
      SetDropHighlight(node);
      // The preferred mode wins where the target allows it; otherwise the target's own value is
      // taken, so a target that allows only moving turns a copy into a move.
      mode = (allowed & m_preferredMode) != 0 ? m_preferredMode : allowed;
    } else {
      SetDropHighlight(nullptr);
      allowed = 0;
    }
    m_allowedModes = allowed;
    SetDragImageMode(mode);
    return;
  }
  CDriveViewEx* other = ViewAtPoint(globalPos);
  if (other != nullptr && other != this) {
    SetDropHighlight(nullptr);
    // The mouse is released here before TakeOverDrag grabs it for the other view. That method also
    // resets the preferred mode to copy, so the key states and the mode are handed over after it,
    // and this view's drag fields are cleared only once they have been passed on.
    area->releaseMouse();
    other->TakeOverDrag(m_sourceView, m_draggedNode, m_dropMode);
    other->m_shiftHeld = m_shiftHeld;
    other->m_ctrlHeld = m_ctrlHeld;
    other->m_preferredMode = m_preferredMode;
    for (CDriveViewEx* view : DocumentViews()) view->SetDragOwner(other);
    m_dragging = false;
    m_draggedNode = nullptr;
    m_sourceView = nullptr;
    m_tree->viewport()->unsetCursor();
    // The same position is run through the new view at once, so its highlight and cursor do not
    // wait for the next move.
    other->DragMouseMove(globalPos, leftHeld);
    return;
  }
  SetDragImageMode(DROP_NONE);
}

void CDriveViewEx::TakeOverDrag(CDriveViewEx* source, Node dragged, int mode) {
  m_sourceView = source;
  m_draggedNode = dragged;
  m_allowedModes = 0;
  m_preferredMode = DROP_COPY;
  m_dragging = true;
  m_dropMode = -1;
  SetDragImageMode(mode);
  m_tree->viewport()->grabMouse();
}

// Ends a drag with or without a drop. m_dropMode is left alone here; DragRelease resets it itself.
void CDriveViewEx::EndDrag() {
  m_tree->viewport()->unsetCursor();
  m_dragging = false;
  for (CDriveViewEx* view : DocumentViews()) view->SetDragOwner(nullptr);
  SetDragOwner(nullptr);
  m_tree->viewport()->releaseMouse();
  SetDropHighlight(nullptr);
  m_draggedNode = nullptr;
  m_sourceView = nullptr;
  m_shiftHeld = m_ctrlHeld = false;
}

void CDriveViewEx::DragRelease(const QPoint& globalPos) {
  if (!m_dragging) return;
  // EndDrag clears the source and the dragged node, so they are copied first; the drop then runs
  // with the mouse free and no drag active.
  CDriveViewEx* source = m_sourceView;
  Node dragged = m_draggedNode;
  const int mode = m_dropMode;
  EndDrag();
  m_dropMode = DROP_NONE;
  Node target = NodeAt(globalPos);
  if (target == nullptr || source == nullptr || dragged == nullptr || mode <= DROP_NONE) return;
  // The target is asked again, since the node under the release point need not be the one of the
  // last move.
  if ((GetDropEffect(source, dragged, target) & mode) == 0) return;
  m_tree->setCurrentItem(target);
  DropItem(source, dragged, target, mode);
}
