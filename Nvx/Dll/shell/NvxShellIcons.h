#pragma once
// The theme icons of name-space items, shared by the folder tree and the folder content
// view: the special folders, drives by type, folders (closed and open) and files by the
// icon of their type (found from the name only: no file is read and no code is loaded, so
// a ".cpl" file is an ordinary file here).

#include "Nvx/Dll/shell/NvxShellNamespace.h"

#include <string>

struct NvxShellIconNames {
  std::string closed;
  std::string open;
};

// The freedesktop.org icon names of an item.
NVX_API NvxShellIconNames NvxShellIconNamesOf(const NvxShellItem& item);
