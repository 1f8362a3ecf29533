#pragma once
// HandTable: one row per place of the suite where a user's hand meets a window the way a
// Windows user expects it to answer, run under a real window manager (openbox on the test's
// own X server) so that focus, activation and frames are the window system's own. A row
// names the place, the hand (Enter on a question, a click from the other pane then a letter,
// typing then Alt and a letter, a context menu or the close box, the frame at 0,0 then the
// dialog) and the outcome it reads back from the disk, the model or the window (names and
// bytes unchanged, the selection kept, the dialog inside its frame, the unfocused
// selection's colour unlike the focused one's).
//
// Each area (a program, a library) keeps its rows in a file of its own and builds them into
// a test of its own, `HandTable/<Area>`, with terrak_hand_table (cmake/TerrakBuild.cmake):
//
//   std::vector<hand::Row> vexaRows() { return { {"PcPaneClickFromTheOtherPane", ...}, ... }; }
//   HAND_TABLE_ROWS(Vexa, vexaRows);

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace hand {

struct Row {
  std::string name;     // an identifier: the case's name (letters and digits)
  std::string place;    // the window and the part of it the hand meets
  std::string hand;     // what the hand does
  std::string outcome;  // what it leaves, as read back
  std::function<void()> run;  // does it and checks the outcome with GoogleTest's assertions
};

inline void PrintTo(const Row& row, std::ostream* out) {
  *out << row.place << ": " << row.hand << " -> " << row.outcome;
}

std::string rowName(const ::testing::TestParamInfo<Row>& info);

}  // namespace hand

// The table: every row of the area's test, each under the window manager.
class HandTable : public ::testing::TestWithParam<hand::Row> {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
};

#define HAND_TABLE_ROWS(Area, rows) \
  INSTANTIATE_TEST_SUITE_P(Area, HandTable, ::testing::ValuesIn(rows()), ::hand::rowName)
