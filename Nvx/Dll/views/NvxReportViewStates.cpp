// CNvxReportView: the states of the real items (selection, check, disabled state, hiding,
// deleting, swapping) in single and batch forms, and the listeners.

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxWaitCursor.h"
#include "Nvx/Dll/views/NvxReportView.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {
// Stands for "no screen row". The check mark methods also return it as a count when the view shows
// no checkboxes, so callers must test for it before using the number.
constexpr UINT kNone = static_cast<UINT>(-1);
}  // namespace

// Suppress switches.

BOOL CNvxReportView::GetSuppressAllNotifications() const {
  // TRUE only if the base class and these three switches all suppress; one kind still allowed
  // makes it FALSE.
  return CNvxListView::GetSuppressAllNotifications() && m_bSuppressHideNotifications && m_bSuppressRefreshNotifications &&
         m_bSuppressDisableNotifications;
}

void CNvxReportView::SetSuppressAllNotifications(BOOL suppress) {
  CNvxListView::SetSuppressAllNotifications(suppress);
  m_bSuppressHideNotifications = m_bSuppressRefreshNotifications = m_bSuppressDisableNotifications = suppress;
}

void CNvxReportView::SaveAllSuppressNotifications() {
  CNvxListView::SaveAllSuppressNotifications();
  // Each switch has a single saved copy, so a second save before the restore replaces the first
  // one.
  m_bSavedSuppressHide = m_bSuppressHideNotifications;
  m_bSavedSuppressRefresh = m_bSuppressRefreshNotifications;
  m_bSavedSuppressDisable = m_bSuppressDisableNotifications;
}

BOOL CNvxReportView::RestoreAllSuppressNotifications() {
  // The base class decides whether there is something to restore. If not, the switches of this
  // class stay as they are, so both levels change together or not at all.
  if (!CNvxListView::RestoreAllSuppressNotifications()) return FALSE;
  m_bSuppressHideNotifications = m_bSavedSuppressHide;
  m_bSuppressRefreshNotifications = m_bSavedSuppressRefresh;
  m_bSuppressDisableNotifications = m_bSavedSuppressDisable;
  return TRUE;
}

void CNvxReportView::DisableRealItemsEnabled(BOOL on) {
  // Both sides are negated so that any nonzero BOOL counts as on: 1 and 2 are the same state and
  // cause no change. The same comparison is used for the item states below.
  if (!m_bDisableRealItemsEnabled == !on) return;
  m_bDisableRealItemsEnabled = on;
  // Disabling items needs the custom item colors. They are switched off again only if the sub-item
  // colors do not need them as well. The items themselves are not touched here.
  if (on)
    CustomItemColors(TRUE, m_bCustomSubItemColors);
  else if (!m_bCustomSubItemColors)
    CustomItemColors(FALSE, FALSE);
}

// Queries.

BOOL CNvxReportView::GetRealItemSelected(UINT nRealItem) const {
  // An index without an item answers FALSE, as in the two queries that follow.
  const CNvxReportViewItem* item = GetRealItem(nRealItem);
  return item && item->IsSelected();
}
BOOL CNvxReportView::GetRealItemChecked(UINT nRealItem) const {
  const CNvxReportViewItem* item = GetRealItem(nRealItem);
  return item && item->IsChecked();
}
BOOL CNvxReportView::GetRealItemDisabled(UINT nRealItem) const {
  const CNvxReportViewItem* item = GetRealItem(nRealItem);
  return item && item->IsDisabled();
}
BOOL CNvxReportView::GetRealItemFocused(UINT nRealItem) const {
  // The focus is asked by screen row, unlike the other states, which the item holds. A real item
  // without a row therefore never has it.
  const UINT screen = RealItemToScreen(nRealItem);
  return screen != kNone && GetItemFocused(screen);
}

