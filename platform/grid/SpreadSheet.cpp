/*
 * Shows a spreadsheet whose rows and columns count from 1 on top of a Qt table view that counts
 * from 0. Much of the interface works on an address held in col_, row_, col2_ and row2_, which
 * setters and actions resolve to a block and pass to the model. Texts, formats and row heights
 * live in the model, while column widths, the address and the edit state live here and are turned
 * into pixels. Format changes also mark columns for a delayed width fit. Bulk updates bracket many
 * changes, so that headers, selection and painting are settled once. Keys, clicks and closing
 * editors travel the other way and become signals whose handlers can influence what follows.
 */
#include "platform/grid/SpreadSheet.h"

#include "platform/grid/CellDelegate.h"
#include "platform/grid/CellValidators.h"
#include "platform/grid/NumberWidth.h"
#include "platform/grid/SheetModel.h"
#include "platform/text/Numbers.h"
#include "platform/ui/LabelEditor.h"

#include <QHeaderView>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>

using platform::grid::CellFormat;
using platform::grid::SheetModel;

namespace {

// Formats a caller reads with GetCellFormatId stay available for this many later reads.
constexpr std::size_t kFormatSlots = 256;

}  // namespace

CSpreadSheet::CSpreadSheet(QWidget* parent)
    : QTableView(parent), delegate_(new platform::grid::CellDelegate(this)) {
  model_ = new SheetModel(this);
  model_->setBaseFont(font());
  setModel(model_);
  setItemDelegate(delegate_);
  // F2 and typed keys edit the current cell of the focused grid; a click edits only where its
  // caller asks (EditMode) and the grid had the focus before the press.
  labels_ = new platform::ui::LabelEditor(this, {.f2 = false, .clickOnCurrent = false, .grid = true, .dataCells = true});
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  // Every row has the default height until a caller gives it its own.
  verticalHeader()->setDefaultSectionSize(rowPixels(SheetModel::kDefaultRowHeight));
  // The table has its full size from the start, because GetCellFormatId writes to slot id modulo
  // kFormatSlots without growing it.
  formatTable_.resize(kFormatSlots);
  // A press on a header is a click on row 0 or column 0. Qt counts sections from 0, so section 2
  // of the column header is reported as column 3, row 0.
  connect(horizontalHeader(), &QHeaderView::sectionPressed, this,
          [this](int section) { emit Click(section + 1, 0); });
  connect(verticalHeader(), &QHeaderView::sectionPressed, this, [this](int section) { emit Click(0, section + 1); });
  // Rows come and go one change at a time outside bulk updates: a row numbers' width set
  // follows them as it follows a bulk update's.
  for (auto rowsChanged : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(model_, rowsChanged, this, [this] {
      // During a bulk update this is left to applyHeaderState, which does it once at the end.
      if (rowNumbersWidthSet_ && bulkDepth_ == 0) applyColumnWidth(0);
    });
}

CSpreadSheet::~CSpreadSheet() = default;

// A point is 1/72 inch, and adding 0.5 before the cast rounds to the nearest pixel: 15 points at
// 96 dpi give 20 pixels. A negative height ends as 0.
int CSpreadSheet::rowPixels(double points) const {
  return std::max(0, static_cast<int>(points * logicalDpiY() / 72.0 + 0.5));
}

// --- the QTableWidget calls ------------------------------------------------------------------

int CSpreadSheet::rowCount() const { return static_cast<int>(model_->rows()); }
int CSpreadSheet::columnCount() const { return static_cast<int>(model_->cols()); }
// Counts from 0 as Qt does, and -1 means there is no current cell. GetActiveRow and GetActiveCol
// rely on that value.
int CSpreadSheet::currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
int CSpreadSheet::currentColumn() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

void CSpreadSheet::setCurrentCell(int row, int column) { setCurrentIndex(model_->index(row, column)); }

// The ranges count from 0 and come in the pieces and order the selection model holds; rowRanges
// and blockOf turn them into sheet numbers.
QList<QTableWidgetSelectionRange> CSpreadSheet::selectedRanges() const {
  QList<QTableWidgetSelectionRange> ranges;
  if (!selectionModel()) return ranges;
  for (const QItemSelectionRange& range : selectionModel()->selection())
    ranges.append(QTableWidgetSelectionRange(range.top(), range.left(), range.bottom(), range.right()));
  return ranges;
}

void CSpreadSheet::setRangeSelected(const QTableWidgetSelectionRange& range, bool select) {
  const QModelIndex topLeft = model_->index(range.topRow(), range.leftColumn());
  const QModelIndex bottomRight = model_->index(range.bottomRow(), range.rightColumn());
  // A range with a corner that has no index is dropped whole, not cut to fit, so selectBlock
  // clamps its numbers before it calls this.
  if (!topLeft.isValid() || !bottomRight.isValid()) return;
  selectionModel()->select(QItemSelection(topLeft, bottomRight),
                           select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

// --- cells -----------------------------------------------------------------------------------

bool CSpreadSheet::insideSheet(long col, long row) const {
  // The heading row 0, the row number column 0 and the -1 used for whole rows or columns are all
  // outside.
  return col >= 1 && row >= 1 && col <= model_->cols() && row <= model_->rows();
}

QString CSpreadSheet::cellText(long col, long row) const { return model_->text(col, row); }

bool CSpreadSheet::writeCell(long col, long row, const QString& text) { return model_->setText(col, row, text); }

// Null stands for a cell outside the sheet, and the getters turn it into 0 or false. The pointer
// leads to the format the model handed out, so it is for reading at once, not for keeping across
// format changes.
const CellFormat* CSpreadSheet::FormatAt(long col, long row) const {
  return insideSheet(col, row) ? &model_->format(col, row) : nullptr;
}

// Turns the address into an inclusive block that lies within the sheet. Without block mode that is
// the single addressed cell. A false result means there is nothing to work on, and block must not
// be used then.
bool CSpreadSheet::addressedBlock(Block& block) const {
  if (!blockMode_) {
    if (!insideSheet(col_, row_)) return false;
    block = {col_, col_, row_, row_};
    return true;
  }
  // A start of -1 means the whole extent, and an end of -1 means up to the last column or row.
  // With 10 columns, col_ 3 and col2_ -1 give columns 3 to 10.
  long c1 = col_ == -1 ? 1 : col_, c2 = col_ == -1 ? columnCount() : col2_ == -1 ? columnCount() : col2_;
  long r1 = row_ == -1 ? 1 : row_, r2 = row_ == -1 ? rowCount() : row2_ == -1 ? rowCount() : row2_;
  if (c2 < c1) std::swap(c1, c2);
  if (r2 < r1) std::swap(r1, r2);
  // The swap has to come before the clamping: with 10 columns, 12 to 4 becomes 4 to 12 and then 4
  // to 10. A block wholly past the end, such as 12 to 15, becomes 12 to 10, which the test below
  // rejects.
  block = {std::max(1L, c1), std::min<long>(c2, columnCount()), std::max(1L, r1), std::min<long>(r2, rowCount())};
  return block.col <= block.col2 && block.row <= block.row2;
}

// Changes that can affect how wide a number gets belong here, because the touched columns are
// noted for fitNumberColumns after the model has taken the change.
void CSpreadSheet::changeAddressedFormats(const std::function<void(CellFormat&)>& change) {
  Block block;
  if (!addressedBlock(block)) return;
  model_->changeFormats(block.col, block.col2, block.row, block.row2, change);
  for (long c = block.col; c <= block.col2; ++c) noteFormatChange(c);
}

// A lock on the row wins over the cell's own format, and picture and button cells are refused even
// when unlocked.
bool CSpreadSheet::isEditable(long col, long row) const {
  if (!insideSheet(col, row) || model_->rowLocked(row)) return false;
  const CellFormat& format = model_->format(col, row);
  return !format.locked && format.type != platform::grid::TypePicture && format.type != platform::grid::TypeButton;
}

// --- rows in blocks --------------------------------------------------------------------------

CSpreadSheet::BulkUpdate::BulkUpdate(CSpreadSheet& sheet) : sheet_(sheet) { sheet_.beginBulk(); }

CSpreadSheet::BulkUpdate::~BulkUpdate() { sheet_.endBulk(); }

void CSpreadSheet::beginBulk() {
  // Bulk updates nest, and only the outermost one does the work; inner ones just change the depth.
  if (bulkDepth_++ > 0) return;
  // The painting state is remembered so that endBulk does not switch on painting that was off
  // before.
  bulkUpdatesEnabled_ = updatesEnabled();
  setUpdatesEnabled(false);
  model_->beginBulk();
  const QModelIndex current = currentIndex();
  bulkCurrentColumn_ = current.isValid() ? current.column() : -1;
  // The model follows the current row while rows come and go, so that endBulk can find it again.
  // It counts from 1 here, and 0 means no row is followed.
  model_->followRow(current.isValid() ? current.row() + 1 : 0);
}

void CSpreadSheet::endBulk() {
  // An end without a matching begin is ignored, so the depth cannot drop below 0.
  if (bulkDepth_ == 0 || --bulkDepth_ > 0) return;
  const bool moved = model_->bulkMovedRows();
  model_->endBulk();
  followCurrentThroughBulk();
  // What the selection held is gone once rows moved under it.
  if (moved && selectionModel()) selectionModel()->clearSelection();
  // Header sizes need the final row and column counts, so they come after the model has ended its
  // update. Painting is switched back on last, so no half-finished state is drawn.
  applyHeaderState();
  noteAllFormatsChanged();
  // Both flags must be on: one holds the state from before the update or from a SetReDraw during
  // it, the other the last SetReDraw.
  setUpdatesEnabled(bulkUpdatesEnabled_ && redraw_);
}

void CSpreadSheet::followCurrentThroughBulk() {
  // The row is read before the following is switched off, and it is switched off even when the
  // current cell then stays as it is.
  const long followed = model_->followedRow();
  model_->followRow(0);
  // An open edit keeps its cell: moving the current cell would end it.
  if (bulkCurrentColumn_ < 0 || editing_ || !selectionModel()) return;
  // The update may have taken columns away, so the old column is cut to the last one left.
  const int column = std::min(bulkCurrentColumn_, model_->columnCount() - 1);
  // A followed row of 0 or less gives an invalid index, which leaves the grid without a current
  // cell. NoUpdate keeps the move from selecting anything.
  const QModelIndex target = followed > 0 ? model_->index(static_cast<int>(followed - 1), column) : QModelIndex();
  if (target != currentIndex()) selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
}

void CSpreadSheet::applyHeaderState() {
  // The row numbers' width is the header's own (set, or fitting its numbers); a width set
  // widens for the numbers the update brought.
  if (rowNumbersWidthSet_) applyColumnWidth(0);
  // The widths and hidden flags in cols_ are the ones that count, and the view's sections are
  // brought into line with them.
  for (long c = 1; c <= columnCount(); ++c) {
    applyColumnWidth(c);
    if (isColumnHidden(static_cast<int>(c - 1)) != cols_[c].hidden)
      setColumnHidden(static_cast<int>(c - 1), cols_[c].hidden);
  }
  const int standard = rowPixels(SheetModel::kDefaultRowHeight);
  // Rows without a height of their own have the default one; those with one get theirs.
  for (int r = 0; r < rowCount(); ++r)
    if (rowHeight(r) != standard && model_->rowHeight(r + 1) == SheetModel::kDefaultRowHeight) setRowHeight(r, standard);
  for (long row : model_->rowsOfOwnHeight()) applyRowHeight(row);
}

void CSpreadSheet::InsertRows(long row, long count) {
  if (count <= 0) return;
  model_->insertSheetRows(row, count);
  // Rows coming in or going out can change which format is a column's widest, so the fit is due
  // for all columns.
  noteAllFormatsChanged();
}

void CSpreadSheet::RemoveRows(long first, long count) {
  if (count <= 0) return;
  model_->removeSheetRows(first, count);
  noteAllFormatsChanged();
}

// Both rows must exist, or nothing is copied. A negative col2 means up to the last column, and the
// column range is cut to the sheet.
void CSpreadSheet::CopyRowFormat(long from, long to, long col, long col2) {
  if (!insideSheet(1, from) || !insideSheet(1, to)) return;
  col = std::max(1L, col);
  col2 = col2 < 0 ? columnCount() : std::min<long>(col2, columnCount());
  if (col > col2) return;
  model_->copyRowFormats(from, to, col, col2);
  for (long c = col; c <= col2; ++c) noteFormatChange(c);
}

void CSpreadSheet::SetCellSource(platform::grid::CellSource* source) { model_->setSource(source); }

void CSpreadSheet::RecordsChanged(long first, long last) {
  // A negative last stands for the last row, so (1, -1) reports the whole sheet.
  model_->recordsChanged(std::max(1L, first), last < 0 ? rowCount() : last);
}

// --- sheet ---------------------------------------------------------------------------

void CSpreadSheet::SetMaxCols(long count) {
  count = std::max(0L, count);
  model_->setColumnCount(count);
  // There is one entry more than there are columns, because entry 0 belongs to the row numbers and
  // cols_ is indexed with sheet columns directly. Shrinking drops the settings of the columns cut
  // off, so they do not come back when the sheet grows again.
  cols_.resize(count + 1);
  for (long c = 1; c <= count; ++c) applyColumnWidth(c);
}

void CSpreadSheet::SetMaxRows(long count) {
  count = std::max(0L, count);
  // Cutting rows off can remove a column's widest number format. The note only queues the fit, so
  // it runs after the new row count is in place.
  if (count < rowCount()) noteAllFormatsChanged();
  model_->setRowCount(count);
}

// Without a current cell, -1 + 1 gives 0, which is raised to 1, so callers get 1 even for an empty
// sheet.
long CSpreadSheet::GetActiveCol() const { return std::max(1, currentColumn() + 1); }
long CSpreadSheet::GetActiveRow() const { return std::max(1, currentRow() + 1); }

void CSpreadSheet::SetReDraw(bool on) {
  redraw_ = on;
  // Painting stays off during a bulk update; the wish is kept for endBulk to apply.
  if (bulkDepth_ > 0)
    bulkUpdatesEnabled_ = on;
  else
    setUpdatesEnabled(on);
}

void CSpreadSheet::SetAllowCellOverflow(bool on) {
  overflow_ = on;
  setWordWrap(!on);
}

void CSpreadSheet::SetEditMode(bool on) {
  if (on) {
    // This is reached when a handler of EditMode or Change asks for editing while closeEditor is
    // still running. Opening an editor now would collide with the close, so the wish is noted and
    // closeEditor reopens the same cell after the signals.
    if (closing_) {
      reopen_ = true;
      return;
    }
    if (editing_) return;
    // A click that only brought the focus here edits nothing.
    if (clicking_ && !labels_->pressFoundFocus()) return;
    // The addressed cell becomes the active cell and is edited.
    if (insideSheet(col_, row_)) setCurrentCell(static_cast<int>(row_ - 1), static_cast<int>(col_ - 1));
    // With an address outside the sheet, the cell that is already current is edited.
    const QModelIndex index = currentIndex();
    if (index.isValid()) labels_->edit(index);
    return;
  }
  if (editing_) delegate_->commitAndClose();
}

QString CSpreadSheet::GetSelText() const {
  // The cast gives null both when no editor is open and when the open one is not a line edit;
  // either way the text is empty.
  auto* edit = qobject_cast<QLineEdit*>(delegate_->currentEditor());
  return edit ? edit->selectedText() : QString();
}

void CSpreadSheet::SetSelText(const QString& text) {
  // QLineEdit::insert replaces the selected text, or inserts at the cursor when nothing is
  // selected.
  if (auto* edit = qobject_cast<QLineEdit*>(delegate_->currentEditor())) edit->insert(text);
}

void CSpreadSheet::SetAction(short action) {
  using namespace platform::grid;
  switch (action) {
    case ActionActiveCell:
      if (insideSheet(col_, row_)) setCurrentCell(static_cast<int>(row_ - 1), static_cast<int>(col_ - 1));
      break;
    case ActionGotoCell:
      // This brings the cell into view but leaves the current cell where it is.
      if (insideSheet(col_, row_)) scrollTo(model_->index(static_cast<int>(row_ - 1), static_cast<int>(col_ - 1)));
      break;
    case ActionSelectBlock:
      selectBlock();
      break;
    case ActionDeleteRow:
      // An end above the start, -1 among them, means a single row: row_ 5 with row2_ -1 deletes
      // row 5, while row2_ 7 deletes rows 5 to 7.
      deleteRows(row_, row2_ < row_ ? row_ : row2_);
      break;
    case ActionInsertRow:
      insertRowBefore(row_);
      break;
    case ActionClearText:
      clearAddressedText();
      break;
    case ActionApplyFormat:
      applyFormatCopy();
      break;
    case ActionClipboardCopy:
    case ActionClipboardCut: {
      const Block area = clipboardArea();
      // A column below 1 marks an empty area. Leaving here keeps the clipboard's content.
      if (area.col < 1) break;
      copyToClipboard(copyText(area));
      // Cutting clears the cells after their text has gone to the clipboard; the other way round
      // there would be nothing left to copy.
      if (action == ActionClipboardCut) clearText(area);
      break;
    }
    case ActionClipboardPaste:
      PasteClipboard();
      break;
    case ActionPrint:
      printSheet();
      break;
    default:
      // 14 (after a deletion), 17 (around a paste) and 18 (selected ranges readable) need
      // nothing here: selections are readable at any time.
      break;
  }
}

void CSpreadSheet::selectBlock() {
  // The old selection goes first, so an address outside the sheet ends with nothing selected.
  clearSelection();
  // The end values follow the rules of addressedBlock, but blockMode_ is not consulted: col2_ and
  // row2_ count here in either mode.
  long c1 = col_ == -1 ? 1 : col_, c2 = col_ == -1 || col2_ == -1 ? columnCount() : col2_;
  long r1 = row_ == -1 ? 1 : row_, r2 = row_ == -1 || row2_ == -1 ? rowCount() : row2_;
  if (c2 < c1) std::swap(c1, c2);
  if (r2 < r1) std::swap(r1, r2);
  c1 = std::max(1L, c1);
  r1 = std::max(1L, r1);
  c2 = std::min<long>(c2, columnCount());
  r2 = std::min<long>(r2, rowCount());
  if (c1 > c2 || r1 > r2) return;
  setRangeSelected(QTableWidgetSelectionRange(static_cast<int>(r1 - 1), static_cast<int>(c1 - 1),
                                              static_cast<int>(r2 - 1), static_cast<int>(c2 - 1)),
                   true);
}

void CSpreadSheet::deleteRows(long first, long last) {
  first = std::max(1L, first);
  last = std::min<long>(last, rowCount());
  if (first > last) return;
  // The sheet keeps its row count: empty rows come in at the end.
  const long count = last - first + 1;
  model_->removeSheetRows(first, count);
  // rowCount() is already lower here. Deleting rows 3 and 4 of 10 leaves 8, and the 2 empty rows
  // come in at position 9.
  model_->insertSheetRows(rowCount() + 1, count);
  noteAllFormatsChanged();
}

void CSpreadSheet::insertRowBefore(long row) {
  if (row < 1 || row > rowCount()) return;
  // The row pushed past the end falls off, as the row count stays.
  model_->insertSheetRows(row, 1);
  // rowCount() includes the new row by now: with 10 rows the insertion makes 11, and row 11 is
  // removed.
  model_->removeSheetRows(rowCount(), 1);
  noteAllFormatsChanged();
}

void CSpreadSheet::clearAddressedText() {
  Block block;
  if (addressedBlock(block)) model_->setTexts(block.col, block.col2, block.row, block.row2, QString());
}

// --- cells -------------------------------------------------------------------------------

void CSpreadSheet::SetCellType(short type) {
  changeAddressedFormats([type](CellFormat& f) { f.type = type; });
}

short CSpreadSheet::GetCellType() const {
  const CellFormat* format = FormatAt(col_, row_);
  return format ? format->type : 0;
}

// This goes straight to the model instead of through changeAddressedFormats, as a lock does not
// change a number's width and needs no fit.
void CSpreadSheet::SetLock(bool locked) {
  Block block;
  if (addressedBlock(block))
    model_->changeFormats(block.col, block.col2, block.row, block.row2, [locked](CellFormat& f) { f.locked = locked; });
}

bool CSpreadSheet::GetLock() const {
  const CellFormat* format = FormatAt(col_, row_);
  return format && format->locked;
}

void CSpreadSheet::SetText(const QString& text) {
  // Outside block mode, row 0 addresses the column headings and column 0 the row labels. The
  // corner (0, 0) matches neither test, and addressedBlock then refuses it, so nothing is written.
  if (!blockMode_ && row_ == 0 && col_ >= 1 && col_ <= columnCount()) {
    model_->setHeading(col_, text);
    return;
  }
  if (!blockMode_ && col_ == 0 && row_ >= 1 && row_ <= rowCount()) {
    model_->setRowLabel(row_, text);
    return;
  }
  Block block;
  if (addressedBlock(block)) model_->setTexts(block.col, block.col2, block.row, block.row2, text);
}

QString CSpreadSheet::GetText() const {
  // Reading uses col_ and row_ alone, whatever the block mode, so for a block it gives the text of
  // the cell at its start.
  if (row_ == 0 && col_ >= 1 && col_ <= columnCount()) return model_->heading(col_);
  // A row without a label of its own reads as empty.
  if (col_ == 0 && row_ >= 1 && row_ <= rowCount()) return model_->hasRowLabel(row_) ? model_->rowLabel(row_) : QString();
  return cellText(col_, row_);
}

// Each use defines a setter that writes one CellFormat field over the addressed block and notes
// the columns for the fit. The value is captured by reference, so the change must have run by the
// time the setter returns.
#define CELL_SETTER(name, type, field) \
  void CSpreadSheet::name(type value) { \
    changeAddressedFormats([&value](CellFormat& f) { f.field = value; }); \
  }
CELL_SETTER(SetTypeEditLen, long, editLen)
CELL_SETTER(SetTypeEditCharCase, short, charCase)
CELL_SETTER(SetTypeEditPassword, bool, password)
CELL_SETTER(SetTypeHAlign, short, hAlign)
CELL_SETTER(SetTypeFloatDecimalChar, short, decimalChar)
CELL_SETTER(SetTypeFloatDecimalPlaces, short, decimals)
CELL_SETTER(SetTypeFloatMax, double, floatMax)
CELL_SETTER(SetTypeFloatMin, double, floatMin)
CELL_SETTER(SetTypeFloatSeparator, bool, floatSeparator)
CELL_SETTER(SetTypeIntegerMax, long, intMax)
CELL_SETTER(SetTypeIntegerMin, long, intMin)
CELL_SETTER(SetTypeIntegerSpinInc, long, intStep)
CELL_SETTER(SetTypeIntegerSpinWrap, bool, spinWrap)
CELL_SETTER(SetTypeSpin, bool, spin)
CELL_SETTER(SetTypeComboBoxEditable, bool, comboEditable)
CELL_SETTER(SetTypeComboBoxList, const QString&, comboList)
CELL_SETTER(SetTypePictPicture, const QPixmap&, picture)
CELL_SETTER(SetTypePictCenter, bool, pictCenter)
CELL_SETTER(SetTypePictMaintainScale, bool, pictMaintainScale)
CELL_SETTER(SetTypePictStretch, bool, pictStretch)
#undef CELL_SETTER

void CSpreadSheet::SetFontName(const QString& name) {
  // Row 0 means the headings, and so does a block that starts at row 0 or covers all rows with -1.
  // The font is the whole header's, so the headings of other columns change too. Outside block
  // mode row 0 is no cell, so there the call below changes nothing.
  if (row_ == 0 || (blockMode_ && row_ <= 0)) {
    QFont font = horizontalHeader()->font();
    font.setFamily(name);
    horizontalHeader()->setFont(font);
  }
  changeAddressedFormats([&name](CellFormat& f) { f.fontName = name; });
}

void CSpreadSheet::SetFontSize(float size) {
  // Qt accepts only point sizes above 0.
  if (size <= 0) return;
  if (row_ == 0 || (blockMode_ && row_ <= 0)) {
    QFont font = horizontalHeader()->font();
    font.setPointSizeF(size);
    horizontalHeader()->setFont(font);
  }
  changeAddressedFormats([size](CellFormat& f) { f.fontSize = size; });
}

// Stores a copy of the addressed format and returns a number for it, which applyFormatCopy accepts
// later; 0 means the cell is outside the sheet. Each successful call takes a new id, even for the
// same cell, and so uses up a slot.
long CSpreadSheet::GetCellFormatId() const {
  const CellFormat* format = FormatAt(col_, row_);
  if (!format) return 0;
  auto* self = const_cast<CSpreadSheet*>(this);
  static_assert(kFormatSlots > 0);
  const long id = ++self->lastFormatId_;
  // Slots are reused in turn: id 300 goes to slot 300 % 256 = 44 and replaces what id 44 had
  // stored.
  self->formatTable_[static_cast<std::size_t>(id) % kFormatSlots] = *format;
  return id;
}

short CSpreadSheet::GetCellHAlign() const {
  const CellFormat* format = FormatAt(col_, row_);
  return format ? format->hAlign : 0;
}

short CSpreadSheet::GetCellVAlign() const {
  const CellFormat* format = FormatAt(col_, row_);
  return format ? format->vAlign : 0;
}

void CSpreadSheet::applyFormatCopy() {
  // An id is good while fewer than 256 newer ones exist. With lastFormatId_ at 300, id 45 is 255
  // behind and still stored, while id 44 is 256 behind and already overwritten.
  const bool known = pendingFormat_ > 0 && pendingFormat_ <= lastFormatId_ &&
                     lastFormatId_ - pendingFormat_ < static_cast<long>(kFormatSlots);
  const CellFormat copied = known ? formatTable_[static_cast<std::size_t>(pendingFormat_) % kFormatSlots] : CellFormat{};
  const short hAlign = pendingHAlign_, vAlign = pendingVAlign_;
  changeAddressedFormats([&](CellFormat& format) {
    if (known) format = copied;
    // The alignments are written after the copied format, so they win over the ones it carries. A
    // negative value means that none was asked for.
    if (hAlign >= 0) format.hAlign = hAlign;
    if (vAlign >= 0) format.vAlign = vAlign;
  });
  // The pending values serve one action and are dropped even when the address held no cells, so
  // they cannot leak into the next one.
  pendingFormat_ = 0;
  pendingHAlign_ = pendingVAlign_ = -1;
}

// The number is parsed from the cell's text on each call. value is written only on success, so a
// caller's preset survives a false result.
bool CSpreadSheet::GetFloat(long col, long row, double& value) const {
  if (!insideSheet(col, row)) return false;
  const auto parsed = platform::text::parseDouble(cellText(col, row).toStdString());
  if (!parsed) return false;
  value = *parsed;
  return true;
}

void CSpreadSheet::SetFloat(long col, long row, double value) {
  if (!insideSheet(col, row)) return;
  const CellFormat& f = model_->format(col, row);
  // The sheet stores text, so the cell type decides how the number is written. GetFloat parses
  // that text later and sees the digits written here, not the double passed in.
  if (f.type == platform::grid::TypeFloat)
    writeCell(col, row, platform::grid::numberText(value, f.decimals));
  else if (f.type == platform::grid::TypeInteger)
    writeCell(col, row, platform::grid::numberText(value, 0));
  else
    writeCell(col, row, QString::fromStdString(platform::text::doubleToText(value)));
}

// --- columns and rows ----------------------------------------------------------------------

QFont CSpreadSheet::cellFont(const CellFormat& format) const { return model_->cellFont(format); }

void CSpreadSheet::applyColumnWidth(long col) {
  // Widths are given in average characters of the grid's font and rounded: 8.5 characters of 7
  // pixels are 59.5, which gives 60 pixels.
  int pixels = std::max(0, static_cast<int>(cols_[col].width * fontMetrics().averageCharWidth() + 0.5));
  // The pixels found by fitNumberColumns are a lower limit, so a narrower width set by a caller
  // does not cut the numbers.
  if (col > 0) pixels = std::max(pixels, cols_[col].numberPixels);
  if (col == 0) {
    // As a number column, the row numbers are never cut: the width set is widened to what the
    // header needs for its numbers (its last row's among them).
    rowNumbersWidthSet_ = true;
    verticalHeader()->setFixedWidth(std::max(pixels, verticalHeader()->sizeHint().width()));
  } else
    setColumnWidth(static_cast<int>(col - 1), pixels);
}

// The column must be a real one, from 1 to columnCount(), as cols_ is indexed without a check.
void CSpreadSheet::noteFormatChange(long col) {
  cols_[col].numberDirty = true;
  // The first note queues one fit, and notes that arrive before it runs only mark their column. A
  // long series of setter calls therefore measures the columns once, when control is back in the
  // event loop.
  if (numberFitPending_) return;
  numberFitPending_ = true;
  QMetaObject::invokeMethod(this, [this] { fitNumberColumns(); }, Qt::QueuedConnection);
}

void CSpreadSheet::noteAllFormatsChanged() {
  for (long c = 1; c <= columnCount(); ++c) noteFormatChange(c);
}

// Goes through the column's formats and gives the largest result of width, or 0 when no cell is a
// float or an integer. The caller takes 0 as having no lower limit.
qreal CSpreadSheet::widestNumber(long col, const std::function<qreal(const CellFormat&)>& width) const {
  qreal widest = 0;
  // Rows formatted alike are measured once, and so are equal number formats.
  std::unordered_set<std::uint32_t> seenRows;
  std::vector<const CellFormat*> measured;
  // Formats that agree in these fields count as equal, and only the first of them is measured.
  auto same = [](const CellFormat& a, const CellFormat& b) {
    return a.type == b.type && a.floatMin == b.floatMin && a.floatMax == b.floatMax && a.decimals == b.decimals &&
           a.intMin == b.intMin && a.intMax == b.intMax && a.fontName == b.fontName && a.fontSize == b.fontSize;
  };
  std::uint32_t last = UINT32_MAX;
  for (long r = 1; r <= rowCount(); ++r) {
    const std::uint32_t rowFormats = model_->rowFormatsOf(r);
    // Neighbouring rows often share their formats, and this comparison spares them the set lookup.
    // The set catches alike rows that lie further apart.
    if (rowFormats == last) continue;
    last = rowFormats;
    if (!seenRows.insert(rowFormats).second) continue;
    const CellFormat& format = model_->format(col, r);
    if (format.type != platform::grid::TypeFloat && format.type != platform::grid::TypeInteger) continue;
    if (std::any_of(measured.begin(), measured.end(), [&](const CellFormat* m) { return same(*m, format); })) continue;
    measured.push_back(&format);
    widest = std::max(widest, width(format));
  }
  return widest;
}

void CSpreadSheet::fitNumberColumns() {
  // The flag is cleared before the work, so a change noted while fitting queues another run
  // instead of being lost.
  numberFitPending_ = false;
  // The style's text margin on either side of a cell's text, the grid line, and a pixel for
  // rounding.
  const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 2;
  for (long c = 1; c <= columnCount(); ++c) {
    if (!cols_[c].numberDirty) continue;
    cols_[c].numberDirty = false;
    const qreal widest = widestNumber(c, [this](const CellFormat& format) {
      return platform::grid::widestNumberWidth(format, QFontMetricsF(cellFont(format)));
    });
    // The text width is rounded up before the margins are added: a style margin of 2 gives margins
    // of 8, so 41.3 becomes 42 + 8 = 50. A column without number formats gets 0, which lifts the
    // lower limit again.
    const int pixels = widest > 0 ? static_cast<int>(std::ceil(widest)) + margins : 0;
    // An unchanged limit needs no resize, which spares the view a new layout.
    if (pixels == cols_[c].numberPixels) continue;
    cols_[c].numberPixels = pixels;
    applyColumnWidth(c);
  }
}

void CSpreadSheet::applyRowHeight(long row) {
  if (row == 0) {
    horizontalHeader()->setFixedHeight(rowPixels(headingHeight_));
    return;
  }
  // A bulk update gives the view its heights once it ends.
  if (bulkDepth_ == 0) setRowHeight(static_cast<int>(row - 1), rowPixels(model_->rowHeight(row)));
}

void CSpreadSheet::SetColHidden(bool hidden) {
  // Column 0 is allowed and stands for the row numbers, which are a header of their own and not a
  // column of the view.
  if (col_ < 0 || col_ > columnCount()) return;
  cols_[col_].hidden = hidden;
  if (col_ == 0)
    verticalHeader()->setHidden(hidden);
  else
    setColumnHidden(static_cast<int>(col_ - 1), hidden);
}

bool CSpreadSheet::GetColHidden() const {
  return col_ >= 0 && col_ <= columnCount() && cols_[col_].hidden;
}

void CSpreadSheet::SetColWidth(long col, double width) {
  if (col < 0 || col > columnCount()) return;
  cols_[col].width = width;
  applyColumnWidth(col);
}

// Gives back the width as it was set, in characters, even where number formats make the column
// wider on screen.
double CSpreadSheet::GetColWidth(long col) const {
  return col >= 0 && col <= columnCount() ? cols_[col].width : 0.0;
}

// Row 0 is the heading row, whose height is kept here and not in the model. A row that already has
// the given height is left alone, without touching model or view.
void CSpreadSheet::SetRowHeight(long row, double height) {
  if (row < 0 || row > rowCount()) return;
  if (row == 0)
    headingHeight_ = height;
  else if (height == model_->rowHeight(row))
    return;
  else
    model_->setRowHeight(row, height);
  applyRowHeight(row);
}

double CSpreadSheet::GetRowHeight(long row) const {
  if (row == 0) return headingHeight_;
  return row >= 1 && row <= rowCount() ? model_->rowHeight(row) : 0.0;
}

void CSpreadSheet::SetRowLocked(bool locked) {
  model_->setRowLocked(row_, locked);
}

bool CSpreadSheet::GetRowLocked() const { return model_->rowLocked(row_); }

void CSpreadSheet::SetColSetting(short value) {
  if (col_ >= 0 && col_ <= columnCount()) cols_[col_].setting = value;
}

short CSpreadSheet::GetColSetting() const { return col_ >= 0 && col_ <= columnCount() ? cols_[col_].setting : 0; }

// --- selection ---------------------------------------------------------------------------

std::vector<CSpreadSheet::Block> CSpreadSheet::rowRanges() const {
  std::vector<Block> ranges;
  // Only ranges across the full width count as selected rows. They are sorted by their first row
  // because the selection need not hold them from top to bottom.
  for (const auto& range : selectedRanges())
    if (range.leftColumn() == 0 && range.rightColumn() == columnCount() - 1 && columnCount() > 0)
      ranges.push_back({1, columnCount(), range.topRow() + 1L, range.bottomRow() + 1L});
  std::sort(ranges.begin(), ranges.end(), [](const Block& a, const Block& b) { return a.row < b.row; });
  return ranges;
}

CSpreadSheet::Block CSpreadSheet::blockOf() const {
  for (const auto& range : selectedRanges()) {
    // Full rows are left to rowRanges, and a single cell is no block. In a sheet with one column
    // every range spans the full width, so there is never a block there.
    const bool fullRow = range.leftColumn() == 0 && range.rightColumn() == columnCount() - 1;
    if (!fullRow && range.rowCount() * range.columnCount() > 1)
      return {range.leftColumn() + 1L, range.rightColumn() + 1L, range.topRow() + 1L, range.bottomRow() + 1L};
  }
  // An empty Block has col -1, which GetIsBlockSelected tests for.
  return {};
}

bool CSpreadSheet::GetIsBlockSelected() const { return !rowRanges().empty() || blockOf().col != -1; }

long CSpreadSheet::GetSelectionCount() const { return static_cast<long>(rowRanges().size()); }

void CSpreadSheet::SetSelModeIndex(long index) {
  const auto ranges = rowRanges();
  // The index counts from 0 and refers to the selection as it is now, so changing the selection
  // between two calls can shift it. Past the last range both rows become -1. Callers must test for
  // that before acting, since in block mode a row_ of -1 addresses all rows.
  if (index < 0 || index >= static_cast<long>(ranges.size())) {
    row_ = row2_ = -1;
    return;
  }
  row_ = ranges[index].row;
  row2_ = ranges[index].row2;
}

// --- events ------------------------------------------------------------------------------

short CSpreadSheet::ShiftState(Qt::KeyboardModifiers modifiers) {
  // The bits add up: Shift is 1, Control 2 and Alt 4, so Shift with Control gives 3.
  short state = 0;
  if (modifiers & Qt::ShiftModifier) state |= 1;
  if (modifiers & Qt::ControlModifier) state |= 2;
  if (modifiers & Qt::AltModifier) state |= 4;
  return state;
}

short CSpreadSheet::WindowsKeyCode(int key, Qt::KeyboardModifiers modifiers) {
  // The keypad is tested first because Qt uses the same key values for both sets of digits and
  // tells them apart by the modifier: 5 on the keypad gives 101, in the main row 53. Keypad keys
  // not listed here, such as Enter, go on to the general table.
  if (modifiers & Qt::KeypadModifier) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<short>(96 + key - Qt::Key_0);
    switch (key) {
      case Qt::Key_Asterisk: return 106;
      case Qt::Key_Plus: return 107;
      case Qt::Key_Minus: return 109;
      case Qt::Key_Period: return 110;
      case Qt::Key_Slash: return 111;
      default: break;
    }
  }
  // Qt's values for letters and digits are equal to the Windows codes and pass unchanged.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<short>(key);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<short>(key);
  // The function keys follow one another in both systems: F5 gives 112 + 4 = 116.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<short>(112 + key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    // Qt reports the sign typed, Windows the key pressed. The plain and the shifted sign of a key
    // on a US keyboard therefore share one code.
    case Qt::Key_Semicolon: case Qt::Key_Colon: return 186;
    case Qt::Key_Equal: case Qt::Key_Plus: return 187;
    case Qt::Key_Comma: case Qt::Key_Less: return 188;
    case Qt::Key_Minus: case Qt::Key_Underscore: return 189;
    case Qt::Key_Period: case Qt::Key_Greater: return 190;
    case Qt::Key_Slash: case Qt::Key_Question: return 191;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return 192;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash: case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return 222;
    // 0 means there is no code, and the key handlers then send no KeyDown or KeyUp.
    default: return 0;
  }
}

void CSpreadSheet::keyPressEvent(QKeyEvent* event) {
  const short code = WindowsKeyCode(event->key(), event->modifiers());
  if (code != 0) {
    // Handlers can set the code to 0 to swallow the key. Other values have no effect, because the
    // event itself goes on unchanged.
    short passed = code;
    emit KeyDown(passed, ShiftState(event->modifiers()));
    if (passed == 0) return;
  }
  // KeyPress follows KeyDown for printable characters only, so arrows and function keys raise just
  // KeyDown. A handler swallows the character by setting it to 0.
  if (!event->text().isEmpty() && event->text()[0].isPrint()) {
    short character = static_cast<short>(event->text()[0].unicode());
    emit KeyPress(character);
    if (character == 0) return;
  }
  // Enter moves by the sheet's own setting and is kept from the base class.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    moveByEnterAction();
    return;
  }
  // The flag is on just while the base class works on a key that the signals above have already
  // reported.
  forwardingKey_ = true;
  QTableView::keyPressEvent(event);
  forwardingKey_ = false;
}

