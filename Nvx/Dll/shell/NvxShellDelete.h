#pragma once
// Deleting a name-space item: the user is asked first (through platform/prompt, naming the
// item), then exactly the given item goes, to the Recycle Bin or, when undo is not
// wanted, for good (a folder with all it holds through platform/fs, anything else
// unlinked: a link is removed, never what it points to). Empty, virtual ("::{") and drive-root paths, and paths
// no drive holds, are refused without asking.

#include "Nvx/Dll/NvxResource.h"

#include <string>
#include <vector>

enum : UINT { IDS_NVX_SHELL_TRASH_QUESTION = 26910, IDS_NVX_SHELL_DELETE_QUESTION = 26911 };

// Whether the path names an item that may be deleted at all.
NVX_API bool NvxShellCanDelete(const std::string& path);
// TRUE when the item was asked for, the user said Yes and it went.
NVX_API BOOL NvxShellDeleteItem(const std::string& path, BOOL bAllowUndo);
// The same for several items, asked once (the question names them all, one a line);
// paths that may not be deleted are left out and, when none is left, nothing is asked.
// The number of items that went.
NVX_API int NvxShellDeleteItems(const std::vector<std::string>& paths, BOOL bAllowUndo);
