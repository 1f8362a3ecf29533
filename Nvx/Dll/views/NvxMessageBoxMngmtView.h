#pragma once
// The explorer of the message box management: CNvxMessageBoxMngmtView, an explorer view
// with CNvxMessageBoxMngmtTree on the left (the key levels of the registered boxes, at most
// four under the root "MessageBox Settings") and CNvxMessageBoxMngmtSwitchedView on the
// right, which holds the messages view (CNvxMessageBoxMngmtMsgsView). Selecting a tree
// node lists the boxes below it. The view, the tree and the messages view hold only a
// pointer to the table they edit (the management dialog's working copy).

#include "Nvx/Dll/NvxMessageBoxTable.h"
#include "Nvx/Dll/views/NvxExplorerSwitchedView.h"
#include "Nvx/Dll/views/NvxExplorerTreeView.h"
#include "Nvx/Dll/views/NvxExplorerView.h"

class CNvxMessageBoxMngmtMsgsView;

class NVX_API CNvxMessageBoxMngmtSwitchedView : public CNvxExplorerSwitchedView {
  DECLARE_DYNCREATE(CNvxMessageBoxMngmtSwitchedView)

 public:
  CNvxMessageBoxMngmtSwitchedView();
  CNvxMessageBoxMngmtMsgsView* GetMsgsView();
  UINT GetMsgsViewIndex() const { return m_nMsgsView; }

 private:
  UINT m_nMsgsView = static_cast<UINT>(-1);
};

class NVX_API CNvxMessageBoxMngmtTree : public CNvxExplorerTreeView {
  DECLARE_DYNCREATE(CNvxMessageBoxMngmtTree)

 public:
  enum : UINT { IDS_HEADER = 26019, IDS_ROOT = 26020 };

  CNvxMessageBoxMngmtTree() = default;
  ~CNvxMessageBoxMngmtTree() override;

  // Stores the table and the filter; once the tree is set up it is built again from them
  // and its root selected, which lists every box.
  void SetLookupTable(CNvxMessageBoxSettingsLookupTable* pTable, BOOL bOnlyHeld);
  CNvxMessageBoxSettingsLookupTable* GetLookupTable() const { return m_pTable; }
  BOOL GetOnlyHeld() const { return m_bOnlyHeld; }
  // The names from the first level down to the item, joined by "\" (the root: empty).
  CString GetFullItemName(HTREEITEM hItem) const;

  void OnInitialUpdate() override;
  // The tree hears no report-view notifications: its items are key levels, not rows.
  void OnSetupReportViewNotifications() override {}

 protected:
  CNvxMessageBoxMngmtMsgsView* GetMsgsView() const;
  // The root, then the key levels below it, each level's names sorted without case; a name
  // with names below it is a node, one without (and every fourth-level name) an entry. An
  // item's type is the number of levels below it (4 for the root, 0 at the fourth level).
  virtual void InsertItems();
  void OnSelectRealItem(Item* pNew, HTREEITEM hNew, Item* pOld, HTREEITEM hOld, UINT nAction) override;

 private:
  void InsertLevel(Item* pParent, HTREEITEM hParent, const CString& path, long level);
  Item* RootItem() const;

  CNvxMessageBoxSettingsLookupTable* m_pTable = nullptr;
  BOOL m_bOnlyHeld = FALSE;
};

class NVX_API CNvxMessageBoxMngmtView : public CNvxExplorerView {
  DECLARE_DYNCREATE(CNvxMessageBoxMngmtView)

 public:
  CNvxMessageBoxMngmtView();

  void SetLookupTable(CNvxMessageBoxSettingsLookupTable* pTable, BOOL bOnlyHeld);
  CNvxMessageBoxMngmtTree* GetMessageBoxMngmtTree() const;
  CNvxMessageBoxMngmtMsgsView* GetMsgsView() const;
  // The explorer's initial update, then the tree gets the table and the filter.
  void OnInitialUpdate() override;

 private:
  CNvxMessageBoxSettingsLookupTable* m_pTable = nullptr;
  BOOL m_bOnlyHeld = FALSE;
};
