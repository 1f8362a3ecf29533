/*
 * Two in-memory stand-alone pieces: a mutex-guarded queue that hands posted messages over in
 * batches, and a tree kept in two maps. One map holds the nodes by handle, the other the ordered
 * child handles by parent, so inserts and deletes must change both together. Lookups of an unknown
 * handle return a neutral value.
 */
#include "data-exchange/drivers/DriverPorts.h"

#include <algorithm>

namespace drivers {

void MessageQueue::post(const DriverMessage& message) {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.push_back(message);
}

std::vector<DriverMessage> MessageQueue::drain() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<DriverMessage> out;
  // The swap leaves the queue empty and the batch in posting order, so messages are handled
  // outside the lock and later posts wait for the next drain.
  out.swap(messages_);
  return out;
}

TreeItem MemoryTree::insertItem(TreeItem parent, const std::string& text, int image) {
  // Handles count up from 1 and are not reused after a delete, so 0 stays free for kNoItem.
  const TreeItem item = next_++;
  nodes_[item] = Node{parent, text, image, 0};
  children_[parent].push_back(item);
  return item;
}

TreeItem MemoryTree::insertItemAfter(TreeItem parent, TreeItem after, const std::string& text, int image) {
  const TreeItem item = next_++;
  nodes_[item] = Node{parent, text, image, 0};
  std::vector<TreeItem>& kids = children_[parent];
  auto at = std::find(kids.begin(), kids.end(), after);
  // With kids {4, 7} and new item 9, after 4 gives {4, 9, 7}; kNoItem or a handle not among them
  // gives {9, 4, 7}.
  kids.insert(after == kNoItem || at == kids.end() ? kids.begin() : at + 1, item);
  return item;
}

TreeItem MemoryTree::parent(TreeItem item) const {
  auto it = nodes_.find(item);
  return it == nodes_.end() ? kNoItem : it->second.parent;
}

int MemoryTree::image(TreeItem item) const {
  auto it = nodes_.find(item);
  return it == nodes_.end() ? 0 : it->second.image;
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
  auto it = children_.find(item);
  return it == children_.end() ? std::vector<TreeItem>{} : it->second;
}

void MemoryTree::deleteItem(TreeItem item) {
  // children() returns a copy, so the recursive calls can shrink the stored sibling list while
  // this loop runs.
  for (TreeItem child : children(item)) deleteItem(child);
  children_.erase(item);
  auto it = nodes_.find(item);
  if (it == nodes_.end()) return;
  std::vector<TreeItem>& siblings = children_[it->second.parent];
  siblings.erase(std::remove(siblings.begin(), siblings.end(), item), siblings.end());
  nodes_.erase(it);
}

void MemoryTree::collapse(TreeItem) {}

std::string MemoryTree::text(TreeItem item) const {
  auto it = nodes_.find(item);
  return it == nodes_.end() ? std::string() : it->second.text;
}

}  // namespace drivers
