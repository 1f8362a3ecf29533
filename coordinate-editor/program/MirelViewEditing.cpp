// The grid view: writing cells back, keys, sorting, rows, the data check, saving and the
// Settings and Row commands.
#include "coordinate-editor/program/MirelDoc.h"
#include "coordinate-editor/program/MirelTexts.h"
#include "coordinate-editor/program/MirelIds.h"
#include "coordinate-editor/program/MirelView.h"
#include "coordinate-editor/program/PointCheck.h"
#include "coordinate-editor/program/PointSorting.h"
#include "coordinate-editor/program/RowDialog.h"
#include "coordinate-editor/program/SettingsDialog.h"
#include "maker/uxk002/PopUpMenu.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/BackgroundWork.h"
#include "platform/ui/FrameworkTexts.h"

#include <QContextMenuEvent>

namespace {

namespace grid = platform::grid;
using mirel::PointRecord;

// Windows virtual-key codes, compared with the code the grid hands to OnGridKeyDown.
enum Key : short { kTab = 9, kEnter = 13, kDown = 40, kInsert = 45, kDelete = 46 };

std::string text(unsigned id) { return mirel::programText(id); }

// The keys that type a character: letters, digits, space, the numeric keypad and the
// punctuation keys.
bool isPrintableKey(short key) {
  // These are key codes rather than characters, so the range A to Z covers small letters too.
  return key == 32 || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 96 && key <= 107) ||
         (key >= 109 && key <= 111) || key == 186 || (key >= 188 && key <= 192) || (key >= 219 && key <= 223) ||
         key == 226;
}

}  // namespace

// Leaving edit mode comes first: it writes the open cell back, and the change that follows can
// still raise the flag before it is returned.
bool CMirelView::CommitAndIsModified() {
  if (IsEditing()) m_grid->SetEditMode(false);
  return m_bChanged;
}

// Raises the changed flag and nothing more; a successful SavePoints clears it again.
void CMirelView::OnGridCellChanged(long col, long row) {
  // The cell is the point's (PointCells.h): what was written into it is in the point already,
  // the coordinate divided by the display factor and the state following the filled cells.
  // The grid's rows are the document's points (m_nRows of them, none without a document).
  if (row < 1 || row > m_nRows || col < 1 || col > m_nCols) return;
  m_bChanged = true;
}

// Goes one column right, or from the last column to column 1 of the next row. On the last row a
// row is added first so that the target exists: from column 13 of row 20 of 20, the active cell
// becomes column 1 of a new row 21.
void CMirelView::MoveToNextCell() {
  long col = m_grid->GetActiveCol();
  long row = m_grid->GetActiveRow();
  if (col >= m_nCols) {
    if (row >= m_nRows) AppendEmptyRow();
    col = 1;
    ++row;
  } else {
    ++col;
  }
  m_grid->SetCol(col);
  m_grid->SetRow(row);
  m_grid->SetAction(grid::ActionActiveCell);
}

void CMirelView::OnGridKeyDown(short& keyCode, short shift) {
  const bool editing = IsEditing();
  if (shift == 0) {
    switch (keyCode) {
      case kTab:
        MoveToNextCell();
        // The grid sees this zero through the reference, so Tab is used up here. The other keys
        // keep their code.
        keyCode = 0;
        return;
      case kEnter:
        // Outside edit mode Enter's next action depends on the active cell: a filled one stays
        // active, an empty one is passed over to the next column. The point number is judged by
        // its text, the other columns by whether GetFloat yields a value.
        if (!editing) {
          const long col = m_grid->GetActiveCol();
          const long row = m_grid->GetActiveRow();
          m_grid->SetCol(col);
          m_grid->SetRow(row);
          m_grid->SetAction(grid::ActionActiveCell);
          double number = 0;
          const bool filled = col == 1 ? !CellText(*m_grid, 1, row).isEmpty() : m_grid->GetFloat(col, row, number);
          long action = filled ? grid::EnterStay : grid::EnterNextColumn;
          if (col == m_nShownCols && action == grid::EnterNextColumn) {
            // Going down from the last row needs a row to go to, so it is added before the action
            // is set.
            if (row == m_nRows) AppendEmptyRow();
            action = grid::EnterNextRow;
          }
          m_grid->SetEditEnterAction(action);
        }
        return;
      case kDown:
        // The row is added before the grid acts on the key itself, which then has somewhere to
        // move.
        if (m_grid->GetActiveRow() == m_nRows) AppendEmptyRow();
        return;
      case kInsert:
        OnInsertRow();
        return;
      case kDelete:
        // During editing, Delete belongs to the text in the open cell and must not remove rows.
        if (!editing) OnDeleteSelectedRows();
        return;
      default: break;
    }
  }
  // Typing on a point number that is not being edited replaces it: the old text is cleared here,
  // before the typed character reaches the cell. Other columns and keys with further modifiers are
  // left alone.
  if ((shift == 0 || shift == 1) && !editing && m_grid->GetActiveCol() == 1 && isPrintableKey(keyCode)) {
    const long row = m_grid->GetActiveRow();
    SetCellText(*m_grid, 1, row, QString());
    // Marks the change directly, without relying on the grid to report a text set by code.
    OnGridCellChanged(1, row);
  }
}

