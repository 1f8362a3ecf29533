/*
 * Keeps the items of a tree in a map from handle to node, with the order of siblings held in each
 * parent's child list and in a separate list for the top level. A nested Qt model reads straight
 * from this store and holds no item data of its own. Changes to rows are wrapped in the model's
 * begin and end calls, and changes to a value are followed by a data signal, so attached views
 * stay in step. User edits arriving through the model are passed to gates that the owner sets. A
 * set of sibling names is kept beside each child list and must change together with it.
 */
#include "Nvx/Dll/views/NvxTreeItems.h"

#include "platform/text/qt/QtText.h"

#include <QString>

#include <algorithm>

namespace {

std::uintptr_t idOf(HTREEITEM item) { return reinterpret_cast<std::uintptr_t>(item); }

HTREEITEM itemOfId(std::uintptr_t id) { return reinterpret_cast<HTREEITEM>(id); }

// A null parent and TVI_ROOT mean the same. Nodes store null for it, so a climb through the
// parents ends at null.
bool isTopLevel(HTREEITEM parent) { return !parent || parent == TVI_ROOT; }

}  // namespace

class CNvxTreeItems::ItemModel : public QAbstractItemModel {
 public:
  explicit ItemModel(CNvxTreeItems& items) : m_items(items) {}

  QModelIndex index(int row, int column, const QModelIndex& parent) const override {
    if (column != 0 || row < 0) return {};
    // An invalid parent index stands for the invisible root, which maps to the top-level list.
    const std::vector<HTREEITEM>* siblings = m_items.childList(parent.isValid() ? itemOfId(parent.internalId()) : nullptr);
    if (!siblings || row >= static_cast<int>(siblings->size())) return {};
    return createIndex(row, 0, idOf((*siblings)[static_cast<size_t>(row)]));
  }
  QModelIndex parent(const QModelIndex& child) const override {
    if (!child.isValid()) return {};
    const HTREEITEM parent = m_items.GetParentItem(itemOfId(child.internalId()));
    // The parent's row is looked up afresh, so it is right even after siblings were inserted or
    // removed above it.
    return parent ? createIndex(m_items.rowOf(parent), 0, idOf(parent)) : QModelIndex();
  }
  int rowCount(const QModelIndex& parent) const override {
    // In Qt's tree models only the first column has children.
    if (parent.column() > 0) return 0;
    const std::vector<HTREEITEM>* siblings = m_items.childList(parent.isValid() ? itemOfId(parent.internalId()) : nullptr);
    return siblings ? static_cast<int>(siblings->size()) : 0;
  }
  int columnCount(const QModelIndex&) const override { return 1; }
  QVariant data(const QModelIndex& index, int role) const override {
    // An invalid index carries id 0, which no item has since handles start at 1, so it ends here
    // with an empty value.
    const Node* node = m_items.find(itemOfId(index.internalId()));
    if (!node) return {};
    // The callback lets the shown form of the name be compared with the texts of the item's
    // siblings.
    if (role == Qt::DisplayRole) return platform::text::shownFileNameBeside(node->text, [&](const std::string& reads) {
        return m_items.siblingSpelt(itemOfId(index.internalId()), reads);
      });
    // The label's bytes ride through the editor: an untouched name comes back as it was.
    if (role == Qt::EditRole) return platform::text::fromFileName(node->text);
    if (role == Qt::CheckStateRole && m_items.m_showCheckboxes) return node->check ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::DecorationRole && m_items.decoration)
      return m_items.decoration(m_items.GetItemImage(itemOfId(index.internalId())));
    if ((role == Qt::ForegroundRole || role == Qt::BackgroundRole) && m_items.itemColor)
      return m_items.itemColor(itemOfId(index.internalId()), role);
    return {};
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    const HTREEITEM item = itemOfId(index.internalId());
    // Nothing has changed yet when the gate is called, hence the false. The owner of the gate
    // stores the text later through SetItemText.
    if (role == Qt::EditRole && m_items.find(item) && m_items.labelGate) {
      m_items.labelGate(item, platform::text::toFileName(value.toString()));
      return false;
    }
    if (role != Qt::CheckStateRole || !m_items.find(item)) return false;
    const BOOL check = value.toInt() == Qt::Checked;
    // With a gate set the model does not store the state itself: the gate must call SetCheck and
    // return whether the change was taken.
    if (m_items.checkGate) return m_items.checkGate(item, check);
    return m_items.SetCheck(item, check);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Editable: the view opens a label editor only by program (EditLabel).
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    if (m_items.m_showCheckboxes) flags |= Qt::ItemIsUserCheckable;
    return flags;
  }
  void changed(HTREEITEM item) {
    const QModelIndex at = m_items.IndexOf(item);
    if (at.isValid()) emit dataChanged(at, at);
  }
  // item's text changed: its siblings are drawn again too, as a twin may have come or gone.
  void textChanged(HTREEITEM item) {
    const QModelIndex at = m_items.IndexOf(item);
    if (!at.isValid()) return;
    const QModelIndex parent = at.parent();
    // Covers the rows from the first to the last sibling in one signal, since their shown names
    // can depend on this text.
    emit dataChanged(index(0, 0, parent), index(rowCount(parent) - 1, 0, parent));
  }
  using QAbstractItemModel::beginInsertRows;
  using QAbstractItemModel::beginRemoveRows;
  using QAbstractItemModel::beginResetModel;
  using QAbstractItemModel::endInsertRows;
  using QAbstractItemModel::endRemoveRows;
  using QAbstractItemModel::endResetModel;

 private:
  CNvxTreeItems& m_items;
};

