#pragma once
// Dragging an item out of a tree view (the library's tree view and the folder tree view):
// the effects a drag offers, what its end means for the dragged item, drops that would land
// on the dragged item itself or below it, and the run of the modal drag. The decisions are
// plain functions, so they are checked without a drag in progress.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/views/NvxDropEffect.h"
#include "platform/ui/ItemControls.h"

#include <Qt>

class CNvxTreeItems;
class QMimeData;
class QWidget;

// What a drag out of the tree offers: copy and move when the tree allows both cutting and
// deleting its items, otherwise copy only.
NVX_API DWORD NvxTreeDragEffects(BOOL bCutAllowed, BOOL bDeleteAllowed);
// Whether the dragged item goes once the drag ended with effect: only a move, and only
// where the tree allows cutting and deleting (a move it did not offer removes nothing).
NVX_API bool NvxTreeDragRemovesSource(DWORD effect, BOOL bCutAllowed, BOOL bDeleteAllowed);
// Whether a drop on target would land on the dragged item itself or inside its subtree
// (a move there would delete what it just placed). False without a dragged item.
NVX_API bool NvxTreeDropInsideSource(const CNvxTreeItems& items, HTREEITEM target, HTREEITEM source);

// The modal drag of data (owned by the drag from now on) from source, offering effects;
// the effect the drop target chose, DROPEFFECT_NONE when it was cancelled.
NVX_API DWORD NvxRunDrag(QWidget* source, QMimeData* data, DWORD effects);