void CMirelView::OnGridClick(long col, long row) {
  std::vector<PointRecord>* points = Points();
  if (!points || row != 0 || col < 1 || col > m_nCols) return;
  // Sorting reorders the document's own points, so it counts as a change to be saved.
  m_bChanged = true;
  short& order = m_sortOrder[col - 1];
  // Each column keeps its own direction. The first click on a heading makes 2 into 1, the second
  // makes it 2 again, and clicks on other headings do not reset it.
  order = order == 2 ? 1 : 2;
  mirel::SortPoints(*points, static_cast<int>(col), order == 1);
  ShowPoints();
}

void CMirelView::OnInsertRow() {
  const long row = m_grid->GetActiveRow();
  if (row < 1 || !Points()) return;
  InsertEmptyRows(row, 1);
}

// Needs a row and count of at least 1 and a document. A false result leaves points, row count and
// grid as they were, so callers have nothing to undo.
bool CMirelView::InsertEmptyRows(long row, long count) {
  std::vector<PointRecord>* points = Points();
  if (row < 1 || count < 1 || !points) return false;
  const auto at = std::min<std::size_t>(static_cast<std::size_t>(row - 1), points->size());
  // The points' larger array is made beside the old one: for many rows, off the window's
  // thread, since filling that much fresh memory is what such an insertion costs.
  std::vector<PointRecord> grown;
  // Copies the points before the gap, adds the empty ones, then copies the rest: A, B, C with row
  // 2 and count 2 becomes A, two empty points, B, C. The document's vector is only read, which is
  // why a cancelled insertion can simply be dropped.
  const auto grow = [&] {
    grown.reserve(points->size() + static_cast<std::size_t>(count));
    grown.insert(grown.end(), points->begin(), points->begin() + static_cast<std::ptrdiff_t>(at));
    grown.insert(grown.end(), static_cast<std::size_t>(count), PointRecord{});
    grown.insert(grown.end(), points->begin() + static_cast<std::ptrdiff_t>(at), points->end());
  };
  // The lambda uses locals by reference and its result is needed right after, so the background
  // call has to be finished with it before this method goes on.
  if (count < kRowsGrownOffWindowThread)
    grow();
  else if (!platform::ui::runInBackground(this, window()->windowTitle(),
                                          QString::fromStdString(platform::ui::texts::pasting()),
                                          QString::fromStdString(platform::ui::texts::cancel()),
                                          [&grow](platform::ui::WorkProgress&) { grow(); }))
    return false;
  // The points and m_nRows grow before the grid is told, because its cells read the points: a new
  // row drawn at once must already have one.
  points->swap(grown);
  const long before = m_nRows;
  m_nRows += count;
  // One insertion the grid tells as one, its rows formatted as one block.
  m_grid->InsertRows(std::min(row, before + 1), count);
  FormatRows(row, row + count - 1, false);
  if (before < kWideFrom && m_nRows >= kWideFrom) UpdateRowHeaderWidth();
  return true;
}

// Mirrors InsertEmptyRows in the opposite order: the grid loses its rows before the points are
// erased, so no grid row is left pointing past the end. Row 5 with count 3 removes rows 5 to 7,
// the points at indexes 4 to 6.
void CMirelView::RemoveEmptyRows(long row, long count) {
  std::vector<PointRecord>* points = Points();
  if (row < 1 || count < 1 || !points || row + count - 1 > m_nRows) return;
  const long before = m_nRows;
  m_nRows -= count;
  m_grid->RemoveRows(row, count);
  const auto at = std::min<std::size_t>(static_cast<std::size_t>(row - 1), points->size());
  const auto end = std::min<std::size_t>(at + static_cast<std::size_t>(count), points->size());
  points->erase(points->begin() + static_cast<std::ptrdiff_t>(at), points->begin() + static_cast<std::ptrdiff_t>(end));
  if (before >= kWideFrom && m_nRows < kWideFrom) UpdateRowHeaderWidth();
}

