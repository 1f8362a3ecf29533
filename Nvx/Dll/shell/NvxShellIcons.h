#pragma once
// The theme icons of name-space items, shared by the folder tree and the folder content
// view: the special folders, drives by type, folders (closed and open) and files by the
// icon of their type (found from the name only: no file is read and no code is loaded, so
// a ".cpl" file is an ordinary file here); a link shows a folder when it points to one
// (its kind by stat: nothing is opened). Links get the link overlay drawn over their icon.

#include "Nvx/Dll/shell/NvxShellNamespace.h"

#include <string>

class QIcon;

struct NvxShellIconNames {
  std::string closed;
  std::string open;
};

// The freedesktop.org icon names of an item.
NVX_API NvxShellIconNames NvxShellIconNamesOf(const NvxShellItem& item);
// The theme's icon of that name; without an icon theme (or one that lacks it) the style's
// built-in picture of the same kind (computer, drives, folders, trash, desktop, file).
NVX_API QIcon NvxShellIcon(const std::string& themeName);
// The link overlay at 16 and 32 pixels: a bent arrow in a white box at the lower left
// corner, transparent elsewhere (drawn over an icon as it is).
NVX_API QIcon NvxShellLinkOverlay();
// The icon with the overlay drawn over it, at 16 and 32 pixels.
NVX_API QIcon NvxShellOverlaidIcon(const QIcon& icon, const QIcon& overlay);