// Fills in screen rows in ascending order. m_vecScreenItems maps a row to its real index, and its
// entries must be valid indexes of m_vecRealItems, since they are used here unchecked. With 4,0,2
// in it and real item 0 selected, the answer is row 1, while GetSelectedRealItems gives 0.
BOOL CNvxReportView::GetSelectedItems(std::vector<UINT>& rows) const {
  rows.clear();
  for (UINT s = 0; s < m_vecScreenItems.size(); ++s)
    if (m_vecRealItems[m_vecScreenItems[s]]->IsSelected()) rows.push_back(s);
  return !rows.empty();
}
BOOL CNvxReportView::GetCheckedItems(std::vector<UINT>& rows) const {
  rows.clear();
  // Without checkboxes no item counts as checked, whatever state it holds.
  if (!m_bShowCheckboxes) return FALSE;
  for (UINT s = 0; s < m_vecScreenItems.size(); ++s)
    if (m_vecRealItems[m_vecScreenItems[s]]->IsChecked()) rows.push_back(s);
  return !rows.empty();
}
BOOL CNvxReportView::GetDisabledItems(std::vector<UINT>& rows) const {
  rows.clear();
  for (UINT s = 0; s < m_vecScreenItems.size(); ++s)
    if (m_vecRealItems[m_vecScreenItems[s]]->IsDisabled()) rows.push_back(s);
  return !rows.empty();
}
BOOL CNvxReportView::GetSelectedRealItems(std::vector<UINT>& items) const {
  items.clear();
  // Walks the real items and not the screen, so the result is in real order and also asks items
  // that have no row. It need not agree with GetSelectedCount, which counts rows.
  for (UINT r = 0; r < m_vecRealItems.size(); ++r)
    if (m_vecRealItems[r]->IsSelected()) items.push_back(r);
  return !items.empty();
}
BOOL CNvxReportView::GetDisabledRealItems(std::vector<UINT>& items) const {
  items.clear();
  for (UINT r = 0; r < m_vecRealItems.size(); ++r)
    if (m_vecRealItems[r]->IsDisabled()) items.push_back(r);
  return !items.empty();
}
BOOL CNvxReportView::GetCheckedRealItems(std::vector<UINT>& items) const {
  items.clear();
  if (!m_bShowCheckboxes) return FALSE;
  // Unlike the selected and disabled forms, this one walks the screen: the real indexes come in
  // screen order and items without a row are left out.
  for (UINT real : m_vecScreenItems)
    if (m_vecRealItems[real]->IsChecked()) items.push_back(real);
  return !items.empty();
}
// Counts by building the whole list of rows, so each call, and each yes or no query based on it,
// walks all rows. Keep the result when it is needed more than once.
UINT CNvxReportView::GetSelectedCount() const {
  std::vector<UINT> rows;
  GetSelectedItems(rows);
  return static_cast<UINT>(rows.size());
}
UINT CNvxReportView::GetCheckedCount() const {
  std::vector<UINT> rows;
  GetCheckedItems(rows);
  return static_cast<UINT>(rows.size());
}
UINT CNvxReportView::GetDisabledCount() const {
  std::vector<UINT> rows;
  GetDisabledItems(rows);
  return static_cast<UINT>(rows.size());
}
BOOL CNvxReportView::GetItemsSelected() const { return GetSelectedCount() > 0; }
BOOL CNvxReportView::GetItemsChecked() const { return GetCheckedCount() > 0; }
BOOL CNvxReportView::GetItemsDisabled() const { return GetDisabledCount() > 0; }
BOOL CNvxReportView::GetMultipleItemsSelected() const { return GetSelectedCount() > 1; }
BOOL CNvxReportView::GetMultipleItemsChecked() const { return GetCheckedCount() > 1; }
BOOL CNvxReportView::GetMultipleItemsDisabled() const { return GetDisabledCount() > 1; }

// The internal hooks: change, repaint, tell.

void CNvxReportView::OnSelectRealItemInternal(UINT nRealItem, UINT nScreenItem, BOOL bSelect, CNvxReportViewItem* pItem,
                                              BOOL bNotify) {
  // The switch is read before the change, so whatever the change itself does to it has no effect
  // on this notification. The view's own hook is told before the listeners, and both find the item
  // already in its new state.
  const BOOL notify = bNotify && !m_bSuppressSelectionNotifications;
  pItem->SelectItem(bSelect, TRUE);
  InvalidateScreenItem(nScreenItem);
  if (!notify) return;
  OnSelectRealItem(nRealItem, nScreenItem, bSelect);
  SendNotificationToNotifyItems(NotifyItemSelect, bSelect ? WM_NVX_REPORTVIEW_ITEM_SELECT : WM_NVX_REPORTVIEW_ITEM_DESELECT,
                                static_cast<LPARAM>(nRealItem));
}

