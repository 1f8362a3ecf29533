// CNvxReportView: the model (real and screen maps, filling, showing, sorting, cell data,
// held texts, refresh, scroll keeping). Item states are in NvxReportViewStates.cpp, the
// stored settings, menus and commands in NvxReportViewSettings.cpp.

#include "Nvx/Dll/views/NvxReportView.h"

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxWaitCursor.h"
#include "Nvx/Dll/views/NvxListViewPropCtrl.h"
#include "platform/ui/Menu.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>
#include <cstdlib>
#include <numeric>

IMPLEMENT_DYNCREATE(CNvxReportView, CNvxListView)

namespace {
constexpr UINT kNone = static_cast<UINT>(-1);

// The constructor copies these defaults into the view's own members, so a change reaches views
// built afterwards and not the ones that already exist.
BOOL g_serializeColWidthAndHidden = TRUE;
BOOL g_serializeColOrder = TRUE;
BOOL g_serializeSortState = TRUE;
// Bit 1 keeps the vertical scroll position and bit 2 the horizontal one: CleanupRealItems holds
// them and DisplayRealItems restores them. The value 3 does both.
LONG g_autoRestore = 3;
LONG g_headerMenu = 3, g_headerMenuShift = 0;
LONG g_itemMenu = 0x7F, g_itemMenuShift = 0;
LONG g_itemBkMenu = 0x3F, g_itemBkMenuShift = 0;
CNvxReportView::eColumnsDlgStyle g_columnsDlgStyle = CNvxReportView::ColumnsDlgStyleNormal;
}  // namespace

BOOL CNvxReportView::SerializeColWidthAndHiddenDefault() { return g_serializeColWidthAndHidden; }
void CNvxReportView::SerializeColWidthAndHiddenDefault(BOOL value) { g_serializeColWidthAndHidden = value; }
// The reference is to the default itself, so writing through it has the same effect as the setter.
BOOL& CNvxReportView::StaticSerializeColWidthAndHidden() { return g_serializeColWidthAndHidden; }
BOOL CNvxReportView::SerializeColOrderDefault() { return g_serializeColOrder; }
void CNvxReportView::SerializeColOrderDefault(BOOL value) { g_serializeColOrder = value; }
BOOL& CNvxReportView::StaticSerializeColOrder() { return g_serializeColOrder; }
BOOL CNvxReportView::SerializeSortStateDefault() { return g_serializeSortState; }
void CNvxReportView::SerializeSortStateDefault(BOOL value) { g_serializeSortState = value; }
BOOL& CNvxReportView::StaticSerializeSortState() { return g_serializeSortState; }
LONG CNvxReportView::AutoRestoreDefault() { return g_autoRestore; }
void CNvxReportView::AutoRestoreDefault(LONG value) { g_autoRestore = value; }
LONG& CNvxReportView::StaticAutoRestore() { return g_autoRestore; }
LONG CNvxReportView::HeaderMenuDefault() { return g_headerMenu; }
LONG CNvxReportView::HeaderMenuShiftDefault() { return g_headerMenuShift; }
void CNvxReportView::HeaderMenuDefault(LONG flags, LONG shiftFlags) {
  g_headerMenu = flags;
  g_headerMenuShift = shiftFlags;
}
LONG CNvxReportView::ItemMenuDefault() { return g_itemMenu; }
LONG CNvxReportView::ItemMenuShiftDefault() { return g_itemMenuShift; }
void CNvxReportView::ItemMenuDefault(LONG flags, LONG shiftFlags) {
  g_itemMenu = flags;
  g_itemMenuShift = shiftFlags;
}
LONG CNvxReportView::ItemBkMenuDefault() { return g_itemBkMenu; }
LONG CNvxReportView::ItemBkMenuShiftDefault() { return g_itemBkMenuShift; }
void CNvxReportView::ItemBkMenuDefault(LONG flags, LONG shiftFlags) {
  g_itemBkMenu = flags;
  g_itemBkMenuShift = shiftFlags;
}
CNvxReportView::eColumnsDlgStyle CNvxReportView::ColumnsDlgStyleDefault() { return g_columnsDlgStyle; }
void CNvxReportView::ColumnsDlgStyleDefault(eColumnsDlgStyle value) { g_columnsDlgStyle = value; }

CNvxReportView::CNvxReportView() : CNvxReportView(RUNTIME_CLASS(CNvxListViewListCtrl), RUNTIME_CLASS(CNvxHeaderCtrlSort)) {}

CNvxReportView::CNvxReportView(const CRuntimeClass* pListCtrlClass, const CRuntimeClass* pHeaderCtrlClass)
    : CNvxListView(pListCtrlClass, pHeaderCtrlClass),
      m_bSerializeColWidthAndHidden(g_serializeColWidthAndHidden),
      m_bSerializeColOrder(g_serializeColOrder),
      m_bSerializeSortState(g_serializeSortState),
      m_lAutoRestore(g_autoRestore),
      m_lHeaderMenu(g_headerMenu),
      m_lHeaderMenuShift(g_headerMenuShift),
      m_lItemMenu(g_itemMenu),
      m_lItemMenuShift(g_itemMenuShift),
      m_lItemBkMenu(g_itemBkMenu),
      m_lItemBkMenuShift(g_itemBkMenuShift),
      m_eColumnsDlgStyle(g_columnsDlgStyle) {
  // With LVS_OWNERDATA the list stores no rows, just their count, and asks OnGetDispInfo for the
  // cells it needs. The style has to be in place before the list window is made.
  m_dwListCtrlStyle |= LVS_OWNERDATA;
  m_pPropCtrlClass = RUNTIME_CLASS(CNvxReportViewPropCtrl);
  RegisterCommands();
}

CNvxReportView::~CNvxReportView() {
  // The property control reads the items: it goes first, its window (with its hooks) before
  // the object.
  if (m_pPropCtrl) m_pPropCtrl->DestroyWindow();
  delete m_pPropCtrl;
  m_pPropCtrl = nullptr;
  // The view owns the columns and items handed to it through AddRealCol, AddRealItem and
  // AppendRealItem. They must come from new, and the caller must not delete them.
  for (CNvxReportViewCol* col : m_vecRealCols) delete col;
  for (CNvxReportViewItem* item : m_vecRealItems) delete item;
  m_vecRealCols.clear();
  m_vecRealItems.clear();
}

void CNvxReportView::OnInitialUpdate() {
  CNvxListView::OnInitialUpdate();
  // The list asks for the state bits in this mask instead of storing them; the items hold them and
  // GetCallbackItemState answers. The focus is not in the mask, so it stays with the list.
  m_pListCtrl->SetCallbackMask(LVIS_SELECTED | LVIS_CUT | LVIS_STATEIMAGEMASK);
  ConnectHeader();
}

// Access and mapping.

CNvxReportViewCol* CNvxReportView::GetRealCol(UINT nRealCol) const {
  return nRealCol < m_vecRealCols.size() ? m_vecRealCols[nRealCol] : nullptr;
}

CNvxReportViewItem* CNvxReportView::GetRealItem(UINT nRealItem) const {
  return nRealItem < m_vecRealItems.size() ? m_vecRealItems[nRealItem] : nullptr;
}

int CNvxReportView::GetRealColAlignment(UINT nRealCol) const {
  const CNvxReportViewCol* col = GetRealCol(nRealCol);
  return col ? col->GetAlignment() : -1;
}

