/*
 * Keeps a board of numbered tiles in one row-by-row array and slides a tile by swapping it with
 * the hole. Clicks, the direction calls and the shuffle all end in Move, which updates the hole,
 * the counter and the solved flag together. A solved board refuses moves until Shuffle raises
 * m_bShuffling, so a game has to start with a shuffle. Painting only reads this state, and Escape
 * hands the control back to its own drawing.
 */
#include "Nvx/Dll/dialogs/NvxPuzzle.h"

#include "Nvx/Dll/NvxBeep.h"
#include "platform/process/Clock.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/MessageBoxType.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <random>

namespace {

// A raised cell: light edge top-left, dark edge bottom-right, the face inside.
void drawTile(QPainter& painter, const QRect& cell, const QColor& light, const QColor& dark, const QColor& face) {
  painter.fillRect(cell, face);
  painter.setPen(light);
  painter.drawLine(cell.topLeft(), cell.topRight());
  painter.drawLine(cell.topLeft(), cell.bottomLeft());
  // The dark edges come second, so the two corners they share with the light ones end up dark.
  painter.setPen(dark);
  painter.drawLine(cell.bottomLeft(), cell.bottomRight());
  painter.drawLine(cell.topRight(), cell.bottomRight());
}

}  // namespace

CPuzzleWnd::CPuzzleWnd() {
  // The cells hold 1 to 36. The 36 lies in the hole's starting corner and travels with the hole,
  // so it is never drawn.
  for (int i = 0; i < kRows * kColumns; ++i) m_cells[static_cast<std::size_t>(i)] = i + 1;
}

// The hole's cell is skipped; the cell at row 2, column 1 must hold 2 * 3 + 1 + 1 = 8. Because 36
// moves with the hole, TRUE also means that the hole is back in its corner.
BOOL CPuzzleWnd::ComputeSolved() const {
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column)
      if ((row != m_nHoleRow || column != m_nHoleColumn) && Cell(row, column) != row * kColumns + column + 1)
        return FALSE;
  return TRUE;
}

BOOL CPuzzleWnd::Move(eMove move) {
  if (m_bSolved && !m_bShuffling) return FALSE;
  // These become the position of the tile that will slide, which lies opposite to the direction of
  // the move. With the hole at row 11, column 2, eDown picks row 10 and moves tile 33, while eUp
  // would need row 12 and is refused.
  int row = m_nHoleRow, column = m_nHoleColumn;
  switch (move) {
    case eUp: ++row; break;
    case eDown: --row; break;
    case eLeft: ++column; break;
    case eRight: --column; break;
    case eNone: return FALSE;
  }
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return FALSE;
  // The swap needs the old hole position, so the hole's fields change only afterwards, and the
  // solved test must follow both.
  std::swap(m_cells[static_cast<std::size_t>(row * kColumns + column)],
            m_cells[static_cast<std::size_t>(m_nHoleRow * kColumns + m_nHoleColumn)]);
  ++m_nMoves;
  m_nHoleRow = row;
  m_nHoleColumn = column;
  m_bSolved = ComputeSolved();
  if (QWidget* window = widget()) window->update();
  if (m_bSolved && !m_bShuffling) NvxMessageBeep(platform::ui::MB_ICONEXCLAMATION);
  return TRUE;
}

void CPuzzleWnd::Shuffle(int count) {
  Shuffle(count, static_cast<std::uint32_t>(platform::process::clock().tickMs()));
}

void CPuzzleWnd::Shuffle(int count, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> direction(0, 3);
  static constexpr eMove kMoves[] = {eUp, eDown, eLeft, eRight};
  // Without this flag Move would refuse every step on a solved board and the loop below would
  // never end.
  m_bShuffling = TRUE;
  // A count of 0 or less could never unsolve the board: at least one round of one move.
  const int rounds = std::max(count, 1);
  // Moves refused at the edge still use up a draw, so a round can shift fewer tiles than count.
  // With count 1 on a solved board the rounds repeat until eDown or eRight is drawn. A board
  // already mixed is left as it is.
  while (m_bSolved)
    for (int i = 0; i < rounds; ++i) Move(kMoves[direction(random)]);
  m_bShuffling = FALSE;
  // Move counted the shuffle's own steps too.
  m_nMoves = 0;
}

