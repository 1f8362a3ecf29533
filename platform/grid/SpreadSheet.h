#pragma once
// CSpreadSheet: the spreadsheet grid the code-list views and the coordinate editor host.
// Cells are addressed as the callers address them: columns and rows counted from 1, row 0
// the heading row, column 0 the row numbers. A cell operation works on the cell named by
// SetCol and SetRow, or, in block mode, on every cell of Col..Col2 x Row..Row2 (-1 for
// Col or Row: every column or row). README.md maps each property, method and event the
// callers use to its member here.
//
// Cells are text (at most TypeEditLen GBK bytes), float (minimum, maximum, decimals),
// integer (minimum, maximum, step), combo box (a tab-separated list) or picture cells.
// A locked cell, or any cell of a locked row, is not edited. An edit starts with EditMode
// (mode 1, changed false) and ends with EditMode (mode 0, whether the text changed): the
// text is written once, when the edit ends, never per keystroke; a caller that refuses it
// puts the old text back with SetText.
//
// Key events carry Windows key codes by reference (a handler setting 0 swallows the key)
// and the shift state (1 Shift, 2 Ctrl, 4 Alt); the signals need direct connections.
//
// Big lists: row numbers are computed, never stored; rows come and go in blocks
// (SetMaxRows, InsertRows, RemoveRows); a BulkUpdate holds every notice to the view and ends
// in one, so that filling or changing a sheet of 100,000 rows costs the view one layout; and
// a sheet may read its texts from its owner's records (SetCellSource) instead of keeping them.

#include "platform/grid/CellFormat.h"

#include <QPointer>
#include <QString>
#include <QTableView>
#include <QTableWidgetSelectionRange>

#include <functional>
#include <optional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

namespace platform::ui {
class LabelEditor;
}

namespace platform::grid {

class CellDelegate;
class CellSource;
class SheetModel;

}  // namespace platform::grid

class CSpreadSheet : public QTableView {
  Q_OBJECT

 public:
  using QTableView::edit;
  explicit CSpreadSheet(QWidget* parent = nullptr);
  ~CSpreadSheet() override;

  // Holds the sheet's notices to its view while it lives (nested ones end with the outermost):
  // rows inserted, removed, written and formatted meanwhile are told to the view once, at the
  // end, as one change of the row count and one refresh of every cell and row number. The
  // cell being edited, the current cell and the selection stay where they were by position;
  // a block that inserted or removed rows before the last one clears the selection.
  class BulkUpdate {
   public:
    explicit BulkUpdate(CSpreadSheet& sheet);
    ~BulkUpdate();
    BulkUpdate(const BulkUpdate&) = delete;
    BulkUpdate& operator=(const BulkUpdate&) = delete;

   private:
    CSpreadSheet& sheet_;
  };

  // Rows in blocks: count rows of the default format inserted before row (GetMaxRows() + 1:
  // after the last), or removed from first on; the row count changes by count.
  void InsertRows(long row, long count);
  void RemoveRows(long first, long count);
  // Row to takes the format of each cell of row from in columns col to col2 (-1: the last),
  // as copying each cell's format does.
  void CopyRowFormat(long from, long to, long col = 1, long col2 = -1);
  // The sheet reads and writes its data cells' texts through source (null: the sheet keeps
  // them); the source outlives the sheet or is taken back first.
  void SetCellSource(platform::grid::CellSource* source);
  // The owner's records behind rows first to last (-1: to the last row) changed.
  void RecordsChanged(long first = 1, long last = -1);

  // The QTableWidget calls callers and tests use, on rows and columns from 0.
  int rowCount() const;
  int columnCount() const;
  int currentRow() const;
  int currentColumn() const;
  void setCurrentCell(int row, int column);
  QList<QTableWidgetSelectionRange> selectedRanges() const;
  void setRangeSelected(const QTableWidgetSelectionRange& range, bool select);

