/*
 * Drives the one grid that fills a list pane: it turns clicks, keys and edits into the selection,
 * edit and command steps that the derived view supplies. AttachSheet comes first, since the other
 * methods work through the sheet_ pointer it sets. Layout happens once, guarded by laidOut_, and
 * precedes filling, printing and saving widths. A row's item is made current in the manager before
 * OnProperties, OnInsert or OnDelete runs, and the spread flag tells the end of an edit this class
 * forced from one the user made.
 */
#include "codelist/library/views/KDRListView.h"

#include "codelist/library/dialogs/DialogTexts.h"
#include "codelist/library/model/LibraryResources.h"
#include "codelist/library/model/TextRules.h"
#include "codelist/library/views/KDRPaneMenus.h"
#include "codelist/library/views/KDRTreeView.h"
#include "maker/uxk002/PopUpMenu.h"
#include "platform/registry/AppProfile.h"
#include "platform/ui/Printing.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr short kTab = 9, kEnter = 13, kSpace = 32, kInsert = 45, kDelete = 46;
constexpr short kShift = 1;
constexpr long kEnterStay = 0, kEnterNextCol = 4, kEnterNextRow = 8;

}  // namespace

CKDRListView::CKDRListView(unsigned templateId, QWidget* parent) : CKDRFormView(templateId, parent) {
  kdr::registerPaneMenus();
}

void CKDRListView::AttachSheet(CKDRSpreadSheet& sheet) {
  sheet_ = &sheet;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The layout makes this view the sheet's Qt parent, although the sheet is a member of the
  // derived view. That works because members are destroyed before the QWidget base, so the sheet
  // has left the child list before the base deletes its children.
  layout->addWidget(sheet_);
  connect(sheet_, &CSpreadSheet::Click, this, &CKDRListView::OnClick);
  connect(sheet_, &CSpreadSheet::EditMode, this, &CKDRListView::OnEditMode);
  connect(sheet_, &CSpreadSheet::RightClick, this, &CKDRListView::OnRightClick);
  // Key events: the handler may swallow the key (0), so they are delivered directly.
  connect(sheet_, &CSpreadSheet::KeyDown, this, [this](short& key, short shift) { OnKeyDown(key, shift); },
          Qt::DirectConnection);
  connect(sheet_, &CSpreadSheet::KeyUp, this, [this](short& key, short shift) { OnKeyUp(key, shift); },
          Qt::DirectConnection);
  connect(sheet_, &CSpreadSheet::KeyPress, this, [this](short& key) { OnKeyPress(key); }, Qt::DirectConnection);
}

void CKDRListView::OnInitialUpdate() {
  CKDRFormView::OnInitialUpdate();
  // A pane filled before its first update (the tree fills the shown one) is laid out already:
  // laying it out again would empty the rows just filled.
  if (laidOut_) return;
  // A widget that was never shown also reports isHidden(); the second test singles out one on
  // which show or hide was called explicitly.
  const bool hiddenByItsStack = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
  if (hiddenByItsStack) {
    // Runs once control is back in the event loop, and is dropped if the view is destroyed first.
    // By then a show or a fill may have done the layout, hence the call that checks the flag.
    QTimer::singleShot(0, this, [this] { LayOutIfNotYet(); });
    return;
  }
  LayOutIfNotYet();
}

void CKDRListView::LayOutIfNotYet() {
  if (laidOut_) return;
  // Set before the layout runs, so a call that comes back here during it returns at once.
  laidOut_ = true;
  LayOutFirstState();
}

void CKDRListView::LayOutFirstState() {
  // A grid cell takes only what the view stores: a button column holds no text of its rows (a
  // letter typed there is no name), a column the view never takes an edit of is locked. Every
  // row the adapter adds takes its kind and lock from the row before it.
  const std::vector<long> buttons = ButtonColumns();
  const std::vector<long> readOnly = ReadOnlyColumns();
  for (long col : buttons) EnsureColumn(col);
  for (long col : readOnly) EnsureColumn(col);
  // Row 1 has to exist before its cells can take a type or a lock.
  if (sheet_->GetMaxRows() < 1) sheet_->SetMaxRows(1);
  for (long col : buttons) {
    sheet_->SetCol(col);
    sheet_->SetRow(1);
    sheet_->SetCellType(platform::grid::TypeButton);
  }
  for (long col : readOnly) sheet_->SetCellLocked(col, 1, true);
  LayOutGrid();
}

void CKDRListView::UpdateSpreadSheet() {
  LayOutIfNotYet();
  FillSpreadSheet();
}

void CKDRListView::AddCLObjectManager(CCLObjectManager& manager) {
  CKDRFormView::AddCLObjectManager(manager);
  sheet_->SetCLObjectManager(&manager);
}

bool CKDRListView::TemplateCustomizing(const CKDRDefaultValues& defaults) {
  SetKDRDefaultValues(defaults);
  return true;
}

