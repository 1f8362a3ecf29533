#pragma once
// The subfolders of a folder that a tree opens, however many: the folder is read on a
// worker thread, with whether each subfolder has folders of its own (entry types, stopping at
// the first folder), and handed over in the tree's order (names without regard to case, as
// TVI_SORT places them), so the tree inserts them at the end one after another. The window's
// thread of a shown tree serves its events meanwhile and, once the reading has lasted a
// moment, shows the progress of the folder lists ("Reading folder", the folder, the
// subfolders looked into, Abort: NvxFolderContentFill). Abort, Escape on the progress or the
// tree's window closing stop the worker: while the names are listed the listing ends and
// gives nothing; once they are read it gives them all, those not yet looked into offering to
// open.
// A tree not shown yet (its dialog being set up) waits for the worker without serving events.

#include "Nvx/Dll/NvxResource.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace platform::process {
class Event;
}

struct NvxSubfolder {
  std::string name;
  bool bOpenable = false;  // holds a folder, or was not looked into
};

// path: the folder as the tree names it (drive form), native: its native path. nullopt when
// the folder cannot be read or Abort came before its names; pAborted, when given, tells
// whether the reading was aborted. The worker has ended when this returns (one held up in a
// single read of its file system past a bound is left to end alone).
NVX_API std::optional<std::vector<NvxSubfolder>> NvxReadSubfolders(QWidget* parent, const std::string& path,
                                                                  const std::string& native,
                                                                  bool* pAborted = nullptr);

// For tests: called on the reading's worker after each entry of the folder it lists, and
// before each subfolder it looks into (native: that folder's native path), with the event
// that tells the reading to stop; a test holds the reading there. Readings started after the
// call use it; empty: no pause.
enum class NvxReadingStep { ListingEntry, LookingInto };
using NvxSubfolderListingPause =
    std::function<void(NvxReadingStep step, const std::string& native, platform::process::Event& stop)>;
NVX_API void NvxSetSubfolderListingPause(NvxSubfolderListingPause pause);