// Screen columns number the visible columns in real order, wherever the user has dragged them; the
// dragged place is kept in m_nOrder. With four real columns and column 1 hidden, m_vecScreenCols
// is {0, 2, 3}, so screen column 1 is real column 2.
UINT CNvxReportView::ScreenColToReal(UINT nScreenCol) const {
  return nScreenCol < m_vecScreenCols.size() ? m_vecScreenCols[nScreenCol] : kNone;
}

// Counts the visible columns before this one, from the real columns and not from m_vecScreenCols,
// so the answer is right even before UpdateScreenCols has run. With bEvenIfHidden a hidden column
// gets the place it would take: if columns 0, 2 and 3 are visible, hidden column 1 gives 1.
UINT CNvxReportView::RealColToScreen(UINT nRealCol, BOOL bEvenIfHidden) const {
  const CNvxReportViewCol* col = GetRealCol(nRealCol);
  if (!col || (!bEvenIfHidden && !col->IsVisible())) return kNone;
  UINT before = 0;
  for (UINT real = 0; real < nRealCol; ++real)
    if (m_vecRealCols[real]->IsVisible()) ++before;
  return before;
}

UINT CNvxReportView::ScreenItemToReal(UINT nScreenItem) const {
  return nScreenItem < m_vecScreenItems.size() ? m_vecScreenItems[nScreenItem] : kNone;
}

// A linear search, so the cost grows with the number of shown items. A visible item that was added
// but not yet displayed also gives kNone.
UINT CNvxReportView::RealItemToScreen(UINT nRealItem) const {
  const CNvxReportViewItem* item = GetRealItem(nRealItem);
  if (!item || !item->IsVisible()) return kNone;
  const auto at = std::find(m_vecScreenItems.begin(), m_vecScreenItems.end(), nRealItem);
  return at == m_vecScreenItems.end() ? kNone : static_cast<UINT>(at - m_vecScreenItems.begin());
}

// Keeps one result for each input, with kNone for a screen item out of range, so both vectors stay
// in step. They must be two different vectors, because the output is cleared before the input is
// read.
void CNvxReportView::ScreenItemsToReal(const std::vector<UINT>& screen, std::vector<UINT>& real) const {
  real.clear();
  for (UINT s : screen) real.push_back(ScreenItemToReal(s));
}

// Hidden items are left out, so the result can be shorter than the input and positions in the two
// vectors need not match. CompleteItemFromReal keeps such items, paired with kNone.
void CNvxReportView::RealItemsToScreen(const std::vector<UINT>& real, std::vector<UINT>& screen) const {
  screen.clear();
  for (UINT r : real)
    if (const UINT s = RealItemToScreen(r); s != kNone) screen.push_back(s);
}

UINT CNvxReportView::GetFirstRealItemOnScreen() const { return m_vecScreenItems.empty() ? kNone : m_vecScreenItems.front(); }
UINT CNvxReportView::GetLastRealItemOnScreen() const { return m_vecScreenItems.empty() ? kNone : m_vecScreenItems.back(); }
UINT CNvxReportView::GetFocusedRealItem() const { return ScreenItemToReal(GetFocusedItem()); }

CNvxPtrSmart<CNvxDocument> CNvxReportView::GetRealItemDocument(UINT nRealItem) {
  CNvxReportViewItem* item = GetRealItem(nRealItem);
  return item ? item->OnGetItemDocument(nRealItem) : CNvxPtrSmart<CNvxDocument>();
}

void CNvxReportView::CompleteItemFromScreen(const std::vector<UINT>& screen, std::vector<COMPLETE_ITEM>& items) const {
  items.resize(screen.size());
  for (std::size_t i = 0; i < screen.size(); ++i) items[i] = COMPLETE_ITEM{ScreenItemToReal(screen[i]), screen[i]};
}

void CNvxReportView::CompleteItemFromReal(const std::vector<UINT>& real, std::vector<COMPLETE_ITEM>& items) const {
  items.resize(real.size());
  for (std::size_t i = 0; i < real.size(); ++i) items[i] = COMPLETE_ITEM{real[i], RealItemToScreen(real[i])};
}

// Without item images the answer is FALSE whatever was stored. Real column 0 shows its image while
// it is the first screen column, even against a stored FALSE; for other columns a missing entry
// means no image.
BOOL CNvxReportView::ShowRealItemImage(UINT nRealCol) const {
  if (!GetItemImages()) return FALSE;
  if (nRealCol == 0 && RealColToScreen(0) == 0) return TRUE;
  const auto at = m_mapShowRealItemImage.find(nRealCol);
  return at != m_mapShowRealItemImage.end() && at->second;
}

void CNvxReportView::ShowRealItemImage(UINT nRealCol, BOOL show) {
  if (GetItemImages()) m_mapShowRealItemImage[nRealCol] = show;
}

BOOL CNvxReportView::ShowItemImage(UINT nScreenCol) const {
  if (nScreenCol == 0) return GetItemImages();
  return ShowRealItemImage(ScreenColToReal(nScreenCol));
}

BOOL CNvxReportView::GetExcludeRealColFromViewHide(UINT nRealCol) const {
  const auto at = m_mapExcludeRealColFromViewHide.find(nRealCol);
  return at != m_mapExcludeRealColFromViewHide.end() && at->second;
}

void CNvxReportView::SetExcludeRealColFromViewHide(UINT nRealCol, BOOL exclude) {
  m_mapExcludeRealColFromViewHide[nRealCol] = exclude;
}

// Filling the model.

BOOL CNvxReportView::AddRealCols(const std::vector<CString>& labels, const std::vector<UINT>* alignments,
                                 const std::vector<UINT>* widths, const std::vector<int>* hidden) {
  // Columns can be set up this way once; CleanupRealCols has to empty the view before a second
  // call can succeed.
  if (!m_vecRealCols.empty() || !m_vecScreenCols.empty() || !m_vecScreenItems.empty()) return FALSE;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    // The parallel vectors may be missing or shorter than the labels: a column without an entry
    // gets alignment 0, width 50 and is shown. An entry that would hide column 0 is ignored, since
    // the first column has to stay on the screen.
    int alignment = 0, width = 50;
    BOOL hide = FALSE;
    if (alignments && i < alignments->size()) alignment = static_cast<int>((*alignments)[i]);
    if (widths && i < widths->size()) width = static_cast<int>((*widths)[i]);
    if (hidden && i > 0 && i < hidden->size()) hide = (*hidden)[i] != 0;
    m_vecRealCols.push_back(new CNvxReportViewCol(this, hide, labels[i], alignment, width));
  }
  DisplayRealCols(TRUE);
  return TRUE;
}

BOOL CNvxReportView::AddRealCols(const char* const* labels, const UINT* alignments, const UINT* widths, const int* hidden) {
  std::vector<CString> texts;
  // A null pointer or an empty string ends the labels: "Name", "Size", "" gives two columns. The
  // other arrays carry no length of their own, so each one passed must hold at least as many
  // entries as there are labels.
  for (std::size_t i = 0; labels && labels[i] && *labels[i]; ++i) texts.emplace_back(labels[i]);
  std::vector<UINT> a, w;
  std::vector<int> h;
  if (alignments) a.assign(alignments, alignments + texts.size());
  if (widths) w.assign(widths, widths + texts.size());
  if (hidden) h.assign(hidden, hidden + texts.size());
  return AddRealCols(texts, alignments ? &a : nullptr, widths ? &w : nullptr, hidden ? &h : nullptr);
}

