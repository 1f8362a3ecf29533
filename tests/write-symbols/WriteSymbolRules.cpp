#include "tests/write-symbols/WriteSymbolRules.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace writesymbols {
namespace {

struct Rule {
  std::string_view name;
  Use use;
  bool prefix;  // a C++ or Qt name: any overload ("QFile::open(...)")
};

// The C functions as the objects name them (the 64-bit forms too), then C++ and Qt forms
// that do the same. The symbol says which function is called, never with what: a QFile opened
// to read and one opened to write reference the same QFile::open (and a call through the
// object's table none), so every QFile made is an open its allowance must call a reader.
constexpr std::array kRules{
    Rule{"open", Use::Open, false},          Rule{"open64", Use::Open, false},
    Rule{"openat", Use::Open, false},        Rule{"openat64", Use::Open, false},
    Rule{"fopen", Use::Open, false},         Rule{"fopen64", Use::Open, false},
    Rule{"freopen", Use::Open, false},       Rule{"freopen64", Use::Open, false},
    Rule{"sqlite3_open", Use::Open, false},  Rule{"sqlite3_open_v2", Use::Open, false},
    Rule{"sqlite3_open16", Use::Open, false}, Rule{"QFile::open(", Use::Open, true},
    Rule{"QFile::QFile(", Use::Open, true},  Rule{"std::basic_fstream<", Use::Open, true},
    // A stream buffer opened by itself (the streams' own opens reference their stream's).
    Rule{"std::basic_filebuf<char, std::char_traits<char> >::open(", Use::Open, true},
    Rule{"std::basic_filebuf<wchar_t, std::char_traits<wchar_t> >::open(", Use::Open, true},
    // A system call by its number may be any of the writes above; its allowance names which.
    Rule{"syscall", Use::Numbered, false},
    Rule{"std::basic_ofstream<", Use::Write, true},
    Rule{"creat", Use::Write, false},        Rule{"creat64", Use::Write, false},
    Rule{"mkstemp", Use::Write, false},      Rule{"mkstemp64", Use::Write, false},
    Rule{"mkostemp", Use::Write, false},     Rule{"mkostemp64", Use::Write, false},
    Rule{"rename", Use::Write, false},       Rule{"renameat", Use::Write, false},
    Rule{"renameat2", Use::Write, false},    Rule{"link", Use::Write, false},
    Rule{"linkat", Use::Write, false},       Rule{"symlink", Use::Write, false},
    Rule{"symlinkat", Use::Write, false},    Rule{"unlink", Use::Write, false},
    Rule{"unlinkat", Use::Write, false},     Rule{"remove", Use::Write, false},
    Rule{"ftruncate", Use::Write, false},    Rule{"ftruncate64", Use::Write, false},
    Rule{"truncate", Use::Write, false},     Rule{"truncate64", Use::Write, false},
    Rule{"fallocate", Use::Write, false},    Rule{"fallocate64", Use::Write, false},
    Rule{"posix_fallocate", Use::Write, false}, Rule{"posix_fallocate64", Use::Write, false},
    Rule{"zip_open", Use::Write, false},     Rule{"std::filesystem::rename(", Use::Write, true},
    Rule{"std::filesystem::copy(", Use::Write, true},
    Rule{"std::filesystem::copy_file(", Use::Write, true},
    Rule{"std::filesystem::copy_symlink(", Use::Write, true},
    Rule{"std::filesystem::create_symlink(", Use::Write, true},
    Rule{"std::filesystem::create_directory_symlink(", Use::Write, true},
    Rule{"std::filesystem::create_hard_link(", Use::Write, true},
    Rule{"std::filesystem::resize_file(", Use::Write, true},
    Rule{"std::filesystem::remove(", Use::Write, true},
    Rule{"std::filesystem::remove_all(", Use::Write, true},
    Rule{"QFile::rename(", Use::Write, true}, Rule{"QFile::copy(", Use::Write, true},
    Rule{"QFile::link(", Use::Write, true},   Rule{"QFile::resize(", Use::Write, true},
    Rule{"QFile::remove(", Use::Write, true}, Rule{"QFile::moveToTrash(", Use::Write, true},
    Rule{"QDir::rename(", Use::Write, true},
    Rule{"QDir::remove(", Use::Write, true},  Rule{"QDir::removeRecursively(", Use::Write, true},
    Rule{"QSaveFile::QSaveFile(", Use::Write, true},
    Rule{"QTemporaryFile::QTemporaryFile(", Use::Write, true},
    Rule{"QPdfWriter::QPdfWriter(", Use::Write, true},
    // A picture written by name (the forms that write to a QIODevice, a buffer, are no file's).
    Rule{"QImage::save(QString", Use::Write, true}, Rule{"QPixmap::save(QString", Use::Write, true},
    Rule{"QImageWriter::QImageWriter(QString", Use::Write, true},
    // A box made, shown or asked through one of its statics (question, warning, ...).
    Rule{"QMessageBox::", Use::MessageBox, true},
};

// A symbol without the version glibc may give it ("rename@GLIBC_2.2.5").
std::string_view unversioned(std::string_view symbol) { return symbol.substr(0, symbol.find('@')); }

const Rule* ruleOf(std::string_view symbol) {
  symbol = unversioned(symbol);
  for (const Rule& rule : kRules)
    if (rule.prefix ? symbol.substr(0, rule.name.size()) == rule.name : symbol == rule.name) return &rule;
  return nullptr;
}

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

bool lists(const Allowance& a, const Reference& r) { return a.object == r.object && a.symbol == ruleName(r.symbol); }

const char* whatItIs(Use use) {
  switch (use) {
    case Use::Open: return "an open outside platform/fs that no allowance lists (a reader or a port says why)";
    case Use::Write: return "a file written, renamed, linked or removed outside platform/fs";
    case Use::Numbered: return "a system call by its number, which may write, that no allowance lists (it names the calls)";
    case Use::MessageBox: return "a message box of its own: every message goes through platform/prompt";
    case Use::None: break;
  }
  return "";
}

}  // namespace

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

