#include "Nvx/Dll/views/NvxVersionView.h"

#include "Nvx/Dll/NvxWaitCursor.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/MenuResource.h"

namespace {

constexpr UINT kShow = 5;  // SW_SHOW
constexpr UINT kDefaultWidth = 100;

// Menu 26266: one top-level entry per column; the first holds the header, item and
// background menus, each only the standard entries ("%GLOBAL").
void registerColumnMenu() {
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

CNvxVersionView::CNvxVersionView(CDialog* pDialog, UINT nID) : m_pDialog(pDialog) {
  m_nColWidths.fill(kDefaultWidth);
  registerColumnMenu();
  // The view's window with its list control first; then it takes the placeholder's place.
  Create(nullptr, WS_CHILD, RECT{0, 0, 0, 0}, pDialog, nID);
  ExchangeDlgItem(pDialog, nID, TRUE, kShow, CNvxPtrSmart<CNvxDocument>());
}

void CNvxVersionView::OnInitialUpdate() {
  CNvxWaitCursor wait;
  CNvxListView::OnInitialUpdate();
  if (GetColumns() == 0) {
    const std::vector<platform::ui::MenuItem>* columns = platform::ui::findMenu(IDR_COLUMNS);
    for (std::size_t column = 0; columns && column < columns->size() && column < m_nColWidths.size(); ++column) {
      const bool hidden = column > 0 && m_bColHidden[column];
      GetListCtrl().InsertColumn(static_cast<int>(column), platform::text::toGbk((*columns)[column].text),
                                 static_cast<int>(m_nColAlignments[column]),
                                 hidden ? 0 : static_cast<int>(m_nColWidths[column]));
    }
  }
  for (std::size_t index = GetItemCount(); index < m_vecComponents.size(); ++index) ShowComponent(index);
}

void CNvxVersionView::ShowComponent(std::size_t index) {
  const NVX_VERSION_COMPONENT& component = m_vecComponents[index];
  const UINT row = GetItemCount();
  if (!InsertItem(row, component.strName, 0, static_cast<UINT>(index))) return;
  for (UINT column = 1; column < NVX_VERSION_COMPONENT::eColumns; ++column) {
    CString text;
    NvxVersionComponentText(component, column, text);
    SetItem(row, column, text, 0);
  }
  // A module that is not there shows greyed and cannot be selected.
  if (component.strPath.empty()) SetItemDisabled(row, TRUE);
}

BOOL CNvxVersionView::AddComponent(const char* pszName, BOOL bRemoveIfMissing) {
  NVX_VERSION_COMPONENT component = NvxReadVersionComponent(pszName ? pszName : "");
  if (component.strPath.empty() && bRemoveIfMissing) return FALSE;
  m_vecComponents.push_back(std::move(component));
  if (!IsInitialUpdateDone()) return TRUE;
  ShowComponent(m_vecComponents.size() - 1);
  std::vector<SORT_STATE_SCREENCOL> keys;
  GetSortState(keys);
  if (!keys.empty()) SortList(keys);
  return TRUE;
}

const NVX_VERSION_COMPONENT* CNvxVersionView::ComponentOfRow(UINT row) const {
  if (row >= GetItemCount()) return nullptr;
  const std::uintptr_t index = GetListCtrl().GetItemData(static_cast<int>(row));
  return index < m_vecComponents.size() ? &m_vecComponents[index] : nullptr;
}

int CNvxVersionView::OnCompareItems(UINT row1, UINT row2, UINT column) {
  const NVX_VERSION_COMPONENT* first = ComponentOfRow(row1);
  const NVX_VERSION_COMPONENT* second = ComponentOfRow(row2);
  if (!first || !second) return 0;
  return NvxCompareVersionComponents(*first, *second, column);
}