CNvxTreeItems::CNvxTreeItems() : m_model(new ItemModel(*this)) {}

// The model has no Qt parent and refers back to this store, so it is deleted here, before the
// members it reads are destroyed.
CNvxTreeItems::~CNvxTreeItems() { delete m_model; }

QAbstractItemModel* CNvxTreeItems::Model() const { return m_model; }

CNvxTreeItems::Node* CNvxTreeItems::find(HTREEITEM item) {
  auto at = m_nodes.find(idOf(item));
  return at == m_nodes.end() ? nullptr : &at->second;
}

const CNvxTreeItems::Node* CNvxTreeItems::find(HTREEITEM item) const {
  auto at = m_nodes.find(idOf(item));
  return at == m_nodes.end() ? nullptr : &at->second;
}

// The parent must be the top level or a live item, because the result of find is used unchecked.
// childList is the variant that returns null for a stale handle.
std::vector<HTREEITEM>& CNvxTreeItems::siblingsOf(HTREEITEM parent) {
  if (isTopLevel(parent)) return m_roots;
  return find(parent)->children;
}

CNvxSiblingNames& CNvxTreeItems::namesBelow(HTREEITEM parent) {
  if (isTopLevel(parent)) return m_rootNames;
  return find(parent)->childNames;
}

const CNvxSiblingNames& CNvxTreeItems::namesBelow(HTREEITEM parent) const {
  if (isTopLevel(parent)) return m_rootNames;
  return find(parent)->childNames;
}

const std::vector<HTREEITEM>* CNvxTreeItems::childList(HTREEITEM parent) const {
  if (isTopLevel(parent)) return &m_roots;
  const Node* node = find(parent);
  return node ? &node->children : nullptr;
}

// A linear search among the siblings; -1 for a handle that does not exist.
int CNvxTreeItems::rowOf(HTREEITEM item) const {
  const Node* node = find(item);
  if (!node) return -1;
  const std::vector<HTREEITEM>* siblings = childList(node->parent);
  auto at = std::find(siblings->begin(), siblings->end(), item);
  return static_cast<int>(at - siblings->begin());
}

// Builds the parent's index first, by recursion up to the top level, so the cost grows with the
// depth and with the number of siblings on each level. A stale or null handle gives an invalid
// index, which is also how the model names the root.
QModelIndex CNvxTreeItems::IndexOf(HTREEITEM item) const {
  const int row = rowOf(item);
  return row < 0 ? QModelIndex() : m_model->index(row, 0, IndexOf(GetParentItem(item)));
}

HTREEITEM CNvxTreeItems::ItemOf(const QModelIndex& index) const {
  return index.isValid() ? itemOfId(index.internalId()) : nullptr;
}

