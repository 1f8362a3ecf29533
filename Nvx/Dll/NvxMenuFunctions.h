#pragma once
// The menu functions every context menu of the library goes through before it is shown:
// separators and empty submenus tidied, placeholder items ("%" keywords) replaced by real
// items with a text of the library's string table, menus copied.

#include "Nvx/Dll/NvxResource.h"
#include "platform/ui/Menu.h"

// FALSE for a popup entry; else whether the item at the position is a separator.
NVX_API BOOL NvxMenuIsSeparator(CMenu* menu, UINT position);
// Depth first, deletes every popup entry whose submenu is (or became) empty; the number
// deleted at all levels.
NVX_API UINT NvxMenuCheckEmptyPopupMenus(CMenu* menu);
// Deletes a separator at position 0 and every separator after a separator (recursing into
// the submenus kept), then the separators at the end; the number deleted at all levels.
NVX_API UINT NvxMenuCheckSeparators(CMenu* menu);
// Copies the items of source into target (appended with position -1, else inserted from
// position on); states are not copied. The number of items of source.
NVX_API UINT NvxMenuCopyRecursive(CMenu* source, CMenu* target, UINT position);
// Replaces the item at position (a popup there is detached, not destroyed) by a text item
// with the command id, its text the string of module.
NVX_API void NvxMenuReplaceItem(CMenu* menu, UINT position, HINSTANCE module, UINT stringId, UINT commandId);
// Replaces every "%PROPERTIES" item of the menu's own level; TRUE when one was replaced.
NVX_API BOOL NvxMenuCustomize(CMenu* menu);
// The item's text upper-cased (GBK-safe: only ASCII letters change).
NVX_API std::string NvxMenuKeyword(CMenu* menu, UINT position);
