#pragma once
// Where the tab of a property sheet's page stands while some pages are hidden: the pages
// keep their order, hidden ones have no tab.

#include "Nvx/Dll/NvxResource.h"

#include <vector>

// The tab position of page (the number of shown pages before it); -1 for a hidden page or
// one out of range.
NVX_API int NvxTabOfPage(const std::vector<bool>& hidden, int page);
// The page of a tab position; -1 when there is no such tab.
NVX_API int NvxPageOfTab(const std::vector<bool>& hidden, int tab);
