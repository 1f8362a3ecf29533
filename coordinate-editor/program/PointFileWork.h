#pragma once
// A point file's whole read or write as the program runs it (PointFileHost::runLong): on a
// worker thread with the wait cursor up, the window's thread serving its events meanwhile,
// and once it lasts a moment a progress window over the active window (label: the point
// file's GBK text) whose Cancel or Escape stops the work. False when the user cancelled.

#include "coordinate-editor/points/WorkSteps.h"

#include <functional>
#include <string>

namespace mirel {

bool RunPointFileWork(const std::string& label, const std::function<void(WorkSteps&)>& work);

}  // namespace mirel
