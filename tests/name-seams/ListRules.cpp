#include "tests/name-seams/ListRules.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>

namespace nameseams {
namespace {

constexpr std::string_view kRowsWhy =
    "rows inserted, removed, counted or relabelled one at a time in a loop: each makes the view lay out all its "
    "rows again; hold a CSpreadSheet::BulkUpdate around the loop, or insert and remove the rows as one block "
    "(InsertRows, RemoveRows, SetMaxRows)";
constexpr std::string_view kSelectedWhy =
    "selected items deleted one by one: each removal lays the list out again; remove them as ranges through "
    "platform/ui's removeSelectedRows (SelectedRows.h)";

// The one place where rows leave as ranges: its loop over the ranges is the rule's answer.
constexpr std::string_view kHome = "platform/ui/SelectedRows.cpp";

bool isWordByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

bool wordAt(std::string_view code, std::size_t i, std::string_view word) {
  return code.compare(i, word.size(), word) == 0 && (i == 0 || !isWordByte(code[i - 1])) &&
         (i + word.size() >= code.size() || !isWordByte(code[i + word.size()]));
}

std::size_t skipBlanks(std::string_view code, std::size_t i) {
  while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i])) != 0) ++i;
  return i;
}

// The position just past the parenthesis or brace that closes the one at open.
std::size_t closing(std::string_view code, std::size_t open) {
  const char opening = code[open];
  const char closer = opening == '{' ? '}' : ')';
  int depth = 0;
  for (std::size_t i = open; i < code.size(); ++i) {
    if (code[i] == opening) ++depth;
    if (code[i] == closer && --depth == 0) return i + 1;
  }
  return code.size();
}

// The end of the statement that starts at i: just past its ';', or past the brace that
// closes its last block (an if or a loop with a braced body, not followed by else).
std::size_t statementEnd(std::string_view code, std::size_t i) {
  int depth = 0;
  for (; i < code.size(); ++i) {
    if (code[i] == '(' || code[i] == '{') ++depth;
    if (code[i] == ')' || code[i] == '}') --depth;
    if (code[i] == ';' && depth <= 0) return i + 1;
    if (code[i] == '}' && depth == 0 && !wordAt(code, skipBlanks(code, i + 1), "else")) return i + 1;
  }
  return code.size();
}

struct Block {
  bool loop = false;
  bool selection = false;  // a loop over a selection
  bool bulk = false;       // a bulk update held from here on
  bool algorithm = false;  // the arguments of an algorithm that calls what it is given per item
  std::size_t end = 0;     // a loop of one statement: where it ends (0: a braced block)
};

// A loop whose body ends at end (a loop of one statement, or an algorithm's arguments).
Block loopUntil(std::size_t end, bool selection, bool algorithm) {
  Block loop;
  loop.loop = true;
  loop.selection = selection;
  loop.algorithm = algorithm;
  loop.end = end;
  return loop;
}

// What a word at a call names: a row change, a deletion, a delete of all selected items, a
// bulk update held, or nothing.
enum class Word { None, Rows, RemovedRows, Delete, DeleteAllSelected, Bulk };

bool oneOf(std::string_view word, std::initializer_list<std::string_view> words) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

Word wordKind(std::string_view code, std::size_t at, std::string_view word) {
  const std::size_t next = skipBlanks(code, at + word.size());
  const bool call = next < code.size() && code[next] == '(';
  if (word == "ActionInsertRow") return Word::Rows;
  if (word == "ActionDeleteRow") return Word::RemovedRows;
  // The grid adapters' own AddRow and RemoveLastRow take nothing; a form's AddRow(...) is none.
  const bool noArguments = call && skipBlanks(code, next + 1) < code.size() && code[skipBlanks(code, next + 1)] == ')';
  if (word == "AddRow") return noArguments ? Word::Rows : Word::None;
  if (word == "RemoveLastRow") return noArguments ? Word::RemovedRows : Word::None;
  if (call && oneOf(word, {"RemoveRowAt", "RemoveRows", "removeRow", "removeRows"})) return Word::RemovedRows;
  if (call && oneOf(word, {"InsertRows", "SetMaxRows", "insertRow", "setRowCount", "insertRows",
                           "setVerticalHeaderLabels", "setVerticalHeaderItem", "refreshRowNumbers"}))
    return Word::Rows;
  if (word == "delete") return Word::Delete;
  if (call && oneOf(word, {"takeItem", "takeTopLevelItem", "takeChild", "takeChildren", "removeChild", "DeleteItem",
                           "deleteItem"}))
    return Word::Delete;
  if (call && word == "qDeleteAll") {
    const std::string_view arguments = code.substr(next, closing(code, next) - next);
    return arguments.find("select") != std::string_view::npos ? Word::DeleteAllSelected : Word::None;
  }
  if (word == "BulkUpdate") {
    // CSpreadSheet::BulkUpdate bulk(sheet); make_unique<CSpreadSheet::BulkUpdate>(sheet)
    std::size_t i = next;
    if (i < code.size() && code[i] == '>') return skipBlanks(code, i + 1) < code.size() &&
                                                       code[skipBlanks(code, i + 1)] == '('
                                                   ? Word::Bulk
                                                   : Word::None;
    if (i >= code.size() || !isWordByte(code[i])) return Word::None;
    while (i < code.size() && isWordByte(code[i])) ++i;
    i = skipBlanks(code, i);
    return i < code.size() && (code[i] == '(' || code[i] == '{') ? Word::Bulk : Word::None;
  }
  return Word::None;
}