  // Addressing.
  void SetCol(long col) { col_ = col; }
  long GetCol() const { return col_; }
  void SetRow(long row) { row_ = row; }
  long GetRow() const { return row_; }
  void SetCol2(long col) { col2_ = col; }
  long GetCol2() const { return col2_; }
  void SetRow2(long row) { row2_ = row; }
  long GetRow2() const { return row2_; }
  void SetBlockMode(bool on) { blockMode_ = on; }
  bool GetBlockMode() const { return blockMode_; }

  // Sheet.
  void SetAction(short action);
  // Action 24: pastes the clipboard's text into the selection's first cell on. A long text is
  // read and checked against the cells off the window's thread, with a progress whose Cancel
  // leaves every cell as it was, and then written at once. False when the user cancelled.
  bool PasteClipboard();
  long GetActiveCol() const;
  long GetActiveRow() const;
  void SetMaxCols(long count);
  long GetMaxCols() const { return columnCount(); }
  void SetMaxRows(long count);
  long GetMaxRows() const { return rowCount(); }
  void SetEditEnterAction(long action) { enterAction_ = action; }
  long GetEditEnterAction() const { return enterAction_; }
  void SetEditMode(bool on);
  bool GetEditMode() const { return editing_; }
  void SetReDraw(bool on);
  bool GetReDraw() const { return redraw_; }
  // The selected part of the text being edited; a put replaces it.
  QString GetSelText() const;
  void SetSelText(const QString& text);
  void SetAllowCellOverflow(bool on);
  bool GetAllowCellOverflow() const { return overflow_; }

  // Cells (the addressed cell or block).
  void SetCellType(short type);
  short GetCellType() const;
  void SetLock(bool locked);
  bool GetLock() const;
  void SetText(const QString& text);
  QString GetText() const;
  void SetTypeEditLen(long bytes);
  void SetTypeEditCharCase(short charCase);
  void SetTypeEditCharSet(short charSet) { editCharSet_ = charSet; }
  void SetTypeEditMultiLine(bool on) { multiLine_ = on; }
  void SetTypeEditPassword(bool on);
  void SetTypeHAlign(short align);
  void SetTypeFloatDecimalChar(short character);
  void SetTypeFloatDecimalPlaces(short decimals);
  void SetTypeFloatMax(double maximum);
  void SetTypeFloatMin(double minimum);
  void SetTypeFloatSeparator(bool on);
  void SetTypeFloatMoney(bool on) { floatMoney_ = on; }
  void SetTypeIntegerMax(long maximum);
  void SetTypeIntegerMin(long minimum);
  void SetTypeIntegerSpinInc(long step);
  void SetTypeIntegerSpinWrap(bool on);
  void SetTypeSpin(bool on);
  void SetTypeComboBoxEditable(bool on);
  void SetTypeComboBoxList(const QString& tabList);
  void SetTypePictPicture(const QPixmap& picture);
  void SetTypePictCenter(bool on);
  void SetTypePictMaintainScale(bool on);
  void SetTypePictStretch(bool on);
  void SetFontName(const QString& name);
  void SetFontSize(float size);
  // The formatting of a cell as a number that another cell can take (get at one cell,
  // put at another, then ActionApplyFormat), and its horizontal and vertical alignment.
  long GetCellFormatId() const;
  void SetCellFormatId(long id) { pendingFormat_ = id; }
  short GetCellHAlign() const;
  void SetCellHAlign(short align) { pendingHAlign_ = align; }
  short GetCellVAlign() const;
  void SetCellVAlign(short align) { pendingVAlign_ = align; }
  // Numbers read and written as doubles; false when the cell holds none.
  bool GetFloat(long col, long row, double& value) const;
  void SetFloat(long col, long row, double value);

  // Columns (addressed by SetCol) and rows (by SetRow).
  void SetColHidden(bool hidden);
  bool GetColHidden() const;
  void SetColWidth(long col, double width);
  double GetColWidth(long col) const;
  void SetRowHeight(long row, double height);
  double GetRowHeight(long row) const;
  void SetRowLocked(bool locked);
  bool GetRowLocked() const;
  void SetColSetting(short value);
  short GetColSetting() const;

