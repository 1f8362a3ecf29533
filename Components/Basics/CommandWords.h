#pragma once
// Splits a command line into its program and arguments by the Windows quoting rules (those
// of the run-time's argument parser), so a command keeps the meaning it had as one string,
// with no shell in between. Values substituted into the line are pieces of their own:
// they join the word they stand in and are never split or unquoted, so a value with blanks,
// quotes or ";" stays inside one argument.

#include <string>
#include <vector>

namespace basics {

struct CommandPiece {
  std::string text;
  bool substituted = false;  // a value, taken as it is; else one character of the line
};

std::vector<std::string> splitCommandWords(const std::vector<CommandPiece>& pieces);

}  // namespace basics