BOOL CNvxReportView::AddRealCols(HINSTANCE module, const std::vector<UINT>& labelIds, const std::vector<UINT>* alignments,
                                 const std::vector<UINT>* widths, const std::vector<int>* hidden) {
  std::vector<CString> texts;
  for (UINT id : labelIds) {
    CString text;
    NvxLoadString(module, id, text);
    texts.push_back(text);
  }
  return AddRealCols(texts, alignments, widths, hidden);
}

BOOL CNvxReportView::AddRealCols(HINSTANCE module, const UINT* labelIds, const UINT* alignments, const UINT* widths,
                                 const int* hidden) {
  std::vector<UINT> ids;
  // An id of 0 ends the list, and the parallel arrays must be at least as long as the ids before
  // it.
  for (std::size_t i = 0; labelIds && labelIds[i] != 0; ++i) ids.push_back(labelIds[i]);
  std::vector<UINT> a, w;
  std::vector<int> h;
  if (alignments) a.assign(alignments, alignments + ids.size());
  if (widths) w.assign(widths, widths + ids.size());
  if (hidden) h.assign(hidden, hidden + ids.size());
  return AddRealCols(module, ids, alignments ? &a : nullptr, widths ? &w : nullptr, hidden ? &h : nullptr);
}

BOOL CNvxReportView::AddRealColsFromMenu(HINSTANCE module, UINT nMenuId, const std::vector<UINT>* alignments,
                                         const std::vector<UINT>* widths, const std::vector<int>* hidden) {
  if (!module || nMenuId == 0) return FALSE;
  CMenu menu;
  NvxSetResourceHandle(module);
  const BOOL loaded = menu.LoadMenu(nMenuId);
  // The resource handle is put back before the result is tested, so a failed load does not leave
  // the module's handle set.
  NvxRestoreResourceHandle();
  if (!loaded) return FALSE;
  std::vector<CString> labels;
  for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
    std::string label;
    menu.GetMenuString(static_cast<UINT>(i), label, MF_BYPOSITION);
    // The first doubled ampersand, the menu's way to write a literal one, becomes single: "Cost &&
    // Tax" gives the label "Cost & Tax".
    if (const auto at = label.find("&&"); at != std::string::npos) label.erase(at, 1);
    labels.push_back(label);
  }
  if (!AddRealCols(labels, alignments, widths, hidden)) return FALSE;
  // The columns get menus of their own only when the first top-level popup itself starts with a
  // popup. Column i then uses the popup at position i, or the one at position 0 if there is none
  // at i.
  const CMenu* first = menu.GetSubMenu(0);
  if (first && first->GetSubMenu(0))
    for (UINT i = 0; i < m_vecRealCols.size(); ++i)
      m_vecRealCols[i]->SetMenu(module, nMenuId, menu.GetSubMenu(static_cast<int>(i)) ? static_cast<int>(i) : 0);
  return TRUE;
}

void CNvxReportView::AddRealCol(CNvxReportViewCol* pCol) {
  if (!pCol) return;
  // Ownership passes even on refusal: while items are shown the column is deleted here, so the
  // caller must not use the pointer after the call. A column that is accepted reaches the list
  // only through DisplayRealCols.
  if (!m_vecScreenItems.empty()) {
    delete pCol;
    return;
  }
  m_vecRealCols.push_back(pCol);
}

// Changes the model alone. The item appears with the next DisplayRealItems, which suits filling in
// bulk; AppendRealItem is the way to add to a list that is already shown.
void CNvxReportView::AddRealItem(CNvxReportViewItem* pItem) {
  if (pItem) m_vecRealItems.push_back(pItem);
}

void CNvxReportView::AppendRealItem(CNvxReportViewItem* pItem, BOOL bNotify) {
  if (!pItem) return;
  const UINT real = static_cast<UINT>(m_vecRealItems.size());
  // The item must be in m_vecRealItems before GetInsertPos runs, because the comparison looks both
  // items up there by real index. A hidden item joins the model too, but its position is reported
  // as kNone.
  m_vecRealItems.push_back(pItem);
  UINT position = kNone;
  if (pItem->IsVisible()) {
    position = GetInsertPos(real);
    InsertScreenItem(position, real);
    // Held and restored around the new count, so that a row added anywhere in the list does not
    // move the scroll position.
    HoldVScroll();
    SetListItemCount();
    RestoreVScroll();
    InvalidateList();
  }
  if (bNotify) OnAppendRealItem(real, position);
}

void CNvxReportView::InsertScreenItem(UINT position, UINT nRealItem) {
  m_vecScreenItems.insert(m_vecScreenItems.begin() + std::min<std::size_t>(position, m_vecScreenItems.size()), nRealItem);
}

void CNvxReportView::DeleteScreenItem(UINT position) {
  if (position < m_vecScreenItems.size()) m_vecScreenItems.erase(m_vecScreenItems.begin() + position);
}

// In an unsorted list showing real items 0, 2 and 5, item 3 gets position 2. The result holds only
// while m_vecScreenItems really is in the order of the sort state.
UINT CNvxReportView::GetInsertPos(UINT nRealItem) const {
  // The screen is ordered by LessBySortState (real order while unsorted), a strict total
  // order: the first item the new one goes before is found by halving.
  const auto at = std::upper_bound(m_vecScreenItems.begin(), m_vecScreenItems.end(), nRealItem,
                                   [this](UINT item, UINT other) { return LessBySortState(item, other) != FALSE; });
  return static_cast<UINT>(at - m_vecScreenItems.begin());
}

// A key of kNone ends the key list early. Items equal in all the keys fall back to their real
// index, in the direction of the first key: equal items 1 and 4 stand as 1, 4 when it ascends and
// as 4, 1 when it descends. Two different items therefore never compare as equal.
BOOL CNvxReportView::LessBySortState(UINT a, UINT b) const {
  if (m_vecRealSortState.empty()) return a < b;
  const CNvxReportViewItem* first = m_vecRealItems[a];
  const CNvxReportViewItem* second = m_vecRealItems[b];
  for (const SORT_STATE_REALCOL& key : m_vecRealSortState) {
    if (key.nRealCol == kNone) break;
    const int c = first->OnCompareItem(second, key.nRealCol);
    if (c != 0) return key.bAscending ? c < 0 : c > 0;
  }
  return m_vecRealSortState.front().bAscending ? a < b : a > b;
}

