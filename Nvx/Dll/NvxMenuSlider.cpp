/*
 * Replaces a tagged placeholder item by a popup of owner-drawn bars that together act as a slider.
 * Each bar has the placeholder's command id and carries its own index as item data. InsertIntoMenu
 * fills the popup and passes its handle to the parent menu. Drawing first learns the bounds of the
 * whole popup from the first and last bar, then repaints all bars whenever the selection moves.
 */
#include "Nvx/Dll/NvxMenuSlider.h"

IMPLEMENT_DYNCREATE(CNvxMenuSlider, CMenu)

const CString CNvxMenuSlider::s_strMenuTag = "%SLIDER";

CNvxMenuSlider::CNvxMenuSlider()
    : m_sizeItem(12, 4),
      m_colorHighlight(platform::ui::GetSysColor(COLOR_HIGHLIGHT)),
      m_colorInactive(platform::ui::GetSysColor(COLOR_GRAYTEXT)),
      m_colorMenu(platform::ui::GetSysColor(COLOR_MENU)) {}

CNvxMenuSlider::~CNvxMenuSlider() {
  // After insertion the parent menu owns the popup and destroys it, so the handle is let go here.
  if (!m_bNotInserted) Detach();
}

void CNvxMenuSlider::SetItemSize(int cx, int cy) {
  if (cx > 0 && cy > 0) m_sizeItem = CSize(cx, cy);
}

// Counts below 2 are ignored. The items are appended by InsertIntoMenu, so the count has to be set
// before it.
void CNvxMenuSlider::SetCountSlides(UINT count) {
  if (count > 1) m_nCountSlides = count;
}

void CNvxMenuSlider::SetSelectedSlide(UINT slide) {
  // Checked against the current count, so a larger count has to be set first.
  if (slide < m_nCountSlides) m_nSelectedSlide = static_cast<int>(slide);
}

int CNvxMenuSlider::FindTag(CMenu& menu) {
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    if (menu.GetSubMenu(i)) continue;
    std::string text;
    menu.GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
    if (text == s_strMenuTag) return i;
  }
  return -1;
}

BOOL CNvxMenuSlider::InsertIntoMenu(CMenu& menu, const char* text) {
  if (!text || !*text) return FALSE;
  const int position = FindTag(menu);
  if (position < 0 || !m_bNotInserted) return FALSE;
  if (!GetSafeHmenu() && !CreatePopupMenu()) return FALSE;
  // Read now, because ModifyMenu below turns the placeholder into a popup entry without this
  // command.
  const UINT id = menu.GetMenuItemID(position);
  for (UINT i = 0; i < m_nCountSlides; ++i)
    if (!AppendMenu(MF_OWNERDRAW, id, reinterpret_cast<const char*>(static_cast<std::uintptr_t>(i)))) return FALSE;
  if (!menu.ModifyMenu(static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP,
                       reinterpret_cast<std::uintptr_t>(GetSafeHmenu()), text))
    return FALSE;
  m_bNotInserted = FALSE;
  return TRUE;
}

BOOL CNvxMenuSlider::InsertIntoMenu(CMenu& menu, HINSTANCE module, UINT stringId) {
  std::string text;
  NvxLoadString(module, stringId, text);
  return InsertIntoMenu(menu, text.c_str());
}

// Looks for the tag text, so a placeholder already replaced under another text is not found.
BOOL CNvxMenuSlider::RemoveFromMenu(CMenu& menu) {
  const int position = FindTag(menu);
  if (position < 0) return FALSE;
  return menu.DeleteMenu(static_cast<UINT>(position), MF_BYPOSITION);
}

void CNvxMenuSlider::MeasureItem(MEASUREITEMSTRUCT* measureItem) {
  if (!measureItem) return;
  measureItem->itemWidth = static_cast<UINT>(m_sizeItem.cx);
  measureItem->itemHeight = static_cast<UINT>(m_sizeItem.cy);
}

void CNvxMenuSlider::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  if (!drawItem) return;
  CDC* dc = CDC::FromHandle(drawItem->hDC);
  if (!dc) return;
  const UINT index = static_cast<UINT>(drawItem->itemData);
  const bool selected = (drawItem->itemState & ODS_SELECTED) != 0;
  if (selected) m_nSelectedSlide = static_cast<int>(index);
  const CRect item(drawItem->rcItem);
  // The rectangle stays empty until the last bar supplies left, right and bottom; until then each
  // bar paints just itself.
  if (m_rectLayout.IsRectEmpty()) {
    if (index == 0) m_rectLayout.top = item.top;
    if (index + 1 == m_nCountSlides) {
      m_rectLayout.left = item.left;
      m_rectLayout.right = item.right;
      m_rectLayout.bottom = item.bottom;
    }
    DrawItem(dc, index, item);
    return;
  }
  // A bar that merely loses the selection needs no painting, since the newly selected one repaints
  // them all.
  if (!(drawItem->itemAction & ODA_DRAWENTIRE) && !selected) return;
  const int height = m_sizeItem.cy;
  for (UINT i = 0; i < m_nCountSlides; ++i) {
    const int top = m_rectLayout.top + static_cast<int>(i) * height;
    DrawItem(dc, i, CRect(m_rectLayout.left, top, m_rectLayout.right, top + height));
  }
}

void CNvxMenuSlider::DrawItem(CDC* dc, UINT index, const CRect& rect) {
  CRect r = rect;
  dc->FillSolidRect(r, m_colorMenu);
  const long long width = r.right - r.left;
  // With a width of 12 and 4 slides the shares are 0, 3, 6 and 9: growing bars get these widths,
  // shrinking ones 12, 9, 6 and 3. The 64-bit product cannot overflow for real widths.
  const long long share = width * index / m_nCountSlides;
  if (m_eShape == eShapeGrowing)
    r.right = r.left + static_cast<int>(share);
  else if (m_eShape == eShapeShrinking)
    r.left = r.left + static_cast<int>(share);
  // Leaves one row of menu colour between neighbouring bars.
  r.bottom -= 1;
  const int slide = static_cast<int>(index);
  // With slide 2 of 0 to 4 selected, the up-to style highlights 0 to 2, the other one 2 to 4; a
  // negative selection highlights none.
  const bool chosen = m_nSelectedSlide >= 0 && (m_eStyleSelection == eStyleSelectionUpToSelected
                                                    ? m_nSelectedSlide >= slide
                                                    : slide >= m_nSelectedSlide);
  if (r.right > r.left && r.bottom > r.top) dc->FillSolidRect(r, chosen ? m_colorHighlight : m_colorInactive);
}
