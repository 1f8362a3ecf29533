#pragma once
// Long work of the report command (reading a large level file, picking and computing a long
// route, writing and reading the data source) runs as platform/ui's BackgroundWork.h runs
// long work, under the program's caption and Cancel.

#include "platform/ui/BackgroundWork.h"

namespace quenta {

using WorkProgress = platform::ui::WorkProgress;

// platform::ui::runInBackground with the program's caption and Cancel.
bool runInBackground(QWidget* parent, const QString& label, const std::function<void(WorkProgress&)>& work);

}  // namespace quenta