// Only ever raises the count: with 2 columns, asking for 1 changes nothing and asking for 5 gives
// 5.
void CKDRListView::EnsureColumn(long col) {
  // The hosted control starts with no columns; widths and headings need the column.
  if (sheet_->GetMaxCols() < col) sheet_->SetMaxCols(col);
}

void CKDRListView::LoadColumnWidths() {
  for (const WidthColumn& column : WidthColumns()) EnsureColumn(column.col);
  for (const WidthColumn& column : WidthColumns())
    sheet_->SetColWidth(column.col, platform::registry::getProfileInt(kdr::kWidthSection, column.key, column.defaultWidth));
}

void CKDRListView::SaveColWidthes() {
  LayOutIfNotYet();
  // Fractions are cut off, not rounded: a width of 30.7 is stored as 30.
  for (const WidthColumn& column : WidthColumns())
    platform::registry::writeProfileInt(kdr::kWidthSection, column.key,
                                        static_cast<int>(std::trunc(sheet_->GetColWidth(column.col))));
}

void CKDRListView::SetHeading(long col, unsigned stringId) {
  EnsureColumn(col);
  sheet_->SetCol(col);
  sheet_->SetRow(0);
  const QString heading = kdr::libraryText(stringId);
  sheet_->SetText(heading);
  // A column is at least as wide as its heading (widths count average characters of the
  // grid's font; the heading's font may differ, and its margins take two more).
  const int average = std::max(1, sheet_->fontMetrics().averageCharWidth());
  const QFontMetrics headingFont(sheet_->horizontalHeader()->font());
  // A heading 100 pixels wide in a font averaging 7 needs 100 + 14 = 114 pixels; with a grid
  // average of 8 that is 14.25, rounded up to 15 characters. The lower bound of 1 on the average
  // keeps the division from meeting zero.
  const int pixels = headingFont.horizontalAdvance(heading) + 2 * headingFont.averageCharWidth();
  const double needed = std::ceil(static_cast<double>(pixels) / average);
  if (sheet_->GetColWidth(col) < needed) sheet_->SetColWidth(col, needed);
}

void CKDRListView::ApplyCounts() {
  sheet_->SetMaxRows(sheet_->GetRowCount());
  sheet_->SetMaxCols(sheet_->GetColCount());
  sheet_->FitToParent();
}

void CKDRListView::PrintSpreadSheet() {
  LayOutIfNotYet();
  sheet_->SetPrintLayout();
  sheet_->Print();
  platform::ui::showPrintFailure(sheet_->GetPrintError());
}

// A cell holding only blanks reads as empty, and so counts as a row without an item.
std::string CKDRListView::RowItem(long row) const { return kdr::trimBlanks(sheet_->GetCellText(2, row)); }

void CKDRListView::RestoreSavedSelection() {
  CCLObjectManager* manager = GetCLObjectManager();
  if (manager && manager->IsCLObjectSaved()) manager->RestoreCurrentCLObject();
}

// Ends a running edit from code. The active cell is handed on as a finished, changed edit, so the
// view's EditCell compares the text itself, and the grid is then refilled from the manager.
void CKDRListView::ReleaseEditMode() {
  if (!sheet_->GetEditMode()) return;
  OnEditMode(sheet_->GetActiveCol(), sheet_->GetActiveRow(), 0, true);
  UpdateSpreadSheet();
  // Has to be set before SetEditMode(false): the edit-mode event which that call raises then meets
  // the flag in OnEditMode and is not taken for a second edit.
  SetSpreadFlag(CCLObjectManager::SpreadAll);
  sheet_->SetEditMode(false);
}

void CKDRListView::OnEditMode(long col, long row, short mode, bool changed) {
  if (GetSpreadFlag() == CCLObjectManager::SpreadAll && row > 0) {
    // The echo of an edit this view ended itself: show the model instead.
    SetSpreadFlag(CCLObjectManager::SpreadNone);
    try {
      UpdateSpreadSheet();
    } catch (const CCLObjectException&) {
    }
    return;
  }
  EditCell(col, row, mode, changed);
}

void CKDRListView::ProcessEnterKey() {
  const long col = sheet_->GetActiveCol();
  const long row = sheet_->GetActiveRow();
  sheet_->SetCol(col);
  sheet_->SetRow(row);
  // During an edit, Enter moves one column right, or to the next row from the last visible column.
  // Outside an edit, a filled, unlocked cell beyond column 1 keeps the cursor where it is.
  const long byColumn = col == sheet_->GetLastVisibleCol() ? kEnterNextRow : kEnterNextCol;
  if (sheet_->GetEditMode()) {
    sheet_->SetEditEnterAction(byColumn);
    return;
  }
  const bool filled = !sheet_->GetCellText(col, row).empty();
  sheet_->SetEditEnterAction(filled && !sheet_->IsCellLocked(col, row) && col != 1 ? kEnterStay : byColumn);
}

