#pragma once
// The table of the suite's questions (platform/prompt/questions.tsv) and its comparison with
// the records the built objects hold.

#include "tests/questions/QuestionRecords.h"

#include <string>
#include <vector>

namespace questions {

// One line of the table: program, id, whose question ("system" or "suite"), buttons, and the
// answer Enter gives, tab-separated.
struct Row {
  std::string program;
  std::string id;
  std::string asker;
  std::string buttons;
  std::string enter;
  int line = 0;
};

// The rows of the table's text, its header left out; error names a line that is no row.
std::vector<Row> rowsOf(const std::string& text, std::string& error);

// What the code and the table disagree on, one fault a line: a question of the code the
// table lacks, one whose buttons, default or asker the table gives otherwise, a row no
// question of the code has, and one id of a program declared twice with different defaults.
std::vector<std::string> faults(const std::vector<Record>& records, const std::vector<Row>& rows);

}  // namespace questions
