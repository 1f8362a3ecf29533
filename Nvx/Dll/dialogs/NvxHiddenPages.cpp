/*
 * Converts between page indexes and tab positions by counting the pages that are not hidden.
 */
#include "Nvx/Dll/dialogs/NvxHiddenPages.h"

int NvxTabOfPage(const std::vector<bool>& hidden, int page) {
  if (page < 0 || page >= static_cast<int>(hidden.size()) || hidden[page]) return -1;
  int tab = 0;
  for (int before = 0; before < page; ++before)
    if (!hidden[before]) ++tab;
  return tab;
}

int NvxPageOfTab(const std::vector<bool>& hidden, int tab) {
  if (tab < 0) return -1;
  for (int page = 0; page < static_cast<int>(hidden.size()); ++page) {
    if (hidden[page]) continue;
    // With page 1 of 3 hidden, tab 1 passes page 0 and reaches page 2.
    if (tab-- == 0) return page;
  }
  return -1;
}
