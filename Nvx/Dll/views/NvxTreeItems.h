#pragma once
// The items of the library's tree views: a tree of items with stable handles (a handle is
// never given out twice, so a stale handle finds nothing), text (UTF-8), item data, image,
// check box and expanded and cut states; and the Qt item model that shows them in a
// QTreeView (its internal id is the handle). Changes go through the store so that the
// model and the view follow.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/views/NvxSiblingNames.h"
#include "platform/ui/ItemControls.h"

#include <QAbstractItemModel>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// Insertion places and item states of the tree control.
inline HTREEITEM const TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x10000));
inline HTREEITEM const TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFF));
inline HTREEITEM const TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFE));
inline HTREEITEM const TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<std::intptr_t>(-0x0FFFD));
enum : UINT { TVIS_SELECTED = 0x0002, TVIS_CUT = 0x0004, TVIS_DROPHILITED = 0x0008, TVIS_EXPANDED = 0x0020 };
enum : UINT { TVE_COLLAPSE = 0x0001, TVE_EXPAND = 0x0002, TVE_TOGGLE = 0x0003 };
enum : int { I_IMAGECALLBACK = -1 };
enum : UINT { TVHT_NOWHERE = 0x0001, TVHT_ONITEMLABEL = 0x0004 };

class NVX_API CNvxTreeItems {
 public:
  CNvxTreeItems();
  ~CNvxTreeItems();
  CNvxTreeItems(const CNvxTreeItems&) = delete;
  CNvxTreeItems& operator=(const CNvxTreeItems&) = delete;

  // parent TVI_ROOT or null: the top level; after TVI_FIRST, TVI_LAST, TVI_SORT (by text,
  // ignoring case) or a sibling. Null for a parent or sibling that does not exist.
  HTREEITEM InsertItem(const std::string& text, long data, int image, HTREEITEM parent, HTREEITEM after);
  // Removes the item and its subtree.
  BOOL DeleteItem(HTREEITEM item);
  void DeleteAllItems();

  BOOL Exists(HTREEITEM item) const;
  HTREEITEM GetRootItem() const;
  HTREEITEM GetParentItem(HTREEITEM item) const;
  HTREEITEM GetChildItem(HTREEITEM item) const;  // TVI_ROOT or null: the first top-level item
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
  BOOL ItemHasChildren(HTREEITEM item) const { return GetChildItem(item) != nullptr; }
  std::vector<HTREEITEM> Children(HTREEITEM item) const;
  UINT GetCount() const { return static_cast<UINT>(m_nodes.size()); }

  std::string GetItemText(HTREEITEM item) const;
  BOOL SetItemText(HTREEITEM item, const std::string& text);
  long GetItemData(HTREEITEM item) const;
  int GetItemImage(HTREEITEM item) const;
  BOOL SetItemImage(HTREEITEM item, int image);
  BOOL GetCheck(HTREEITEM item) const;
  BOOL SetCheck(HTREEITEM item, BOOL check);
  UINT GetItemState(HTREEITEM item, UINT mask) const;
  BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
  HTREEITEM GetSelectedItem() const { return Exists(m_selected) ? m_selected : nullptr; }
  void SetSelectedItem(HTREEITEM item) { m_selected = item; }

  // How many sibling names the rows' twin marking has read so far (each name kept, dropped or
  // looked up as children change and rows are shown): the cost of an operation is the difference.
  std::size_t SiblingNamesRead() const { return m_siblingNamesRead; }

  // Check boxes shown in the model.
  void ShowCheckboxes(bool show);
  QAbstractItemModel* Model() const;
  QModelIndex IndexOf(HTREEITEM item) const;
  HTREEITEM ItemOf(const QModelIndex& index) const;
  // The model asks this before a user's check change lands; FALSE keeps the box.
  std::function<BOOL(HTREEITEM, BOOL)> checkGate;
  // The end of a label edit in the view (the new text); the model itself changes nothing.
  std::function<void(HTREEITEM, const std::string&)> labelGate;
  // The picture of an image index (from the view's image list); an invalid value for none.
  std::function<QVariant(int)> decoration;
  // Images for items with I_IMAGECALLBACK.
  std::function<int(HTREEITEM)> imageCallback;
  // The text (Qt::ForegroundRole) or background (Qt::BackgroundRole) brush of an item; an
  // invalid value draws the view's own.
  std::function<QVariant(HTREEITEM, int)> itemColor;

 private:
  struct Node {
    HTREEITEM parent = nullptr;
    std::vector<HTREEITEM> children;
    CNvxSiblingNames childNames;  // the children's texts
    std::string text;
    long data = 0;
    int image = 0;
    BOOL check = FALSE;
    UINT state = 0;
  };
  class ItemModel;
  friend class ItemModel;
  Node* find(HTREEITEM item);
  const Node* find(HTREEITEM item) const;
  std::vector<HTREEITEM>& siblingsOf(HTREEITEM parent);
  const std::vector<HTREEITEM>* childList(HTREEITEM parent) const;
  // The texts of parent's children.
  CNvxSiblingNames& namesBelow(HTREEITEM parent);
  const CNvxSiblingNames& namesBelow(HTREEITEM parent) const;
  // Whether an item beside item (the same parent) holds text: one look-up in the names kept
  // as the children change.
  bool siblingSpelt(HTREEITEM item, const std::string& text) const;
  int rowOf(HTREEITEM item) const;
  void eraseSubtree(HTREEITEM item);

  std::unordered_map<std::uintptr_t, Node> m_nodes;
  std::vector<HTREEITEM> m_roots;
  CNvxSiblingNames m_rootNames;
  std::uintptr_t m_nextId = 1;
  HTREEITEM m_selected = nullptr;
  bool m_showCheckboxes = false;
  mutable std::size_t m_siblingNamesRead = 0;
  ItemModel* m_model;
};
