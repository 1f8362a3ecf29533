/*
 * Works out where each tab of a strip goes without touching a window or a device context. A window
 * style is first reduced to the tab style, which with the text height yields the metrics. The
 * layout then combines both with the client rectangle and writes texts, widths and rectangles into
 * the caller's tabs. Metrics and layout need the same icon flag, since tab height and tab width
 * both depend on it.
 */
#include "Nvx/Dll/NvxTabLayout.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CNvxTabCtrlInfo, CObject)

namespace {
bool vertical(DWORD tabStyle) { return (tabStyle & (NVX_TABS_LEFT | NVX_TABS_RIGHT)) != 0; }
}  // namespace

DWORD NvxTabStyleOf(DWORD style) {
  const DWORD kept = style & 0x1F0;
  if (kept & (NVX_TABS_BOTTOM | NVX_TABS_TOP | NVX_TABS_LEFT | NVX_TABS_RIGHT)) return kept;
  return (style & NVX_TABS_SMALL) | NVX_TABS_BOTTOM;
}

CNvxTabMetrics NvxTabMetricsOf(DWORD tabStyle, int textHeight, BOOL showIcons) {
  CNvxTabMetrics m;
  const bool small = (tabStyle & NVX_TABS_SMALL) != 0;
  m.margin = 5;
  m.farOffset = small ? 0 : 5;
  m.nearOffset = small ? 0 : 2;
  m.textHeight = textHeight;
  const int base = showIcons ? std::max(textHeight, 16) : textHeight;
  // Small tabs get a tenth of the base height as padding, others a quarter, with floors of 1 and
  // 2. A text height of 12 without icons in the normal style gives padding 3, tab height 18 and
  // strip height 2 + 5 + 18 + 2 = 27.
  m.padding = small ? std::max(base / 10, 1) : std::max(base / 4, 2);
  m.tabHeight = base + 2 * m.padding;
  m.stripHeight = m.nearOffset + m.farOffset + m.tabHeight + 2;
  return m;
}

int NvxTabEscapement(DWORD tabStyle) {
  if (tabStyle & NVX_TABS_LEFT) return 900;
  if (tabStyle & NVX_TABS_RIGHT) return -900;
  return 0;
}

void NvxTabLayout(DWORD tabStyle, const CNvxTabMetrics& m, BOOL showIcons, const CRect& client,
                  std::vector<CNvxTabCtrlInfo>& tabs, const NvxTabTextWidth& textWidth,
                  const NvxTabShorten& shorten) {
  if (tabs.empty()) return;
  const int stripLength = vertical(tabStyle) ? client.Height() : client.Width();
  const int available = stripLength - 4 - 2 * m.margin;
  long long sum = 0;
  for (CNvxTabCtrlInfo& tab : tabs) {
    tab.m_strDisplay = tab.m_strLabel;
    tab.m_nTextWidth = textWidth(tab.m_strLabel);
    tab.m_nNaturalWidth = ((showIcons && tab.m_hIcon) ? m.padding + 20 : 4) + tab.m_nTextWidth + 2 * m.padding;
    tab.m_nTabWidth = tab.m_nNaturalWidth;
    tab.m_nTabHeight = m.tabHeight;
    tab.m_nTextAvailable = tab.m_nTextWidth;
    sum += tab.m_nNaturalWidth;
  }
  if (sum > available) {
    long long remainder = available;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
      CNvxTabCtrlInfo& tab = tabs[i];
      // Widths round down, so the last tab takes the remainder and the row fills the available
      // length: three natural widths of 50 in 100 become 33, 33 and 34.
      if (i + 1 < tabs.size()) {
        tab.m_nTabWidth = static_cast<int>(tab.m_nNaturalWidth * static_cast<long long>(available) / sum);
        remainder -= tab.m_nTabWidth;
      } else {
        tab.m_nTabWidth = static_cast<int>(remainder);
      }
      // The label alone gives up the lost width, while padding and icon space keep theirs.
      tab.m_nTextAvailable = std::max(0, tab.m_nTextWidth - tab.m_nNaturalWidth + tab.m_nTabWidth);
      tab.m_strDisplay = tab.m_nTextAvailable == 0 ? CString() : shorten(tab.m_strLabel, tab.m_nTextAvailable);
    }
  }
  const bool verticalTabs = vertical(tabStyle);
  int along = (verticalTabs ? client.top : client.left) + m.margin + 2;
  for (CNvxTabCtrlInfo& tab : tabs) {
    if (!verticalTabs) {
      const int y = (tabStyle & NVX_TABS_TOP) ? client.top + m.farOffset + 2 : client.top + m.nearOffset;
      tab.m_rect = RECT{along, y, along + tab.m_nTabWidth, y + tab.m_nTabHeight};
    } else {
      const int x = (tabStyle & NVX_TABS_LEFT) ? client.left + m.farOffset + 2 : client.left + m.nearOffset;
      tab.m_rect = RECT{x, along, x + tab.m_nTabHeight, along + tab.m_nTabWidth};
    }
    along += tab.m_nTabWidth;
  }
}
