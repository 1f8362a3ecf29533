#pragma once
// The house rule of writes, read from the symbols the built objects reference: a file is
// written, emptied, renamed, linked or removed only in platform/fs (the replacement, the
// append, createFile, the one move, the copy) and printed to only in platform/ui's print home.
// Elsewhere an object references an open (open, openat, fopen, freopen, sqlite3_open*,
// QFile::open) only where the allowances list it, a reader or a port with its reason, and never
// one of the writes (creat, rename, renameat, link, linkat, symlink, unlink, ftruncate,
// truncate, zip_open, and their C++ and Qt forms), nor a system call by its number, unless
// listed there with the reason it still stands. A message box of its own (any QMessageBox
// symbol) is shown only by platform/prompt's Qt port, so every message is one the prompt can
// answer in a test and take the safe answer for when nobody can.
//
// A symbol is read as nm prints it demangled ("QFile::open(QFlags<...>)"), so a flag kept in
// a variable, a call split over lines or a wrapper of one line are all seen.

#include <string>
#include <vector>

namespace writesymbols {

// The lines of a text (a list, nm's output), without their line ends.
std::vector<std::string> linesOf(const std::string& text);

// What a referenced symbol is to the rule: none of its business, an open, a write, a system
// call by its number (which the symbol cannot name), or a message box.
enum class Use { None, Open, Write, Numbered, MessageBox };
Use useOf(const std::string& demangledSymbol);
// The name a finding and an allowance give the symbol: "rename", "QFile::open".
std::string ruleName(const std::string& demangledSymbol);

// Whether the object of this source (a path below the source tree) is the home of what the
// symbol does: platform/fs of every write, platform/ui's print home of Qt's PDF writer,
// platform/ui's prompt port of the message box.
bool isHome(const std::string& source, const std::string& demangledSymbol);

struct Allowance {
  std::string object;  // "<library>: <object file>", as findings name it
  std::string symbol;  // ruleName
  std::string why;
};
// Allowances read one a line: "<library>: <object>: <symbol> -- why"; '#' starts a comment.
// A line of another shape is returned in bad.
std::vector<Allowance> readAllowances(const std::string& text, std::vector<std::string>& bad);

struct Reference {
  std::string object;  // "<library>: <object file>"
  std::string source;  // the object's source below the source tree
  std::string symbol;  // demangled
};
// The references the rule names: opens and writes outside the homes that no allowance lists,
// each "<object>: <symbol>: <what it is>".
std::vector<std::string> findings(const std::vector<Reference>& references, const std::vector<Allowance>& allowed);
// Allowances that name no object of the libraries and programs (its source renamed, moved or
// gone, its library renamed): stale lines.
std::vector<std::string> allowancesOfNoObject(const std::vector<Allowance>& allowed,
                                              const std::vector<std::string>& scannedObjects);
// Allowances of an object scanned that list none of its references: stale lines.
std::vector<std::string> unusedAllowances(const std::vector<Reference>& references, const std::vector<Allowance>& allowed,
                                          const std::vector<std::string>& scannedObjects);

}  // namespace writesymbols