CPuzzleWnd::eMove CPuzzleWnd::MoveOfClick(const QPoint& point, const QSize& client) const {
  if (!QRect(QPoint(0, 0), client).contains(point)) return eNone;
  // In a client area 100 wide and 240 high a cell is 33.3 by 20. A click at (40, 225) falls in row
  // 11, column 1, and with the hole in column 2 that means eRight.
  const double cellHeight = static_cast<double>(client.height()) / kRows;
  const double cellWidth = static_cast<double>(client.width()) / kColumns;
  if (cellHeight <= 0 || cellWidth <= 0) return eNone;
  const int row = static_cast<int>(point.y() / cellHeight);
  const int column = static_cast<int>(point.x() / cellWidth);
  if (row == m_nHoleRow && column == m_nHoleColumn - 1) return eRight;
  if (row == m_nHoleRow && column == m_nHoleColumn + 1) return eLeft;
  if (column == m_nHoleColumn && row == m_nHoleRow - 1) return eDown;
  if (column == m_nHoleColumn && row == m_nHoleRow + 1) return eUp;
  return eNone;
}

void CPuzzleWnd::Click(const QPoint& screenPoint) {
  QWidget* window = widget();
  if (!window) return;
  Move(MoveOfClick(window->mapFromGlobal(screenPoint), window->size()));
}

void CPuzzleWnd::Paint(QPainter& painter, const QSize& client) const {
  painter.fillRect(QRect(QPoint(0, 0), client), QColor(255, 64, 64));
  const int width = client.width() / kColumns, height = client.height() / kRows;
  // Cells this small get only the background.
  if (width <= 4 || height <= 4) return;
  QFont font = painter.font();
  // One height, measured once, puts all the numbers on the same line within their cells.
  const int textHeight = QFontMetrics(font).boundingRect(QStringLiteral("12")).height();
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const QRect cell(column * width, row * height, width, height);
      if (row == m_nHoleRow && column == m_nHoleColumn) {
        painter.fillRect(cell, platform::ui::colorOf(platform::ui::GetSysColor(COLOR_BTNSHADOW)));
        continue;
      }
      const int value = Cell(row, column);
      // The colour follows the number, not the place, so a tile keeps it while moving.
      if (value % 2) drawTile(painter, cell, QColor(255, 164, 164), QColor(164, 0, 0), QColor(255, 64, 64));
      else drawTile(painter, cell, QColor(164, 164, 255), QColor(0, 0, 154), QColor(64, 64, 255));
      painter.save();
      // Keeps wide digits out of the neighbouring cells; the save and restore pair limits the clip
      // and the pen to this tile.
      painter.setClipRect(cell);
      painter.setPen(QColor(236, 236, 0));
      const QString number = QString::number(value);
      const int textWidth = QFontMetrics(font).horizontalAdvance(number);
      // The number is centred in a square at the cell's left end: in a cell 33 by 20 the centre
      // lies 10 from the left.
      const int centre = cell.left() + std::min(width, height) / 2;
      painter.drawText(centre - textWidth / 2, cell.top() + (height + textHeight) / 2 - QFontMetrics(font).descent(),
                       number);
      painter.restore();
    }
  }
}

LRESULT CPuzzleWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    if (QWidget* window = widget()) {
      QPainter painter(window);
      Paint(painter, window->size());
    }
    return 0;
  }
  if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
    // The widget is fetched before the object is detached from it, since it is still needed for
    // the repaint.
    QWidget* window = widget();
    UnsubclassWindow();
    if (window) window->update();
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