void CNvxReportView::OnCheckRealItemInternal(UINT nRealItem, UINT nScreenItem, BOOL bCheck, CNvxReportViewItem* pItem,
                                             BOOL bNotify) {
  const BOOL notify = bNotify && !m_bSuppressCheckNotifications;
  pItem->CheckItem(bCheck, TRUE);
  InvalidateScreenItem(nScreenItem);
  // Suppressing stops only the telling; the check mark has changed and the row has been repainted
  // by now.
  if (!notify) return;
  OnCheckRealItem(nRealItem, nScreenItem, bCheck);
  SendNotificationToNotifyItems(NotifyItemCheck, bCheck ? WM_NVX_REPORTVIEW_ITEM_CHECK : WM_NVX_REPORTVIEW_ITEM_UNCHECK,
                                static_cast<LPARAM>(nRealItem));
}

void CNvxReportView::OnDisableRealItemInternal(UINT nRealItem, UINT nScreenItem, BOOL bDisable, CNvxReportViewItem* pItem,
                                               BOOL bNotify) {
  // While the feature is off no item can change its disabled state through here, not even back to
  // enabled.
  if (!m_bDisableRealItemsEnabled) return;
  const BOOL notify = bNotify && !m_bSuppressDisableNotifications;
  pItem->DisableItem(bDisable, TRUE);
  InvalidateScreenItem(nScreenItem);
  if (!notify) return;
  OnDisableRealItem(nRealItem, nScreenItem, bDisable);
  SendNotificationToNotifyItems(NotifyItemDisable, bDisable ? WM_NVX_REPORTVIEW_ITEM_DISABLE : WM_NVX_REPORTVIEW_ITEM_ENABLE,
                                static_cast<LPARAM>(nRealItem));
}

void CNvxReportView::OnSelectItemInternal(UINT row, BOOL select, BOOL notify) {
  // The row is turned into a real item first; a row without an item is ignored. No begin or end
  // hook is called on this path.
  const UINT real = ScreenItemToReal(row);
  if (CNvxReportViewItem* item = GetRealItem(real)) OnSelectRealItemInternal(real, row, select, item, notify);
}

void CNvxReportView::OnSelectItemsInternal(const std::vector<std::pair<UINT, BOOL>>& changes, BOOL notify) {
  for (const auto& [row, select] : changes) OnSelectItemInternal(row, select, notify);
}

void CNvxReportView::OnCheckItemInternal(UINT row, BOOL check, BOOL notify) {
  const UINT real = ScreenItemToReal(row);
  if (CNvxReportViewItem* item = GetRealItem(real)) OnCheckRealItemInternal(real, row, check, item, notify);
}

// Selection.

UINT CNvxReportView::SelectAllItems(BOOL bSelect, BOOL bNotify, BOOL bIncludeDisabled) {
  const BOOL notify = bNotify && !m_bSuppressSelectionNotifications;
  CNvxWaitCursor wait;
  // An item is wanted if it may be touched and its state differs from the target, so the count
  // before the change and the change itself follow the same rule.
  const auto wanted = [&](const CNvxReportViewItem* item) {
    return (bIncludeDisabled || !item->IsDisabled()) && !item->IsSelected() != !bSelect;
  };
  // The first pass exists only to give the begin hook its exact number, and to skip both hooks
  // when nothing would change. Selecting all of three rows with one already selected calls begin
  // with 2,0 and end with 2,0. Without notification the pass is saved.
  if (notify) {
    UINT toChange = 0;
    for (UINT real : m_vecScreenItems)
      if (wanted(m_vecRealItems[real])) ++toChange;
    if (toChange == 0) return 0;
    OnSelectItemsBegin(bSelect ? toChange : 0, bSelect ? 0 : toChange);
  }
  UINT done = 0;
  for (UINT s = 0; s < m_vecScreenItems.size(); ++s) {
    CNvxReportViewItem* item = m_vecRealItems[m_vecScreenItems[s]];
    if (!wanted(item)) continue;
    OnSelectRealItemInternal(m_vecScreenItems[s], s, bSelect, item, notify);
    ++done;
  }
  if (notify) OnSelectItemsEnd(bSelect ? done : 0, bSelect ? 0 : done);
  return done;
}

UINT CNvxReportView::SelectRealItems(const std::vector<UINT>& items, BOOL bSelect, BOOL bNotify, BOOL bIncludeDisabled) {
  const BOOL notify = bNotify && !m_bSuppressSelectionNotifications;
  CNvxWaitCursor wait;
  const UINT size = static_cast<UINT>(items.size());
  // Begin gets the size of the request, end the number really changed. For five items of which two
  // are already selected that is 5,0 and then 3,0. Both hooks are called even if nothing changes.
  if (notify) OnSelectItemsBegin(bSelect ? size : 0, bSelect ? 0 : size);
  UINT done = 0;
  for (UINT real : items) {
    CNvxReportViewItem* item = GetRealItem(real);
    // Unknown, invisible and, unless asked for, disabled items are passed over, and so are those
    // already in the wanted state. An index given twice is therefore counted once.
    if (!item || !item->IsVisible() || (!bIncludeDisabled && item->IsDisabled()) || !item->IsSelected() == !bSelect) continue;
    OnSelectRealItemInternal(real, RealItemToScreen(real), bSelect, item, notify);
    ++done;
  }
  if (notify) OnSelectItemsEnd(bSelect ? done : 0, bSelect ? 0 : done);
  return done;
}

