/*
 * Adds nodes to a tree widget and keeps a list with one record per node, in the order added.
 * AddItem places each node relative to the record added last, so the order of calls shapes the
 * tree. The queries scan that list from the front, by node handle for the current selection or by
 * the caller's integer for a search. GetFirstData and GetNextData share one stored cursor, so two
 * walks cannot overlap.
 */
#include "format/editor/UTreeCtrl.h"

#include <QTreeWidget>

#include "format/editor/DraloCommands.h"
#include "format/editor/DraloIcons.h"

namespace {

// The position is the image number: image 2 shows IDI_SLOT_EMPTY. kImageCount must match the
// length, as applyImage checks against it before indexing.
constexpr unsigned kImageIcons[] = {dralo::IDI_SECTION, dralo::IDI_DEFINITION, dralo::IDI_SLOT_EMPTY,
                                    dralo::IDI_SLOT_WITH_TEXT, dralo::IDI_SLOT_WITH_APPLICATIONS};
constexpr int kImageCount = 5;

}  // namespace

// Starting at the end makes GetNextData answer false until GetFirstData has been called.
CUTreeCtrl::CUTreeCtrl(QTreeWidget* tree) : m_pTree(tree), m_cursor(m_items.end()) {
  m_pTree->setIconSize(QSize(16, 16));
}

CUTreeCtrl::~CUTreeCtrl() = default;

void CUTreeCtrl::AddItem(int level, int data, const QString& text, int image) {
  QTreeWidgetItem* parent = nullptr;
  if (level > 0 && m_pLastItem) {
    QTreeWidgetItem* last = m_pLastItem->m_hItem;
    // Relative to the last node: the same level makes a sibling, a deeper one a child, a shallower
    // one goes up one step. After F (level 2, under B), G at level 1 goes to B's parent, A.
    if (level == m_pLastItem->m_nLevel)
      parent = last->parent();
    else if (level > m_pLastItem->m_nLevel)
      parent = last;
    else
      parent = last->parent() ? last->parent()->parent() : nullptr;
  }
  auto* handle = new QTreeWidgetItem(QStringList(text.left(CUTreeItem::kMaxTextLength)));
  handle->setData(0, Qt::UserRole, data);
  if (parent)
    parent->addChild(handle);
  else
    m_pTree->addTopLevelItem(handle);

  CUTreeItem item;
  item.m_hItem = handle;
  item.m_nLevel = static_cast<short>(level);
  item.m_nData = data;
  item.m_pTree = m_pTree;
  m_items.push_back(item);
  // A std::list never moves its elements, so this pointer and the cursor stay valid as more nodes
  // are added.
  m_pLastItem = &m_items.back();
  if (image != dralo::kImageNone) applyImage(*m_pLastItem, image);
}

const CUTreeItem* CUTreeCtrl::itemOf(const QTreeWidgetItem* handle) const {
  if (!handle) return nullptr;
  for (const CUTreeItem& item : m_items)
    if (item.m_hItem == handle) return &item;
  return nullptr;
}

const CUTreeItem* CUTreeCtrl::selectedItem() const { return itemOf(m_pTree->currentItem()); }

int CUTreeCtrl::GetSelectedLevel() const {
  const CUTreeItem* item = selectedItem();
  return item ? item->m_nLevel : -1;
}

int CUTreeCtrl::GetSelectedData() const {
  const CUTreeItem* item = selectedItem();
  return item ? item->m_nData : -1;
}

int CUTreeCtrl::GetParentData() const {
  const CUTreeItem* item = selectedItem();
  if (!item || item->m_nLevel < 1) return -1;
  const CUTreeItem* parent = itemOf(item->m_hItem->parent());
  return parent ? parent->m_nData : -1;
}

int CUTreeCtrl::GetRootData() const {
  const CUTreeItem* item = selectedItem();
  // From level 3 on the grandparent is no top node, so the level check below answers -1.
  if (!item || item->m_nLevel < 2 || !item->m_hItem->parent()) return -1;
  const CUTreeItem* grandparent = itemOf(item->m_hItem->parent()->parent());
  if (!grandparent || grandparent->m_nLevel != 0) return -1;
  return grandparent->m_nData;
}

CUTreeItem* CUTreeCtrl::findByData(int data) {
  for (CUTreeItem& item : m_items)
    if (item.m_nData == data) return &item;
  return nullptr;
}

const CUTreeItem* CUTreeCtrl::FindByData(int data) const {
  for (const CUTreeItem& item : m_items)
    if (item.m_nData == data) return &item;
  return nullptr;
}

void CUTreeCtrl::applyImage(CUTreeItem& item, int image) {
  item.m_nImage = image;
  // A number outside 0 to 4 is recorded, but the icon stays as it was.
  if (image >= 0 && image < kImageCount) item.m_hItem->setIcon(0, dralo::loadIcon(kImageIcons[image]));
}

int CUTreeCtrl::SetItemImage(int image, int data) {
  // The cast only restores write access to a record of this object's own list.
  CUTreeItem* item = data < 0 ? const_cast<CUTreeItem*>(selectedItem()) : findByData(data);
  if (!item) return 0;
  if (item->m_nImage != image) applyImage(*item, image);
  return 1;
}

int CUTreeCtrl::GetItemImage(int data) const {
  const CUTreeItem* item = FindByData(data);
  return item ? item->m_nImage : -1;
}

int CUTreeCtrl::SelectByData(int data) {
  CUTreeItem* item = findByData(data);
  if (!item) return 0;
  m_pTree->setCurrentItem(item->m_hItem);
  return 1;
}

bool CUTreeCtrl::GetFirstData(int& data) {
  m_cursor = m_items.begin();
  return GetNextData(data);
}

bool CUTreeCtrl::GetNextData(int& data) {
  if (m_cursor == m_items.end()) {
    data = -1;
    return false;
  }
  data = m_cursor->m_nData;
  ++m_cursor;
  return true;
}
