#pragma once
// The tab strip's geometry as plain functions: the tab style kept from a window style, the
// metrics that follow from the text height, and the layout of the tabs along any of the
// four edges, shrinking them in proportion and shortening labels with "..." when they do
// not fit. Text measuring and shortening are the caller's (the strip passes its font).

#include "Nvx/Dll/NvxTabCtrlInfo.h"

#include <functional>
#include <vector>

enum : DWORD {
  NVX_TABS_BOTTOM = 0x10,
  NVX_TABS_TOP = 0x20,
  NVX_TABS_LEFT = 0x40,
  NVX_TABS_RIGHT = 0x80,
  NVX_TABS_SMALL = 0x100,
};

struct CNvxTabMetrics {
  int tabHeight = 0;
  int stripHeight = 0;
  int textHeight = 0;
  int padding = 0;
  int margin = 5;
  int farOffset = 5;
  int nearOffset = 2;
};

// style & 0x1F0, the bottom edge when no edge bit is set.
NVX_API DWORD NvxTabStyleOf(DWORD style);
NVX_API CNvxTabMetrics NvxTabMetricsOf(DWORD tabStyle, int textHeight, BOOL showIcons);
// The escapement of the tab text: 900 on the left edge, -900 on the right, else 0.
NVX_API int NvxTabEscapement(DWORD tabStyle);

using NvxTabTextWidth = std::function<int(const CString& text)>;
using NvxTabShorten = std::function<CString(const CString& text, int width)>;
// Measures, shrinks and places every tab within the client rectangle.
NVX_API void NvxTabLayout(DWORD tabStyle, const CNvxTabMetrics& metrics, BOOL showIcons, const CRect& client,
                          std::vector<CNvxTabCtrlInfo>& tabs, const NvxTabTextWidth& textWidth,
                          const NvxTabShorten& shorten);
