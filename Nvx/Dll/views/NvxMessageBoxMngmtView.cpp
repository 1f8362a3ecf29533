/*
 * Builds the explorer that joins a tree of key levels to the messages view. The explorer stores
 * the table and, in its initial update, readies the messages view and passes the table to the
 * tree. The tree then inserts its items recursively and selects the root. A selection runs
 * OnSelectRealItem, which turns the item into a key path and a number of levels and has the
 * messages view list them. The tree and the explorer only point to the table, which must outlive
 * their use of it.
 */
#include "Nvx/Dll/views/NvxMessageBoxMngmtView.h"

#include "Nvx/Dll/views/NvxMessageBoxMngmtMsgsView.h"
#include "Nvx/Dll/views/NvxPaneWindow.h"
#include "platform/text/Gbk.h"
#include "platform/ui/ItemControls.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CNvxMessageBoxMngmtSwitchedView, CNvxExplorerSwitchedView)
IMPLEMENT_DYNCREATE(CNvxMessageBoxMngmtTree, CNvxExplorerTreeView)
IMPLEMENT_DYNCREATE(CNvxMessageBoxMngmtView, CNvxExplorerView)

namespace {

// An item's type is the number of key levels below its own: 4 for the root, 3 for a first-level
// item, 0 for a fourth-level one.
constexpr long kLevels = 4;

CString libraryText(UINT id) {
  std::string text;
  NvxLoadString(NvxGetNvxResourceHandle(), id, text);
  return text;
}

}  // namespace

// Switched view ---------------------------------------------------------------------------

CNvxMessageBoxMngmtSwitchedView::CNvxMessageBoxMngmtSwitchedView() {
  m_nMsgsView = AddView(RUNTIME_CLASS(CNvxMessageBoxMngmtMsgsView), FALSE);
}

CNvxMessageBoxMngmtMsgsView* CNvxMessageBoxMngmtSwitchedView::GetMsgsView() {
  return dynamic_cast<CNvxMessageBoxMngmtMsgsView*>(GetView(m_nMsgsView));
}

// Tree ------------------------------------------------------------------------------------

CNvxMessageBoxMngmtTree::~CNvxMessageBoxMngmtTree() { m_pTable = nullptr; }

// Before the initial update the values are only stored, and OnInitialUpdate inserts the items;
// afterwards the tree is rebuilt at once.
void CNvxMessageBoxMngmtTree::SetLookupTable(CNvxMessageBoxSettingsLookupTable* pTable, BOOL bOnlyHeld) {
  m_pTable = pTable;
  m_bOnlyHeld = bOnlyHeld;
  if (!IsInitialUpdateDone()) return;
  CleanupItems();
  InsertItems();
}

CNvxMessageBoxMngmtMsgsView* CNvxMessageBoxMngmtTree::GetMsgsView() const {
  auto* view = dynamic_cast<CNvxMessageBoxMngmtView*>(GetExplorerView());
  return view ? view->GetMsgsView() : nullptr;
}

void CNvxMessageBoxMngmtTree::OnInitialUpdate() {
  CNvxExplorerTreeView::OnInitialUpdate();
  ShowHeader(TRUE, libraryText(IDS_HEADER), HDF_CENTER);
  AutoExpandCollapseImage(TRUE);
  InsertItems();
}

CNvxExplorerTreeViewItem* CNvxMessageBoxMngmtTree::RootItem() const {
  for (UINT i = 0; i < GetRealItemCount(); ++i) {
    Item* item = GetRealItem(i);
    // The root is recognised by having no owner item and type 4; before it is inserted the result
    // is null.
    if (item && !item->OwnerTreeViewItem() && item->GetItemType() == kLevels) return item;
  }
  return nullptr;
}

void CNvxMessageBoxMngmtTree::InsertItems() {
  if (!m_pTable) return;
  // Every item shows the messages view as a window of its own (not as a report view whose
  // rows would become tree items).
  auto* root = new Item(this, nullptr, static_cast<QWidget*>(GetMsgsView()), libraryText(IDS_ROOT), kLevels, TRUE, FALSE);
  const HTREEITEM hRoot = InsertExpandedNode(root, FALSE, nullptr, TVI_LAST, 0);
  if (!hRoot) return;
  // The empty path with level 1 asks the table for the first levels of its keys.
  InsertLevel(root, hRoot, CString(), 1);
  // The root lists every box: it is the selection the tree starts with.
  SelectItem(hRoot);
}