void CSpreadSheet::keyReleaseEvent(QKeyEvent* event) {
  short code = WindowsKeyCode(event->key(), event->modifiers());
  // Unlike in keyPressEvent, the code is not read again after the signal, so a handler cannot stop
  // a release.
  if (code != 0) emit KeyUp(code, ShiftState(event->modifiers()));
  QTableView::keyReleaseEvent(event);
}

void CSpreadSheet::mousePressEvent(QMouseEvent* event) {
  // The cell is looked up before the base class or a handler can scroll the grid. Outside the
  // cells both numbers are -1.
  const QModelIndex index = indexAt(event->position().toPoint());
  const long col = index.isValid() ? index.column() + 1 : -1;
  const long row = index.isValid() ? index.row() + 1 : -1;
  rightClickHandled_ = false;
  if (event->button() == Qt::RightButton) {
    const QPoint at = event->position().toPoint();
    // A right click counts as answered only when a handler is connected; otherwise
    // contextMenuEvent passes the menu request on.
    rightClickHandled_ = isSignalConnected(QMetaMethod::fromSignal(&CSpreadSheet::RightClick));
    // Positions are sent in 1/1440 inch: 48 pixels at 96 dpi give 720.
    emit RightClick(1, col, row, at.x() * 1440L / std::max(1, logicalDpiX()),
                    at.y() * 1440L / std::max(1, logicalDpiY()));
    // The base class does not see the right button, so this click leaves its current cell and
    // selection alone.
    return;
  }
  QTableView::mousePressEvent(event);
  if (index.isValid() && event->button() == Qt::LeftButton) {
    // Click is sent after the base class has handled the press. The flag lets SetEditMode, when
    // called from a Click handler, recognise a press that only brought the focus.
    clicking_ = true;
    emit Click(col, row);
    clicking_ = false;
  }
}

