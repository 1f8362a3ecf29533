// The grid view's clipboard: rows go out through the staging grid, which carries the
// coordinates at full precision; pasting below the last row adds the rows it needs.
#include "coordinate-editor/program/MirelDoc.h"
#include "coordinate-editor/program/MirelView.h"
#include "coordinate-editor/program/WaitCursor.h"
#include "platform/grid/SheetPaste.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

namespace grid = platform::grid;

// Lines of clipboard text, as the grid's paste reads them.
long lineCount(const QString& text) { return static_cast<long>(grid::pastedLines(text).size()); }

}  // namespace

void CMirelView::StageRows() {
  m_grid->SetAction(grid::ActionReadSelection);
  std::vector<std::size_t> rows;
  for (long i = 0; i < m_grid->GetSelectionCount(); ++i) {
    m_grid->SetSelModeIndex(i);
    const long first = std::max(1L, m_grid->GetRow());
    const long last = std::min(m_nRows, m_grid->GetRow2() < 0 ? m_nRows : m_grid->GetRow2());
    for (long row = first; row <= last; ++row) rows.push_back(static_cast<std::size_t>(row - 1));
  }
  // The staged rows show the chosen points, the coordinates the grid shows at full precision.
  const long staged = static_cast<long>(rows.size());
  m_stagedCells.SetPoints(Points());
  m_stagedCells.SetDisplay(m_dFactor, kStageDecimals);
  m_stagedCells.Stage(std::move(rows), kStageDecimals);
  {
    CSpreadSheet::BulkUpdate bulk(*m_stageGrid);
    m_stageGrid->SetMaxRows(0);
    m_stageGrid->SetMaxRows(staged);
    FormatRows(1, staged, true);
  }
  m_stageGrid->SetBlockMode(true);
  m_stageGrid->SetCol(1);
  m_stageGrid->SetCol2(m_nCols);
  m_stageGrid->SetRow(1);
  m_stageGrid->SetRow2(staged);
  m_stageGrid->SetAction(grid::ActionSelectBlock);
  m_stageGrid->SetBlockMode(false);
}

void CMirelView::OnEditCopy() { CopyOrCut(grid::ActionClipboardCopy); }

void CMirelView::OnEditCut() { CopyOrCut(grid::ActionClipboardCut); }

void CMirelView::CopyOrCut(short action) {
  mirel::WaitScope wait(&mirel::WaitCursor::instance());
  m_grid->SetReDraw(false);
  if (m_grid->GetSelBlockCol() != -1) {
    m_grid->SetAction(action);
  } else {
    StageRows();
    m_stageGrid->SetAction(action);
    if (action == grid::ActionClipboardCut) OnDeleteSelectedRows();
  }
  m_grid->SetReDraw(true);
}

void CMirelView::OnEditPaste() {
  mirel::WaitScope wait(&mirel::WaitCursor::instance());
  m_grid->SetReDraw(false);
  const bool block = m_grid->GetSelBlockCol() != -1;
  long col = block ? m_grid->GetSelBlockCol() : m_grid->GetActiveCol();
  long row = block ? m_grid->GetSelBlockRow() : m_grid->GetActiveRow();
  if (!block) {
    // Selected rows take the rows from their first one on, from column 1.
    m_grid->SetAction(grid::ActionReadSelection);
    if (m_grid->GetSelectionCount() > 0) {
      m_grid->SetSelModeIndex(0);
      row = m_grid->GetRow();
    }
    col = 1;
  }
  const long count = lineCount(QGuiApplication::clipboard()->text());
  // The rows the lines need are inserted before the current row at once, as as many
  // insertions there would.
  const long added = row >= 1 && row + count > m_nRows ? row + count - m_nRows - 1 : 0;
  if (added > 0 && !InsertEmptyRows(row, added)) {
    m_grid->SetReDraw(true);
    return;
  }
  CSpreadSheet::BulkUpdate bulk(*m_grid);
  if (row >= 1) {
    // The paste starts at the first cell of what was selected.
    m_grid->clearSelection();
    m_grid->SetCol(col);
    m_grid->SetRow(row);
    m_grid->SetAction(grid::ActionActiveCell);
    m_grid->clearSelection();
  }
  // A cancelled paste changed no cell: the rows added for it go again.
  if (!m_grid->PasteClipboard() && added > 0) RemoveEmptyRows(row, added);
  m_grid->SetReDraw(true);
}
