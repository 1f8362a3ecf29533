#pragma once
// The tree control inside a drive explorer view: a QTreeWidget that asks its view before a
// node opens or closes (and closes it again when the view forbids it), before a label edit
// starts and when it ends (the tree never takes the edited text itself), starts the view's
// own drag instead of Qt's, and hands mouse and keys to the view while a drag runs.
// Labels are edited in platform/ui's label editor (F2, the Rename command, a click on the
// selected node of the focused tree after the double-click time); an edit ends with a new
// label only when the user typed one and pressed Return or clicked inside the tree. A click
// beside the nodes keeps the selection, as in every tree (platform/ui TreeBlankClick.h).

#include <QTreeWidget>
#include <optional>

class CDriveViewEx;

namespace platform::ui {
class LabelEditor;
}

namespace explorer {

class DriveTree : public QTreeWidget {
  Q_OBJECT

 public:
  explicit DriveTree(CDriveViewEx& view);

  // Opens or closes a node without asking the view.
  void setExpandedQuietly(QTreeWidgetItem* item, bool expanded);
  QTreeWidgetItem* editingItem() const { return editing_; }
  // Starts editing item's label (the Rename command, a new folder to name).
  bool editLabel(QTreeWidgetItem* item);
  // The text an edit of the item's label starts with (the view's word).
  QString labelEditText(const QModelIndex& index) const;
  // Ends a running label edit as the user's Enter does.
  void commitLabelEdit();
  // A click on the selected node waits for the double-click time before its edit starts.
  bool labelEditPending() const;
  platform::ui::LabelEditor& labels() const { return *labels_; }

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void startDrag(Qt::DropActions supportedActions) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void onExpanded(QTreeWidgetItem* item);
  void onCollapsed(QTreeWidgetItem* item);

  CDriveViewEx& view_;
  bool quiet_ = false;
  QTreeWidgetItem* editing_ = nullptr;
  std::optional<QString> edited_;
  platform::ui::LabelEditor* labels_ = nullptr;
};

}  // namespace explorer