// The shown items in the order of the sort state. The sort works on each item's address next
// to its real index, so a comparison reaches both items without a look-up in the real items.
void CNvxReportView::SortScreenItems() {
  if (m_vecRealSortState.empty()) {
    // Without a sort state the order is the real one, the same rule as in LessBySortState.
    std::sort(m_vecScreenItems.begin(), m_vecScreenItems.end());
    return;
  }
  std::vector<UINT> columns;
  for (const SORT_STATE_REALCOL& key : m_vecRealSortState) {
    if (key.nRealCol == kNone) break;
    columns.push_back(key.nRealCol);
  }
  std::vector<BOOL> ascending;
  for (size_t k = 0; k < columns.size(); ++k) ascending.push_back(m_vecRealSortState[k].bAscending);
  const BOOL firstAscending = m_vecRealSortState.front().bAscending;
  struct Entry {
    const CNvxReportViewItem* item;
    UINT real;
  };
  std::vector<Entry> entries;
  entries.reserve(m_vecScreenItems.size());
  for (UINT real : m_vecScreenItems) entries.push_back(Entry{m_vecRealItems[real], real});
  // This must rank items exactly as LessBySortState does, or GetInsertPos would search by halving
  // in a list ordered by another rule. OnCompareItem has to be consistent between items, since
  // std::sort requires a strict weak ordering.
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    for (size_t k = 0; k < columns.size(); ++k) {
      const int c = a.item->OnCompareItem(b.item, columns[k]);
      if (c != 0) return ascending[k] ? c < 0 : c > 0;
    }
    return firstAscending ? a.real < b.real : a.real > b.real;
  });
  for (size_t i = 0; i < entries.size(); ++i) m_vecScreenItems[i] = entries[i].real;
}

void CNvxReportView::SetListItemCount() {
  // The flag keeps the list from repainting everything for a new count, so the callers follow with
  // InvalidateList. Before the window exists there is nothing to tell.
  if (m_pListCtrl->m_hWnd) m_pListCtrl->SetItemCountEx(static_cast<int>(m_vecScreenItems.size()), LVSICF_NOINVALIDATEALL);
}

void CNvxReportView::InvalidateList() {
  if (QAbstractItemView* items = m_pListCtrl->itemView()) items->viewport()->update();
}

void CNvxReportView::InvalidateScreenItem(UINT nScreenItem) {
  RECT bounds{};
  QAbstractItemView* items = m_pListCtrl->itemView();
  // In a list view the bounds of sub-item 0 span the whole row, so this repaints all its cells.
  if (items && m_pListCtrl->GetSubItemRect(static_cast<int>(nScreenItem), 0, LVIR_BOUNDS, bounds))
    items->viewport()->update(QRect(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top));
}

// Showing and removing columns.

void CNvxReportView::DisplayRealCols(BOOL bNotify) {
  // Runs once per set of columns, and before the first real item is added; otherwise it does
  // nothing.
  if (!m_vecScreenCols.empty() || !m_vecRealItems.empty() || m_vecRealCols.empty()) return;
  const UINT count = GetRealColumns();
  if (m_bSerializeColOrder) {
    std::vector<int> order;
    LoadColOrder(order);
    // A column beyond the end of the stored order keeps its own real index as its place.
    for (UINT r = 0; r < count; ++r) m_vecRealCols[r]->m_nOrder = r < order.size() ? order[r] : static_cast<int>(r);
  } else {
    for (UINT r = 0; r < count; ++r) m_vecRealCols[r]->m_nOrder = static_cast<int>(r);
  }
  std::vector<int> widths;
  if (m_bSerializeColWidthAndHidden && LoadColWidthAndHidden(widths)) {
    BOOL first = TRUE;
    // Stored values: -2 leaves the column as it is, -1 hides it, a lower value hides it and keeps
    // the width, and 0 or more is the width of a shown column. So 120, -1, -80, 60 gives column 0
    // width 120, hides column 1, hides column 2 with width 80 and shows column 3 at 60, even if it
    // was hidden by default.
    for (UINT r = 0; r < count && r < widths.size(); ++r) {
      CNvxReportViewCol* col = m_vecRealCols[r];
      const int v = widths[r];
      if (v == -2) continue;
      // The first column that has a stored value ignores -1, so that value cannot take away the
      // leading column.
      if (first) {
        first = FALSE;
        if (v == -1) continue;
      }
      if (v == -1) {
        col->HideCol(TRUE, FALSE);
      } else if (v >= 0 && !col->IsHidden()) {
        col->m_nWidth = v;
      } else {
        col->m_bHidden = v < 0;
        col->m_nWidth = std::abs(v);
      }
    }
  }
  SetUnsortedState();
  RefreshHeaderSortedState();
  UINT s = 0;
  int x = 0;
  std::vector<std::pair<int, UINT>> orders;
  for (UINT r = 0; r < count; ++r) {
    CNvxReportViewCol* col = m_vecRealCols[r];
    if (col->IsDeleted()) continue;
    // A FALSE from OnInsertRealCol rejects the column, which is then deleted. If DeleteCol
    // refuses, the column is shown after all.
    if (bNotify && !OnInsertRealCol(r, s) && col->DeleteCol(TRUE)) continue;
    if (!col->IsVisible()) continue;
    if (m_pListCtrl->m_hWnd) m_pListCtrl->InsertColumn(static_cast<int>(s), col->m_strLabel, col->m_nAlignment, col->m_nWidth);
    col->m_nLeft = x;
    x += col->m_nWidth;
    orders.emplace_back(col->m_nOrder, s);
    ++s;
  }
  // Columns are placed from left to right, so a later move does not disturb those already set.
  // Stored places 2, 0, 1 move column 1 to place 0, column 2 to place 1 and column 0 to place 2.
  // The sort is stable, so columns with equal places keep their real order.
  std::stable_sort(orders.begin(), orders.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t k = 0; k < orders.size(); ++k)
    MoveColumn(orders[k].second, static_cast<UINT>(k));
  // This comes before HoldAllColInfos, which looks the columns up by screen number and then
  // records where the list really put them.
  UpdateScreenCols();
  m_bHorzScrollPosValid = FALSE;
  HoldAllColInfos();
}

void CNvxReportView::MoveColumn(UINT nScreenCol, UINT position) {
  const BOOL old = m_bOwnColumnMove;
  m_bOwnColumnMove = TRUE;
  m_pListCtrl->SetColumnOrder(static_cast<int>(nScreenCol), static_cast<int>(position));
  // The old value is put back instead of FALSE, so a move made within another one does not end the
  // mark too early.
  m_bOwnColumnMove = old;
}

void CNvxReportView::UpdateScreenCols() {
  m_vecScreenCols.clear();
  for (UINT r = 0; r < m_vecRealCols.size(); ++r)
    if (m_vecRealCols[r]->IsVisible()) m_vecScreenCols.push_back(r);
}

// Reads the header from left to right and records place, left edge and width. If screen columns 0
// and 1 are 50 and 80 wide and 1 stands first, column 1 gets left 0 and column 0 gets left 80.
// OnGetDispInfo uses these values to skip cells out of sight, so call this after a change of
// order, width or visibility. Columns not in the header keep their last values.
void CNvxReportView::HoldAllColInfos() {
  QHeaderView* header = m_pListCtrl->treeView() ? m_pListCtrl->treeView()->header() : nullptr;
  if (!header) return;
  int left = 0;
  for (int p = 0; p < header->count(); ++p) {
    const int c = header->logicalIndex(p);
    CNvxReportViewCol* col = GetCol(static_cast<UINT>(c));
    if (!col) continue;
    col->m_nOrder = p;
    col->m_nLeft = left;
    col->m_nWidth = m_pListCtrl->GetColumnWidth(c);
    left += col->m_nWidth;
  }
}

// Takes the present state as the defaults that ResetColumnSettings goes back to, so call it once
// the columns are as they should be by default.
void CNvxReportView::HoldRealColsDefaults() {
  for (CNvxReportViewCol* col : m_vecRealCols) {
    col->m_bHiddenDefault = col->m_bHidden;
    col->m_nWidthDefault = col->m_nWidth;
  }
}