// Adds the names below path and calls itself for those that have names below them, down to level
// 4. It uses m_pTable unchecked, as InsertItems has returned already when there is none.
void CNvxMessageBoxMngmtTree::InsertLevel(Item* pParent, HTREEITEM hParent, const CString& path, long level) {
  std::vector<CString> names;
  m_pTable->GetMessageSubKeys(names, path.c_str(), m_bOnlyHeld);
  // Sorted without regard to case; TVI_LAST below then keeps this order in the tree.
  std::sort(names.begin(), names.end(),
            [](const CString& a, const CString& b) { return platform::text::compareNoCase(a, b) < 0; });
  for (const CString& name : names) {
    const CString below = path.empty() ? name : path + "/" + name;
    std::vector<CString> next;
    // The level test comes first, so a fourth-level name is not looked up and becomes a plain
    // entry. With the held filter on, it is also passed to this count.
    const bool node = level < kLevels && m_pTable->GetMessageSubKeys(next, below.c_str(), m_bOnlyHeld) > 0;
    auto* item = new Item(this, pParent, static_cast<QWidget*>(GetMsgsView()), name, kLevels - level, TRUE, FALSE);
    if (node) {
      const HTREEITEM h = InsertCollapsedNode(item, FALSE, hParent, TVI_LAST, 0);
      if (h) InsertLevel(item, h, below, level + 1);
    } else {
      InsertEntry(item, FALSE, hParent, TVI_LAST, 0);
    }
  }
}

// Climbs from the item to the root and puts each text in front: C under B under A grows from "C"
// over "B\C" to "A\B\C". The root itself gives an empty path, which lists every key.
CString CNvxMessageBoxMngmtTree::GetFullItemName(HTREEITEM hItem) const {
  const Item* root = RootItem();
  const HTREEITEM hRoot = root ? root->GetTreeItem() : nullptr;
  CString name;
  for (HTREEITEM h = hItem; h && h != hRoot; h = Items().GetParentItem(h)) {
    const Item* item = GetRealItem(h);
    const CString text = item ? item->GetItemText() : CString(Items().GetItemText(h));
    name = name.empty() ? text : text + "\\" + name;
  }
  return name;
}

void CNvxMessageBoxMngmtTree::OnSelectRealItem(Item* pNew, HTREEITEM hNew, Item*, HTREEITEM, UINT) {
  CNvxMessageBoxMngmtMsgsView* msgs = GetMsgsView();
  if (!pNew || !msgs) return;
  CString path;
  UINT levels = 0;
  // A fourth-level item passes its parent's path: for A, B, C, D that is "A\B\C" with one level,
  // so the boxes beside D are listed too. An entry ending at level 2 has type 2 and passes its own
  // path.
  if (pNew->GetItemType() == 0) {
    path = GetFullItemName(Items().GetParentItem(hNew));
    levels = 1;
  } else {
    path = GetFullItemName(hNew);
    levels = static_cast<UINT>(pNew->GetItemType());
  }
  msgs->GetKeysFromLookupTable(m_pTable, m_bOnlyHeld, path, levels);
  msgs->AutoArrangeColumns(TRUE);
}

// Explorer --------------------------------------------------------------------------------

CNvxMessageBoxMngmtView::CNvxMessageBoxMngmtView()
    : CNvxExplorerView(RUNTIME_CLASS(CNvxMessageBoxMngmtTree), RUNTIME_CLASS(CNvxMessageBoxMngmtSwitchedView), 25, TRUE,
                       60) {
  SetInitialColWidth(0, 40, TRUE);
}

// Only stores the values; OnInitialUpdate hands them to the tree, so this must be called before
// the view gets its initial update.
void CNvxMessageBoxMngmtView::SetLookupTable(CNvxMessageBoxSettingsLookupTable* pTable, BOOL bOnlyHeld) {
  m_pTable = pTable;
  m_bOnlyHeld = bOnlyHeld;
}

CNvxMessageBoxMngmtTree* CNvxMessageBoxMngmtView::GetMessageBoxMngmtTree() const {
  return dynamic_cast<CNvxMessageBoxMngmtTree*>(GetTreeView());
}

CNvxMessageBoxMngmtMsgsView* CNvxMessageBoxMngmtView::GetMsgsView() const {
  auto* switched = dynamic_cast<CNvxMessageBoxMngmtSwitchedView*>(GetSwitchedView());
  return switched ? switched->GetMsgsView() : nullptr;
}

void CNvxMessageBoxMngmtView::OnInitialUpdate() {
  CNvxExplorerView::OnInitialUpdate();
  // The switched view's members made with it are not told of the initial update: the
  // messages view must have had its own (columns, texts) before the tree lists into it.
  CNvxMessageBoxMngmtMsgsView* msgs = GetMsgsView();
  if (msgs && !msgs->IsInitialUpdateDone()) NvxSendInitialUpdate(msgs);
  if (CNvxMessageBoxMngmtTree* tree = GetMessageBoxMngmtTree()) tree->SetLookupTable(m_pTable, m_bOnlyHeld);
}