// The flag is taken back as it is read, so one right click answers one menu request.
void CSpreadSheet::contextMenuEvent(QContextMenuEvent* event) {
  // The window system asks for a context menu with the right button too (X11 on the press,
  // Windows on the release): a right click reported as RightClick, whose handler showed its
  // menu, is answered already. Other requests (the keyboard's, a grid without a RightClick
  // handler) go on to the window that holds the grid.
  if (event->reason() == QContextMenuEvent::Mouse && std::exchange(rightClickHandled_, false)) {
    event->accept();
    return;
  }
  event->ignore();
}

void CSpreadSheet::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  // A double click on a cell edits it, as in a spreadsheet.
  const QModelIndex index = indexAt(event->position().toPoint());
  // The base class may have opened an editor or left another cell current by now, so both are
  // checked before editing starts.
  if (event->button() == Qt::LeftButton && index.isValid() && !editing_ && index == currentIndex())
    labels_->edit(index);
}

// Qt's ways of starting an edit come through this override, so labels_ hears of each editor that
// really opened and of no refused attempt.
bool CSpreadSheet::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool opened = QTableView::edit(index, trigger, event);
  if (opened) labels_->opened(index);
  return opened;
}

void CSpreadSheet::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  // The window's answer to the edit's end (a question box) may let a key reach the editor,
  // which asks to close it again: the close under way closes it once.
  if (closing_) return;
  const bool wasEditing = editing_;
  // The cell and the changed flag are copied and the state is reset before the signals go out, so
  // handlers find the edit already ended.
  const long col = editCol_, row = editRow_;
  const bool changed = editChanged_;
  editing_ = false;
  editChanged_ = false;
  if (wasEditing) {
    closing_ = true;
    // EditMode comes before Change, and Change follows only when the text was altered. While
    // closing_ is set, SetEditMode(true) only notes its wish.
    emit EditMode(col, row, 0, changed);
    if (changed) emit Change(col, row);
    closing_ = false;
  }
  if (reopen_) {
    // A handler asked to keep editing. The editor is closed without a hint, so Qt does not move on
    // to another cell, and a waiting Enter is dropped. The current cell then goes back to the one
    // just left, wherever the handlers put it.
    reopen_ = false;
    enterPending_ = false;
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    setCurrentCell(static_cast<int>(row - 1), static_cast<int>(col - 1));
    edit(currentIndex());
    return;
  }
  QTableView::closeEditor(editor, hint);
  // The move for Enter waits until the editor is gone, because moving the current cell would end
  // an open edit.
  if (enterPending_) {
    enterPending_ = false;
    moveByEnterAction();
  }
}

void CSpreadSheet::moveByEnterAction() {
  const int row = currentRow(), col = currentColumn();
  if (row < 0 || col < 0) return;
  if (enterAction_ == platform::grid::EnterNextColumn) {
    // Hidden columns are passed over. When no visible column follows, the current cell stays where
    // it is.
    for (int c = col + 1; c < columnCount(); ++c)
      if (!isColumnHidden(c)) {
        setCurrentCell(row, c);
        return;
      }
  } else if (enterAction_ == platform::grid::EnterNextRow && row + 1 < rowCount()) {
    // The next row is entered at its first visible column. The search stops at the last column, so
    // it yields a column of the sheet even when all are hidden. On the last row Enter does not
    // move.
    int first = 0;
    while (first < columnCount() - 1 && isColumnHidden(first)) ++first;
    setCurrentCell(row + 1, first);
  }
}