void CNvxReportView::CleanupRealCols() {
  // Shown rows need their columns, so CleanupRealItems has to run first.
  if (!m_vecScreenItems.empty()) return;
  for (CNvxReportViewCol* col : m_vecRealCols) delete col;
  m_vecRealCols.clear();
  // The count is taken before the vector is cleared. Deleting column 0 that many times empties the
  // list, because the remaining columns move down after each deletion.
  const std::size_t shown = m_vecScreenCols.size();
  m_vecScreenCols.clear();
  if (m_pListCtrl->m_hWnd)
    for (std::size_t i = 0; i < shown; ++i) m_pListCtrl->DeleteColumn(0);
  SetUnsortedState();
  RefreshHeaderSortedState();
}

// Showing and removing items.

void CNvxReportView::DisplayRealItems(BOOL bNotify) {
  // Does nothing while items are shown; call CleanupRealItems first to fill the list anew.
  if (!m_vecScreenItems.empty()) return;
  SetUnsortedState();
  RefreshHeaderSortedState();
  if (bNotify) OnDisplayItemsBegin(GetRealItemCount());
  for (UINT r = 0; r < m_vecRealItems.size(); ++r)
    if (m_vecRealItems[r]->IsVisible()) m_vecScreenItems.push_back(r);
  SetListItemCount();
  InvalidateList();
  std::vector<SORT_STATE_REALCOL> stored;
  if (m_bSerializeSortState && LoadSortState(stored) && !stored.empty()) {
    // The stored sort is used only if the column of each key still exists and is visible.
    // Otherwise the items stay in real order.
    const bool shown = std::all_of(stored.begin(), stored.end(), [this](const SORT_STATE_REALCOL& key) {
      const CNvxReportViewCol* col = GetRealCol(key.nRealCol);
      return col && col->IsVisible();
    });
    if (shown) SortList(stored);
  }
  // Scrolling comes after the count and the sort, because the list can go back to a held position
  // only once it has its rows.
  if (m_lAutoRestore & 1) RestoreVScroll();
  if (m_lAutoRestore & 2) RestoreHScroll();
  if (bNotify) OnDisplayItemsEnd(GetScreenItemCount());
}

void CNvxReportView::CleanupRealItems(BOOL bNotify) {
  // The position must be read while rows still exist. When nothing is shown the hold is skipped,
  // so a second cleanup in a row does not overwrite the held position with 0.
  if (m_pListCtrl->m_hWnd && !m_vecScreenItems.empty()) {
    if (m_lAutoRestore & 1) HoldVScroll();
    if (m_lAutoRestore & 2) HoldHScroll();
  }
  for (CNvxReportViewItem* item : m_vecRealItems) delete item;
  m_vecRealItems.clear();
  m_vecScreenItems.clear();
  SetListItemCount();
  InvalidateList();
  SetUnsortedState();
  RefreshHeaderSortedState();
  if (bNotify) OnCleanupRealItems();
}

// Scroll keeping.

void CNvxReportView::HoldVScroll() {
  RECT bounds{};
  // Stays 0 for an empty list or one whose first row cannot be measured, and RestoreVScroll then
  // leaves the list where it is.
  m_nHeldVScroll = 0;
  if (m_vecScreenItems.empty() || !m_pListCtrl->GetSubItemRect(0, 0, LVIR_BOUNDS, bounds)) return;
  m_nHeldVScroll = m_pListCtrl->GetScrollPos(1);
}

BOOL CNvxReportView::RestoreVScroll() {
  if (m_nHeldVScroll <= 0) return TRUE;
  const int now = m_pListCtrl->GetScrollPos(1);
  // Scroll takes a distance, not a position: held at 120 and now at 30, the list moves by 90.
  m_pListCtrl->Scroll(0, m_nHeldVScroll - now);
  if (!m_bSuppressScrollNotifications) OnScrolledVert();
  return TRUE;
}

void CNvxReportView::HoldHScroll() {
  RECT bounds{};
  m_nHeldHScroll = 0;
  if (m_vecScreenItems.empty() || !m_pListCtrl->GetSubItemRect(0, 0, LVIR_BOUNDS, bounds)) return;
  // The left edge of the first row goes negative as the list scrolls right, so an edge at -40 is
  // held as 40.
  m_nHeldHScroll = -bounds.left;
}

BOOL CNvxReportView::RestoreHScroll() {
  if (m_nHeldHScroll <= 0) return TRUE;
  RECT bounds{};
  const int left = m_pListCtrl->GetSubItemRect(0, 0, LVIR_BOUNDS, bounds) ? bounds.left : 0;
  // The left edge is zero or negative, so adding it gives the distance still to go: held 40 with
  // the edge now at -15 scrolls by 25.
  m_pListCtrl->Scroll(m_nHeldHScroll + left, 0);
  // The cached offset no longer fits, and this makes OnGetDispInfo read it again before it decides
  // which cells are in sight.
  m_bHorzScrollPosValid = FALSE;
  if (!m_bSuppressScrollNotifications) OnScrolledHorz();
  return TRUE;
}

// Sorting.

void CNvxReportView::SetUnsortedState() {
  m_vecRealSortState.clear();
  m_vecSortState.clear();
}

void CNvxReportView::RefreshHeaderSortedState() {
  if (!m_pHeaderCtrl->m_hWnd) return;
  if (m_vecRealSortState.empty())
    m_pHeaderCtrl->NoSort();
  else {
    std::vector<CNvxHeaderCtrlSort::SORT_COL> marks;
    for (const NvxSortKey& key : m_vecSortState) marks.push_back({key.column, key.ascending});
    m_pHeaderCtrl->SetSortColumns(marks);
  }
}

void CNvxReportView::HideHeaderSortedState() {
  if (m_pHeaderCtrl->m_hWnd) m_pHeaderCtrl->NoSort();
}

void CNvxReportView::SortList(const std::vector<SORT_STATE_REALCOL>& state) {
  // Too many keys leave the present sort untouched. An empty state is allowed and brings back the
  // real order.
  if (state.size() > kNvxMaxSortKeys) return;
  CNvxWaitCursor wait;
  m_vecRealSortState = state;
  m_vecSortState.clear();
  // A key whose column is hidden gets kNone as its screen column; the sort itself still uses it
  // through the real column.
  for (const SORT_STATE_REALCOL& key : state) m_vecSortState.push_back(NvxSortKey{RealColToScreen(key.nRealCol, FALSE), key.bAscending});
  RefreshHeaderSortedState();
  // Taken as a real item before the sort, because row numbers change with it. If the focused item
  // moves from row 2 to row 5, the focus goes to row 5.
  const UINT focused = GetFocusedRealItem();
  SortScreenItems();
  InvalidateList();
  if (focused != kNone) FocusItem(RealItemToScreen(focused), TRUE);
  OnSortOrderChanged();
}

void CNvxReportView::SortList(const std::vector<SORT_STATE_SCREENCOL>& keys) {
  std::vector<SORT_STATE_REALCOL> state;
  for (const SORT_STATE_SCREENCOL& key : keys) state.push_back(SORT_STATE_REALCOL{ScreenColToReal(key.column), key.ascending});
  SortList(state);
}

void CNvxReportView::OnHeaderClick(UINT nScreenCol) { OnHeaderClick(ScreenColToReal(nScreenCol), nScreenCol); }

