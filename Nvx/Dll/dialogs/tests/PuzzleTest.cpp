// The about box's puzzle as plain code: moves and their refusals, the solved test and its
// beep, the shuffle on a fixed seed and the mapping of clicks to moves.
#include "Nvx/Dll/dialogs/NvxPuzzle.h"

#include "Nvx/Dll/NvxBeep.h"
#include "platform/ui/MessageBoxType.h"

#include <gtest/gtest.h>

namespace {

// The hole walked to (row, column) by moves, the board one move from solved at the start:
// off the last row first, along it, then up or down, so the hole never passes the last
// corner (where the board would be solved again and refuse the next move).
void holeTo(CPuzzleWnd& puzzle, int row, int column) {
  while (puzzle.HoleRow() == CPuzzleWnd::kRows - 1) ASSERT_TRUE(puzzle.MoveDown());
  while (puzzle.HoleColumn() > column) ASSERT_TRUE(puzzle.MoveRight());
  while (puzzle.HoleColumn() < column) ASSERT_TRUE(puzzle.MoveLeft());
  while (puzzle.HoleRow() > row) ASSERT_TRUE(puzzle.MoveDown());
  while (puzzle.HoleRow() < row) ASSERT_TRUE(puzzle.MoveUp());
}

TEST(PuzzleTest, ANewBoardIsSolvedAndRefusesMoves) {
  CPuzzleWnd puzzle;
  EXPECT_TRUE(puzzle.Solved());
  EXPECT_EQ(11, puzzle.HoleRow());
  EXPECT_EQ(2, puzzle.HoleColumn());
  EXPECT_EQ(1, puzzle.Cell(0, 0));
  EXPECT_EQ(35, puzzle.Cell(11, 1));
  EXPECT_FALSE(puzzle.MoveDown());
  EXPECT_FALSE(puzzle.MoveRight());
  EXPECT_EQ(0, puzzle.Moves());
}

TEST(PuzzleTest, MovesSlideTheNeighbourIntoTheHoleAndStopAtTheEdge) {
  struct Case {
    const char* name;
    int holeRow, holeColumn;
    CPuzzleWnd::eMove move;
    bool moves;
    int rowAfter, columnAfter;
  };
  const Case cases[] = {
      {"up takes the tile below", 5, 1, CPuzzleWnd::eUp, true, 6, 1},
      {"down takes the tile above", 5, 1, CPuzzleWnd::eDown, true, 4, 1},
      {"left takes the tile to the right", 5, 1, CPuzzleWnd::eLeft, true, 5, 2},
      {"right takes the tile to the left", 5, 1, CPuzzleWnd::eRight, true, 5, 0},
      {"no tile below the last row", 11, 0, CPuzzleWnd::eUp, false, 11, 0},
      {"no tile above the first row", 0, 1, CPuzzleWnd::eDown, false, 0, 1},
      {"no tile right of the last column", 3, 2, CPuzzleWnd::eLeft, false, 3, 2},
      {"no tile left of the first column", 3, 0, CPuzzleWnd::eRight, false, 3, 0},
  };
  for (const Case& c : cases) {
    CPuzzleWnd puzzle;
    puzzle.Shuffle(1, 3);
    holeTo(puzzle, c.holeRow, c.holeColumn);
    const int tile = c.moves ? puzzle.Cell(c.rowAfter, c.columnAfter) : 0;
    const int moves = puzzle.Moves();
    EXPECT_EQ(c.moves, puzzle.Move(c.move) != FALSE) << c.name;
    EXPECT_EQ(c.rowAfter, puzzle.HoleRow()) << c.name;
    EXPECT_EQ(c.columnAfter, puzzle.HoleColumn()) << c.name;
    EXPECT_EQ(moves + (c.moves ? 1 : 0), puzzle.Moves()) << c.name;
    if (c.moves) EXPECT_EQ(tile, puzzle.Cell(c.holeRow, c.holeColumn)) << c.name;
  }
}

TEST(PuzzleTest, SolvingTheBoardBeepsOnceAndEndsTheGame) {
  CNvxBeepRecorder beeps;
  CPuzzleWnd puzzle;
  puzzle.Shuffle(1, 11);
  ASSERT_FALSE(puzzle.Solved());
  EXPECT_EQ(0, puzzle.Moves());
  EXPECT_EQ(0, beeps.Count()) << "shuffling never beeps";
  // One move from solved: the hole left the corner up or to the left.
  const bool above = puzzle.HoleRow() == 10;
  ASSERT_TRUE(above ? puzzle.MoveUp() : puzzle.MoveLeft());
  EXPECT_TRUE(puzzle.Solved());
  ASSERT_EQ(1, beeps.Count());
  EXPECT_EQ(UINT{platform::ui::MB_ICONEXCLAMATION}, beeps.Types().front());
  EXPECT_FALSE(puzzle.MoveDown()) << "a solved board takes no move";
  EXPECT_EQ(1, beeps.Count());
}

TEST(PuzzleTest, AShuffleOnAFixedSeedIsRepeatableAndNeverSolved) {
  CPuzzleWnd first, second, other;
  first.Shuffle(1000, 4711);
  second.Shuffle(1000, 4711);
  other.Shuffle(1000, 4712);
  EXPECT_FALSE(first.Solved());
  EXPECT_EQ(0, first.Moves());
  bool same = true, differs = false;
  for (int row = 0; row < CPuzzleWnd::kRows; ++row)
    for (int column = 0; column < CPuzzleWnd::kColumns; ++column) {
      same &= first.Cell(row, column) == second.Cell(row, column);
      differs |= first.Cell(row, column) != other.Cell(row, column);
    }
  EXPECT_TRUE(same);
  EXPECT_TRUE(differs);
  // Every value stays on the board once.
  std::vector<int> seen(CPuzzleWnd::kRows * CPuzzleWnd::kColumns + 1, 0);
  for (int row = 0; row < CPuzzleWnd::kRows; ++row)
    for (int column = 0; column < CPuzzleWnd::kColumns; ++column) ++seen.at(first.Cell(row, column));
  EXPECT_EQ(std::vector<int>(seen.size() - 1, 1), std::vector<int>(seen.begin() + 1, seen.end()));
}

TEST(PuzzleTest, AClickNextToTheHoleMovesThatTileIn) {
  CPuzzleWnd puzzle;
  puzzle.Shuffle(1, 5);
  holeTo(puzzle, 5, 1);
  const QSize client(30, 120);  // cells of 10 x 10
  struct Case {
    QPoint point;
    CPuzzleWnd::eMove move;
  };
  const Case cases[] = {
      {{5, 55}, CPuzzleWnd::eRight}, {{25, 55}, CPuzzleWnd::eLeft}, {{15, 45}, CPuzzleWnd::eDown},
      {{15, 65}, CPuzzleWnd::eUp},   {{5, 45}, CPuzzleWnd::eNone},  {{15, 55}, CPuzzleWnd::eNone},
      {{15, 25}, CPuzzleWnd::eNone}, {{31, 55}, CPuzzleWnd::eNone}, {{-1, 55}, CPuzzleWnd::eNone},
      {{29, 119}, CPuzzleWnd::eNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.move, puzzle.MoveOfClick(c.point, client)) << c.point.x() << "," << c.point.y();
}

}  // namespace