BOOL CNvxReportView::SelectRealItem(UINT nRealItem, BOOL bSelect, BOOL bNotify, BOOL bIncludeDisabled) {
  const CNvxReportViewItem* item = GetRealItem(nRealItem);
  if (!item || !item->IsVisible() || (!bIncludeDisabled && item->IsDisabled())) return FALSE;
  // An item already in the wanted state is a success without any notification; FALSE is left for
  // items that cannot be changed.
  if (!item->IsSelected() == !bSelect) return TRUE;
  return SelectItem(RealItemToScreen(nRealItem), bSelect, bNotify, bIncludeDisabled);
}

UINT CNvxReportView::SetRealItemSelection(const std::vector<UINT>& items, BOOL bNotify) {
  // The old selection goes first, so an item that is in both the old and the new one is deselected
  // and selected again, with a notification for each. Disabled items are left out of both steps
  // and keep the state they have.
  SelectAllItems(FALSE, bNotify, FALSE);
  return SelectRealItems(items, TRUE, bNotify, FALSE);
}

BOOL CNvxReportView::SetRealItemSelection(UINT nRealItem, BOOL bNotify) {
  SelectAllItems(FALSE, bNotify, FALSE);
  return SelectRealItem(nRealItem, TRUE, bNotify, FALSE);
}

UINT CNvxReportView::InvertSelection(BOOL bNotify) {
  const BOOL notify = bNotify && !m_bSuppressSelectionNotifications;
  CNvxWaitCursor wait;
  // Both numbers are needed before the first change, because each item changes sides as it is
  // inverted. With five enabled rows of which two are selected, begin gets 3,2 and the method
  // returns 5.
  UINT toSelect = 0, toDeselect = 0;
  for (UINT real : m_vecScreenItems) {
    const CNvxReportViewItem* item = m_vecRealItems[real];
    if (!item->IsDisabled()) (item->IsSelected() ? toDeselect : toSelect)++;
  }
  if (notify) OnSelectItemsBegin(toSelect, toDeselect);
  UINT selected = 0, deselected = 0;
  for (UINT s = 0; s < m_vecScreenItems.size(); ++s) {
    CNvxReportViewItem* item = m_vecRealItems[m_vecScreenItems[s]];
    if (item->IsDisabled()) continue;
    const BOOL select = !item->IsSelected();
    OnSelectRealItemInternal(m_vecScreenItems[s], s, select, item, notify);
    (select ? selected : deselected)++;
  }
  if (notify) OnSelectItemsEnd(selected, deselected);
  return selected + deselected;
}

// Check marks.

UINT CNvxReportView::CheckAllItems(BOOL bCheck, BOOL bNotify) {
  // "Not possible" is kNone here, which differs from 0 for "nothing to change".
  if (!m_bShowCheckboxes) return kNone;
  const BOOL notify = bNotify && !m_bSuppressCheckNotifications;
  CNvxWaitCursor wait;
  // Disabled items keep their check marks; there is no switch to include them as there is for the
  // selection.
  const auto wanted = [&](const CNvxReportViewItem* item) { return !item->IsDisabled() && !item->IsChecked() != !bCheck; };
  if (notify) {
    UINT toChange = 0;
    for (UINT real : m_vecScreenItems)
      if (wanted(m_vecRealItems[real])) ++toChange;
    if (toChange == 0) return 0;
    OnCheckItemsBegin(bCheck ? toChange : 0, bCheck ? 0 : toChange);
  }
  UINT done = 0;
  for (UINT s = 0; s < m_vecScreenItems.size(); ++s) {
    CNvxReportViewItem* item = m_vecRealItems[m_vecScreenItems[s]];
    if (!wanted(item)) continue;
    OnCheckRealItemInternal(m_vecScreenItems[s], s, bCheck, item, notify);
    ++done;
  }
  if (notify) OnCheckItemsEnd(bCheck ? done : 0, bCheck ? 0 : done);
  return done;
}

