// CNvxReportView: the context menus of header, cells and background, built from each
// column's menu resource with the standard entries, and the view's command family.

#include "Nvx/Dll/NvxMessages.h"
#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/views/NvxReportView.h"
#include "Nvx/Dll/views/NvxReportViewMenuPopUp.h"
#include "Nvx/Dll/views/NvxReportViewSortMultipleDlg.h"
#include "maker/qv32220/Qv32Windows.h"
#include "platform/text/Gbk.h"
#include "platform/ui/CommandTarget.h"
#include "platform/ui/Window.h"

#include <QHeaderView>
#include <QTreeView>

#include <algorithm>
#include <cctype>

namespace {
// Largest UINT value, used throughout for no item, no column and no menu id. The real item and
// column numbers passed around here are unsigned, so an absent one cannot be tested with a
// comparison against zero.
constexpr UINT kNone = static_cast<UINT>(-1);
// First id given to columns whose real index is kColCommandRange or higher, for which the two
// fixed id ranges have no slot. InsertMenuViewHide counts up from here and records what each id
// means.
constexpr UINT kExtraColCommandFirst = 4024;

// String ids of the entry labels, passed to text(). They are resource ids, not the command ids the
// entries send, so they must match the library's string table.
enum : UINT {
  kAutoArrange = 26021, kSort = 26022, kAscending = 26023, kDescending = 26024, kOriginalOrder = 26025,
  kHide = 26026, kHideAll = 26027, kViewAll = 26028, kView = 26029, kSaveAs = 26030, kFind = 26031,
  kFindNext = 26032, kFindPrevious = 26033, kSelectAll = 26034, kInvertSelection = 26035, kCheckAll = 26036,
  kInvertChecked = 26037, kPrint = 26038, kDelete = 26039, kColumns = 26041, kByMultipleColumns = 26042
};

// A library text, loaded once.
const CString& text(UINT id) {
  // The texts stay cached as long as the process runs. Map elements do not move when others are
  // added, so a returned reference stays valid. Whatever the first load leaves in the string is
  // kept, even an empty text, and is not loaded again.
  static std::map<UINT, CString> texts;
  auto at = texts.find(id);
  if (at == texts.end()) {
    CString loaded;
    NvxLoadString(NvxGetNvxResourceHandle(), id, loaded);
    at = texts.emplace(id, loaded).first;
  }
  return at->second;
}

CString upper(const CString& value) { return platform::text::asciiUpper(value); }

CString menuText(const CMenu& menu, UINT position) {
  std::string value;
  menu.GetMenuString(position, value, MF_BYPOSITION);
  return value;
}

// The position of the first entry whose upper-cased text is name, -1 when none.
int findEntry(const CMenu& menu, const char* name) {
  // Only the menu's text is upper-cased, so name itself must be passed in upper case or it cannot
  // match.
  for (int p = 0; p < menu.GetMenuItemCount(); ++p)
    if (upper(menuText(menu, static_cast<UINT>(p))) == name) return p;
  return -1;
}

// Returns the number of entries really added, 1 or 0. Callers add the result to their position, so
// a failed insertion leaves no gap and the next entry takes its place.
UINT insertCommand(CMenu* menu, UINT position, UINT id, const CString& label) {
  return menu->InsertMenu(position, MF_BYPOSITION | MF_STRING, id, label.c_str()) ? 1 : 0;
}

UINT insertSeparator(CMenu* menu, UINT position) { return menu->InsertMenu(position, MF_BYPOSITION | MF_SEPARATOR) ? 1 : 0; }

// "&" shows literally in a menu only doubled.
CString literal(const CString& label) {
  // A column labelled "R&D" becomes "R&&D"; undoubled, the ampersand would vanish and underline
  // the D. Only column labels pass through here, while the library's own texts go in as they are
  // and can carry an access key.
  CString out;
  for (char c : label) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

// Tells FillGlobalEntries which of the three insert methods to call, and with it which meaning the
// flag bits have.
enum MenuKind { kHeaderMenu = 0, kItemMenu = 1, kItemBkMenu = 2 };
}  // namespace

// Building.

CNvxReportViewMenuPopUp* CNvxReportView::BuildContextMenu(UINT nMenuRealCol, const char* popupName, UINT nRealItem,
                                                          UINT nRealCol) {
  // nMenuRealCol selects the column whose menu resource is used, while nRealItem and nRealCol are
  // what the popup remembers as clicked. The two columns differ for the background. A null result
  // at any step means that no menu is shown.
  const CNvxReportViewCol* col = GetRealCol(nMenuRealCol);
  if (!col) return nullptr;
  HINSTANCE module = nullptr;
  UINT id = kNone;
  int index = 0;
  col->GetMenu(module, id, index);
  if (!module || id == kNone) return nullptr;
  CMenu menu;
  // The library loads resources from the current handle, so the column's module is made current
  // for this one load. The handle is restored before the result is tested, so a failed load does
  // not leave the wrong module in place.
  NvxSetResourceHandle(module);
  const BOOL loaded = menu.LoadMenu(id);
  NvxRestoreResourceHandle();
  if (!loaded) return nullptr;
  CMenu* columnMenu = menu.GetSubMenu(index);
  if (!columnMenu) return nullptr;
  // The resource holds one submenu per menu index, and inside it popups titled COLUMN, ITEM and
  // ITEMBK. The title only serves to find the popup. An entry with the right title but no popup of
  // its own also ends in a null result.
  const int at = findEntry(*columnMenu, popupName);
  CMenu* popup = at < 0 ? nullptr : columnMenu->GetSubMenu(at);
  if (!popup) return nullptr;
  return new CNvxReportViewMenuPopUp(popup, this, static_cast<int>(nRealItem), static_cast<int>(nRealCol));
}

// Replaces the "%GLOBAL" placeholder of a column's menu with the standard entries the flags ask
// for, and lets OnModifyContextMenu change the menu in between. flags apply at all times,
// shiftFlags in addition while Shift is held.
void CNvxReportView::FillGlobalEntries(CNvxReportViewMenuPopUp* menu, LONG flags, LONG shiftFlags, UINT nRealItem,
                                       UINT nRealCol, int kind) {
  // Shift is read once, so both passes below work with the same set of flags even if the key is
  // released meanwhile.
  const BOOL shift = Qv32IsKeyDown(VK_SHIFT) != 0;
  const auto fill = [&] {
    const int at = findEntry(*menu, "%GLOBAL");
    if (at < 0) return;
    // The placeholder goes first, so its position is free for the entries: with "%GLOBAL" at
    // position 2, the first standard entry lands at 2 and what followed the placeholder moves
    // down.
    menu->DeleteMenu(static_cast<UINT>(at), MF_BYPOSITION);
    // With both flag sets zero the placeholder just disappears. This also drops the sort submenu,
    // which has no flag bit of its own.
    if (flags == 0 && shiftFlags == 0) return;
    const UINT position = static_cast<UINT>(at);
    if (kind == kHeaderMenu)
      InsertGlobalHeaderMenu(menu, position, shift, nRealCol, RealColToScreen(nRealCol));
    else if (kind == kItemMenu)
      InsertGlobalItemMenu(menu, position, shift, nRealItem, RealItemToScreen(nRealItem), nRealCol, RealColToScreen(nRealCol));
    else
      InsertGlobalItemBkMenu(menu, position, shift);
  };
  // The first pass lets OnModifyContextMenu see the finished entries. The second fills a
  // placeholder that is still there after it, such as one the hook added, and does nothing when
  // none is found.
  fill();
  OnModifyContextMenu(menu, nRealItem, nRealCol);
  fill();
}

CNvxReportViewMenuPopUp* CNvxReportView::BuildHeaderContextMenu(UINT nRealCol, UINT) {
  CNvxReportViewMenuPopUp* menu = BuildContextMenu(nRealCol, "COLUMN", kNone, nRealCol);
  if (menu) FillGlobalEntries(menu, m_lHeaderMenu, m_lHeaderMenuShift, kNone, nRealCol, kHeaderMenu);
  return menu;
}

CNvxReportViewMenuPopUp* CNvxReportView::BuildRealItemContextMenu(UINT nRealItem, UINT, UINT nRealCol, UINT, UINT) {
  CNvxReportViewMenuPopUp* menu = BuildContextMenu(nRealCol, "ITEM", nRealItem, nRealCol);
  if (menu) FillGlobalEntries(menu, m_lItemMenu, m_lItemMenuShift, nRealItem, nRealCol, kItemMenu);
  return menu;
}

// The background belongs to no column, so the menu resource of real column 0 is used, while the
// popup records no item and no column.
CNvxReportViewMenuPopUp* CNvxReportView::BuildItemBkContextMenu() {
  CNvxReportViewMenuPopUp* menu = BuildContextMenu(0, "ITEMBK", kNone, kNone);
  if (menu) FillGlobalEntries(menu, m_lItemBkMenu, m_lItemBkMenuShift, kNone, kNone, kItemBkMenu);
  return menu;
}

// Standard entries.

UINT CNvxReportView::InsertMenuSort(CMenu* menu, UINT position) {
  // Each InsertMenu method returns how many top-level entries it added. The sort submenu counts as
  // one, whatever it holds.
  CMenu sort;
  if (!sort.CreatePopupMenu()) return 0;
  sort.AppendMenu(MF_STRING, WM_NVX_REPORTVIEW_SORT_ASCENDING, text(kAscending).c_str());
  sort.AppendMenu(MF_STRING, WM_NVX_REPORTVIEW_SORT_DESCENDING, text(kDescending).c_str());
  sort.AppendMenu(MF_SEPARATOR);
  sort.AppendMenu(MF_STRING, WM_NVX_REPORTVIEW_SORT_UNSORTED, text(kOriginalOrder).c_str());
  sort.AppendMenu(MF_STRING, WM_NVX_REPORTVIEW_SORT_MULTIPLE, text(kByMultipleColumns).c_str());
  if (!menu->InsertMenu(position, MF_BYPOSITION | MF_POPUP, reinterpret_cast<std::uintptr_t>(sort.GetSafeHmenu()),
                        text(kSort).c_str()))
    return 0;
  // After the insertion the parent menu owns the popup handle. Without Detach the local CMenu
  // would destroy it on return and leave the parent with a dead submenu. On the failing path above
  // the handle stays attached, so it is destroyed here.
  sort.Detach();
  return 1;
}

UINT CNvxReportView::InsertMenuAutoArrange(CMenu* menu, UINT position) {
  return insertCommand(menu, position, WM_NVX_REPORTVIEW_AUTO_ARRANGE, text(kAutoArrange));
}
UINT CNvxReportView::InsertMenuSaveAs(CMenu* menu, UINT position) {
  return insertCommand(menu, position, WM_NVX_REPORTVIEW_SAVE_AS, text(kSaveAs));
}
UINT CNvxReportView::InsertMenuPrint(CMenu* menu, UINT position) {
  return insertCommand(menu, position, platform::ui::ID_FILE_PRINT, text(kPrint));
}
UINT CNvxReportView::InsertMenuDelete(CMenu* menu, UINT position) {
  return insertCommand(menu, position, WM_NVX_REPORTVIEW_DELETE_SELECTED, text(kDelete));
}
UINT CNvxReportView::InsertMenuFind(CMenu* menu, UINT position) {
  return insertCommand(menu, position, WM_NVX_REPORTVIEW_FIND, text(kFind));
}
UINT CNvxReportView::InsertMenuFindNP(CMenu* menu, UINT position) {
  // done serves both as the count and as the offset of the second entry, so if the first insertion
  // fails the second takes its position.
  const UINT done = insertCommand(menu, position, WM_NVX_REPORTVIEW_FIND_NEXT, text(kFindNext));
  return done + insertCommand(menu, position + done, WM_NVX_REPORTVIEW_FIND_PREV, text(kFindPrevious));
}
UINT CNvxReportView::InsertMenuCheck(CMenu* menu, UINT position) {
  const UINT done = insertCommand(menu, position, WM_NVX_REPORTVIEW_CHECK_ALL, text(kCheckAll));
  return done + insertCommand(menu, position + done, WM_NVX_REPORTVIEW_INVERT_CHECKED, text(kInvertChecked));
}
UINT CNvxReportView::InsertMenuSelect(CMenu* menu, UINT position) {
  UINT done = insertCommand(menu, position, WM_NVX_REPORTVIEW_SELECT_ALL, text(kSelectAll));
  // Inverting can select many rows at once, so the entry is offered only when the view allows a
  // multiple selection.
  if (m_bMultilineSelection)
    done += insertCommand(menu, position + done, WM_NVX_REPORTVIEW_INVERT_SELECTION, text(kInvertSelection));
  return done;
}

// Builds the column entries: the columns dialog, a submenu of hidden columns with a view-all
// entry, then the hide entries. With real columns 0 to 4, column 0 first on screen, 2 and 3 hidden
// and a click on 1, it adds the dialog, a separator, View, View all, a separator, Hide and Hide
// all, and returns 7.
UINT CNvxReportView::InsertMenuViewHide(CMenu* menu, UINT position, UINT nRealCol, UINT nScreenCol) {
  // The extra ids hold only for the menu built last, because numbering restarts here. Old entries
  // must go, or ColumnOfCommand would resolve an id to a column of an earlier menu.
  m_mapExtraColCommands.clear();
  UINT extra = kExtraColCommandFirst;
  // A column below kColCommandRange gets an id that encodes its index and direction. A higher one
  // gets the next free number and an entry in the map: the first receives 4024, the second 4025.
  // ColumnOfCommand reverses both forms.
  const auto commandOf = [&](UINT r, BOOL show) {
    if (r < kColCommandRange) return (show ? kViewColFirst : kHideColFirst) + r;
    m_mapExtraColCommands[extra] = {r, show};
    return extra++;
  };
  UINT done = insertCommand(menu, position, WM_NVX_REPORTVIEW_COLUMNS_DLG, text(kColumns));
  const UINT first = ScreenColToReal(0);
  std::vector<UINT> hidden;
  BOOL anyShown = FALSE;
  for (UINT r = 0; r < m_vecRealCols.size(); ++r) {
    // The column first on screen is not offered for hiding, and deleted or excluded columns are
    // left out too. They also do not count towards anyShown, so a view whose only shown column is
    // the first one gets no hide entries.
    if (r == first || m_vecRealCols[r]->IsDeleted() || GetExcludeRealColFromViewHide(r)) continue;
    if (m_vecRealCols[r]->IsHidden())
      hidden.push_back(r);
    else
      anyShown = TRUE;
  }
  if (!hidden.empty()) {
    done += insertSeparator(menu, position + done);
    CMenu view;
    if (view.CreatePopupMenu()) {
      for (UINT r : hidden) view.AppendMenu(MF_STRING, commandOf(r, TRUE), literal(m_vecRealCols[r]->GetLabel()).c_str());
      if (menu->InsertMenu(position + done, MF_BYPOSITION | MF_POPUP, reinterpret_cast<std::uintptr_t>(view.GetSafeHmenu()),
                           text(kView).c_str())) {
        view.Detach();
        ++done;
      }
    }
    // View all does not depend on the submenu above, so it is still added when that popup could
    // not be created or inserted.
    done += insertCommand(menu, position + done, WM_NVX_REPORTVIEW_VIEW_ALL_COLS, text(kViewAll));
  }
  if (anyShown) {
    done += insertSeparator(menu, position + done);
    // Hide needs a clicked column that is on screen and not the leftmost. An excluded column can
    // still get the entry here, but OnCmdMsg disables it.
    if (nScreenCol != 0 && nScreenCol != kNone && nRealCol != kNone)
      done += insertCommand(menu, position + done, commandOf(nRealCol, FALSE), text(kHide));
    done += insertCommand(menu, position + done, WM_NVX_REPORTVIEW_HIDE_ALL_COLS, text(kHideAll));
  }
  return done;
}

void CNvxReportView::InsertGlobalHeaderMenu(CMenu* menu, UINT position, BOOL shift, UINT nRealCol, UINT nScreenCol) {
  // Shift adds bits and takes none away: with 0x1 as the normal flags and 0x2 as the Shift flags,
  // a Shift click works with 0x3.
  const LONG flags = shift ? (m_lHeaderMenu | m_lHeaderMenuShift) : m_lHeaderMenu;
  if (m_bSortAllowed) position += InsertMenuSort(menu, position);
  if (flags & 0x1) position += InsertMenuAutoArrange(menu, position);
  if (flags & 0x2) InsertMenuViewHide(menu, position, nRealCol, nScreenCol);
}

// Entries follow the order of the calls below, and position moves on by what each call really
// added. A view with no rows on screen gets no standard entries.
void CNvxReportView::InsertGlobalItemMenu(CMenu* menu, UINT position, BOOL shift, UINT, UINT, UINT, UINT) {
  if (m_vecScreenItems.empty()) return;
  const LONG flags = shift ? (m_lItemMenu | m_lItemMenuShift) : m_lItemMenu;
  UINT before = 0;
  if (flags & 0x1) before += InsertMenuSaveAs(menu, position + before);
  if (flags & 0x2) before += InsertMenuPrint(menu, position + before);
  position += before;
  // The separator depends on what was inserted, not on the flags, so the menu does not start with
  // a line when neither save nor print went in.
  if (before) position += insertSeparator(menu, position);
  if ((flags & 0x4) && m_bDeleteAllowed) position += InsertMenuDelete(menu, position);
  // The entries below work on the rows of the list, so they are left out while a single item is
  // shown in the property control. Save, print and delete remain.
  if (m_eDisplayStyle == eDisplayItemProperties) return;
  if (flags & (0x8 | 0x10)) {
    if (flags & 0x10) position += insertSeparator(menu, position);
    if (flags & 0x8) position += InsertMenuFind(menu, position);
    if (flags & 0x10) position += InsertMenuFindNP(menu, position);
  }
  if (flags & 0x20) {
    position += insertSeparator(menu, position);
    position += InsertMenuSelect(menu, position);
  }
  if ((flags & 0x40) && m_bShowCheckboxes) {
    position += insertSeparator(menu, position);
    InsertMenuCheck(menu, position);
  }
}

// The bits differ from those of the item menu from 0x4 on: 0x4 means find here but delete there,
// and 0x8 means find next and previous here but find there. The two flag sets must not be
// exchanged. Deleting is not offered on the background.
void CNvxReportView::InsertGlobalItemBkMenu(CMenu* menu, UINT position, BOOL shift) {
  if (m_vecScreenItems.empty()) return;
  const LONG flags = shift ? (m_lItemBkMenu | m_lItemBkMenuShift) : m_lItemBkMenu;
  if (flags & 0x1) position += InsertMenuSaveAs(menu, position);
  if (flags & 0x2) position += InsertMenuPrint(menu, position);
  if (m_eDisplayStyle == eDisplayItemProperties) return;
  if (flags & (0x4 | 0x8)) {
    if (flags & 0x8) position += insertSeparator(menu, position);
    if (flags & 0x4) position += InsertMenuFind(menu, position);
    if (flags & 0x8) position += InsertMenuFindNP(menu, position);
  }
  if (flags & 0x10) {
    position += insertSeparator(menu, position);
    position += InsertMenuSelect(menu, position);
  }
  if ((flags & 0x20) && m_bShowCheckboxes) {
    position += insertSeparator(menu, position);
    InsertMenuCheck(menu, position);
  }
}

// Showing.

void CNvxReportView::RunContextMenu(CNvxReportViewMenuPopUp* menu, CPoint screenPoint) {
  // Takes ownership of menu and deletes it once Activate returns, so callers must not touch it
  // afterwards. They must set the context item and column before the call, since the sort commands
  // read them.
  menu->Activate(screenPoint, TPM_RIGHTBUTTON);
  delete menu;
}

void CNvxReportView::OnHeaderContextMenu(UINT nRealCol, UINT nScreenCol, CPoint point) {
  CNvxReportViewMenuPopUp* menu = BuildHeaderContextMenu(nRealCol, nScreenCol);
  if (!menu) return;
  // The context is stored only once a menu exists, so a click that yields no menu leaves the
  // previous one in place. A header click has a column but no item.
  m_nContextRealItem = kNone;
  m_nContextRealCol = nRealCol;
  // point is relative to the header's viewport, not to the rows, so it must be mapped through the
  // header's own widget to get the screen position.
  QHeaderView* header = m_pListCtrl->treeView() ? m_pListCtrl->treeView()->header() : nullptr;
  const QPoint global = header ? header->viewport()->mapToGlobal(QPoint(point.x, point.y)) : QPoint(point.x, point.y);
  RunContextMenu(menu, CPoint(global.x(), global.y()));
}

// The ShowItem and ShowRealItem methods as well as OnItemContextMenu end here. point must be
// relative to the viewport of the item view, because it is mapped to the screen below.
void CNvxReportView::OnRealItemContextMenu(UINT nRealItem, UINT nScreenItem, UINT nRealCol, UINT nScreenCol, UINT nHitFlags,
                                           CPoint point) {
  CNvxReportViewMenuPopUp* menu = BuildRealItemContextMenu(nRealItem, nScreenItem, nRealCol, nScreenCol, nHitFlags);
  if (!menu) return;
  m_nContextRealItem = nRealItem;
  m_nContextRealCol = nRealCol;
  QAbstractItemView* items = m_pListCtrl->itemView();
  const QPoint global = items ? items->viewport()->mapToGlobal(QPoint(point.x, point.y)) : QPoint(point.x, point.y);
  RunContextMenu(menu, CPoint(global.x(), global.y()));
}

void CNvxReportView::OnItemBkContextMenu(CPoint point) {
  CNvxReportViewMenuPopUp* menu = BuildItemBkContextMenu();
  if (!menu) return;
  m_nContextRealItem = kNone;
  m_nContextRealCol = kNone;
  QAbstractItemView* items = m_pListCtrl->itemView();
  const QPoint global = items ? items->viewport()->mapToGlobal(QPoint(point.x, point.y)) : QPoint(point.x, point.y);
  RunContextMenu(menu, CPoint(global.x(), global.y()));
}

namespace {
// Inverse of the mapping in the context menu handlers. The Show methods receive screen points, so
// they convert them here and the handler converts them back to the same place.
CPoint toListPoint(CNvxListViewListCtrl& list, CPoint screenPoint) {
  QAbstractItemView* items = list.itemView();
  const QPoint local = items ? items->viewport()->mapFromGlobal(QPoint(screenPoint.x, screenPoint.y)) : QPoint();
  return CPoint(local.x(), local.y());
}
}  // namespace

void CNvxReportView::ShowItemContextMenu(UINT nScreenItem, UINT nScreenCol, UINT nHitFlags, CPoint screenPoint) {
  OnRealItemContextMenu(ScreenItemToReal(nScreenItem), nScreenItem, ScreenColToReal(nScreenCol), nScreenCol, nHitFlags,
                        toListPoint(*m_pListCtrl, screenPoint));
}

void CNvxReportView::ShowRealItemContextMenu(UINT nRealItem, UINT nRealCol, UINT nHitFlags, CPoint screenPoint) {
  OnRealItemContextMenu(nRealItem, RealItemToScreen(nRealItem), nRealCol, RealColToScreen(nRealCol), nHitFlags,
                        toListPoint(*m_pListCtrl, screenPoint));
}

void CNvxReportView::ShowItemBkContextMenu(CPoint screenPoint) { OnItemBkContextMenu(toListPoint(*m_pListCtrl, screenPoint)); }

void CNvxReportView::OnItemContextMenu(UINT nScreenItem, UINT nScreenCol, UINT nHitFlags, CPoint point) {
  OnRealItemContextMenu(ScreenItemToReal(nScreenItem), nScreenItem, ScreenColToReal(nScreenCol), nScreenCol, nHitFlags, point);
}

void CNvxReportView::OnHeaderContextMenu(UINT nScreenCol, CPoint point) {
  OnHeaderContextMenu(ScreenColToReal(nScreenCol), nScreenCol, point);
}

// Commands.

BOOL CNvxReportView::ColumnOfCommand(UINT nId, UINT& nRealCol, BOOL& bShow) const {
  // Decodes a command id made by InsertMenuViewHide. The id kHideColFirst + 3 gives column 3 with
  // bShow FALSE. For an id that belongs to no column the outputs stay untouched and the result is
  // FALSE.
  if (nId >= kViewColFirst && nId < kViewColFirst + kColCommandRange) {
    nRealCol = nId - kViewColFirst;
    bShow = TRUE;
    return TRUE;
  }
  if (nId >= kHideColFirst && nId < kHideColFirst + kColCommandRange) {
    nRealCol = nId - kHideColFirst;
    bShow = FALSE;
    return TRUE;
  }
  const auto at = m_mapExtraColCommands.find(nId);
  if (at == m_mapExtraColCommands.end()) return FALSE;
  nRealCol = at->second.first;
  bShow = at->second.second;
  return TRUE;
}

// Saves the column layout after a change of visibility, each part only if its own setting asks for
// it. With no column on screen the widths and the order are not written, so the stored layout
// survives hiding everything. Callers pass bSortToo when they hide columns, not when they show
// them.
void CNvxReportView::StoreAfterViewHide(BOOL bSortToo) {
  if (!m_vecScreenCols.empty()) {
    if (m_bSerializeColWidthAndHidden) StoreColWidthAndHidden();
    if (m_bSerializeColOrder) StoreColOrder();
  }
  if (bSortToo && m_bSerializeSortState) StoreSortState();
}

void CNvxReportView::SortByContextColumn(BOOL bAscending) {
  const std::vector<SORT_STATE_REALCOL> state{SORT_STATE_REALCOL{m_nContextRealCol, bAscending}};
  // Choosing the order already in force neither sorts nor stores again. A context without a
  // column, as after a background click, stops here as well.
  if (m_vecRealSortState == state || !GetRealCol(m_nContextRealCol)) return;
  SortList(state);
  if (m_bSerializeSortState) StoreSortState();
}

// Column ids depend on the number of columns and on the last menu, so they are resolved here
// rather than registered one by one. Other ids, and other notification codes, go on to the base
// class.
BOOL CNvxReportView::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
  UINT column = kNone;
  BOOL show = FALSE;
  if (ColumnOfCommand(nID, column, show)) {
    if (nCode == CN_UPDATE_COMMAND_UI) {
      if (auto* ui = static_cast<CCmdUI*>(pExtra)) ui->Enable(!GetExcludeRealColFromViewHide(column));
      return TRUE;
    }
    if (nCode == CN_COMMAND) {
      // A non-null pHandlerInfo means the framework only asks whether a handler exists, so the
      // column must not be changed.
      if (pHandlerInfo) return TRUE;
      // The command says show while HideRealCol expects hide, hence the negation. The layout is
      // stored only when the change went through.
      if (HideRealCol(column, !show, TRUE)) StoreAfterViewHide(!show);
      return TRUE;
    }
  }
  return CNvxReportView::CNvxListView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Binds the fixed command ids to their handlers and to the updaters that enable or check the
// entries. The column ids are not among them; OnCmdMsg takes those first.
void CNvxReportView::RegisterCommands() {
  RegisterDialogCommands();
  const auto id = [](UINT message) { return static_cast<int>(message); };
  OnCommand(id(WM_NVX_REPORTVIEW_AUTO_ARRANGE), [this] { AutoArrangeColumns(TRUE); });
  OnCommand(id(WM_NVX_REPORTVIEW_VIEW_ALL_COLS), [this] {
    HideAllCols(FALSE, TRUE, TRUE);
    StoreAfterViewHide(FALSE);
  });
  OnCommand(id(WM_NVX_REPORTVIEW_HIDE_ALL_COLS), [this] {
    HideAllCols(TRUE, TRUE, TRUE);
    StoreAfterViewHide(TRUE);
  });
  OnCommand(id(WM_NVX_REPORTVIEW_SORT_ASCENDING), [this] { SortByContextColumn(TRUE); });
  OnCommand(id(WM_NVX_REPORTVIEW_SORT_DESCENDING), [this] { SortByContextColumn(FALSE); });
  OnCommand(id(WM_NVX_REPORTVIEW_SORT_UNSORTED), [this] {
    // Without a sort there is nothing to undo, so neither a new sort nor a write to the stored
    // state takes place.
    if (m_vecRealSortState.empty()) return;
    SortList(std::vector<SORT_STATE_REALCOL>{});
    if (m_bSerializeSortState) StoreSortState();
  });
  OnCommand(id(WM_NVX_REPORTVIEW_SORT_MULTIPLE), [this] {
    // The dialog wants a CWnd as owner, so a temporary one borrows the view's window handle. The
    // handle is cleared after the dialog, or the destructor of the temporary would act on the
    // view's own window.
    CWnd owner;
    owner.m_hWnd = platform::ui::windowHandle(this);
    CNvxReportViewSortMultipleDlg dialog(&owner, this);
    dialog.DoModal();
    owner.m_hWnd = nullptr;
  });
  OnCommand(id(WM_NVX_REPORTVIEW_DELETE_SELECTED), [this] { HandleDelete(); });
  OnCommand(id(WM_NVX_REPORTVIEW_SELECT_ALL), [this] { SelectAllItems(TRUE, TRUE, FALSE); });
  OnCommand(id(WM_NVX_REPORTVIEW_INVERT_SELECTION), [this] { InvertSelection(TRUE); });
  OnCommand(id(WM_NVX_REPORTVIEW_CHECK_ALL), [this] { CheckAllItems(TRUE, TRUE); });
  OnCommand(id(WM_NVX_REPORTVIEW_INVERT_CHECKED), [this] { InvertChecked(TRUE); });
  // True only when the context column is the sole sort column and has the given direction; a sort
  // by two columns checks neither entry. The negations compare truth values, since a BOOL can hold
  // any nonzero number.
  const auto single = [this](BOOL ascending) {
    return m_vecRealSortState.size() == 1 && m_vecRealSortState.front().nRealCol == m_nContextRealCol &&
           !m_vecRealSortState.front().bAscending == !ascending;
  };
  OnUpdateCommand(id(WM_NVX_REPORTVIEW_SORT_ASCENDING), [single](CCmdUI& ui) {
    ui.Enable(TRUE);
    ui.SetCheck(single(TRUE) ? 1 : 0);
  });
  OnUpdateCommand(id(WM_NVX_REPORTVIEW_SORT_DESCENDING), [single](CCmdUI& ui) {
    ui.Enable(TRUE);
    ui.SetCheck(single(FALSE) ? 1 : 0);
  });
  OnUpdateCommand(id(WM_NVX_REPORTVIEW_SORT_UNSORTED), [this](CCmdUI& ui) {
    ui.Enable(TRUE);
    ui.SetCheck(m_vecRealSortState.empty() ? 1 : 0);
  });
  OnUpdateCommand(id(WM_NVX_REPORTVIEW_SORT_MULTIPLE), [this](CCmdUI& ui) { ui.Enable(!m_vecScreenCols.empty()); });
  OnUpdateCommand(id(WM_NVX_REPORTVIEW_DELETE_SELECTED),
                  [this](CCmdUI& ui) { ui.Enable(m_bDeleteAllowed && GetItemsSelected()); });
  for (UINT message : {WM_NVX_REPORTVIEW_SELECT_ALL, WM_NVX_REPORTVIEW_INVERT_SELECTION, WM_NVX_REPORTVIEW_CHECK_ALL,
                       WM_NVX_REPORTVIEW_INVERT_CHECKED})
    OnUpdateCommand(id(message), [](CCmdUI& ui) { ui.Enable(TRUE); });
}
