/*
 * Adds the blank view in the constructor, so it comes before other members.
 */
#include "Nvx/Dll/views/NvxExplorerSwitchedView.h"

IMPLEMENT_DYNCREATE(CDummyView, CNvxView)
IMPLEMENT_DYNCREATE(CNvxExplorerSwitchedView, CNvxSwitchedView)

CNvxExplorerSwitchedView::CNvxExplorerSwitchedView() { AddView(RUNTIME_CLASS(CDummyView), FALSE); }
