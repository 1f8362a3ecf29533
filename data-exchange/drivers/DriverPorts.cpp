#include "data-exchange/drivers/DriverPorts.h"

namespace drivers {

void MessageQueue::post(const DriverMessage& message) {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.push_back(message);
}

std::vector<DriverMessage> MessageQueue::drain() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<DriverMessage> out;
  out.swap(messages_);
  return out;
}

TreeItem MemoryTree::insertItem(TreeItem parent, const std::string& text, int image) {
  const TreeItem item = next_++;
  nodes_[item] = Node{parent, text, image, 0};
  return item;
}

TreeItemData MemoryTree::itemData(TreeItem item) const {
  auto it = nodes_.find(item);
  return it == nodes_.end() ? 0 : it->second.data;
}

void MemoryTree::setItemData(TreeItem item, TreeItemData value) {
  auto it = nodes_.find(item);
  if (it != nodes_.end()) it->second.data = value;
}

void MemoryTree::setItemText(TreeItem item, const std::string& text) {
  auto it = nodes_.find(item);
  if (it != nodes_.end()) it->second.text = text;
}

std::vector<TreeItem> MemoryTree::children(TreeItem item) const {
  std::vector<TreeItem> out;
  for (const auto& [id, node] : nodes_)
    if (node.parent == item) out.push_back(id);
  return out;
}

void MemoryTree::deleteItem(TreeItem item) {
  for (TreeItem child : children(item)) deleteItem(child);
  nodes_.erase(item);
}

void MemoryTree::collapse(TreeItem) {}

std::string MemoryTree::text(TreeItem item) const {
  auto it = nodes_.find(item);
  return it == nodes_.end() ? std::string() : it->second.text;
}

}  // namespace drivers