  // Selection.
  bool GetIsBlockSelected() const;
  long GetSelectionCount() const;
  // Makes selected row range index (0 based) readable through GetRow and GetRow2.
  void SetSelModeIndex(long index);
  long GetSelBlockCol() const { return blockOf().col; }
  long GetSelBlockCol2() const { return blockOf().col2; }
  long GetSelBlockRow() const { return blockOf().row; }
  long GetSelBlockRow2() const { return blockOf().row2; }

  // Printing.
  void SetPrinter(QPrinter* printer) { printer_ = printer; }
  QPrinter* GetPrinter() const { return printer_; }
  void SetPrintAbortMsg(const QString& text) { print_.abortMessage = text; }
  QString GetPrintAbortMsg() const { return print_.abortMessage; }
  void SetPrintHeader(const QString& markup) { print_.header = markup; }
  QString GetPrintHeader() const { return print_.header; }
  void SetPrintFooter(const QString& markup) { print_.footer = markup; }
  QString GetPrintFooter() const { return print_.footer; }
  void SetPrintJobName(const QString& name) { print_.jobName = name; }
  QString GetPrintJobName() const { return print_.jobName; }
  void SetPrintMarginLeft(long twips) { print_.left = twips; }
  void SetPrintMarginRight(long twips) { print_.right = twips; }
  void SetPrintMarginTop(long twips) { print_.top = twips; }
  void SetPrintMarginBottom(long twips) { print_.bottom = twips; }
  long GetPrintMarginLeft() const { return print_.left; }
  long GetPrintMarginRight() const { return print_.right; }
  long GetPrintMarginTop() const { return print_.top; }
  long GetPrintMarginBottom() const { return print_.bottom; }
  void SetPrintBorder(bool on) { print_.border = on; }
  void SetPrintColHeaders(bool on) { print_.colHeaders = on; }
  void SetPrintRowHeaders(bool on) { print_.rowHeaders = on; }
  void SetPrintGrid(bool on) { print_.grid = on; }
  void SetPrintColor(bool on) { print_.color = on; }
  void SetPrintShadows(bool on) { print_.shadows = on; }
  void SetPrintUseDataMax(bool on) { print_.useDataMax = on; }
  bool GetPrintColHeaders() const { return print_.colHeaders; }
  bool GetPrintRowHeaders() const { return print_.rowHeaders; }
  bool GetPrintGrid() const { return print_.grid; }
  bool GetPrintUseDataMax() const { return print_.useDataMax; }
  // How many pages the last print made (0 before any, without a printer, or when the job was
  // cancelled in its status dialog or failed).
  int GetPrintedPages() const { return printedPages_; }
  // Why the last print made no file or no whole job (names the file or printer); empty when
  // it printed.
  const std::string& GetPrintError() const { return printError_; }