void CNvxReportView::OnHeaderClick(UINT nRealCol, UINT) {
  if (!GetRealCol(nRealCol)) return;
  // A click replaces the whole sort state by one ascending key. Only when this column was already
  // the sole key does its direction flip, so clicking again and again alternates.
  std::vector<SORT_STATE_REALCOL> state{SORT_STATE_REALCOL{nRealCol, TRUE}};
  if (m_vecRealSortState.size() == 1 && m_vecRealSortState.front().nRealCol == nRealCol)
    state.front().bAscending = !m_vecRealSortState.front().bAscending;
  SortList(state);
  if (m_bSerializeSortState) StoreSortState();
}

// Columns.

void CNvxReportView::SortStateWithoutColumn(UINT nRealCol, UINT nScreenCol) {
  // A key column leaving the screen leaves the items in their order, unsorted.
  const bool isKey = std::any_of(m_vecRealSortState.begin(), m_vecRealSortState.end(),
                                 [nRealCol](const SORT_STATE_REALCOL& key) { return key.nRealCol == nRealCol; });
  if (isKey) SetUnsortedState();
  // Keys to the right of the removed column move down by one: with screen column 1 gone, a key on
  // 3 is now on 2. If the column was a key itself the vector is already empty.
  for (NvxSortKey& key : m_vecSortState)
    if (key.column != kNone && key.column > nScreenCol) --key.column;
}

BOOL CNvxReportView::HideRealColInternal(UINT nRealCol, BOOL bHide, BOOL bNotify) {
  CNvxReportViewCol* col = GetRealCol(nRealCol);
  // The negations turn both flags into plain truth values, so asking for the state the column
  // already has is refused whatever nonzero value the caller passes.
  if (!col || col->IsDeleted() || !col->IsHidden() == !bHide) return FALSE;
  const UINT s = RealColToScreen(nRealCol, TRUE);
  // The first screen column cannot be hidden, nor can a hidden column be shown if it would become
  // the first.
  if (s == 0) return FALSE;
  if (!m_bSuppressHideNotifications && bNotify && !OnHideRealCol(nRealCol, s, bHide)) return FALSE;
  if (!col->HideCol(bHide, bNotify)) return FALSE;
  // The marks are taken off before the columns shift and set again at the end, once m_vecSortState
  // has the new numbers.
  HideHeaderSortedState();
  if (!bHide) {
    // A width below 1 would leave the column impossible to see although it counts as shown.
    if (col->m_nWidth < 1) col->m_nWidth = 10;
    if (m_pListCtrl->m_hWnd) {
      m_pListCtrl->InsertColumn(static_cast<int>(s), col->m_strLabel, col->m_nAlignment, col->m_nWidth);
      // A fresh column goes to the place that matches its screen number, even if others have been
      // dragged.
      MoveColumn(s, s);
    }
    for (NvxSortKey& key : m_vecSortState)
      if (key.column != kNone && key.column >= s) ++key.column;
  } else {
    if (m_pListCtrl->m_hWnd) {
      // The user may have changed the width, so it is read from the list before the column goes;
      // showing the column again uses it.
      col->m_nWidth = m_pListCtrl->GetColumnWidth(static_cast<int>(s));
      m_pListCtrl->DeleteColumn(static_cast<int>(s));
    }
    SortStateWithoutColumn(nRealCol, s);
  }
  RefreshHeaderSortedState();
  return TRUE;
}

BOOL CNvxReportView::HideRealCol(UINT nRealCol, BOOL bHide, BOOL bNotify) {
  if (!HideRealColInternal(nRealCol, bHide, bNotify)) return FALSE;
  const CNvxReportViewCol* col = m_vecRealCols[nRealCol];
  // RefreshAllItems drops held texts only if a shown column holds them, so those of a hidden
  // column may be out of date and are fetched again.
  if (!bHide && col->m_bHoldItemText) InvalidateHeldTextSlot(col->m_nHoldIndex);
  // HideRealColInternal leaves these two updates to its callers, in this order.
  UpdateScreenCols();
  HoldAllColInfos();
  if (bHide && m_pHeaderCtrl->headerView()) m_pHeaderCtrl->headerView()->viewport()->update();
  return TRUE;
}

UINT CNvxReportView::HideAllCols(BOOL bHide, BOOL bRespectExclusion, BOOL bNotify) {
  // Fixed before the loop, so the column that leads the screen at the start is the one left alone.
  // The result counts the columns that really changed; a refusal by a hook is passed over.
  const UINT first = ScreenColToReal(0);
  UINT changed = 0;
  for (UINT r = 0; r < m_vecRealCols.size(); ++r) {
    const CNvxReportViewCol* col = m_vecRealCols[r];
    if (r == first || col->IsDeleted() || (bRespectExclusion && GetExcludeRealColFromViewHide(r)) || !col->IsHidden() == !bHide)
      continue;
    if (!HideRealColInternal(r, bHide, bNotify)) continue;
    ++changed;
    if (!bHide && col->m_bHoldItemText) InvalidateHeldTextSlot(col->m_nHoldIndex);
    UpdateScreenCols();
  }
  UpdateScreenCols();
  HoldAllColInfos();
  if (bHide && m_pHeaderCtrl->headerView()) m_pHeaderCtrl->headerView()->viewport()->update();
  return changed;
}

BOOL CNvxReportView::DeleteRealCol(UINT nRealCol, BOOL bNotify) {
  CNvxReportViewCol* col = GetRealCol(nRealCol);
  if (!col || col->IsDeleted()) return FALSE;
  const UINT s = RealColToScreen(nRealCol, FALSE);
  // The first screen column cannot be deleted. A hidden column gives kNone here and passes, so
  // only its model state changes.
  if (s == 0) return FALSE;
  if (bNotify && !OnDeleteRealCol(nRealCol, s)) return FALSE;
  // Read before DeleteCol changes the column. The object stays in m_vecRealCols until cleanup, so
  // the real indices of the other columns do not shift.
  const BOOL shown = col->IsVisible();
  if (!col->DeleteCol(bNotify)) return FALSE;
  if (shown) {
    if (m_pListCtrl->m_hWnd) m_pListCtrl->DeleteColumn(static_cast<int>(s));
    SortStateWithoutColumn(nRealCol, s);
    UpdateScreenCols();
    RefreshHeaderSortedState();
  }
  HoldAllColInfos();
  return TRUE;
}

void CNvxReportView::ResetColumnSettings() {
  const BOOL stopped = StopWindowUpdate();
  for (UINT r = 0; r < m_vecRealCols.size(); ++r) {
    const CNvxReportViewCol* col = m_vecRealCols[r];
    if (col->IsDeleted()) continue;
    // Visibility comes before width, because SetRealColWidth sets a shown column in the list but
    // only stores the width of a hidden one. Where the visibility already matches, HideRealCol
    // just returns FALSE.
    HideRealCol(r, col->m_bHiddenDefault, TRUE);
    SetRealColWidth(r, col->m_nWidthDefault);
  }
  // Moving the columns in rising order brings back the real order from left to right.
  for (UINT s = 0; s < m_vecScreenCols.size(); ++s) MoveColumn(s, s);
  HoldAllColInfos();
  if (!stopped) ContinueWindowUpdate(TRUE);
}

