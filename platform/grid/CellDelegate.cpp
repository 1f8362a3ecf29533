/*
 * Runs a cell edit from opening to write-back. createEditor picks a widget by the cell's format
 * and marks the edit in the sheet's own fields, setEditorData fills the widget, and setModelData
 * turns its text into what the cell stores and writes it through the sheet. While the widget is
 * open, eventFilter offers its keys to the sheet's signals first and then acts on Enter, Escape,
 * Up and Down. Qt's indexes count from 0 and the sheet's cells from 1, hence the + 1 on rows and
 * columns.
 */
#include "platform/grid/CellDelegate.h"

#include "platform/grid/CellValidators.h"
#include "platform/grid/SpreadSheet.h"
#include "platform/text/Numbers.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace platform::grid {

CellDelegate::CellDelegate(CSpreadSheet* sheet) : QStyledItemDelegate(sheet), sheet_(sheet) {}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  const long col = index.column() + 1;
  const long row = index.row() + 1;
  // A null editor tells the view to open none; returning here also leaves the sheet's edit state
  // untouched.
  if (!sheet_->isEditable(col, row)) return nullptr;
  const CellFormat& format = *sheet_->FormatAt(col, row);
  QWidget* editor = nullptr;
  if (format.type == TypeComboBox) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(format.comboEditable);
    if (!format.comboList.isEmpty()) combo->addItems(format.comboList.split('\t'));
    editor = combo;
  } else {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    // Each validator is a child of the line edit and dies with it. Integer cells pass 0 decimals,
    // which makes the validator refuse a point.
    if (format.type == TypeFloat)
      edit->setValidator(new NumberValidator(format.floatMin, format.floatMax, format.decimals, edit));
    else if (format.type == TypeInteger)
      edit->setValidator(new NumberValidator(format.intMin, format.intMax, 0, edit));
    else
      edit->setValidator(new GbkTextValidator(format.editLen, edit));
    if (format.password) edit->setEchoMode(QLineEdit::Password);
    editor = edit;
  }
  // The edit's state is complete before EditMode goes out, so a slot that asks the sheet already
  // finds this edit and its cell.
  editor_ = editor;
  sheet_->editing_ = true;
  sheet_->editChanged_ = false;
  sheet_->editCol_ = col;
  sheet_->editRow_ = row;
  emit sheet_->EditMode(col, row, 1, false);
  return editor;
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QString text = index.data(Qt::DisplayRole).toString();
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    const int at = combo->findText(text, Qt::MatchExactly);
    // A text missing from the list can be shown in an editable combo box; otherwise the box keeps
    // its selection.
    if (at >= 0)
      combo->setCurrentIndex(at);
    else if (combo->isEditable())
      combo->setEditText(text);
  } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    // Qt fills an open editor again when the cell's data changes, and what the user has typed must
    // survive that.
    if (!edit->isModified()) edit->setText(text);
  }
}

QString CellDelegate::editorText(QWidget* editor) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) return combo->currentText();
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) return edit->text();
  return {};
}

// Returning early keeps the cell's old text. The model argument is unused because writes go
// through the sheet.
void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
  const long col = index.column() + 1;
  const long row = index.row() + 1;
  const CellFormat* cellFormat = sheet_->FormatAt(col, row);
  if (!cellFormat) return;
  QString text = editorText(editor);
  const CellFormat& format = *cellFormat;
  if (format.type == TypeFloat || format.type == TypeInteger) {
    if (!text.trimmed().isEmpty()) {
      int pos = 0;
      auto* edit = qobject_cast<QLineEdit*>(editor);
      // A half-typed number is dropped too: with limits 10 to 99, "5" is Intermediate and so is
      // not written.
      if (edit && edit->validator() && edit->validator()->validate(text, pos) != QValidator::Acceptable) return;
      const auto value = platform::text::parseDouble(text.trimmed().toStdString());
      if (!value) return;
      text = numberText(*value, format.type == TypeFloat ? format.decimals : 0);
    } else {
      text.clear();
    }
  } else if (format.charCase == 1) {
    text = text.toUpper();
  } else if (format.charCase == 2) {
    text = text.toLower();
  }
  // Compared after formatting, so with two decimals "3.5" typed over "3.50" is no change and
  // editChanged_ stays false.
  if (text == sheet_->cellText(col, row)) return;
  if (sheet_->writeCell(col, row, text)) sheet_->editChanged_ = true;
}

void CellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const {
  editor->setGeometry(option.rect);
}

void CellDelegate::commitAndClose() {
  if (!editor_) return;
  QWidget* editor = editor_;
  // The commit comes first because closing lets the view dispose of the editor whose text is still
  // needed.
  emit commitData(editor);
  emit closeEditor(editor, NoHint);
}

void CellDelegate::cancel() {
  if (!editor_) return;
  // No commitData is sent, so the typed text is dropped.
  emit closeEditor(editor_, RevertModelCache);
}

// Steps an integer cell and returns false when the key is not used. With limits 1 to 12, step 1
// and wrapping, Up at 12 gives 13 and so 1, Down at 1 gives 0 and so 12; without wrapping both
// stay at their limit.
bool CellDelegate::spin(QWidget* editor, int direction) const {
  auto* edit = qobject_cast<QLineEdit*>(editor);
  const auto* format = sheet_->FormatAt(sheet_->editCol_, sheet_->editRow_);
  if (!edit || !format || format->type != TypeInteger || !format->spin) return false;
  long value = static_cast<long>(platform::text::crtAtol(edit->text().toStdString()));
  value += direction * format->intStep;
  if (value > format->intMax) value = format->spinWrap ? format->intMin : format->intMax;
  if (value < format->intMin) value = format->spinWrap ? format->intMax : format->intMin;
  edit->setText(QString::number(value));
  return true;
}

bool CellDelegate::eventFilter(QObject* object, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(object);
  if (editor && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const short code = CSpreadSheet::WindowsKeyCode(key->key(), key->modifiers());
    // A key that opened the edit was announced by the sheet already.
    if (sheet_->forwardingKey_) return QStyledItemDelegate::eventFilter(object, event);
    // The edit is ending (its end is being answered): the key belongs to no edit.
    if (sheet_->closing_) return true;
    if (code != 0) {
      short passed = code;
      emit sheet_->KeyDown(passed, CSpreadSheet::ShiftState(key->modifiers()));
      // A slot that sets the code to zero swallows the key before the editor or the switch below
      // sees it.
      if (passed == 0) return true;
    }
    // Enter, Escape and Backspace carry control characters or no text, so they raise no KeyPress.
    if (!key->text().isEmpty() && key->text()[0].isPrint()) {
      short character = static_cast<short>(key->text()[0].unicode());
      emit sheet_->KeyPress(character);
      if (character == 0) return true;
    }
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        // Set before closing, so that whatever answers the end of the edit can tell Enter from
        // other endings.
        sheet_->enterPending_ = true;
        commitAndClose();
        return true;
      case Qt::Key_Escape:
        cancel();
        return true;
      case Qt::Key_Up:
        if (spin(editor, 1)) return true;
        break;
      case Qt::Key_Down:
        if (spin(editor, -1)) return true;
        break;
      default:
        break;
    }
  } else if (editor && event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    short code = CSpreadSheet::WindowsKeyCode(key->key(), key->modifiers());
    if (code != 0) emit sheet_->KeyUp(code, CSpreadSheet::ShiftState(key->modifiers()));
  }
  // Qt's own filter handles the rest, such as Tab and the loss of focus.
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace platform::grid