  // The cell's format (for the editors and for tests); null outside the sheet.
  const platform::grid::CellFormat* FormatAt(long col, long row) const;
  // The Windows key code of a Qt key event (0 when it has none) and the shift state.
  static short WindowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);
  static short ShiftState(Qt::KeyboardModifiers modifiers);

 signals:
  void Click(long col, long row);
  void EditMode(long col, long row, short mode, bool changeMade);
  void Change(long col, long row);
  void RightClick(short clickType, long col, long row, long mouseX, long mouseY);
  void KeyDown(short& keyCode, short shift);
  void KeyPress(short& keyAscii);
  void KeyUp(short& keyCode, short shift);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Every edit opens through platform/ui's label editor, which ends it as the hand expects.
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  friend class platform::grid::CellDelegate;
  struct ColumnInfo {
    double width = 9.0;  // average characters, as the caller stored it
    bool hidden = false;
    short setting = 0;
    int numberPixels = 0;  // the widest text the column's number cells can show, with margins
    bool numberDirty = false;
  };
  struct PrintSettings {
    QString abortMessage, header, footer, jobName;
    long left = 0, right = 0, top = 0, bottom = 0;
    bool border = true, colHeaders = true, rowHeaders = true, grid = true, color = false, shadows = true,
         useDataMax = true;
  };
  struct Block {
    long col = -1, col2 = -1, row = -1, row2 = -1;
  };
  // The cells an operation reaches (block mode or the addressed cell), clipped to the
  // sheet; false when none.
  bool addressedBlock(Block& block) const;
  void changeAddressedFormats(const std::function<void(platform::grid::CellFormat&)>& change);
  bool insideSheet(long col, long row) const;
  QString cellText(long col, long row) const;
  // Writes a data cell's text as the sheet's own edits do; false when it kept its text.
  bool writeCell(long col, long row, const QString& text);
  void beginBulk();
  void endBulk();
  // Puts the current cell where the bulk update's row insertions and removals would have
  // moved it one by one.
  void followCurrentThroughBulk();
  // The view's column widths, hidden columns and row heights again (after the rows changed
  // in a bulk update: the view keeps them by position).
  void applyHeaderState();
  void applyColumnWidth(long col);
  // A cell format of col changed: its number width is measured again once the sheet's
  // current batch of changes is done (formats change setting by setting, row by row).
  void noteFormatChange(long col);
  void noteAllFormatsChanged();
  void fitNumberColumns();
  // The widest text of col's number cells, each format measured by width once per run of
  // equal formats.
  qreal widestNumber(long col, const std::function<qreal(const platform::grid::CellFormat&)>& width) const;
  QFont cellFont(const platform::grid::CellFormat& format) const;
  void applyRowHeight(long row);
  // A row height in points as the view's pixels.
  int rowPixels(double points) const;
  bool isEditable(long col, long row) const;
  void moveByEnterAction();
  void deleteRows(long first, long last);
  void insertRowBefore(long row);
  void selectBlock();
  void clearAddressedText();
  Block blockOf() const;
  std::vector<Block> rowRanges() const;
  // The selected area for the clipboard: the selection's bounding block, else the active cell.
  Block clipboardArea() const;
  QString copyText(const Block& area) const;
  void clearText(const Block& area);
  bool pasteText(const QString& text);
  // Writes text into a cell as a user would: locks respected, the cell's limits applied.
  bool writeAsTyped(long col, long row, const QString& text);
  // What writeAsTyped would write into the cell; empty when the cell refuses the text. Only
  // reads the sheet, so a worker may ask while the window's thread serves its events.
  std::optional<QString> typedValue(long col, long row, const QString& text) const;
  void printSheet();
  void drawPicture(QPainter& painter, const QRectF& cellRect, long col, long row) const;
  static void copyToClipboard(const QString& text);
  static QString clipboardText();
  void applyFormatCopy();

  long col_ = 1, row_ = 1, col2_ = 1, row2_ = 1;
  bool blockMode_ = false;
  long enterAction_ = platform::grid::EnterStay;
  platform::ui::LabelEditor* labels_ = nullptr;
  // A right click went to a RightClick handler: the context menu request that comes with it
  // is answered.
  bool rightClickHandled_ = false;
  bool clicking_ = false;  // a Click event is being sent
  bool editing_ = false;
  bool editChanged_ = false;
  long editCol_ = 0, editRow_ = 0;
  bool enterPending_ = false;
  bool forwardingKey_ = false;
  bool closing_ = false;
  bool reopen_ = false;
  bool redraw_ = true;
  bool numberFitPending_ = false;
  // A caller set the row numbers' width (else the header fits its numbers itself).
  bool rowNumbersWidthSet_ = false;
  bool overflow_ = false;
  short editCharSet_ = 1;
  bool multiLine_ = false;
  bool floatMoney_ = false;
  long selIndex_ = -1;
  long pendingFormat_ = 0;
  long lastFormatId_ = 0;
  short pendingHAlign_ = -1, pendingVAlign_ = -1;
  std::vector<platform::grid::CellFormat> formatTable_;
  std::vector<ColumnInfo> cols_{1};
  double headingHeight_ = 12.75;
  int bulkDepth_ = 0;
  bool bulkUpdatesEnabled_ = true;
  // The current cell's column when the bulk update began (-1: no current cell).
  int bulkCurrentColumn_ = -1;
  platform::grid::SheetModel* model_;
  PrintSettings print_;
  QPrinter* printer_ = nullptr;
  int printedPages_ = 0;
  std::string printError_;
  platform::grid::CellDelegate* delegate_;
};