UINT CNvxReportView::CheckRealItems(const std::vector<UINT>& items, BOOL bCheck, BOOL bNotify) {
  if (!m_bShowCheckboxes) return kNone;
  const BOOL notify = bNotify && !m_bSuppressCheckNotifications;
  CNvxWaitCursor wait;
  const UINT size = static_cast<UINT>(items.size());
  // As with the selection, this is the requested number; the end hook gets the one that was
  // reached.
  if (notify) OnCheckItemsBegin(bCheck ? size : 0, bCheck ? 0 : size);
  UINT done = 0;
  for (UINT real : items) {
    CNvxReportViewItem* item = GetRealItem(real);
    if (!item || !item->IsVisible() || item->IsDisabled() || !item->IsChecked() == !bCheck) continue;
    OnCheckRealItemInternal(real, RealItemToScreen(real), bCheck, item, notify);
    ++done;
  }
  if (notify) OnCheckItemsEnd(bCheck ? done : 0, bCheck ? 0 : done);
  return done;
}

BOOL CNvxReportView::CheckRealItem(UINT nRealItem, BOOL bCheck, BOOL bNotify) {
  const CNvxReportViewItem* item = GetRealItem(nRealItem);
  // A disabled item is not refused here, unlike in CheckRealItems; what becomes of it is up to
  // CheckItem.
  if (!m_bShowCheckboxes || !item || !item->IsVisible()) return FALSE;
  if (!item->CheckedFlag() == !bCheck) return TRUE;
  return CheckItem(RealItemToScreen(nRealItem), bCheck, bNotify);
}

UINT CNvxReportView::InvertChecked(BOOL bNotify) {
  if (!m_bShowCheckboxes) return kNone;
  const BOOL notify = bNotify && !m_bSuppressCheckNotifications;
  CNvxWaitCursor wait;
  UINT toCheck = 0, toUncheck = 0;
  for (UINT real : m_vecScreenItems) {
    const CNvxReportViewItem* item = m_vecRealItems[real];
    // Disabled items are left out here and in the loop below alike, so the announced numbers fit
    // the changes.
    if (!item->IsDisabled()) (item->IsChecked() ? toUncheck : toCheck)++;
  }
  if (notify) OnCheckItemsBegin(toCheck, toUncheck);
  UINT checked = 0, unchecked = 0;
  for (UINT s = 0; s < m_vecScreenItems.size(); ++s) {
    CNvxReportViewItem* item = m_vecRealItems[m_vecScreenItems[s]];
    if (item->IsDisabled()) continue;
    const BOOL check = !item->IsChecked();
    OnCheckRealItemInternal(m_vecScreenItems[s], s, check, item, notify);
    (check ? checked : unchecked)++;
  }
  if (notify) OnCheckItemsEnd(checked, unchecked);
  return checked + unchecked;
}

UINT CNvxReportView::CheckSelectedItems(BOOL bCheck, BOOL bNotify) {
  std::vector<UINT> items;
  // The list may hold items without a row; CheckRealItems passes over those that are not visible
  // or are disabled. Its kNone for a view without checkboxes comes through to the caller.
  GetSelectedRealItems(items);
  return CheckRealItems(items, bCheck, bNotify);
}

// Disabled state.

UINT CNvxReportView::DisableAllItems(BOOL bDisable, BOOL bNotify) {
  // The feature being off gives 0, not kNone as for the check marks, so a caller cannot tell it
  // from "nothing to change".
  if (!m_bDisableRealItemsEnabled) return 0;
  const BOOL notify = bNotify && !m_bSuppressDisableNotifications;
  CNvxWaitCursor wait;
  const auto wanted = [&](const CNvxReportViewItem* item) { return !item->IsDisabled() != !bDisable; };
  if (notify) {
    UINT toChange = 0;
    for (UINT real : m_vecScreenItems)
      if (wanted(m_vecRealItems[real])) ++toChange;
    if (toChange == 0) return 0;
    OnDisableItemsBegin(bDisable ? toChange : 0, bDisable ? 0 : toChange);
  }
  UINT done = 0;
  for (UINT s = 0; s < m_vecScreenItems.size(); ++s) {
    CNvxReportViewItem* item = m_vecRealItems[m_vecScreenItems[s]];
    if (!wanted(item)) continue;
    OnDisableRealItemInternal(m_vecScreenItems[s], s, bDisable, item, notify);
    ++done;
  }
  if (notify) OnDisableItemsEnd(bDisable ? done : 0, bDisable ? 0 : done);
  return done;
}

