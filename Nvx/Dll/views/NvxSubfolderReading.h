#pragma once
// The subfolders of a folder that a tree opens, however many: the folder is read on a
// worker thread, with whether each subfolder has folders of its own (entry types, stopping at
// the first folder), and handed over in the tree's order (names without regard to case, as
// TVI_SORT places them), so the tree inserts them at the end one after another. The window's
// thread of a shown tree serves its events meanwhile; once the reading has lasted a moment a
// progress window shows ("Reading folder", the subfolders looked into) with Cancel. Cancel
// while the names are read gives nothing; once they are read it gives them all, those not yet
// looked into offering to open. A tree not shown yet (its dialog being set up) waits for the
// worker without serving events.

#include "Nvx/Dll/NvxResource.h"

#include <optional>
#include <string>
#include <vector>

class QWidget;

struct NvxSubfolder {
  std::string name;
  bool bOpenable = false;  // holds a folder, or was not looked into
};

// nullopt when the folder cannot be read or Cancel came before its names.
NVX_API std::optional<std::vector<NvxSubfolder>> NvxReadSubfolders(QWidget* parent, const std::string& native);
