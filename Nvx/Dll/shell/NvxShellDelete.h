#pragma once
// Deleting a name-space item: the user is asked first (through platform/prompt, naming the
// item or counting the items), then exactly the given item goes, to the Recycle Bin or, when undo is not
// wanted, for good (a folder with all it holds through platform/fs, anything else
// unlinked: a link is removed, never what it points to). Empty, virtual ("::{") and drive-root paths, and paths
// no drive holds, are refused without asking. What could not be deleted is kept and named in one
// message with the reason (the first few items named, the rest counted).

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/ListedRows.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QWidget;

enum : UINT {
  IDS_NVX_SHELL_TRASH_QUESTION = 26910,
  IDS_NVX_SHELL_DELETE_QUESTION = 26911,
  IDS_NVX_SHELL_TRASH_MANY_QUESTION = 26912,
  IDS_NVX_SHELL_DELETE_MANY_QUESTION = 26913,
  IDS_NVX_SHELL_DELETING = 26914,
  IDS_NVX_SHELL_NOT_DELETED = 26915,
  IDS_NVX_SHELL_MANY_NOT_DELETED = 26916,
  IDS_NVX_SHELL_NO_TRASH = 26918,
  IDS_NVX_SHELL_NO_DRIVE = 26919,
};

// Called on the delete's worker thread after each item with the number of items done (tests
// hold the work at a known item).
using NvxShellDeleteWatch = std::function<void(std::size_t done)>;

// Whether the path names an item that may be deleted at all.
NVX_API bool NvxShellCanDelete(const std::string& path);
// TRUE when the item was asked for, the user said Yes and it went; a failure is shown as the
// window from shows it (NvxShellFailures::show).
NVX_API BOOL NvxShellDeleteItem(const std::string& path, BOOL bAllowUndo, const QWidget* from);
// The same for several items, asked once: one item is named, more are counted ("these 5,000
// items"), so the question stays small whatever the number. Paths that may not be deleted
// are left out and, when none is left, nothing is asked. The items go on a worker thread
// while the window's thread serves its events; a progress window over parent (after a
// moment) counts the items gone (not those tried and kept) and its Cancel stops the work
// before the next item, the rest kept.
// The number of items that went.
NVX_API int NvxShellDeleteItems(const std::vector<std::string>& paths, BOOL bAllowUndo, QWidget* parent = nullptr,
                                const NvxShellDeleteWatch& watch = {});
// The same for the rows of a listing (a file dialog's rows, as they were listed), by their
// bytes: one file is named by its drive path as it reads, more are counted as given, the
// question coming before any row's file is made or looked at (the window's thread takes no
// turn per row). On the worker each file
// is checked as it comes (its folder on a drive, its name leading to the entry listed still)
// and goes; one refused is kept and named with its reason, never another entry deleted in its
// place.
NVX_API int NvxShellDeleteFiles(const platform::ui::ListedRows& rows, BOOL bAllowUndo,
                                QWidget* parent = nullptr, const NvxShellDeleteWatch& watch = {});
// The same, answering the places in paths of the items that went, in order (a caller that
// shows the items drops exactly these, without looking at the disk again).
NVX_API std::vector<std::size_t> NvxShellDeleteItemsGone(const std::vector<std::string>& paths, BOOL bAllowUndo,
                                                         QWidget* parent = nullptr,
                                                         const NvxShellDeleteWatch& watch = {});
