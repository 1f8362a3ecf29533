#pragma once
// A model over a tree control in which every node carries a level, the caller's integer
// (a block id or a group code) and an image, and is found again by that integer: the
// first node added with it wins every search.

#include <QString>
#include <list>

class QTreeWidget;
class QTreeWidgetItem;

class CUTreeItem {
 public:
  static constexpr int kMaxTextLength = 511;

  QTreeWidgetItem* m_hItem = nullptr;
  short m_nLevel = 0;
  int m_nData = 0;
  int m_nImage = 5;
  QTreeWidget* m_pTree = nullptr;
};

class CUTreeCtrl {
 public:
  // Gives tree the image list of icons 141, 142, 143, 145, 144 (images 0 to 4).
  explicit CUTreeCtrl(QTreeWidget* tree);
  ~CUTreeCtrl();
  CUTreeCtrl(const CUTreeCtrl&) = delete;
  CUTreeCtrl& operator=(const CUTreeCtrl&) = delete;

  // Each node of level k becomes the last child of the latest node of level k - 1;
  // callers add depth first and climb at most one level at a time, except to level 0.
  void AddItem(int level, int data, const QString& text, int image);
  int GetSelectedLevel() const;
  int GetSelectedData() const;
  int GetParentData() const;
  int GetRootData() const;
  // data < 0: the selected node. Answers 1 when a node was found.
  int SetItemImage(int image, int data);
  int SelectByData(int data);
  bool GetFirstData(int& data);
  bool GetNextData(int& data);

  // The image the node of data carries, -1 when there is no such node.
  int GetItemImage(int data) const;
  // The first node with data; null when there is none.
  const CUTreeItem* FindByData(int data) const;

 private:
  const CUTreeItem* selectedItem() const;
  const CUTreeItem* itemOf(const QTreeWidgetItem* handle) const;
  CUTreeItem* findByData(int data);
  void applyImage(CUTreeItem& item, int image);

  QTreeWidget* m_pTree;
  std::list<CUTreeItem> m_items;
  std::list<CUTreeItem>::const_iterator m_cursor;
  CUTreeItem* m_pLastItem = nullptr;
};
