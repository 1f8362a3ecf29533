/*
 * Builds a tree from a type template and creates the items below the top level as branches are
 * opened. InitTree parses the template, buildTopLevel makes the top level, and the first expansion
 * of an item runs fillChildren, which goes through insertItems and AddItem. The tables data_,
 * byId_ and filled_ have to change together with the widget, so items are to be added and removed
 * through AddItem, DeleteItem or a rebuild. While building_ is set, selection changes do not reach
 * OnItemSelected.
 */
#include "maker/uxk002/TreeViewEx.h"

#include "maker/uxk002/ExplorerView.h"
#include "platform/ui/LabelEditor.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

CTreeViewEx::CTreeViewEx(QWidget* parent) : View(parent), tree_(new QTreeWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tree_);
  tree_->setHeaderHidden(true);
  labels_ = new platform::ui::LabelEditor(tree_, {.f2 = false, .clickOnCurrent = false});
  connect(tree_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { fillChildren(item); });
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
    if (!building_) OnItemSelected(before, now);
  });
}

CTreeViewEx::~CTreeViewEx() = default;

// An entry "%1" holding "%2" and "%3" gives rootTypes_ {1} and childTypes_[1] {2, 3}; parentType
// -1 marks the top level. An entry that is skipped takes its submenu with it.
void CTreeViewEx::parseTemplate(const std::vector<platform::ui::MenuItem>& items, int parentType) {
  for (const platform::ui::MenuItem& item : items) {
    if (item.separator() || !item.text.startsWith('%')) continue;
    bool numeric = false;
    unsigned type = item.text.mid(1).toUInt(&numeric);
    if (!numeric) continue;
    if (parentType < 0)
      rootTypes_.push_back(type);
    else
      childTypes_[static_cast<unsigned>(parentType)].push_back(type);
    parseTemplate(item.subItems, static_cast<int>(type));
  }
}

bool CTreeViewEx::InitTree(unsigned menuId, const QString& rootText) {
  const auto* menu = platform::ui::findMenu(menuId);
  if (!menu) return false;
  childTypes_.clear();
  rootTypes_.clear();
  parseTemplate(*menu, -1);
  rootText_ = rootText;
  buildTopLevel();
  return true;
}

void CTreeViewEx::buildTopLevel() {
  // Clearing the widget can change the current item, so the flag goes up first.
  building_ = true;
  tree_->clear();
  data_.clear();
  byId_.clear();
  filled_.clear();
  if (rootText_.isEmpty()) {
    for (unsigned type : rootTypes_) insertItems(nullptr, type);
  } else {
    QTreeWidgetItem* root = AddItem(nullptr, rootText_, 0);
    if (TreeItemData* data = GetItemData(root)) OnInsertRootItem(0, *data);
    // Expanding the root runs fillChildren, which looks up the child types of type 0, so they have
    // to be in place by then.
    childTypes_[0] = rootTypes_;
    root->setExpanded(true);
  }
  building_ = false;
}

void CTreeViewEx::insertItems(QTreeWidgetItem* parent, unsigned type) {
  QStringList names;
  std::vector<QIcon> icons;
  int count = 0;
  OnAddItems(type, names, icons, count, parent);
  for (int i = 0; i < names.size(); ++i) {
    QTreeWidgetItem* item = AddItem(parent, names[i], type, i < static_cast<int>(icons.size()) ? icons[i] : QIcon());
    TreeItemData& data = *GetItemData(item);
    if (parent)
      OnInsertChildItem(data);
    else
      OnInsertRootItem(type, data);
  }
}

void CTreeViewEx::fillChildren(QTreeWidgetItem* parent) {
  if (!parent || filled_.count(parent)) return;
  // Marked before the items are asked for, so a nested expansion of the same parent does not
  // insert them twice.
  filled_.insert(parent);
  // The caller may already be building; the flag goes back to what it was rather than to false.
  const bool wasBuilding = building_;
  building_ = true;
  TreeItemData* data = GetItemData(parent);
  if (data)
    for (unsigned childType : ChildTypes(data->type)) insertItems(parent, childType);
  // AddItem showed the expand mark on the strength of the child types alone; with no items found
  // it goes.
  if (parent->childCount() == 0) parent->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
  building_ = wasBuilding;
}

std::vector<unsigned> CTreeViewEx::ChildTypes(unsigned type) const {
  auto it = childTypes_.find(type);
  return it == childTypes_.end() ? std::vector<unsigned>{} : it->second;
}

QTreeWidgetItem* CTreeViewEx::AddItem(QTreeWidgetItem* parent, const QString& text, unsigned type, const QIcon& icon) {
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
  item->setText(0, text);
  item->setIcon(0, icon);
  // Children come later, so the mark is forced on to let an item that is still empty be expanded.
  // The root gets it by its type, since buildTopLevel sets its child types after this call.
  if (!ChildTypes(type).empty() || (type == 0 && !rootText_.isEmpty()))
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  auto data = std::make_unique<TreeItemData>();
  data->type = type;
  // A rebuild does not restart the ids, so one kept from before it finds nothing instead of
  // another item.
  data->id = nextId_++;
  byId_[data->id] = item;
  data_[item] = std::move(data);
  return item;
}

