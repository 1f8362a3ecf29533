#pragma once
// The Recycle Bin of the name space: the freedesktop.org trash. Items on the file system of
// the home trash ($XDG_DATA_HOME/Trash, default ~/.local/share/Trash) go there; items on
// another file system go to the trash at the top folder of their mount: "$topdir/.Trash/$uid"
// when "$topdir/.Trash" is a real folder (no link) with the sticky bit, else
// "$topdir/.Trash-$uid"; either must be a real folder of the user's own, made 0700 when
// missing. An item moves into "files" under a name no other trashed item has, and a
// "<name>.trashinfo" in "info" records its original path (relative to the top folder in a
// mount's trash, so the medium may be mounted elsewhere) and the deletion time, so any
// desktop's trash can list and restore it. The info file is made first with O_EXCL (it
// reserves the name); the move never replaces anything.

#include "Nvx/Dll/NvxResource.h"

#include <optional>
#include <string>
#include <vector>

// The home trash folder (not created).
NVX_API std::string NvxTrashFolder();
// The trash of a mount's top folder, made when missing; nullopt when neither place may be
// used (a link, not a folder, another owner, no rights).
NVX_API std::optional<std::string> NvxTopdirTrashFolder(const std::string& topdir);
// Moves the item (a native path) into the trash of its file system; the name it got in
// "files", or nullopt when it could not be moved (no usable trash, no rights, no item).
NVX_API std::optional<std::string> NvxMoveToTrash(const std::string& native);
// Moves the item into the given trash folder; its recorded path is relative to relativeTo
// when that is not empty and holds the item, else absolute.
NVX_API std::optional<std::string> NvxMoveToTrashIn(const std::string& native, const std::string& trash,
                                                    const std::string& relativeTo);
// The names in the trash's "files" folder, unsorted (empty when there is none).
NVX_API std::vector<std::string> NvxTrashedNames();