BOOL CNvxReportView::SetRealColWidth(UINT nRealCol, int width) {
  CNvxReportViewCol* col = GetRealCol(nRealCol);
  if (!col) return FALSE;
  if (!col->IsVisible()) {
    // These two values are refused for a column off the screen, since the stored width has to be
    // usable when the column is shown. Other widths are kept for that moment.
    if (width == -1 || width == -2) return FALSE;
    col->m_nWidth = width;
    return TRUE;
  }
  return SetColumnWidth(RealColToScreen(nRealCol), width);
}

int CNvxReportView::GetRealColMaxWidth(UINT nRealCol) const {
  const UINT s = RealColToScreen(nRealCol);
  return s == kNone ? -1 : static_cast<int>(GetColMaxWidth(s));
}

BOOL CNvxReportView::EnsureRealItemVisible(UINT nRealItem, UINT nRealCol) {
  const UINT item = RealItemToScreen(nRealItem);
  if (item == kNone) return FALSE;
  // Passing kNone as the column asks for the row alone, while naming a column that is not on the
  // screen fails.
  const UINT col = nRealCol == kNone ? kNone : RealColToScreen(nRealCol);
  if (nRealCol != kNone && col == kNone) return FALSE;
  return EnsureItemVisible(item, col);
}

BOOL CNvxReportView::EnsureRealColVisible(UINT nRealCol) {
  const UINT col = RealColToScreen(nRealCol);
  return col == kNone ? FALSE : EnsureColVisible(col);
}

BOOL CNvxReportView::SetRealColHoldItemText(UINT nRealCol, BOOL hold) {
  CNvxReportViewCol* col = GetRealCol(nRealCol);
  // Held texts are stored by slot and the slots are renumbered below, so this is refused once
  // items exist. If columns 0, 2 and 3 of four hold their texts, the slots are 0, -1, 1, 2.
  if (!col || !m_vecRealItems.empty()) return FALSE;
  col->m_bHoldItemText = hold;
  int slot = 0;
  for (CNvxReportViewCol* each : m_vecRealCols) each->m_nHoldIndex = each->m_bHoldItemText ? slot++ : -1;
  return TRUE;
}

void CNvxReportView::RefreshRealColLabel(UINT nRealCol) {
  const UINT s = RealColToScreen(nRealCol);
  // A hidden column needs nothing here: its label and alignment are passed along when it is
  // inserted again.
  if (s != kNone && m_pListCtrl->m_hWnd) m_pListCtrl->SetColumnText(static_cast<int>(s), m_vecRealCols[nRealCol]->m_strLabel);
}
void CNvxReportView::RefreshColLabel(UINT nScreenCol) { RefreshRealColLabel(ScreenColToReal(nScreenCol)); }
void CNvxReportView::RefreshAllLabels() {
  for (UINT s = 0; s < m_vecScreenCols.size(); ++s) RefreshColLabel(s);
}
void CNvxReportView::RefreshRealColAlignment(UINT nRealCol) {
  const UINT s = RealColToScreen(nRealCol);
  if (s != kNone && m_pListCtrl->m_hWnd) m_pListCtrl->SetColumnFormat(static_cast<int>(s), m_vecRealCols[nRealCol]->m_nAlignment);
}
void CNvxReportView::RefreshColAlignment(UINT nScreenCol) { RefreshRealColAlignment(ScreenColToReal(nScreenCol)); }
void CNvxReportView::RefreshAllAlignments() {
  for (UINT s = 0; s < m_vecScreenCols.size(); ++s) RefreshColAlignment(s);
}

void CNvxReportView::RefreshColLabelOf(const CNvxReportViewCol* pCol) {
  const auto at = std::find(m_vecRealCols.begin(), m_vecRealCols.end(), pCol);
  // A column that is not, or not yet, in this view is ignored.
  if (at != m_vecRealCols.end()) RefreshRealColLabel(static_cast<UINT>(at - m_vecRealCols.begin()));
}

// Cell data and held texts.

void CNvxReportView::InvalidateHeldTexts(CNvxReportViewItem* pItem) const {
  // Only the flags are cleared; the old text stays until InternalGetItemText next asks for the
  // cell and replaces it.
  for (auto& entry : pItem->m_vecHeldTexts) entry.first = FALSE;
}

void CNvxReportView::InvalidateHeldTextSlot(int slot) const {
  if (slot < 0) return;
  for (CNvxReportViewItem* item : m_vecRealItems)
    if (static_cast<std::size_t>(slot) < item->m_vecHeldTexts.size()) item->m_vecHeldTexts[slot].first = FALSE;
}

BOOL CNvxReportView::InternalGetItemText(UINT nRealCol, CNvxReportViewCol* pCol, UINT nRealItem, CNvxReportViewItem* pItem,
                                         CString& text) {
  // Without holding, the item is asked on each call and a FALSE goes back to the caller, which
  // writes "-" itself.
  if (!pCol->m_bHoldItemText || pCol->m_nHoldIndex < 0) return pItem->OnGetItemText(nRealItem, nRealCol, text);
  auto& cache = pItem->m_vecHeldTexts;
  const auto slot = static_cast<std::size_t>(pCol->m_nHoldIndex);
  // Grows to the slot needed: slot 2 in an empty vector makes three entries, all marked as not yet
  // fetched.
  if (cache.size() <= slot) cache.resize(slot + 1, std::make_pair(FALSE, CString()));
  if (!cache[slot].first) {
    CString fresh;
    // A failure is held as "-" and then counts as success, so the item is not asked again until
    // its text is invalidated.
    if (!pItem->OnGetItemText(nRealItem, nRealCol, fresh)) fresh = "-";
    cache[slot] = std::make_pair(TRUE, fresh);
  }
  text = cache[slot].second;
  return TRUE;
}

void CNvxReportView::OnGetDispInfo(NvxListDispInfo& info) {
  const UINT realItem = ScreenItemToReal(static_cast<UINT>(info.item));
  const UINT realCol = ScreenColToReal(static_cast<UINT>(info.subItem));
  CNvxReportViewItem* item = GetRealItem(realItem);
  CNvxReportViewCol* col = GetRealCol(realCol);
  if (!item || !col) {
    info.text.clear();
    info.state = 0;
    return;
  }
  if (info.mask & LVIF_TEXT) {
    info.text.clear();
    BOOL outside = FALSE;
    // Cells beyond the visible width are not fetched, which saves calls to the items. Saving,
    // arranging, printing and copying need the text of cells out of sight as well, so the test is
    // skipped for them.
    if (!m_bSaving && !m_bAutoArranging && !IsPrinting() && !IsCachingClipboard()) {
      if (!m_bHorzScrollPosValid) UpdateListCtrlScrollPosHorz();
      const int x = m_nHorzScrollPos + col->m_nLeft;
      // With a scroll offset of -200, a column at left 50 and 80 wide spans -150 to -70. That ends
      // before a client area starting at 0, so the text stays empty and the item is not asked.
      outside = x > m_rcListCtrlClient.right || x + col->m_nWidth < m_rcListCtrlClient.left;
    }
    if (!outside && !InternalGetItemText(realCol, col, realItem, item, info.text)) info.text = "-";
    // One place is kept for the terminator: a limit of 10 cuts the text to 9. A limit of 0 or less
    // means no cut.
    if (info.cchTextMax > 0 && info.text.size() > static_cast<std::size_t>(info.cchTextMax - 1))
      info.text.resize(static_cast<std::size_t>(info.cchTextMax - 1));
  }
  if ((info.mask & LVIF_IMAGE) && GetItemImages()) {
    info.image = -1;
    if (ShowRealItemImage(realCol)) {
      info.image = item->OnGetItemImage(realItem, realCol);
      // An item can return -1 or -2 to get the view's default image. In a column that shows no
      // images the value stays -1.
      if (info.image == -1 || info.image == -2) info.image = static_cast<int>(m_nDefaultItemImage);
    }
  }
  if (info.mask & LVIF_STATE) {
    info.state = item->m_nState;
    // The check mark travels in the state bits, 0x2000 for a checked row and 0x1000 for an
    // unchecked one, and only with the first cell.
    if (info.subItem == 0 && m_bShowCheckboxes) info.state |= item->CheckedFlag() ? 0x2000u : 0x1000u;
  }
}