void CTreeViewEx::forget(QTreeWidgetItem* item) {
  for (int i = 0; i < item->childCount(); ++i) forget(item->child(i));
  auto it = data_.find(item);
  if (it != data_.end()) {
    byId_.erase(it->second->id);
    data_.erase(it);
  }
  filled_.erase(item);
}

bool CTreeViewEx::DeleteItem(QTreeWidgetItem* item) {
  if (!item || !data_.count(item)) return false;
  // The tables are keyed by address: they are cleared before the delete, while the children can
  // still be walked, or a later item at the same address would count as filled.
  forget(item);
  delete item;
  return true;
}

QTreeWidgetItem* CTreeViewEx::GetItem(unsigned id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

QTreeWidgetItem* CTreeViewEx::GetItem(const QString& text, unsigned type, QTreeWidgetItem* under) const {
  // Goes by address, not tree order, so among equal texts the match is arbitrary unless under
  // narrows it; items of unopened branches do not exist yet.
  for (const auto& [item, data] : data_) {
    if (data->type != type || item->text(0).compare(text, Qt::CaseInsensitive) != 0) continue;
    if (!under || item->parent() == under) return item;
  }
  return nullptr;
}

TreeItemData* CTreeViewEx::GetItemData(QTreeWidgetItem* item) const {
  auto it = data_.find(item);
  return it == data_.end() ? nullptr : it->second.get();
}

TreeItemData* CTreeViewEx::GetItemData(const platform::ui::View* pane, unsigned type, unsigned id) const {
  for (const auto& [item, data] : data_)
    if (data->pane == pane && data->type == type && (id == 0 || data->id == id)) return data.get();
  return nullptr;
}

void CTreeViewEx::RedrawTree(bool keepExpanded, bool keepSelection, bool notify) {
  auto pathOf = [](QTreeWidgetItem* item) {
    QStringList path;
    for (; item; item = item->parent()) path.prepend(item->text(0));
    return path;
  };
  std::vector<QStringList> expanded;
  std::function<void(QTreeWidgetItem*)> collect = [&](QTreeWidgetItem* item) {
    // Parents are recorded before their children, and so are expanded in that order later.
    if (item->isExpanded()) expanded.push_back(pathOf(item));
    for (int i = 0; i < item->childCount(); ++i) collect(item->child(i));
  };
  for (int i = 0; keepExpanded && i < tree_->topLevelItemCount(); ++i) collect(tree_->topLevelItem(i));
  QStringList selected = keepSelection ? pathOf(tree_->currentItem()) : QStringList();

  buildTopLevel();
  auto find = [this](const QStringList& path) -> QTreeWidgetItem* {
    QTreeWidgetItem* item = nullptr;
    for (const QString& text : path) {
      QTreeWidgetItem* next = nullptr;
      int count = item ? item->childCount() : tree_->topLevelItemCount();
      for (int i = 0; i < count && !next; ++i) {
        QTreeWidgetItem* candidate = item ? item->child(i) : tree_->topLevelItem(i);
        if (candidate->text(0) == text) next = candidate;
      }
      if (!next) return nullptr;
      item = next;
      // The next text can only be found once this item's children exist.
      fillChildren(item);
    }
    return item;
  };
  building_ = true;
  for (const QStringList& path : expanded)
    if (QTreeWidgetItem* item = find(path)) item->setExpanded(true);
  // With notify the restored selection calls OnItemSelected, otherwise it is set silently.
  building_ = !notify;
  if (!selected.isEmpty())
    if (QTreeWidgetItem* item = find(selected)) tree_->setCurrentItem(item);
  building_ = false;
}

void CTreeViewEx::AllowEdit(bool allow) { labels_->setOptions({.f2 = allow, .clickOnCurrent = allow}); }

void CTreeViewEx::ShowSelectionAlways(bool show) { showSelectionAlways_ = show; }

bool CTreeViewEx::SwitchView(QTreeWidgetItem* oldItem, QTreeWidgetItem* newItem) {
  TreeItemData* data = GetItemData(newItem);
  if (!data || !data->pane) return false;
  // A refusal from the explorer leaves current_ as it was.
  if (explorer_ && !explorer_->SetRightPane(data->pane)) return false;
  ReportView(data->pane);
  return true;
}

void CTreeViewEx::contextMenuEvent(QContextMenuEvent* event) {
  QTreeWidgetItem* item = tree_->itemAt(tree_->viewport()->mapFromGlobal(event->globalPos()));
  // Made current first, so the selection handling runs before the click is reported; a click on
  // empty space reports null.
  if (item) tree_->setCurrentItem(item);
  OnItemRButtonClk(item);
}

void CTreeViewEx::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete && allowDelete_ && tree_->currentItem()) {
    DeleteItem(tree_->currentItem());
    return;
  }
  View::keyPressEvent(event);
}