void CMirelView::OnDeleteSelectedRows() {
  std::vector<PointRecord>* points = Points();
  if (!points) return;
  const long before = m_nRows;
  m_grid->SetReDraw(false);
  const long blockCol = m_grid->GetSelBlockCol(), blockCol2 = m_grid->GetSelBlockCol2();
  const long blockRow = m_grid->GetSelBlockRow(), blockRow2 = m_grid->GetSelBlockRow2();
  // A selected block of cells is only emptied and its rows stay; without one, the selected rows
  // are removed together with their points.
  if (blockCol != -1 && blockRow != -1) {
    CSpreadSheet::BulkUpdate bulk(*m_grid);
    m_grid->SetBlockMode(true);
    m_grid->SetCol(blockCol);
    m_grid->SetCol2(blockCol2);
    m_grid->SetRow(blockRow);
    m_grid->SetRow2(blockRow2);
    m_grid->SetAction(grid::ActionClearText);
    m_grid->SetBlockMode(false);
    for (long row = blockRow; row <= blockRow2; ++row)
      for (long col = blockCol; col <= blockCol2; ++col) OnGridCellChanged(col, row);
  } else {
    m_grid->SetAction(grid::ActionReadSelection);
    const long ranges = m_grid->GetSelectionCount();
    // Every selected row goes, whatever the order and overlap of the ranges: a first row
    // below 0 means 1, a last row below 0 the last row.
    std::vector<bool> gone(static_cast<std::size_t>(m_nRows), false);
    for (long i = 0; i < ranges; ++i) {
      m_grid->SetSelModeIndex(i);
      const long first = m_grid->GetRow() < 0 ? 1 : std::max(1L, m_grid->GetRow());
      const long last = m_grid->GetRow2() < 0 ? m_nRows : std::min(m_grid->GetRow2(), m_nRows);
      for (long row = first; row <= last; ++row) gone[static_cast<std::size_t>(row - 1)] = true;
    }
    // The points go in one pass, the grid's rows range by range inside one update.
    std::vector<std::pair<long, long>> removed;
    // Kept points move forward over the removed ones, while neighbouring removed rows join into
    // one range. With rows 2, 3 and 5 of 6 selected, points 1, 4 and 6 remain and the ranges are 2
    // to 3 and 5 to 5.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < points->size(); ++i) {
      if (i < gone.size() && gone[i]) {
        // The range's end is a 1-based row and i a 0-based index, so equality means that the row
        // just before this one was removed too.
        if (!removed.empty() && removed.back().second == static_cast<long>(i))
          ++removed.back().second;
        else
          removed.emplace_back(static_cast<long>(i) + 1, static_cast<long>(i) + 1);
        continue;
      }
      if (kept != i) (*points)[kept] = (*points)[i];
      ++kept;
    }
    points->resize(kept);
    CSpreadSheet::BulkUpdate bulk(*m_grid);
    m_grid->clearSelection();
    // Ranges go from the bottom up, since removing a row renumbers those below it. Row 5 goes
    // first, then rows 2 to 3 still have their old numbers, and m_nRows falls from 6 to 5 to 3.
    for (auto range = removed.rbegin(); range != removed.rend(); ++range) {
      m_grid->RemoveRows(range->first, range->second - range->first + 1);
      m_nRows -= range->second - range->first + 1;
    }
  }
  // The grid is not left without a row: when all are gone, one empty row and its point come back.
  if (m_nRows == 0)
    AppendEmptyRow();
  else
    m_grid->SetMaxRows(m_nRows);
  m_grid->SetReDraw(true);
  m_grid->SetAction(grid::ActionDeleteDone);
  m_bChanged = true;
  if (before >= kWideFrom && m_nRows < kWideFrom) UpdateRowHeaderWidth();
}

std::vector<int> CMirelView::CheckPoints() {
  if (IsEditing()) m_grid->SetEditMode(false);
  std::vector<PointRecord>* points = Points();
  if (!points) return {};
  // Each entry notes whether X, Y and H are filled and points into the document's vector, so the
  // vector must not change size before BadRows has run.
  std::vector<mirel::CheckedRow> rows;
  rows.reserve(static_cast<std::size_t>(m_nRows));
  for (long row = 1; row <= m_nRows && row <= static_cast<long>(points->size()); ++row)
    rows.push_back({!m_cells.isEmpty(2, row), !m_cells.isEmpty(3, row), !m_cells.isEmpty(4, row), &(*points)[row - 1]});
  return mirel::BadRows(rows);
}

std::string CMirelView::InvalidDataText(const std::vector<int>& rows) const {
  return text(mirel::IDS_DATA_INVALID) + " " + mirel::BadRowList(rows);
}

void CMirelView::OnCheckData() {
  const std::vector<int> bad = CheckPoints();
  const std::string message = bad.empty() ? text(mirel::IDS_DATA_VALID) : InvalidDataText(bad);
  platform::prompt::show(message, "", platform::prompt::Icon::Information);
}

