/*
 * Edits menus in place by position: it drops redundant separators and emptied submenus, copies
 * menus level by level and swaps placeholder items for real ones. A deletion moves the later items
 * up by one, so the loops that delete either run backwards or keep their index after deleting. The
 * two tidying functions return how many entries they deleted, which lets a caller repeat them
 * until both answer 0.
 */
#include "Nvx/Dll/NvxMenuFunctions.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxStringIds.h"

namespace {

// Win32 puts a submenu's item count in the high byte of the state, so a popup with 8 items has the
// MF_SEPARATOR bit (0x800) set. Requiring MF_POPUP to be clear keeps such an entry from passing
// for a separator.
bool isSeparatorAt(CMenu* menu, int position) {
  return (menu->GetMenuState(static_cast<UINT>(position), MF_BYPOSITION) & (MF_SEPARATOR | MF_POPUP)) == MF_SEPARATOR;
}

}  // namespace

BOOL NvxMenuIsSeparator(CMenu* menu, UINT position) {
  if (!menu) return FALSE;
  const UINT state = menu->GetMenuState(position, MF_BYPOSITION);
  // 0xFFFFFFFF is the answer for a position that does not exist; with all its bits set it would
  // otherwise look like a separator.
  if (state == 0xFFFFFFFF || (state & MF_POPUP)) return FALSE;
  return (state & MF_SEPARATOR) ? TRUE : FALSE;
}

UINT NvxMenuCheckEmptyPopupMenus(CMenu* menu) {
  if (!menu) return 0;
  UINT deleted = 0;
  for (int i = menu->GetMenuItemCount() - 1; i >= 0; --i) {
    CMenu* sub = menu->GetSubMenu(i);
    if (!sub) continue;
    // The submenu is cleaned before its own count is read, so a popup holding nothing but one
    // empty popup goes too, and 2 are counted.
    deleted += NvxMenuCheckEmptyPopupMenus(sub);
    if (sub->GetMenuItemCount() == 0) {
      menu->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
      ++deleted;
    }
  }
  return deleted;
}

UINT NvxMenuCheckSeparators(CMenu* menu) {
  if (!menu) return 0;
  UINT deleted = 0;
  bool previousSeparator = true;  // a separator at position 0 goes
  for (int i = 0; i < menu->GetMenuItemCount();) {
    if (isSeparatorAt(menu, i)) {
      // With S for a separator, S A S S B S loses its first S and the second of the pair here and
      // the last one in the loop below: A S B stays and 3 is returned.
      if (previousSeparator) {
        menu->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
        ++deleted;
        continue;
      }
      previousSeparator = true;
    } else {
      previousSeparator = false;
      if (CMenu* sub = menu->GetSubMenu(i)) deleted += NvxMenuCheckSeparators(sub);
    }
    ++i;
  }
  while (menu->GetMenuItemCount() > 0 && isSeparatorAt(menu, menu->GetMenuItemCount() - 1)) {
    menu->DeleteMenu(static_cast<UINT>(menu->GetMenuItemCount() - 1), MF_BYPOSITION);
    ++deleted;
  }
  return deleted;
}

UINT NvxMenuCopyRecursive(CMenu* source, CMenu* target, UINT position) {
  if (!source || !target) return 0;
  const int count = source->GetMenuItemCount();
  if (count <= 0) return 0;
  UINT at = position;
  for (int i = 0; i < count; ++i) {
    const UINT state = source->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
    std::string text;
    source->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    UINT flags = MF_BYPOSITION;
    std::uintptr_t id = 0;
    CMenu copy;
    if (CMenu* sub = source->GetSubMenu(i)) {
      copy.CreatePopupMenu();
      NvxMenuCopyRecursive(sub, &copy, 0xFFFFFFFF);
      flags |= MF_POPUP;
      // For a popup entry the id argument carries the submenu's handle.
      id = reinterpret_cast<std::uintptr_t>(copy.GetSafeHmenu());
    } else if (state & MF_SEPARATOR) {
      flags |= MF_SEPARATOR;
    } else {
      id = source->GetMenuItemID(i);
    }
    const char* itemText = (flags & MF_SEPARATOR) ? nullptr : text.c_str();
    const BOOL done = position == 0xFFFFFFFF ? target->AppendMenu(flags, id, itemText)
                                             : target->InsertMenu(at++, flags, id, itemText);
    // Once added, the submenu belongs to target; without the detach, the destructor of copy would
    // destroy it. If adding failed, copy still owns it and cleans it up.
    if (done && (flags & MF_POPUP)) copy.Detach();
  }
  return static_cast<UINT>(count);
}

void NvxMenuReplaceItem(CMenu* menu, UINT position, HINSTANCE module, UINT stringId, UINT commandId) {
  if (!menu) return;
  std::string text;
  NvxLoadString(module, stringId, text);
  // Removing first frees the position for the new item, so the items behind end up where they were
  // and a caller's loop index stays valid.
  menu->RemoveMenu(position, MF_BYPOSITION);
  menu->InsertMenu(position, MF_BYPOSITION | MF_STRING, commandId, text.c_str());
}

std::string NvxMenuKeyword(CMenu* menu, UINT position) {
  std::string text;
  if (!menu) return text;
  menu->GetMenuString(position, text, MF_BYPOSITION);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // A GBK trail byte can have the value of a lower-case ASCII letter, and changing it would turn
    // the character into another one.
    if (byte >= 0x80) {
      ++i;  // the trail byte of a GBK character is no letter
      continue;
    }
    if (byte >= 'a' && byte <= 'z') text[i] = static_cast<char>(byte - 'a' + 'A');
  }
  return text;
}

BOOL NvxMenuCustomize(CMenu* menu) {
  if (!menu) return FALSE;
  BOOL replaced = FALSE;
  for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
    if (menu->GetSubMenu(i)) continue;
    if (NvxMenuKeyword(menu, static_cast<UINT>(i)) == "%PROPERTIES") {
      NvxMenuReplaceItem(menu, static_cast<UINT>(i), NvxGetNvxResourceHandle(), IDS_NVX_MENU_PROPERTIES,
                         WM_NVX_PROPERTIES);
      replaced = TRUE;
    }
  }
  return replaced;
}
