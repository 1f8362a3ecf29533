/*
 * Parses the table of questions and compares it with the records, matching them by program and id.
 * Both sides are turned into the same short phrase by statedOf, such as "system YesNo, Enter No",
 * so one string comparison covers asker, buttons and default, and the fault can quote both. An
 * empty result of faults means that code and table agree.
 */
#include "tests/questions/QuestionTable.h"

#include <map>
#include <sstream>
#include <tuple>

namespace questions {
namespace {

using platform::prompt::Answer;
using platform::prompt::Asker;
using platform::prompt::Buttons;

// The spellings must equal the table's words exactly, since they are compared as text. The "?" is
// for a value no case names, which bytes read from an object could hold.
std::string nameOf(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok: return "Ok";
    case Buttons::OkCancel: return "OkCancel";
    case Buttons::YesNo: return "YesNo";
    case Buttons::YesNoCancel: return "YesNoCancel";
    case Buttons::RetryCancel: return "RetryCancel";
    case Buttons::AbortRetryIgnore: return "AbortRetryIgnore";
  }
  return "?";
}

std::string nameOf(Answer answer) {
  switch (answer) {
    case Answer::Ok: return "Ok";
    case Answer::Cancel: return "Cancel";
    case Answer::Abort: return "Abort";
    case Answer::Retry: return "Retry";
    case Answer::Ignore: return "Ignore";
    case Answer::Yes: return "Yes";
    case Answer::No: return "No";
  }
  return "?";
}

std::string nameOf(Asker asker) { return asker == Asker::System ? "system" : "suite"; }

// What a row states of a question, in the table's words.
std::string statedOf(const Record& r) { return nameOf(r.asker) + " " + nameOf(r.buttons) + ", Enter " + nameOf(r.enter); }
// The row's words are not checked when parsed; a misspelt one shows up in faults as a disagreement
// with the code.
std::string statedOf(const Row& r) { return r.asker + " " + r.buttons + ", Enter " + r.enter; }

// Keeps empty fields, so the count is the number of tabs plus one: a line of "a", two tabs and "b"
// gives "a", "" and "b".
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

}  // namespace

std::vector<Row> rowsOf(const std::string& text, std::string& error) {
  std::vector<Row> rows;
  std::istringstream in(text);
  std::string line;
  // The number also counts the header and empty lines, so a fault points at the line as an editor
  // shows it.
  for (int number = 1; std::getline(in, line); ++number) {
    if (number == 1 || line.empty()) continue;  // the header names the columns
    const std::vector<std::string> fields = fieldsOf(line);
    // One bad line discards the rows already parsed.
    if (fields.size() != 5) {
      error = "line " + std::to_string(number) + " has " + std::to_string(fields.size()) + " fields, not 5";
      return {};
    }
    rows.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], number});
  }
  return rows;
}

std::vector<std::string> faults(const std::vector<Record>& records, const std::vector<Row>& rows) {
  std::vector<std::string> found;
  using Key = std::pair<std::string, std::string>;
  // The maps point into the caller's vectors, which stay unchanged during the call. Their order
  // sorts the later faults by program, then id.
  std::map<Key, const Record*> code;
  for (const Record& r : records) {
    // emplace keeps the first record of a key, and that one is compared with the table later. A
    // repeat that states the same is no fault, as one question may be read from several objects.
    const auto [at, added] = code.emplace(Key{r.program, r.id}, &r);
    if (!added && statedOf(*at->second) != statedOf(r))
      found.push_back(r.program + " " + r.id + ": declared as " + statedOf(*at->second) + " in " + at->second->object +
                      " and as " + statedOf(r) + " in " + r.object);
  }
  std::map<Key, const Row*> table;
  for (const Row& row : rows) {
    // A repeated row is a fault even when it says the same; the first one stays for the
    // comparison.
    if (!table.emplace(Key{row.program, row.id}, &row).second)
      found.push_back("line " + std::to_string(row.line) + ": " + row.program + " " + row.id + " is listed twice");
  }
  for (const auto& [key, record] : code) {
    const auto row = table.find(key);
    if (row == table.end())
      found.push_back(key.first + " " + key.second + " (" + record->object + ") is missing from the table");
    else if (statedOf(*row->second) != statedOf(*record))
      found.push_back("line " + std::to_string(row->second->line) + ": " + key.first + " " + key.second + " reads " +
                      statedOf(*row->second) + ", the code says " + statedOf(*record));
  }
  for (const auto& [key, row] : table)
    if (code.find(key) == code.end())
      found.push_back("line " + std::to_string(row->line) + ": " + key.first + " " + key.second +
                      " is asked nowhere in the code read");
  return found;
}

}  // namespace questions