Use useOf(const std::string& demangledSymbol) {
  const Rule* rule = ruleOf(demangledSymbol);
  return rule == nullptr ? Use::None : rule->use;
}

std::string ruleName(const std::string& demangledSymbol) {
  const Rule* rule = ruleOf(demangledSymbol);
  if (rule == nullptr) return demangledSymbol;
  const std::string_view name = rule->name;
  if (!rule->prefix) return std::string(name);
  if (name.rfind("std::basic_filebuf<", 0) == 0) return "std::basic_filebuf::open";
  if (rule->use == Use::MessageBox) return "QMessageBox";
  return std::string(name.substr(0, name.find_first_of("(<")));  // "QImage::save", "std::basic_ofstream"
}

bool isHome(const std::string& source, const std::string& demangledSymbol) {
  if (useOf(demangledSymbol) == Use::MessageBox) return source == "platform/ui/QtPromptPort.cpp";
  if (source.rfind("platform/fs/", 0) == 0) return true;
  // The print home makes Qt's PDF writer, whose bytes reach the disk through platform/fs
  // (MemoryFile.h); any other write there is a write like any other.
  if (ruleName(demangledSymbol) != "QPdfWriter::QPdfWriter") return false;
  for (std::string_view file : {"Printing", "PrintDialog", "PrintFileTarget", "PrintJob", "PrintPreview",
                                "TextDocumentPrinting"})
    if (source.rfind("platform/ui/" + std::string(file) + ".", 0) == 0) return true;
  return false;
}

std::vector<Allowance> readAllowances(const std::string& text, std::vector<std::string>& bad) {
  std::vector<Allowance> allowed;
  for (const std::string& whole : linesOf(text)) {
    const std::string line = trimmed(whole);
    if (line.empty() || line[0] == '#') continue;
    const std::size_t dashes = line.find(" -- ");
    const std::size_t library = line.find(": ");
    const std::size_t object = library == std::string::npos ? std::string::npos : line.find(": ", library + 2);
    if (dashes == std::string::npos || object == std::string::npos || object > dashes ||
        trimmed(line.substr(dashes + 4)).empty()) {
      bad.push_back(line);
      continue;
    }
    allowed.push_back({line.substr(0, object), trimmed(line.substr(object + 2, dashes - object - 2)),
                       trimmed(line.substr(dashes + 4))});
  }
  return allowed;
}

std::vector<std::string> findings(const std::vector<Reference>& references, const std::vector<Allowance>& allowed) {
  std::vector<std::string> named;
  for (const Reference& r : references) {
    const Use use = useOf(r.symbol);
    if (use == Use::None || isHome(r.source, r.symbol)) continue;
    if (std::any_of(allowed.begin(), allowed.end(), [&r](const Allowance& a) { return lists(a, r); })) continue;
    named.push_back(r.object + ": " + ruleName(r.symbol) + ": " + whatItIs(use));
  }
  return named;
}

std::vector<std::string> allowancesOfNoObject(const std::vector<Allowance>& allowed,
                                              const std::vector<std::string>& scannedObjects) {
  std::vector<std::string> stale;
  for (const Allowance& a : allowed)
    if (std::find(scannedObjects.begin(), scannedObjects.end(), a.object) == scannedObjects.end())
      stale.push_back(a.object + ": " + a.symbol + " -- " + a.why);
  return stale;
}

std::vector<std::string> unusedAllowances(const std::vector<Reference>& references, const std::vector<Allowance>& allowed,
                                          const std::vector<std::string>& scannedObjects) {
  std::vector<std::string> stale;
  for (const Allowance& a : allowed) {
    if (std::find(scannedObjects.begin(), scannedObjects.end(), a.object) == scannedObjects.end()) continue;
    if (std::none_of(references.begin(), references.end(), [&a](const Reference& r) { return lists(a, r); }))
      stale.push_back(a.object + ": " + a.symbol + " -- " + a.why);
  }
  return stale;
}

}  // namespace writesymbols
