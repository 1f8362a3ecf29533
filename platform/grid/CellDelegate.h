#pragma once
// The editors of CSpreadSheet's cells: a line edit for text and number cells (with the
// cell's validator), a combo box for combo cells, none for picture cells and locked cells.
// It starts and ends the sheet's edit events and turns the editor's keys into the sheet's
// key events, Enter into the sheet's Enter action and Escape into a cancelled edit.

#include <QPointer>
#include <QStyledItemDelegate>

class CSpreadSheet;

namespace platform::grid {

class CellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit CellDelegate(CSpreadSheet* sheet);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  QWidget* currentEditor() const { return editor_; }
  // Writes the editor's text into the cell and closes it, as Enter does.
  void commitAndClose();
  void cancel();

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;

 private:
  QString editorText(QWidget* editor) const;
  bool spin(QWidget* editor, int direction) const;

  CSpreadSheet* sheet_;
  mutable QPointer<QWidget> editor_;
};

}  // namespace platform::grid