// The algorithms that call the function or lambda they are given once per item.
bool callsPerItem(std::string_view word) {
  return oneOf(word, {"for_each", "for_each_n", "generate", "generate_n", "transform"});
}

std::size_t wordEndAt(std::string_view code, std::size_t i) {
  while (i < code.size() && isWordByte(code[i])) ++i;
  return i;
}

// The position of the '{' that opens the body of what is defined by the parenthesis at
// open (a function's parameters, a lambda's): past its qualifiers and trailing return type;
// npos when a statement or another expression follows instead.
std::size_t bodyAfter(std::string_view code, std::size_t open) {
  std::size_t i = skipBlanks(code, closing(code, open));
  while (i < code.size()) {
    if (code[i] == '{') return i;
    if (code.compare(i, 2, "->") == 0) {
      i = skipBlanks(code, i + 2);
      continue;
    }
    if (code[i] == ':' || code[i] == '<' || code[i] == '>' || code[i] == '*' || code[i] == '&') {
      i = skipBlanks(code, i + 1);
      continue;
    }
    if (!isWordByte(code[i])) return std::string_view::npos;
    const std::size_t end = wordEndAt(code, i);
    const std::string_view word = code.substr(i, end - i);
    if (oneOf(word, {"if", "for", "while", "switch", "return", "catch", "else", "do"})) return std::string_view::npos;
    i = skipBlanks(code, end);
  }
  return std::string_view::npos;
}

struct Callable {
  std::string_view name;
  std::size_t body = 0, end = 0;
};

