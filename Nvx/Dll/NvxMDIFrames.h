#pragma once
// Finding the MDI child frame and the MDI main frame a window lies in, walking up its
// parents: a dialog or property sheet on the way refuses the window (even one that lives in
// an MDI child frame); the walk stops at the main frame or where the parents end.
#include "Nvx/Dll/NvxResource.h"

class QWidget;

struct NvxMDIFrames {
  bool refused = false;       // a dialog or property sheet lay on the way
  HWND child = nullptr;       // the first MDI child frame, null when none
  HWND frame = nullptr;       // the first MDI main frame, null when none
};

NVX_API NvxMDIFrames NvxFindMDIFrames(QWidget* window);