// Serves the state bits named in OnInitialUpdate's callback mask, composed as in OnGetDispInfo and
// cut down to those asked for.
UINT CNvxReportView::GetCallbackItemState(UINT nScreenItem, UINT mask) const {
  const CNvxReportViewItem* item = GetItem(nScreenItem);
  if (!item) return 0;
  UINT state = item->m_nState;
  if (m_bShowCheckboxes) state |= item->CheckedFlag() ? 0x2000u : 0x1000u;
  return state & mask;
}

// Refresh.

void CNvxReportView::RefreshRealItem(UINT nRealItem, BOOL bNotify) {
  CNvxReportViewItem* item = GetRealItem(nRealItem);
  if (!item) return;
  // Dropped even for a hidden item, so it shows fresh texts once it is visible again.
  InvalidateHeldTexts(item);
  // If the property control is showing this very item, its row is shown anew instead of a list row
  // being repainted.
  if (m_eDisplayStyle == eDisplayItemProperties && PropertyControlRow() >= 0 &&
      ScreenItemToReal(static_cast<UINT>(PropertyControlRow())) == nRealItem) {
    ShowPropertyRow(static_cast<UINT>(PropertyControlRow()));
  } else {
    if (!item->IsVisible()) return;
    InvalidateScreenItem(RealItemToScreen(nRealItem));
  }
  if (item->IsVisible() && !m_bSuppressRefreshNotifications && bNotify) OnRefreshRealItem(nRealItem);
}

void CNvxReportView::RefreshItem(UINT nScreenItem, BOOL bNotify) {
  const UINT real = ScreenItemToReal(nScreenItem);
  CNvxReportViewItem* item = GetRealItem(real);
  if (!item) return;
  InvalidateHeldTexts(item);
  if (!m_bSuppressRefreshNotifications && bNotify) OnRefreshRealItem(real);
  InvalidateScreenItem(nScreenItem);
}

void CNvxReportView::RefreshAllItems(BOOL bNotify) {
  // Checked once up front, so that without held texts and without listeners the items need not be
  // walked at all.
  const bool holding = std::any_of(m_vecScreenCols.begin(), m_vecScreenCols.end(),
                                   [this](UINT r) { return m_vecRealCols[r]->m_bHoldItemText; });
  RefreshScreenItems(bNotify, holding);
}

void CNvxReportView::RefreshScreenItems(BOOL bNotify, bool bHeldTexts) {
  const BOOL notify = bNotify && !m_bSuppressRefreshNotifications;
  if (notify || bHeldTexts)
    for (UINT real : std::vector<UINT>(m_vecScreenItems)) {
      if (notify) OnRefreshRealItem(real);
      if (bHeldTexts) InvalidateHeldTexts(m_vecRealItems[real]);
    }
  if (m_eDisplayStyle == eDisplayItemProperties) {
    if (PropertyControlRow() >= 0) ShowPropertyRow(static_cast<UINT>(PropertyControlRow()));
    return;
  }
  InvalidateList();
}

void CNvxReportView::RefreshColItems(UINT nScreenCol, BOOL bNotify) {
  const CNvxReportViewCol* col = GetCol(nScreenCol);
  if (!col) return;
  // The column decides only whether held texts are dropped; if so, the items lose those of their
  // other columns too, and the whole list is repainted.
  RefreshScreenItems(bNotify, col->m_bHoldItemText != FALSE);
}

void CNvxReportView::RefreshRealColItems(UINT nRealCol, BOOL bNotify) {
  const UINT s = RealColToScreen(nRealCol);
  if (s != kNone) RefreshColItems(s, bNotify);
}

// Hooks that tell the listeners.

void CNvxReportView::OnDisplayItemsBegin(UINT nRealCount) {
  // The hooks from here to OnSortOrderChanged pass their number on in lParam. An override that
  // does not call the base version keeps the news from the listeners.
  SendNotificationToNotifyItems(NotifyItemDisplay, WM_NVX_REPORTVIEW_ITEM_DISPLAY_BEGIN, static_cast<LPARAM>(nRealCount));
}
void CNvxReportView::OnDisplayItemsEnd(UINT nScreenCount) {
  SendNotificationToNotifyItems(NotifyItemDisplay, WM_NVX_REPORTVIEW_ITEM_DISPLAY_END, static_cast<LPARAM>(nScreenCount));
}
void CNvxReportView::OnAppendRealItem(UINT nRealItem, UINT) {
  SendNotificationToNotifyItems(NotifyItemAppend, WM_NVX_REPORTVIEW_ITEM_APPEND, static_cast<LPARAM>(nRealItem));
}
void CNvxReportView::OnCleanupRealItems() { SendNotificationToNotifyItems(NotifyItemCleanup, WM_NVX_REPORTVIEW_ITEM_CLEANUP, 0); }
void CNvxReportView::OnRefreshRealItem(UINT nRealItem) {
  SendNotificationToNotifyItems(NotifyItemRefresh, WM_NVX_REPORTVIEW_ITEM_REFRESH, static_cast<LPARAM>(nRealItem));
}
BOOL CNvxReportView::OnHideRealItem(UINT nRealItem, UINT, BOOL bHide) {
  SendNotificationToNotifyItems(NotifyItemHide, bHide ? WM_NVX_REPORTVIEW_ITEM_HIDE : WM_NVX_REPORTVIEW_ITEM_VIEW,
                                static_cast<LPARAM>(nRealItem));
  // TRUE lets the change go ahead; an override can return FALSE to answer otherwise.
  return TRUE;
}
void CNvxReportView::OnSortOrderChanged() { SendNotificationToNotifyItems(NotifyItemSortOrder, WM_NVX_REPORTVIEW_ITEM_SORT_ORDER, 0); }

void CNvxReportView::OnGetRealItemColor(UINT nRealItem, UINT nScreenItem, UINT nRealCol, UINT nScreenCol, COLORREF& text,
                                        COLORREF& background) {
  // For an index without an item both colours stay as the caller set them.
  if (CNvxReportViewItem* item = GetRealItem(nRealItem))
    item->OnGetItemColor(nRealItem, nScreenItem, nRealCol, nScreenCol, text, background);
}

BOOL CNvxReportView::OnGetRealItemToolTip(UINT nRealItem, UINT nRealCol, CString& text) {
  CNvxReportViewItem* item = GetRealItem(nRealItem);
  return item ? item->OnGetItemToolTip(nRealItem, nRealCol, text) : FALSE;
}