UINT CNvxReportView::DisableRealItems(const std::vector<UINT>& items, BOOL bDisable, BOOL bNotify) {
  if (!m_bDisableRealItemsEnabled) return 0;
  const BOOL notify = bNotify && !m_bSuppressDisableNotifications;
  CNvxWaitCursor wait;
  const UINT size = static_cast<UINT>(items.size());
  if (notify) OnDisableItemsBegin(bDisable ? size : 0, bDisable ? 0 : size);
  UINT done = 0;
  for (UINT real : items) {
    CNvxReportViewItem* item = GetRealItem(real);
    // Being disabled is no obstacle here, since that is the very state to change; only visibility
    // and the present state are tested.
    if (!item || !item->IsVisible() || !item->IsDisabled() == !bDisable) continue;
    OnDisableRealItemInternal(real, RealItemToScreen(real), bDisable, item, notify);
    ++done;
  }
  if (notify) OnDisableItemsEnd(bDisable ? done : 0, bDisable ? 0 : done);
  return done;
}

BOOL CNvxReportView::DisableRealItem(UINT nRealItem, BOOL bDisable, BOOL bNotify) {
  CNvxReportViewItem* item = GetRealItem(nRealItem);
  if (!m_bDisableRealItemsEnabled || !item || !item->IsVisible()) return FALSE;
  if (!item->IsDisabled() == !bDisable) return TRUE;
  // The single form goes straight to the internal hook and so has to call begin and end itself,
  // with a count of one.
  const BOOL notify = bNotify && !m_bSuppressDisableNotifications;
  if (notify) OnDisableItemsBegin(bDisable ? 1 : 0, bDisable ? 0 : 1);
  OnDisableRealItemInternal(nRealItem, RealItemToScreen(nRealItem), bDisable, item, notify);
  if (notify) OnDisableItemsEnd(bDisable ? 1 : 0, bDisable ? 0 : 1);
  return TRUE;
}

BOOL CNvxReportView::FocusRealItem(UINT nRealItem, BOOL bFocus) {
  // An item without a row cannot take the focus, nor have it taken away.
  const UINT screen = RealItemToScreen(nRealItem);
  return screen == kNone ? FALSE : FocusItem(screen, bFocus);
}

// Hiding and showing.

UINT CNvxReportView::HideRealItems(std::vector<COMPLETE_ITEM>& items, BOOL bHide, BOOL bNotify) {
  // Changes the caller's vector: the rows in it are brought up to date and the entries are sorted.
  const BOOL notify = bNotify && !m_bSuppressHideNotifications;
  CNvxWaitCursor wait;
  // Has its counterpart in RestoreVScroll after the loop, so nothing between the two may return
  // early.
  HoldVScroll();
  // Hiding walks the screen from the bottom (each erase leaves the rest in place), showing
  // walks real order.
  for (COMPLETE_ITEM& entry : items)
    if (entry.nScreenItem >= m_vecScreenItems.size() || m_vecScreenItems[entry.nScreenItem] != entry.nRealItem)
      entry.nScreenItem = RealItemToScreen(entry.nRealItem);
  if (bHide)
    std::sort(items.begin(), items.end(), [](const COMPLETE_ITEM& a, const COMPLETE_ITEM& b) {
      const long long sa = a.nScreenItem == kNone ? -1 : a.nScreenItem, sb = b.nScreenItem == kNone ? -1 : b.nScreenItem;
      return sa > sb;
    });
  else
    std::sort(items.begin(), items.end(), [](const COMPLETE_ITEM& a, const COMPLETE_ITEM& b) { return a.nRealItem < b.nRealItem; });
  UINT done = 0;
  for (const COMPLETE_ITEM& entry : items) {
    CNvxReportViewItem* item = GetRealItem(entry.nRealItem);
    // Also takes care of an item listed twice: by the second time it already has the wanted state.
    if (!item || item->IsDeleted() || !item->IsHidden() == !bHide) continue;
    const UINT screen = bHide ? entry.nScreenItem : kNone;
    if (bHide && screen == kNone) continue;
    // The view may refuse first, then the item itself. The screen list is touched only after both
    // have agreed, so a refusal leaves item and row as they were.
    if (notify && !OnHideRealItem(entry.nRealItem, screen, bHide)) continue;
    if (!item->HideItem(bHide, notify)) continue;
    if (bHide) {
      // The row is used without a new lookup, which holds only because of the descending order:
      // for rows 7, 4 and 2, erasing 7 leaves 4 and 2 where they were. In ascending order, erasing
      // 2 would turn 4 into 3.
      DeleteScreenItem(screen);
    } else {
      InvalidateHeldTexts(item);
      // The place is worked out anew for each item, because the ones inserted before it have
      // already changed the screen list.
      InsertScreenItem(GetInsertPos(entry.nRealItem), entry.nRealItem);
    }
    ++done;
    // The control's count follows each single change, so a hook called for the next item finds the
    // list and m_vecScreenItems in step.
    SetListItemCount();
  }
  RestoreVScroll();
  InvalidateList();
  return done;
}