// The functions and named lambdas the file defines, with their bodies.
std::vector<Callable> callablesOf(std::string_view code) {
  std::vector<Callable> found;
  for (std::size_t i = 0; i < code.size(); ++i) {
    if (!isWordByte(code[i]) || (i > 0 && isWordByte(code[i - 1]))) continue;
    const std::size_t end = wordEndAt(code, i);
    const std::string_view word = code.substr(i, end - i);
    std::size_t next = skipBlanks(code, end);
    // name = [captures](parameters) { ... }
    if (next < code.size() && code[next] == '=' && code.compare(next, 2, "==") != 0) {
      const std::size_t open = skipBlanks(code, next + 1);
      if (open < code.size() && code[open] == '[') {
        std::size_t after = skipBlanks(code, code.find(']', open) == std::string_view::npos ? code.size() : code.find(']', open) + 1);
        const std::size_t body = after < code.size() && code[after] == '(' ? bodyAfter(code, after) : after;
        if (body < code.size() && code[body] == '{') found.push_back(Callable{word, body, closing(code, body)});
      }
    } else if (next < code.size() && code[next] == '(' &&
               !oneOf(word, {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype"})) {
      const std::size_t body = bodyAfter(code, next);
      if (body != std::string_view::npos) found.push_back(Callable{word, body, closing(code, body)});
    }
    i = end - 1;
  }
  return found;
}

using RowChangers = std::vector<std::pair<std::string_view, Word>>;

Word changeOf(const RowChangers& changers, std::string_view name) {
  for (const auto& [changer, kind] : changers)
    if (changer == name) return kind;
  return Word::None;
}

bool isRowChange(Word kind) { return kind == Word::Rows || kind == Word::RemovedRows; }

// The callables whose bodies change rows, directly or through another of them, each with the
// kind of its change (a removal where any of its bodies removes).
RowChangers rowChangersOf(std::string_view code) {
  const std::vector<Callable> callables = callablesOf(code);
  RowChangers changers;
  for (bool grew = true; grew;) {
    grew = false;
    for (const Callable& callable : callables) {
      Word kind = changeOf(changers, callable.name);
      if (kind == Word::RemovedRows) continue;
      for (std::size_t i = callable.body; i < callable.end && kind != Word::RemovedRows; ++i) {
        if (!isWordByte(code[i]) || isWordByte(code[i - 1])) continue;
        const std::size_t end = wordEndAt(code, i);
        const std::string_view word = code.substr(i, end - i);
        Word found = wordKind(code, i, word);
        const std::size_t next = skipBlanks(code, end);
        if (!isRowChange(found) && word != callable.name && next < code.size() && code[next] == '(')
          found = changeOf(changers, word);
        if (found == Word::RemovedRows || (found == Word::Rows && kind == Word::None)) kind = found;
        i = end - 1;
      }
      if (kind == changeOf(changers, callable.name)) continue;
      grew = true;
      const auto known = std::find_if(changers.begin(), changers.end(),
                                      [&](const auto& changer) { return changer.first == callable.name; });
      if (known == changers.end())
        changers.emplace_back(callable.name, kind);
      else
        known->second = kind;
    }
  }
  return changers;
}

bool mentionsSelection(std::string_view header) {
  return header.find("selected") != std::string_view::npos || header.find("selection") != std::string_view::npos ||
         header.find("Selected") != std::string_view::npos;
}

}  // namespace

std::vector<Finding> listFindingsOf(std::string_view file, std::string_view code, std::string_view source) {
  std::vector<Finding> findings;
  if (file == kHome) return findings;
  const RowChangers changers = rowChangersOf(code);
  std::vector<Block> blocks{Block{}};
  // The block a '{' at this position opens: a loop's body when its header came just before.
  std::size_t loopBodyAt = std::string_view::npos;
  bool loopBodySelection = false;
  std::size_t line = 1, lineStart = 0;
  std::vector<std::pair<std::size_t, std::string_view>> reported;
  const auto report = [&](std::size_t at, std::string_view rule, std::string_view why) {
    while (lineStart < at) {
      const std::size_t newline = code.find('\n', lineStart);
      if (newline == std::string_view::npos || newline >= at) break;
      lineStart = newline + 1;
      ++line;
    }
    if (std::find(reported.begin(), reported.end(), std::make_pair(line, rule)) != reported.end()) return;
    reported.emplace_back(line, rule);
    findings.push_back(Finding{std::string(file), line, lineTextAt(source, lineStart), std::string(rule), std::string(why)});
  };
  // The innermost loop on the stack, and whether a bulk update is held outside it.
  const auto judge = [&](std::size_t at, Word kind) {
    if (kind == Word::DeleteAllSelected) {
      report(at, "selected-one-by-one", kSelectedWhy);
      return;
    }
    int loop = -1;
    for (int i = static_cast<int>(blocks.size()) - 1; i >= 0 && loop < 0; --i)
      if (blocks[static_cast<std::size_t>(i)].loop) loop = i;
    if (loop < 0) return;
    if (kind == Word::Delete || kind == Word::RemovedRows)
      for (const Block& block : blocks)
        if (block.loop && block.selection) report(at, "selected-one-by-one", kSelectedWhy);
    if (kind == Word::Delete) return;
    for (int i = 0; i < loop; ++i)
      if (blocks[static_cast<std::size_t>(i)].bulk) return;
    report(at, "rows-in-a-loop", kRowsWhy);
  };

  for (std::size_t i = 0; i < code.size(); ++i) {
    // One-statement loops end at their statement's end.
    while (blocks.size() > 1 && blocks.back().end != 0 && i >= blocks.back().end) blocks.pop_back();
    const char c = code[i];
    if (c == '{') {
      Block block;
      if (i == loopBodyAt) {
        block.loop = true;
        block.selection = loopBodySelection;
        loopBodyAt = std::string_view::npos;
      }
      blocks.push_back(block);
      continue;
    }
    if (c == '}') {
      if (blocks.size() > 1) blocks.pop_back();
      while (blocks.size() > 1 && blocks.back().end != 0 && blocks.back().end <= i + 1) blocks.pop_back();
      continue;
    }
    if (!isWordByte(c) || (i > 0 && isWordByte(code[i - 1]))) continue;
    std::size_t wordEnd = i;
    while (wordEnd < code.size() && isWordByte(code[wordEnd])) ++wordEnd;
    const std::string_view word = code.substr(i, wordEnd - i);
    if (word == "for" || word == "while") {
      const std::size_t open = skipBlanks(code, wordEnd);
      if (open < code.size() && code[open] == '(') {
        const std::size_t close = closing(code, open);
        const bool selection = mentionsSelection(code.substr(open, close - open));
        const std::size_t body = skipBlanks(code, close);
        if (body < code.size() && code[body] == '{') {
          loopBodyAt = body;
          loopBodySelection = selection;
        } else if (body < code.size() && code[body] != ';') {
          blocks.push_back(loopUntil(statementEnd(code, body), selection, false));
        }
        // The header's own calls (a for's increment) are read as the loop's.
        i = open;
        continue;
      }
    } else if (word == "do") {
      const std::size_t body = skipBlanks(code, wordEnd);
      if (body < code.size() && code[body] == '{') {
        loopBodyAt = body;
        loopBodySelection = false;
      }
    } else if (callsPerItem(word) && skipBlanks(code, wordEnd) < code.size() && code[skipBlanks(code, wordEnd)] == '(') {
      // Its arguments are a loop's body: a lambda among them runs once per item.
      const std::size_t open = skipBlanks(code, wordEnd);
      blocks.push_back(loopUntil(closing(code, open), false, true));
      i = open;
      continue;
    } else {
      Word kind = wordKind(code, i, word);
      if (kind == Word::None) {
        // A function or lambda of this file that changes rows, called here or handed to an
        // algorithm that calls it per item.
        const std::size_t next = skipBlanks(code, wordEnd);
        if ((next < code.size() && code[next] == '(') || blocks.back().algorithm) kind = changeOf(changers, word);
      }
      if (kind == Word::Bulk)
        blocks.back().bulk = true;
      else if (kind != Word::None)
        judge(i, kind);
    }
    i = wordEnd - 1;
  }
  return findings;
}

}  // namespace nameseams
