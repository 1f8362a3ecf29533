#pragma once
// The right pane of the explorer view: CNvxExplorerSwitchedView, a switched view whose
// member 0 is always CDummyView, the blank view shown while the selected tree item has no
// window of its own; the application's members follow from index 1 on.

#include "Nvx/Dll/views/NvxSwitchedView.h"
#include "Nvx/Dll/views/NvxView.h"

class NVX_API CDummyView : public CNvxView {
  DECLARE_DYNCREATE(CDummyView)

 public:
  CDummyView() = default;
};

class NVX_API CNvxExplorerSwitchedView : public CNvxSwitchedView {
  DECLARE_DYNCREATE(CNvxExplorerSwitchedView)

 public:
  CNvxExplorerSwitchedView();
};
