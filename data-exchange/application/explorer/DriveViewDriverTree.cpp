// The drivers' tree interface of the drive explorer view: node handles for the drivers,
// texts as engine text (GBK), kept as the nodes' names and shown decoded.
#include "data-exchange/application/explorer/DriveViewEx.h"
#include "data-exchange/application/explorer/DriveTree.h"
#include "platform/text/qt/QtText.h"

#include <QTreeWidgetItem>

namespace {
constexpr int kHandleRole = Qt::UserRole + 2;
}

// Gives the node a number at the first request and keeps it both on the node and in m_handles, so
// later calls return the same one. UnregisterNode takes the entry out when the node goes, and
// NodeOf then answers nullptr for the old handle.
drivers::TreeItem CDriveViewEx::HandleOf(Node node) {
  if (node == nullptr) return drivers::kNoItem;
  const QVariant handle = node->data(0, kHandleRole);
  if (handle.isValid()) return handle.toInt();
  const int id = m_nextHandle++;
  node->setData(0, kHandleRole, id);
  m_handles[id] = node;
  return id;
}

CDriveViewEx::Node CDriveViewEx::NodeOf(drivers::TreeItem item) const {
  const auto it = m_handles.find(item);
  return it == m_handles.end() ? nullptr : it->second;
}

// An unknown parent handle resolves to nullptr, which InsertNode takes as the top level.
drivers::TreeItem CDriveViewEx::insertItem(drivers::TreeItem parent, const std::string& text, int image) {
  return HandleOf(InsertNode(NodeOf(parent), text, platform::text::fromGbk(text), image));
}

drivers::TreeItemData CDriveViewEx::itemData(drivers::TreeItem item) const { return GetNodeData(NodeOf(item)); }

void CDriveViewEx::setItemData(drivers::TreeItem item, drivers::TreeItemData value) { SetNodeData(NodeOf(item), value); }

void CDriveViewEx::setItemText(drivers::TreeItem item, const std::string& text) {
  SetNodeName(NodeOf(item), text, platform::text::fromGbk(text));
}

std::vector<drivers::TreeItem> CDriveViewEx::children(drivers::TreeItem item) const {
  std::vector<drivers::TreeItem> list;
  Node node = NodeOf(item);
  if (node == nullptr) return list;
  // Handing out a first handle writes to the node and to m_handles, hence the cast in a const
  // method.
  auto* self = const_cast<CDriveViewEx*>(this);
  for (int i = 0; i < node->childCount(); ++i) list.push_back(self->HandleOf(node->child(i)));
  return list;
}

void CDriveViewEx::deleteItem(drivers::TreeItem item) { RemoveNode(NodeOf(item)); }

void CDriveViewEx::collapse(drivers::TreeItem item) { m_tree->setExpandedQuietly(NodeOf(item), false); }

std::string CDriveViewEx::itemText(drivers::TreeItem item) const {
  return NodeName(NodeOf(item));
}

// A top-level node has no parent, and HandleOf turns that nullptr into kNoItem.
drivers::TreeItem CDriveViewEx::parent(drivers::TreeItem item) const {
  Node node = NodeOf(item);
  return node == nullptr ? drivers::kNoItem : const_cast<CDriveViewEx*>(this)->HandleOf(node->parent());
}

drivers::TreeItem CDriveViewEx::insertItemAfter(drivers::TreeItem parent, drivers::TreeItem after, const std::string& text,
                                                int image) {
  Node parentNode = NodeOf(parent);
  Node node = InsertNode(parentNode, text, platform::text::fromGbk(text), image, NodeOf(after));
  // InsertNode appends when it gets no predecessor, while kNoItem here stands for the first place,
  // so the node is taken out and put at index 0. With no parent it stays last among the top-level
  // nodes.
  if (after == drivers::kNoItem && parentNode != nullptr) {
    parentNode->removeChild(node);
    parentNode->insertChild(0, node);
  }
  return HandleOf(node);
}
