#include "data-exchange/application/explorer/DriveTree.h"

#include "data-exchange/application/explorer/DriveViewEx.h"
#include "data-exchange/application/explorer/TreeEdit.h"
#include "platform/ui/LabelEditor.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <utility>

namespace explorer {
namespace {

// Labels are edited in a CTreeEdit, starting from the text the view gives for the node.
class LabelDelegate : public QStyledItemDelegate {
 public:
  explicit LabelDelegate(DriveTree& tree) : QStyledItemDelegate(&tree), tree_(tree) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    return new CTreeEdit(parent);
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr) return QStyledItemDelegate::setEditorData(editor, index);
    line->setText(tree_.labelEditText(index));
  }

 private:
  DriveTree& tree_;
};

}  // namespace

DriveTree::DriveTree(CDriveViewEx& view) : QTreeWidget(&view), view_(view) {
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(true);
  // Every row is one icon and one line, as in a tree control: the tree lays out a folder of
  // tens of thousands of entries without measuring each of them again after every change.
  setUniformRowHeights(true);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setItemDelegate(new LabelDelegate(*this));
  connect(this, &QTreeWidget::itemExpanded, this, &DriveTree::onExpanded);
  connect(this, &QTreeWidget::itemCollapsed, this, &DriveTree::onCollapsed);
  labels_ = new platform::ui::LabelEditor(this);
}

bool DriveTree::editLabel(QTreeWidgetItem* item) { return item != nullptr && labels_->edit(indexFromItem(item)); }

QString DriveTree::labelEditText(const QModelIndex& index) const {
  QTreeWidgetItem* item = itemFromIndex(index);
  return item != nullptr ? view_.LabelEditText(item) : QString();
}

bool DriveTree::labelEditPending() const { return labels_->clickPending(); }

void DriveTree::setExpandedQuietly(QTreeWidgetItem* item, bool expanded) {
  if (item == nullptr || item->isExpanded() == expanded) return;
  const bool was = quiet_;
  quiet_ = true;
  item->setExpanded(expanded);
  quiet_ = was;
}

void DriveTree::onExpanded(QTreeWidgetItem* item) {
  if (quiet_) return;
  quiet_ = true;
  const bool allowed = view_.OnItemExpanding(item, true);
  quiet_ = false;
  // A forbidden expansion has closed the node (or removed it) already.
  if (allowed) view_.OnItemExpanded(item);
}

void DriveTree::onCollapsed(QTreeWidgetItem* item) {
  if (quiet_) return;
  quiet_ = true;
  const bool allowed = view_.OnItemExpanding(item, false);
  quiet_ = false;
  if (allowed) view_.OnItemExpanded(item);
}

bool DriveTree::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // The label editor starts every edit; the view says whether this node's label may change.
  if (state() == QAbstractItemView::EditingState) return QTreeWidget::edit(index, trigger, event);
  QTreeWidgetItem* item = itemFromIndex(index);
  if (item == nullptr || view_.IsDragging()) return false;
  if (!view_.OnBeginLabelEdit(item)) return false;
  editing_ = item;
  edited_.reset();
  if (QTreeWidget::edit(index, trigger, event)) return true;
  editing_ = nullptr;
  view_.OnEndLabelEdit(item, nullptr);
  return false;
}

void DriveTree::commitData(QWidget* editor) {
  // The view decides what the new label becomes; the tree never takes the text itself, and a
  // label the user did not type ends the edit unchanged.
  if (auto* line = qobject_cast<QLineEdit*>(editor); line != nullptr && line->isModified()) edited_ = line->text();
}

void DriveTree::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTreeWidget::closeEditor(editor, hint);
  QTreeWidgetItem* item = editing_;
  editing_ = nullptr;
  if (item == nullptr) return;
  const std::optional<QString> text = std::exchange(edited_, std::nullopt);
  view_.OnEndLabelEdit(item, text ? &*text : nullptr);
}

void DriveTree::commitLabelEdit() { labels_->commit(); }

void DriveTree::startDrag(Qt::DropActions) { view_.OnBeginDrag(currentItem()); }

void DriveTree::mouseMoveEvent(QMouseEvent* event) {
  if (view_.IsDragging()) {
    view_.DragMouseMove(event->globalPosition().toPoint(), (event->buttons() & Qt::LeftButton) != 0);
    return;
  }
  QTreeWidget::mouseMoveEvent(event);
}

void DriveTree::mouseReleaseEvent(QMouseEvent* event) {
  if (view_.IsDragging() && event->button() == Qt::LeftButton) {
    view_.DragRelease(event->globalPosition().toPoint());
    return;
  }
  QTreeWidget::mouseReleaseEvent(event);
}

void DriveTree::mousePressEvent(QMouseEvent* event) {
  if (view_.IsDragging() && event->button() == Qt::RightButton) return;
  QTreeWidget::mousePressEvent(event);
}

void DriveTree::keyPressEvent(QKeyEvent* event) {
  if (view_.OnKeyDown(event)) return;
  QTreeWidget::keyPressEvent(event);
}

void DriveTree::keyReleaseEvent(QKeyEvent* event) {
  if (view_.OnKeyUp(event)) return;
  QTreeWidget::keyReleaseEvent(event);
}

void DriveTree::contextMenuEvent(QContextMenuEvent* event) { view_.OnRClick(event->globalPos()); }

}  // namespace explorer
