/*
 * Supplies the runtime class through which undo items can be created dynamically.
 */
#include "Nvx/Dll/controls/NvxEditUndoRedoItem.h"

IMPLEMENT_DYNCREATE(CNvxEditUndoRedoItem, CObject)