BOOL CNvxReportView::HideRealItem(UINT nRealItem, BOOL bHide, BOOL bNotify) {
  std::vector<COMPLETE_ITEM> items;
  CompleteItemFromReal({nRealItem}, items);
  // FALSE also when the item already had the wanted state, unlike SelectRealItem, since only real
  // changes are counted.
  return HideRealItems(items, bHide, bNotify) == 1;
}

UINT CNvxReportView::HideAllItems(BOOL bHide, BOOL bNotify) {
  std::vector<COMPLETE_ITEM> items;
  if (bHide) {
    // Row and real index are both known here, so no lookup is needed. When showing, the items have
    // no row yet, and deleted ones are left out.
    for (UINT s = 0; s < m_vecScreenItems.size(); ++s) items.push_back(COMPLETE_ITEM{m_vecScreenItems[s], s});
  } else {
    for (UINT r = 0; r < m_vecRealItems.size(); ++r)
      if (m_vecRealItems[r]->IsHidden() && !m_vecRealItems[r]->IsDeleted()) items.push_back(COMPLETE_ITEM{r, kNone});
  }
  return HideRealItems(items, bHide, bNotify);
}

// Deleting.

UINT CNvxReportView::DeleteRealItems(std::vector<COMPLETE_ITEM>& items, BOOL bNotify) {
  const BOOL notify = bNotify && !m_bSuppressDeletionNotifications;
  CNvxWaitCursor wait;
  // The announced number is the size of the request; refused, unknown and already deleted items
  // are missing from the one given to OnDeleteItemsEnd.
  if (notify) OnDeleteItemsBegin(static_cast<UINT>(items.size()));
  HoldVScroll();
  std::sort(items.begin(), items.end(), [](const COMPLETE_ITEM& a, const COMPLETE_ITEM& b) {
    const long long sa = a.nScreenItem == kNone ? -1 : a.nScreenItem, sb = b.nScreenItem == kNone ? -1 : b.nScreenItem;
    return sa > sb;
  });
  UINT done = 0;
  for (const COMPLETE_ITEM& entry : items) {
    CNvxReportViewItem* item = GetRealItem(entry.nRealItem);
    if (!item || item->IsDeleted()) continue;
    // The row is looked up again for each item and not taken from the entry, since the deletions
    // before it may have moved it.
    const UINT screen = RealItemToScreen(entry.nRealItem);
    // Up to three refusals are possible: by row, which is asked only for items on the screen, by
    // real index, and by the item itself. Each leaves the item in place and goes on with the next.
    if (notify && screen != kNone && !OnDeleteItem(screen)) continue;
    if (notify && !OnDeleteRealItem(entry.nRealItem, screen)) continue;
    if (!item->DeleteItem(notify)) continue;
    // A hidden item has no row to remove, but is deleted and reported all the same. The entry in
    // m_vecRealItems is not erased here, so the real indexes still waiting in the list stay valid.
    if (screen != kNone) {
      DeleteScreenItem(screen);
      SetListItemCount();
    }
    // Listeners are told after the row is gone, so they should go by the real index they are
    // given.
    if (notify) SendNotificationToNotifyItems(NotifyItemDelete, WM_NVX_REPORTVIEW_ITEM_DELETE, static_cast<LPARAM>(entry.nRealItem));
    ++done;
  }
  RestoreVScroll();
  InvalidateList();
  if (notify) OnDeleteItemsEnd(done);
  // The row where a shift selection began may have moved or gone, so the next one must start
  // afresh.
  m_pListCtrl->ClearShiftSelStart();
  return done;
}

UINT CNvxReportView::DeleteRealItems(const std::vector<UINT>& items, BOOL bNotify) {
  std::vector<COMPLETE_ITEM> complete;
  CompleteItemFromReal(items, complete);
  return DeleteRealItems(complete, bNotify);
}

BOOL CNvxReportView::DeleteRealItem(UINT nRealItem, BOOL bNotify) { return DeleteRealItems(std::vector<UINT>{nRealItem}, bNotify) == 1; }