bool CMirelView::SavePoints(bool newName) {
  CMirelDoc* document = GetDocument();
  if (!document) return false;
  if (IsEditing()) m_grid->SetEditMode(false);
  // The cells are the points: formatted and shown once, they need no second filling after
  // the check.
  RefillGrid();
  const std::vector<int> bad = CheckPoints();
  if (!bad.empty()) {
    const std::string question = InvalidDataText(bad) + "\n\n" + text(mirel::IDS_INVALID_NOT_SAVED) + " " +
                                 text(mirel::IDS_PROCEED_ANYWAY);
    // Yes saves without the invalid points: Enter keeps them in the grid to be mended.
    TERRAK_QUESTION(kSaveWithoutInvalid, "Mirel", "IDS_INVALID_NOT_SAVED", YesNo, No, System);
    // Any answer but Yes ends the save before the document is touched, and the changed flag stays
    // as it was.
    if (platform::prompt::ask(kSaveWithoutInvalid, question, "", platform::prompt::Icon::Question) !=
        platform::prompt::Answer::Yes)
      return false;
  }
  document->SetUnitSettings(m_unitSettings);
  const int kind = document->GetKind();
  // Only a plain Save of a named file of kind 1 to 3 writes to that file. Save As, a missing name
  // or another kind, such as 0, goes through SaveToNewFile.
  const bool saved = !newName && !document->GetFileName().empty() && kind >= 1 && kind <= 3
                         ? document->SaveToFile() != 0
                         : document->SaveToNewFile() != 0;
  // A failed save keeps the flag, so the data still counts as unsaved.
  if (saved) m_bChanged = false;
  return saved;
}

void CMirelView::OnFileSave() {
  if (m_bSavedAs) SavePoints(false);
}

void CMirelView::OnFileSaveAs() {
  const bool saved = SavePoints(true);
  // A later failure does not take back what an earlier Save As enabled.
  m_bSavedAs = m_bSavedAs || saved;
}

bool CMirelView::RunSettingsDialog(mirel::UnitSettings& settings) {
  CSettingsDialog dialog(this, &settings);
  return dialog.DoModal() == platform::ui::IDOK;
}

// The caller's groups are overwritten only on OK, so after a cancel they still hold what was
// passed in.
bool CMirelView::RunRowDialog(mirel::ColumnGroups& groups) {
  CRowDialog dialog(this);
  dialog.SetGroups(groups);
  if (dialog.DoModal() != platform::ui::IDOK) return false;
  groups = dialog.Groups();
  return true;
}

void CMirelView::OnSettings() {
  // The dialog works directly on m_unitSettings, so the earlier values are copied first to tell
  // afterwards whether the rows need refilling.
  const mirel::UnitSettings before = m_unitSettings;
  if (!RunSettingsDialog(m_unitSettings)) return;
  ApplyUnitSettings();
  if (!(m_unitSettings == before)) RefillGrid();
}

void CMirelView::OnColumns() {
  mirel::ColumnGroups groups;
  groups.xy = m_bShowCol[1];
  groups.h = m_bShowCol[3];
  groups.code = m_bShowCol[4];
  for (int i = 0; i < 8; ++i) groups.attributes[i] = m_bShowCol[5 + i];
  if (!RunRowDialog(groups)) return;
  // The dialog has no choice for the point number, so its flag is set here. The single choice for
  // X and Y sets both of their flags.
  m_bShowCol[0] = true;
  m_bShowCol[1] = m_bShowCol[2] = groups.xy;
  m_bShowCol[3] = groups.h;
  m_bShowCol[4] = groups.code;
  for (int i = 0; i < 8; ++i) m_bShowCol[5 + i] = groups.attributes[i];
  // Stores the choice that the constructor reads back through ReadColumnFlags for views opened
  // later.
  mirel::WriteColumnFlags(m_bShowCol);
  ApplyColumnFlags();
}

void CMirelView::contextMenuEvent(QContextMenuEvent* event) {
  class ContextMenu : public CPopUpMenu {
   public:
    ContextMenu(QWidget* owner, bool selection) : CPopUpMenu(mirel::IDR_CONTEXT_MENU, owner), selection_(selection) {}

   protected:
    int OnEnableMenuItem(int commandId, unsigned) override {
      // Answers 1 only for deleting rows while nothing is selected, the same condition under which
      // the constructor's update handler disables that command.
      return commandId == mirel::ID_DELETE_ROWS && !selection_ ? 1 : 0;
    }

   private:
    bool selection_;
  };
  ContextMenu menu(this, m_grid->GetIsBlockSelected());
  menu.Activate(event->globalPos());
}
