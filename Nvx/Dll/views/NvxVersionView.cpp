/*
 * Shows version components as rows of a report view placed over a dialog's control. The
 * constructor registers the column menu and creates the window, OnInitialUpdate builds the columns
 * from that menu, and AddComponent may be called before or after that. Each row item owns its
 * component and answers text and comparison requests through the column functions of the component
 * code.
 */
#include "Nvx/Dll/views/NvxVersionView.h"

#include "Nvx/Dll/NvxWaitCursor.h"
#include "platform/ui/MenuResource.h"

#include <vector>

namespace {

constexpr UINT kShow = 5;  // SW_SHOW
constexpr UINT kDefaultWidth = 100;

// Menu 26266: one top-level entry per column; the first holds the header, item and
// background menus, each only the standard entries ("%GLOBAL").
void registerColumnMenu() {
  // The static's initializer runs once per process, on the first view; later views find the menu
  // already registered.
  static const bool registered = [] {
    namespace ui = platform::ui;
    const ui::MenuItem global = ui::menuCommand(0, "%GLOBAL");
    ui::registerMenu(CNvxVersionView::IDR_COLUMNS,
                     {ui::menuPopup("Nome", {ui::menuPopup("Column", {global}), ui::menuPopup("Item", {global}),
                                             ui::menuPopup("ItemBk", {global})}),
                      ui::menuCommand(1, "Versione"), ui::menuCommand(2, "Special Build"), ui::menuCommand(3, "Path"),
                      ui::menuCommand(4, "Internal Name"), ui::menuCommand(5, "Commento"),
                      ui::menuCommand(6, "Product Version"), ui::menuCommand(7, "Private Build")});
    return true;
  }();
  (void)registered;
}

}  // namespace

BOOL CNvxVersionViewItem::OnGetItemText(UINT, UINT nRealCol, CString& text) {
  return NvxVersionComponentText(m_component, nRealCol, text);
}

int CNvxVersionViewItem::OnCompareItem(const CNvxReportViewItem* pOther, UINT nRealCol) const {
  const auto* other = dynamic_cast<const CNvxVersionViewItem*>(pOther);
  // A null item or one of another class compares as equal.
  return other ? NvxCompareVersionComponents(m_component, other->m_component, nRealCol) : 0;
}

CNvxVersionView::CNvxVersionView(CDialog* pDialog, UINT nID) : m_pDialog(pDialog) {
  // Alignments and hidden flags keep their zeros; OnInitialUpdate reads all three arrays, where
  // entry i belongs to column i.
  m_nColWidths.fill(kDefaultWidth);
  registerColumnMenu();
  // The view's window with its list control first; then it takes the placeholder's place.
  Create(nullptr, WS_CHILD, RECT{0, 0, 0, 0}, pDialog, nID);
  ExchangeDlgItem(pDialog, nID, TRUE, kShow, CNvxPtrSmart<CNvxDocument>());
}

void CNvxVersionView::OnInitialUpdate() {
  CNvxWaitCursor wait;
  DisableRealItemsEnabled(TRUE);
  CNvxReportView::OnInitialUpdate();
  const std::vector<UINT> alignments(m_nColAlignments.begin(), m_nColAlignments.end());
  const std::vector<UINT> widths(m_nColWidths.begin(), m_nColWidths.end());
  const std::vector<int> hidden(m_bColHidden.begin(), m_bColHidden.end());
  AddRealColsFromMenu(NvxGetNvxResourceHandle(), IDR_COLUMNS, &alignments, &widths, &hidden);
  DisplayRealItems(TRUE);
}

BOOL CNvxVersionView::AddComponent(const char* pszName, BOOL bRemoveIfMissing) {
  NVX_VERSION_COMPONENT component = NvxReadVersionComponent(pszName ? pszName : "");
  // Has to be read before the component is moved into the item below. A null name becomes "",
  // which resolves to no file and so counts as missing.
  const bool missing = component.strPath.empty();
  if (missing && bRemoveIfMissing) return FALSE;
  auto* item = new CNvxVersionViewItem(this, std::move(component));
  // A module that is not there shows greyed and cannot be selected.
  if (missing) item->DisableItem(TRUE, FALSE);
  // Before the initial update the item is only added, as OnInitialUpdate ends by displaying the
  // real items.
  if (!IsInitialUpdateDone()) AddRealItem(item);
  else AppendRealItem(item, TRUE);
  return TRUE;
}

const NVX_VERSION_COMPONENT* CNvxVersionView::ComponentOfRow(UINT row) const {
  if (row >= GetItemCount()) return nullptr;
  const auto* item = dynamic_cast<const CNvxVersionViewItem*>(GetItem(row));
  // Points into the row's item, so it must not be kept beyond the life of that item.
  return item ? &item->Component() : nullptr;
}