UINT CNvxReportView::DeleteItems(std::vector<UINT>& rows, BOOL bNotify) {
  std::vector<COMPLETE_ITEM> complete;
  // All rows are turned into real items before the first deletion; rows taken one by one would
  // shift under the loop.
  CompleteItemFromScreen(rows, complete);
  return DeleteRealItems(complete, bNotify);
}

UINT CNvxReportView::DeleteSelectedItems(BOOL bNotify) {
  std::vector<UINT> items;
  {
    CNvxWaitCursor wait;
    // Nothing selected ends here, before the begin and end hooks of a deletion are called. The
    // block limits this wait cursor to the search, as DeleteRealItems sets its own.
    if (!GetSelectedRealItems(items)) return 0;
  }
  return DeleteRealItems(items, bNotify);
}

UINT CNvxReportView::DeleteCheckedItems(BOOL bNotify) {
  // As with the other check mark methods, kNone says that there are no checkboxes, and 0 that
  // nothing was deleted.
  if (!m_bShowCheckboxes) return kNone;
  std::vector<UINT> items;
  {
    CNvxWaitCursor wait;
    if (!GetCheckedRealItems(items)) return 0;
  }
  return DeleteRealItems(items, bNotify);
}

UINT CNvxReportView::DeleteDisabledItems(BOOL bNotify) {
  std::vector<UINT> items;
  {
    CNvxWaitCursor wait;
    // Collects from all real items, so a disabled item without a row can be deleted too.
    if (!GetDisabledRealItems(items)) return 0;
  }
  return DeleteRealItems(items, bNotify);
}

// Swapping.

BOOL CNvxReportView::SwapRealItems(UINT nFirst1, UINT nFirst2, UINT nCount, BOOL bNotify) {
  const std::size_t total = m_vecRealItems.size();
  // The order of the two blocks does not matter to the caller; from here on lo is the lower one.
  const std::size_t lo = std::min(nFirst1, nFirst2), hi = std::max(nFirst1, nFirst2);
  if (nCount == 0 || hi <= lo + nCount || hi + nCount >= total) return FALSE;
  // The items change places, not their contents, so the states an item holds travel with it. For
  // blocks at 0 and 5 with a count of 2, item 0 trades with 5 and item 1 with 6. The screen list
  // holds real indexes and is not changed.
  for (UINT i = 0; i < nCount; ++i) std::swap(m_vecRealItems[lo + i], m_vecRealItems[hi + i]);
  // Refreshing waits until all pairs are swapped, so no refresh or hook sees a block half
  // exchanged.
  for (UINT i = 0; i < nCount; ++i) {
    RefreshRealItem(static_cast<UINT>(lo + i), bNotify);
    RefreshRealItem(static_cast<UINT>(hi + i), bNotify);
  }
  return TRUE;
}

// Listeners.

void CNvxReportView::AddItemNotification(HWND hWnd, LONG mask) {
  // There is one entry for each window: adding it again widens its mask, so a message is not sent
  // to it twice.
  for (NotifyItem& entry : m_vecNotifyItems)
    if (entry.hWnd == hWnd) {
      entry.mask |= mask;
      return;
    }
  m_vecNotifyItems.push_back(NotifyItem{hWnd, mask});
}

void CNvxReportView::RemoveItemNotification(HWND hWnd, LONG mask) {
  for (auto at = m_vecNotifyItems.begin(); at != m_vecNotifyItems.end(); ++at) {
    if (at->hWnd != hWnd) continue;
    // Only the known kinds are taken out of the mask. Once none of them is left the entry is
    // erased, and as this invalidates the iterator, the loop must be left at once.
    at->mask &= ~(mask & NotifyItemAll);
    if ((at->mask & NotifyItemAll) == 0) m_vecNotifyItems.erase(at);
    return;
  }
}

void CNvxReportView::SendNotificationToNotifyItems(eNotifyItem kind, UINT message, LPARAM lParam) {
  // A listener may add or remove listeners while it is told: walk a copy.
  const std::vector<NotifyItem> listeners = m_vecNotifyItems;
  // A window destroyed without being removed is passed over. A listener removed during the walk
  // still gets this message, because the copy holds it. Each one receives the view as WPARAM and,
  // from the callers here, the real index as LPARAM.
  for (const NotifyItem& entry : listeners)
    if ((entry.mask & kind) && platform::ui::IsWindow(entry.hWnd))
      platform::ui::SendMessage(entry.hWnd, message, reinterpret_cast<WPARAM>(this), lParam);
}
