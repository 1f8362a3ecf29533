#pragma once
// CTreeViewEx: a tree view built from a template and filled on demand. The template is a
// menu resource whose entries "%<type>" name item types and whose nesting says which types
// are children of which; the top-level entries are the root types. The tree asks the
// derived view for the items of a type (OnAddItems) when it is built (root types) and when
// an item is first expanded (its child types), and tells it of each inserted item
// (OnInsertRootItem, OnInsertChildItem), whose data can name the right pane of an explorer
// that shows it. Selecting an item calls OnItemSelected, whose base puts the item's pane in
// front (SwitchView).

#include "maker/uxk002/UavClient.h"
#include "platform/ui/MenuResource.h"
#include "platform/ui/View.h"

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <set>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class CExplorerView;

namespace platform::ui {
class LabelEditor;
}

// What the tree keeps with every item.
struct TreeItemData {
  unsigned type = 0;
  unsigned id = 0;  // unique in the tree
  QPointer<platform::ui::View> pane;
};

class CTreeViewEx : public platform::ui::View, public CUavClient {
  Q_OBJECT

 public:
  explicit CTreeViewEx(QWidget* parent = nullptr);
  ~CTreeViewEx() override;

  // Builds the tree from menu template menuId. rootText: a root item of type 0 above the
  // root types (empty: the root types are the top level). False when the menu is unknown.
  bool InitTree(unsigned menuId, const QString& rootText = QString());
  // Rebuilds the whole tree; the expanded and selected items are found again by their texts.
  void RedrawTree(bool keepExpanded = true, bool keepSelection = true, bool notify = true);
  // Icons are kept with the items, so there is nothing to restore.
  void RestoreIcons(bool redraw) {}

  QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const QString& text, unsigned type, const QIcon& icon = QIcon());
  bool DeleteItem(QTreeWidgetItem* item);
  QTreeWidgetItem* GetItem(unsigned id) const;
  QTreeWidgetItem* GetItem(const QString& text, unsigned type, QTreeWidgetItem* under = nullptr) const;
  TreeItemData* GetItemData(QTreeWidgetItem* item) const;
  TreeItemData* GetItemData(const platform::ui::View* pane, unsigned type, unsigned id) const;
  QTreeWidget& GetTreeCtrl() const { return *tree_; }
  std::vector<unsigned> ChildTypes(unsigned type) const;

  // The tree asks for items again whenever it is rebuilt; there are no stored arrays to keep.
  void StoreItemArrays(bool store) {}
  // Whether labels are edited in place (F2, a click on the selected item of the focused tree).
  void AllowEdit(bool allow);
  // Whether the Delete key removes the selected item.
  void AllowDelete(bool allow) { allowDelete_ = allow; }
  // The selection shows whether or not the tree has the focus (drawn in the inactive colour
  // without it, as every selection of the suite is).
  void ShowSelectionAlways(bool show);
  bool IsSelectionShownAlways() const { return showSelectionAlways_; }

  // The explorer whose right pane the items' panes go to.
  void SetExplorer(CExplorerView* explorer) { explorer_ = explorer; }
  CExplorerView* GetExplorer() const { return explorer_; }
  virtual bool SwitchView(QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem);
  // Tells the tree which right pane is current.
  void ReportView(platform::ui::View* pane) { current_ = pane; }
  platform::ui::View* CurrentPane() const { return current_; }
  // The explorer's splitter sizes its panes itself.
  void CheckPaneSize(platform::ui::View* pane) {}

 protected:
  // The items of childType under parent (null: the top level): names and their icons.
  virtual void OnAddItems(unsigned childType, QStringList& names, std::vector<QIcon>& icons, int& count,
                          QTreeWidgetItem* parent) {}
  virtual void OnInsertRootItem(unsigned type, TreeItemData& data) {}
  virtual void OnInsertChildItem(TreeItemData& data) {}
  virtual void OnItemSelected(QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem) { SwitchView(oldItem, newItem); }
  virtual void OnItemRButtonClk(QTreeWidgetItem* item) {}

  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fillChildren(QTreeWidgetItem* parent);
  void buildTopLevel();
  void insertItems(QTreeWidgetItem* parent, unsigned type);
  void forget(QTreeWidgetItem* item);
  void parseTemplate(const std::vector<platform::ui::MenuItem>& items, int parentType);

  QTreeWidget* tree_;
  QPointer<CExplorerView> explorer_;
  QPointer<platform::ui::View> current_;
  std::map<unsigned, std::vector<unsigned>> childTypes_;
  std::vector<unsigned> rootTypes_;
  QString rootText_;
  std::map<QTreeWidgetItem*, std::unique_ptr<TreeItemData>> data_;
  std::map<unsigned, QTreeWidgetItem*> byId_;
  std::set<QTreeWidgetItem*> filled_;
  unsigned nextId_ = 1;
  bool allowDelete_ = true;
  bool showSelectionAlways_ = false;
  platform::ui::LabelEditor* labels_ = nullptr;
  bool building_ = false;
};