BOOL CNvxTreeItems::Exists(HTREEITEM item) const { return find(item) != nullptr; }

HTREEITEM CNvxTreeItems::InsertItem(const std::string& text, long data, int image, HTREEITEM parent, HTREEITEM after) {
  if (!isTopLevel(parent) && !find(parent)) return nullptr;
  std::vector<HTREEITEM>& siblings = siblingsOf(parent);
  size_t row = siblings.size();
  if (after == TVI_FIRST) {
    row = 0;
  } else if (after == TVI_SORT) {
    const QString key = QString::fromStdString(text);
    // Stops at the first sibling that sorts after the new text, so the siblings are expected to be
    // in order already. Equal texts are passed over: "b" put into A, B, c skips A and B and lands
    // in row 2, before c.
    row = 0;
    while (row < siblings.size() &&
           QString::compare(QString::fromStdString(find(siblings[row])->text), key, Qt::CaseInsensitive) <= 0)
      ++row;
  } else if (after && after != TVI_LAST) {
    auto at = std::find(siblings.begin(), siblings.end(), after);
    // A sibling of another parent is refused too, and before anything has been changed.
    if (at == siblings.end()) return nullptr;
    row = static_cast<size_t>(at - siblings.begin()) + 1;
  }
  // The counter only goes up and starts at 1, so a new handle is neither null nor one that was
  // used before.
  const HTREEITEM item = itemOfId(m_nextId++);
  // Qt wants this announced while the model still shows the old rows, so the node and the list
  // entry are added after it.
  m_model->beginInsertRows(IndexOf(isTopLevel(parent) ? nullptr : parent), static_cast<int>(row), static_cast<int>(row));
  Node node;
  node.parent = isTopLevel(parent) ? nullptr : parent;
  node.text = text;
  node.data = data;
  node.image = image;
  // siblings may refer into another node of this map. That stays valid here, as an unordered_map
  // keeps references to its elements when it grows.
  m_nodes.emplace(idOf(item), std::move(node));
  siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(row), item);
  namesBelow(parent).Add(text);
  ++m_siblingNamesRead;
  m_model->endInsertRows();
  return item;
}

// Removes only nodes. The caller takes the top item out of its parent's child list and names.
void CNvxTreeItems::eraseSubtree(HTREEITEM item) {
  Node* node = find(item);
  if (!node) return;
  for (HTREEITEM child : std::vector<HTREEITEM>(node->children)) eraseSubtree(child);
  // A selection anywhere in the removed branch is dropped together with its item.
  if (m_selected == item) m_selected = nullptr;
  m_nodes.erase(idOf(item));
}

BOOL CNvxTreeItems::DeleteItem(HTREEITEM item) {
  const Node* node = find(item);
  if (!node) return FALSE;
  std::vector<HTREEITEM>& siblings = siblingsOf(node->parent);
  const int row = rowOf(item);
  // One announced row stands for the whole branch; Qt treats everything below it as removed too.
  m_model->beginRemoveRows(IndexOf(node->parent), row, row);
  siblings.erase(siblings.begin() + row);
  // The parent and text are read from the node here, so this must come before eraseSubtree
  // destroys it.
  namesBelow(node->parent).Remove(node->text);
  ++m_siblingNamesRead;
  eraseSubtree(item);
  m_model->endRemoveRows();
  return TRUE;
}

// The handle counter is not reset, so handles from before the clearing still find nothing.
void CNvxTreeItems::DeleteAllItems() {
  m_model->beginResetModel();
  m_nodes.clear();
  m_roots.clear();
  m_rootNames.Clear();
  m_selected = nullptr;
  m_model->endResetModel();
}

HTREEITEM CNvxTreeItems::GetRootItem() const { return m_roots.empty() ? nullptr : m_roots.front(); }

HTREEITEM CNvxTreeItems::GetParentItem(HTREEITEM item) const {
  const Node* node = find(item);
  return node ? node->parent : nullptr;
}

// Null or TVI_ROOT gives the first top-level item, while a stale handle gives null.
HTREEITEM CNvxTreeItems::GetChildItem(HTREEITEM item) const {
  const std::vector<HTREEITEM>* children = childList(item);
  return children && !children->empty() ? children->front() : nullptr;
}

