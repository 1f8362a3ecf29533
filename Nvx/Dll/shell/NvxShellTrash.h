#pragma once
// The Recycle Bin of the name space: the freedesktop.org home trash ($XDG_DATA_HOME/Trash,
// default ~/.local/share/Trash). An item moves into "files" under a name no other trashed
// item has, and a "<name>.trashinfo" in "info" records its original path and the deletion
// time, so any desktop's trash can list and restore it. The info file is made first with
// O_EXCL (it reserves the name); the move never replaces anything.

#include "Nvx/Dll/NvxResource.h"

#include <optional>
#include <string>
#include <vector>

// The trash folder (not created).
NVX_API std::string NvxTrashFolder();
// Moves the item (a native path) into the trash; the name it got in "files", or nullopt
// when it could not be moved (another file system than the trash's, no rights, no item).
NVX_API std::optional<std::string> NvxMoveToTrash(const std::string& native);
// The names in the trash's "files" folder, unsorted (empty when there is none).
NVX_API std::vector<std::string> NvxTrashedNames();
