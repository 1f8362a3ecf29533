// The grid view's clipboard: rows go out through the staging grid, which carries the
// coordinates at full precision; pasting below the last row adds the rows it needs.
#include "coordinate-editor/program/MirelDoc.h"
#include "coordinate-editor/program/MirelView.h"
#include "coordinate-editor/program/WaitCursor.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

namespace grid = platform::grid;

// Lines of clipboard text: segments ended by CR LF, and a last one without its end.
long lineCount(const QString& text) {
  const long ended = static_cast<long>(text.count(QStringLiteral("\r\n")));
  return text.endsWith(QStringLiteral("\r\n")) || text.isEmpty() ? ended : ended + 1;
}

}  // namespace

void CMirelView::StageRows() {
  std::vector<mirel::PointRecord>* points = Points();
  m_grid->SetAction(grid::ActionReadSelection);
  long staged = 0;
  m_stageGrid->SetMaxRows(0);
  for (long i = 0; i < m_grid->GetSelectionCount(); ++i) {
    m_grid->SetSelModeIndex(i);
    const long first = std::max(1L, m_grid->GetRow());
    const long last = std::min(m_nRows, m_grid->GetRow2() < 0 ? m_nRows : m_grid->GetRow2());
    for (long row = first; row <= last; ++row) {
      ++staged;
      m_stageGrid->SetMaxRows(staged);
      FormatRow(staged, true);
      for (long col = 1; col <= m_nCols; ++col) SetCellText(*m_stageGrid, col, staged, CellText(*m_grid, col, row));
      for (long col = 2; col <= 4; ++col) {
        if (CellText(*m_grid, col, row).isEmpty() || !points || row > static_cast<long>(points->size())) {
          SetCellText(*m_stageGrid, col, staged, QString());
          continue;
        }
        const mirel::PointRecord& point = (*points)[row - 1];
        const double stored = col == 2 ? point.x : col == 3 ? point.y : point.h;
        m_stageGrid->SetFloat(col, staged, stored * m_dFactor);
      }
    }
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
  if (row >= 1 && row + count > m_nRows) {
    const long missing = row + count - m_nRows - 1;
    for (long i = 0; i < missing; ++i) {
      m_grid->SetCol(col);
      m_grid->SetRow(row);
      m_grid->SetAction(grid::ActionActiveCell);
      OnInsertRow();
    }
  }
  if (row >= 1) {
    // The paste starts at the first cell of what was selected.
    m_grid->clearSelection();
    m_grid->SetCol(col);
    m_grid->SetRow(row);
    m_grid->SetAction(grid::ActionActiveCell);
    m_grid->clearSelection();
  }
  m_grid->SetAction(grid::ActionClipboardPaste);
  m_grid->SetReDraw(true);
}