HTREEITEM CNvxTreeItems::GetNextSiblingItem(HTREEITEM item) const {
  const Node* node = find(item);
  if (!node) return nullptr;
  const std::vector<HTREEITEM>* siblings = childList(node->parent);
  const size_t row = static_cast<size_t>(rowOf(item)) + 1;
  return row < siblings->size() ? (*siblings)[row] : nullptr;
}

HTREEITEM CNvxTreeItems::GetPrevSiblingItem(HTREEITEM item) const {
  const Node* node = find(item);
  if (!node) return nullptr;
  const int row = rowOf(item);
  return row > 0 ? (*childList(node->parent))[static_cast<size_t>(row - 1)] : nullptr;
}

std::vector<HTREEITEM> CNvxTreeItems::Children(HTREEITEM item) const {
  const std::vector<HTREEITEM>* children = childList(item);
  return children ? *children : std::vector<HTREEITEM>();
}

bool CNvxTreeItems::siblingSpelt(HTREEITEM item, const std::string& text) const {
  const Node* node = find(item);
  if (!node) return false;
  ++m_siblingNamesRead;
  // The set also holds the item's own text, which is passed along so that it can be told apart
  // from a sibling with the same text.
  return namesBelow(node->parent).HoldsBeside(node->text, text);
}

std::string CNvxTreeItems::GetItemText(HTREEITEM item) const {
  const Node* node = find(item);
  return node ? node->text : std::string();
}

BOOL CNvxTreeItems::SetItemText(HTREEITEM item, const std::string& text) {
  Node* node = find(item);
  if (!node) return FALSE;
  // Names and text change together: Remove later needs the exact text that was added.
  if (node->text != text) {
    CNvxSiblingNames& names = namesBelow(node->parent);
    names.Remove(node->text);
    names.Add(text);
    m_siblingNamesRead += 2;
    node->text = text;
  }
  m_model->textChanged(item);
  return TRUE;
}

long CNvxTreeItems::GetItemData(HTREEITEM item) const {
  const Node* node = find(item);
  return node ? node->data : 0;
}

int CNvxTreeItems::GetItemImage(HTREEITEM item) const {
  const Node* node = find(item);
  if (!node) return -1;
  // Without a callback the value I_IMAGECALLBACK, which is -1, is returned as it is.
  return node->image == I_IMAGECALLBACK && imageCallback ? imageCallback(item) : node->image;
}

BOOL CNvxTreeItems::SetItemImage(HTREEITEM item, int image) {
  Node* node = find(item);
  if (!node) return FALSE;
  node->image = image;
  m_model->changed(item);
  return TRUE;
}

BOOL CNvxTreeItems::GetCheck(HTREEITEM item) const {
  const Node* node = find(item);
  return node ? node->check : FALSE;
}

BOOL CNvxTreeItems::SetCheck(HTREEITEM item, BOOL check) {
  Node* node = find(item);
  if (!node) return FALSE;
  node->check = check ? TRUE : FALSE;
  m_model->changed(item);
  return TRUE;
}

UINT CNvxTreeItems::GetItemState(HTREEITEM item, UINT mask) const {
  const Node* node = find(item);
  if (!node) return 0;
  UINT state = node->state;
  // The selected bit comes from the single m_selected handle and is added to the stored bits.
  if (item == m_selected) state |= TVIS_SELECTED;
  return state & mask;
}

BOOL CNvxTreeItems::SetItemState(HTREEITEM item, UINT state, UINT mask) {
  Node* node = find(item);
  if (!node) return FALSE;
  // Only bits inside mask change. With 0x24 stored, state 0 and mask 0x20 leave 0x04: expanded is
  // cleared and cut stays.
  node->state = (node->state & ~mask) | (state & mask);
  m_model->changed(item);
  return TRUE;
}

void CNvxTreeItems::ShowCheckboxes(bool show) {
  // An unchanged setting returns early to spare attached views a full reset.
  if (m_showCheckboxes == show) return;
  m_model->beginResetModel();
  m_showCheckboxes = show;
  m_model->endResetModel();
}