void CKDRListView::OnClick(long col, long row) {
  // Only column 1 below the heading acts as a button; a click elsewhere starts editing. On the
  // button, a row without an item adds one and a filled row opens its properties.
  if (row == 0 || col != 1) {
    sheet_->SetCol(col);
    sheet_->SetRow(row);
    sheet_->SetEditMode(true);
    return;
  }
  if (!GetCLObjectManager()) return;
  RestoreSavedSelection();
  const std::string item = RowItem(row);
  if (item.empty()) {
    OnAdd();
    return;
  }
  SelectRowItem(item, row);
  OnProperties();
}

void CKDRListView::OnRightClick(short, long col, long row, long x, long y) {
  RestoreSavedSelection();
  // Comes before the row is read, since ending the edit can rename an item and refills the grid.
  ReleaseEditMode();
  // The last row is the blank entry row, so it gets the shorter menu together with the headings:
  // with three items the grid has four rows, and row 4 leads to EmptyRowMenu.
  if (col != 0 && row != 0 && row != sheet_->GetMaxRows()) {
    sheet_->SetActiveCell(col, row);
    SelectRowItem(RowItem(row), row);
    ShowMenu(ItemMenu(), x, y);
    return;
  }
  ShowMenu(EmptyRowMenu(), x, y);
}

void CKDRListView::ShowContextMenu(unsigned menuId, const QPoint& screenPoint) {
  CPopUpMenu menu;
  {
    kdr::LibraryResources scope;
    menu.LoadMenuA(menuId);
  }
  menu.SetWindow(this);
  ActivateMenu(menu, screenPoint);
}

void CKDRListView::OnContextMenu(const QPoint& point) {
  RestoreSavedSelection();
  const unsigned menuId = ContextMenuId();
  if (menuId == 0) return;
  // The keyboard gives no position, so the menu opens 5 pixels right of and below the pane's top
  // left corner.
  const QPoint at = point == QPoint(-1, -1) ? mapToGlobal(contentsRect().topLeft()) + QPoint(5, 5) : point;
  ShowContextMenu(menuId, at);
}

void CKDRListView::contextMenuEvent(QContextMenuEvent* event) {
  OnContextMenu(event->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1) : event->globalPos());
}

void CKDRListView::OnKeyUp(short& key, short shift) {
  // The shift state is compared as a whole, so Tab with Shift and a further modifier does not move
  // the focus to the tree.
  if (shift != kShift || key != kTab) return;
  if (CKDRTreeView* tree = GetKDRTreeView()) {
    tree->GetTreeCtrl().setFocus();
    tree->activateWindow();
  }
}

void CKDRListView::OnKeyPress(short& key) {
  if (key == kSpace && sheet_->GetActiveCol() == 1) {
    OnClick(1, sheet_->GetActiveRow());
  } else if (key == kEnter) {
    ProcessEnterKey();
  }
}

void CKDRListView::OnKeyDown(short& key, short shift) {
  // While a cell is being edited, these keys are left to the editor; Insert or Delete must not
  // touch the item then.
  if (sheet_->GetEditMode()) return;
  if (key == kEnter && (shift == 0 || EnterIgnoresShift())) {
    ProcessEnterKey();
    return;
  }
  if (shift != 0 || !KeysInsertDelete() || !GetCLObjectManager()) return;
  const long row = sheet_->GetActiveRow();
  if (row == 0 || (key != kInsert && key != kDelete)) return;
  const std::string item = RowItem(row);
  // On a blank row Insert means add, while Delete does nothing.
  if (key == kInsert) {
    if (item.empty()) {
      OnAdd();
      return;
    }
    SelectRowItem(item, row);
    OnInsert();
  } else if (!item.empty()) {
    SelectRowItem(item, row);
    OnDelete();
  }
}

void CKDRListView::showEvent(QShowEvent* event) {
  LayOutIfNotYet();
  CKDRFormView::showEvent(event);
}

void CKDRListView::paintEvent(QPaintEvent* event) {
  // Catches up with a fill that stopped early and left redraw off, or that changed the adapter's
  // counts without applying them to the grid.
  if (!sheet_->GetReDraw() || sheet_->GetMaxRows() != sheet_->GetRowCount() ||
      sheet_->GetMaxCols() != sheet_->GetColCount()) {
    sheet_->SetReDraw(false);
    ApplyCounts();
    sheet_->SetReDraw(true);
  }
  CKDRFormView::paintEvent(event);
}

void CKDRListView::focusOutEvent(QFocusEvent* event) {
  CKDRFormView::focusOutEvent(event);
  sheet_->SetReDraw(false);
  sheet_->FitToParent();
  sheet_->SetReDraw(true);
}
