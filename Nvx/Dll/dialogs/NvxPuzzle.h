#pragma once
// CPuzzleWnd: the about box's hidden sliding-tile puzzle, 12 rows by 3 columns, played on
// the picture control it subclasses. The board is plain code: moves, the solved test, the
// shuffle (a seed of the caller's, or the clock's) and the mapping of a click to a move
// work without a window; with one, a move repaints it and WM_PAINT draws the board.

#include "platform/ui/Wnd.h"

#include <QPoint>
#include <QSize>

#include <array>
#include <cstdint>

class QPainter;

class CPuzzleWnd : public CWnd {
 public:
  enum : int { kRows = 12, kColumns = 3 };
  enum eMove { eNone, eUp, eDown, eLeft, eRight };

  CPuzzleWnd();
  CPuzzleWnd(const CPuzzleWnd&) = delete;
  CPuzzleWnd& operator=(const CPuzzleWnd&) = delete;

  // Up moves the tile below the hole into it, Down the one above, Left the one to the
  // right, Right the one to the left. Refused (FALSE) at the edge and while the board is
  // solved, except while shuffling; solving the board outside shuffling beeps.
  BOOL MoveUp() { return Move(eUp); }
  BOOL MoveDown() { return Move(eDown); }
  BOOL MoveLeft() { return Move(eLeft); }
  BOOL MoveRight() { return Move(eRight); }
  BOOL Move(eMove move);
  // Random moves, count at a time, until the board is no longer solved; the move counter
  // is cleared afterwards. The first form seeds from the process clock.
  void Shuffle(int count);
  void Shuffle(int count, std::uint32_t seed);
  // A click at a point of the screen: the move toward the hole of a neighbouring cell.
  void Click(const QPoint& screenPoint);
  // The move a click at point (client coordinates of a window of that size) asks for.
  eMove MoveOfClick(const QPoint& point, const QSize& client) const;

  BOOL Solved() const { return m_bSolved; }
  int HoleRow() const { return m_nHoleRow; }
  int HoleColumn() const { return m_nHoleColumn; }
  int Moves() const { return m_nMoves; }
  int Cell(int row, int column) const { return m_cells[static_cast<std::size_t>(row * kColumns + column)]; }
  // Draws the board into a client area of that size.
  void Paint(QPainter& painter, const QSize& client) const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  BOOL ComputeSolved() const;

  int m_nHoleRow = kRows - 1;
  int m_nHoleColumn = kColumns - 1;
  BOOL m_bSolved = TRUE;
  int m_nMoves = 0;
  std::array<int, kRows * kColumns> m_cells{};
  BOOL m_bShuffling = FALSE;
};
