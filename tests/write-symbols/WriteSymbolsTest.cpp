// The house rule of writes over the built objects: the libraries the check reads write only
// through platform/fs (their opens and remaining writes listed with reasons), the forms a
// line-by-line reading missed are named, and the rule's verdicts on single symbols.

#include "tests/write-symbols/ObjectSymbols.h"
#include "tests/write-symbols/WriteSymbolRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace writesymbols {
namespace {

// A file that cannot be opened reads as empty text, so callers notice a missing list by what
// follows from it: no objects, or no allowances.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Empty for no lines, so a comparison with "" both checks that a list is empty and prints all of
// its entries in one failure.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

// Uses EXPECT rather than ASSERT because gtest's fatal assertions need a function returning void;
// this way each missing object is also reported, not just the first.
std::vector<ScannedObject> objectsOfList(const char* list) {
  std::vector<ScannedObject> objects = listedObjects(readAll(list), TERRAK_BINARY_DIR);
  for (const ScannedObject& o : objects) EXPECT_TRUE(std::filesystem::exists(o.path)) << o.path << " is not built";
  return objects;
}

// Runs the whole chain on the real build: list, nm, allowances, then three checks that the two
// sides agree. Findings are references without an allowance; the two stale checks are allowances
// without a reference or without an object. Adding or dropping a write in a scanned library
// therefore means changing the allowances with it.
TEST(WriteSymbols, TheLibrariesReadWriteOnlyThroughPlatformFsOrSayWhy) {
  const std::vector<ScannedObject> objects = objectsOfList(WRITE_SYMBOLS_SCANNED);
  // Without objects there would be no references and so no findings, and the rule would seem to
  // hold.
  ASSERT_FALSE(objects.empty());
  std::string error;
  const std::vector<Reference> references = undefinedSymbols(objects, error);
  // undefinedSymbols returns nothing when nm fails, so going on would report allowances as stale
  // for the wrong reason.
  ASSERT_TRUE(error.empty()) << error;
  // The home's own move must be seen: a scan that reads no symbol would pass everything.
  EXPECT_TRUE(std::any_of(references.begin(), references.end(), [](const Reference& r) {
    return r.source == "platform/fs/MoveFile.cpp" && ruleName(r.symbol) == "rename";
  })) << "platform/fs's move is not seen renaming: the scan reads no symbols";
  std::vector<std::string> bad;
  const std::vector<Allowance> allowed = readAllowances(readAll(WRITE_SYMBOLS_ALLOWANCES), bad);
  // A malformed line is not in allowed, so the reference it was meant to cover also turns up in
  // the findings below.
  EXPECT_TRUE(bad.empty()) << "allowances not of the form '<library>: <object>: <symbol> -- why':" << joined(bad);
  EXPECT_EQ(joined(findings(references, allowed)), "");
  std::vector<std::string> scanned;
  // These names have the ".o" already cut off, giving the "<library>: <object file>" form that
  // allowances are compared with, character for character.
  for (const ScannedObject& o : objects) scanned.push_back(o.name);
  // unusedAllowances passes over objects that were not scanned and allowancesOfNoObject reports
  // just those, so a stale line shows up in one of the two checks, not both.
  EXPECT_EQ(joined(unusedAllowances(references, allowed, scanned)), "") << "allowances no reference needs any more";
  EXPECT_EQ(joined(allowancesOfNoObject(allowed, scanned)), "") << "allowances of objects no library compiles";
}

// Forms a reading of single lines let pass, each in an object of its own: the check names
// each by the symbol it references.
TEST(WriteSymbols, EveryPlantedFormOfAWriteIsNamed) {
  const std::vector<ScannedObject> objects = objectsOfList(WRITE_SYMBOLS_FORMS);
  std::string error;
  // An empty list needs no check of its own here: with no references, each case below would fail
  // as not named.
  const std::vector<Reference> references = undefinedSymbols(objects, error);
  ASSERT_TRUE(error.empty()) << error;
  // symbol holds the name ruleName gives, not the text nm prints: a QFile constructor with its
  // parameters is listed as "QFile::QFile", and both message box forms share "QMessageBox".
  const struct {
    const char* form;
    const char* symbol;
  } cases[] = {
      {"TwoLineOpen.cpp", "open"},
      {"FlagsInAVariable.cpp", "open"},
      {"StdRename.cpp", "rename"},
      {"FilesystemRename.cpp", "std::filesystem::rename"},
      {"FilesystemRemove.cpp", "std::filesystem::remove"},
      {"StdRemove.cpp", "remove"},
      {"HardLink.cpp", "link"},
      {"TruncateWrapper.cpp", "ftruncate"},
      {"QtWriteOnly.cpp", "QFile::QFile"},
      {"QtRename.cpp", "QFile::rename"},
      {"SaveFile.cpp", "QSaveFile::QSaveFile"},
      {"OfstreamWrite.cpp", "std::basic_ofstream"},
      {"PdfWriter.cpp", "QPdfWriter::QPdfWriter"},
      {"ImageSave.cpp", "QImage::save"},
      {"SqliteOpen.cpp", "sqlite3_open"},
      {"FopenModeInAVariable.cpp", "fopen"},
      {"ReopenStream.cpp", "freopen"},
      {"FilesystemCopy.cpp", "std::filesystem::copy"},
      {"SymbolicLink.cpp", "symlink"},
      {"TemporaryFile.cpp", "QTemporaryFile::QTemporaryFile"},
      {"FilebufOpen.cpp", "std::basic_filebuf::open"},
      {"SyscallByNumber.cpp", "syscall"},
      {"MessageBoxOfItsOwn.cpp", "QMessageBox"},
      {"MessageBoxStatic.cpp", "QMessageBox"},
  };
  // No allowances are passed, so nothing a form references can be excused.
  const std::vector<std::string> named = findings(references, {});
  for (const auto& c : cases) {
    // The closing ": " makes the symbol match whole: "std::filesystem::copy: " is not satisfied by
    // a finding for "std::filesystem::copy_file". The description after it is left out of the
    // comparison, and further findings for the same object do no harm.
    const std::string expected = std::string("write_symbol_forms: ") + c.form + ": " + c.symbol + ": ";
    EXPECT_TRUE(std::any_of(named.begin(), named.end(),
                            [&expected](const std::string& f) { return f.rfind(expected, 0) == 0; }))
        << "not named: " << expected << joined(named);
  }
}

// Feeds single made-up references to findings, so it needs neither nm nor built objects. Many rows
// are near misses that fix where a match ends: "renamed" is not "rename", "QFile::openMode()"
// lacks the bracket after "QFile::open", "platform/fsx/" is not "platform/fs/", and
// "platform/ui/Jobs/PrintJob.cpp" is not directly in the print home's folder.
TEST(WriteSymbolRules, AVerdictForEachSymbolAndPlace) {
  // Serves the "reader" rows at the end of the table: the same object is excused for "open" but
  // not for "unlink", and another object of that library is not excused for "open".
  const std::vector<Allowance> allowed = {{"reader: Scan.cpp", "open", "reads the scan"}};
  const struct {
    const char* object;
    const char* source;
    const char* symbol;
    // Whether a finding is expected. It is false for a symbol without a rule, for one used in its
    // home and for one that is allowed.
    bool named;
  } cases[] = {
      {"fs: MoveFile.cpp", "platform/fs/MoveFile.cpp", "rename", false},
      {"ui: PrintJob.cpp", "platform/ui/PrintJob.cpp", "QPdfWriter::QPdfWriter(QString const&)", false},
      {"ui: PrintJobs.cpp", "platform/ui/Jobs/PrintJob.cpp", "QPdfWriter::QPdfWriter(QString const&)", true},
      {"ui: PrintFileTarget.cpp", "platform/ui/PrintFileTarget.cpp", "rename", true},
      {"fsx: Move.cpp", "platform/fsx/Move.cpp", "rename", true},
      {"app: Save.cpp", "app/Save.cpp", "rename@GLIBC_2.2.5", true},
      {"app: Save.cpp", "app/Save.cpp", "renamed", false},
      {"app: Save.cpp", "app/Save.cpp", "unlinkat", true},
      {"app: Save.cpp", "app/Save.cpp", "removexattr", false},
      {"app: Save.cpp", "app/Save.cpp", "remove@GLIBC_2.2.5", true},
      {"app: Save.cpp", "app/Save.cpp", "std::filesystem::remove_all(std::filesystem::path const&)", true},
      {"app: Save.cpp", "app/Save.cpp", "QImage::save(QString const&, char const*, int) const", true},
      {"app: Save.cpp", "app/Save.cpp", "QImage::save(QIODevice*, char const*, int) const", false},
      {"app: Save.cpp", "app/Save.cpp", "open64", true},
      {"app: Save.cpp", "app/Save.cpp", "QFile::open(QFlags<QIODeviceBase::OpenModeFlag>)", true},
      {"app: Save.cpp", "app/Save.cpp", "QFile::openMode() const", false},
      {"app: Save.cpp", "app/Save.cpp", "QFile::QFile(QString const&)", true},
      {"app: Save.cpp", "app/Save.cpp", "std::basic_ofstream<char, std::char_traits<char> >::basic_ofstream(char const*, std::_Ios_Openmode)", true},
      {"app: Save.cpp", "app/Save.cpp", "std::filesystem::copy_file(std::filesystem::path const&, std::filesystem::path const&)", true},
      {"app: Save.cpp", "app/Save.cpp", "sqlite3_open_v2", true},
      {"app: Save.cpp", "app/Save.cpp", "zip_open", true},
      {"app: Save.cpp", "app/Save.cpp", "freopen64", true},
      {"app: Save.cpp", "app/Save.cpp", "symlinkat", true},
      {"app: Save.cpp", "app/Save.cpp", "posix_fallocate", true},
      {"app: Save.cpp", "app/Save.cpp",
       "std::filesystem::copy(std::filesystem::__cxx11::path const&, std::filesystem::__cxx11::path const&, "
       "std::filesystem::copy_options)",
       true},
      {"app: Save.cpp", "app/Save.cpp",
       "std::filesystem::create_hard_link(std::filesystem::__cxx11::path const&, std::filesystem::__cxx11::path const&)",
       true},
      {"app: Save.cpp", "app/Save.cpp", "QTemporaryFile::QTemporaryFile(QString const&)", true},
      {"app: Save.cpp", "app/Save.cpp", "QFile::moveToTrash()", true},
      {"app: Save.cpp", "app/Save.cpp",
       "std::basic_filebuf<char, std::char_traits<char> >::open(char const*, std::_Ios_Openmode)", true},
      {"app: Save.cpp", "app/Save.cpp", "std::basic_filebuf<char, std::char_traits<char> >::close()", false},
      {"app: Save.cpp", "app/Save.cpp", "syscall@GLIBC_2.2.5", true},
      {"app: Save.cpp", "app/Save.cpp", "syscall", true},
      {"ui: QtPromptPort.cpp", "platform/ui/QtPromptPort.cpp", "QMessageBox::QMessageBox(QWidget*)", false},
      {"ui: QtPromptPort.cpp", "platform/ui/QtPromptPort.cpp", "rename", true},
      {"ui: FileDialog.cpp", "platform/ui/FileDialog.cpp", "QMessageBox::exec()", true},
      {"ui: QtPromptPortHelper.cpp", "platform/ui/QtPromptPortHelper.cpp", "QMessageBox::exec()", true},
      {"fs: Replace.cpp", "platform/fs/Replace.cpp", "QMessageBox::warning(QWidget*, QString const&, QString const&, "
       "QFlags<QMessageBox::StandardButton>, QMessageBox::StandardButton)", true},
      {"app: Ask.cpp", "app/Ask.cpp", "QMessageBox::question(QWidget*, QString const&, QString const&, "
       "QFlags<QMessageBox::StandardButton>, QMessageBox::StandardButton)", true},
      {"app: Ask.cpp", "app/Ask.cpp", "QMessageBox::QMessageBox(QMessageBox::Icon, QString const&, QString const&, "
       "QFlags<QMessageBox::StandardButton>, QWidget*, QFlags<Qt::WindowType>)", true},
      {"app: Ask.cpp", "app/Ask.cpp", "QMessageBox::staticMetaObject", true},
      {"app: Ask.cpp", "app/Ask.cpp", "QMessageBoxes::show()", false},
      {"reader: Scan.cpp", "app/Scan.cpp", "open", false},
      {"reader: Scan.cpp", "app/Scan.cpp", "unlink", true},
      {"reader: Other.cpp", "app/Other.cpp", "open", true},
  };
  // Each row is judged alone, so the result holds one finding or none. Homes differ by kind: a
  // message box in platform/fs is still named, and so is a rename in the prompt port.
  for (const auto& c : cases)
    EXPECT_EQ(findings({{c.object, c.source, c.symbol}}, allowed).size(), c.named ? 1u : 0u) << c.object << " " << c.symbol;
}

// Covers the parsing of allowance lines and then what unusedAllowances says about the one line
// that parses.
TEST(WriteSymbolRules, AnAllowanceNeedsItsObjectSymbolAndReason) {
  std::vector<std::string> bad;
  // Of five lines the comment is skipped, one is read and three are bad. The second "open" line
  // has no " -- ", and "Scan.cpp: open" has one ": " where two are needed. The last line loses its
  // trailing blanks before the search, so it ends in " --" and the separator with its closing
  // space is not found.
  const std::vector<Allowance> read = readAllowances(
      "# a comment\n"
      "reader: Scan.cpp: open -- reads the scan\n"
      "reader: Scan.cpp: open\n"
      "Scan.cpp: open -- no library\n"
      "reader: Scan.cpp: open --   \n",
      bad);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].object, "reader: Scan.cpp");
  EXPECT_EQ(read[0].symbol, "open");
  EXPECT_EQ(read[0].why, "reads the scan");
  // The comment line must not be counted here: it is passed over, not rejected.
  EXPECT_EQ(bad.size(), 3u);
  // No references are given but the object counts as scanned, which is what makes the allowance
  // unused.
  const std::vector<std::string> stale =
      unusedAllowances({}, read, {"reader: Scan.cpp"});
  EXPECT_EQ(stale.size(), 1u) << "an allowance its object no longer needs";
  // With the object missing from the scanned names there is no evidence either way, so this check
  // stays silent and leaves the case to allowancesOfNoObject.
  EXPECT_TRUE(unusedAllowances({}, read, {}).empty()) << "an object not scanned says nothing";
}

// An allowance whose object the build no longer compiles (its source renamed or gone, its
// library renamed) lists nothing and is stale, whatever its symbol.
TEST(WriteSymbolRules, AnAllowanceOfNoObjectTheBuildCompilesIsStale) {
  // The object is compared as one string, library and file together, so a change in either half
  // breaks the match.
  const std::vector<Allowance> allowed = {{"reader: Scan.cpp", "open", "reads the scan"}};
  const struct {
    const char* name;
    // Stands for the names of the objects the build compiled, in the same form as an allowance's
    // object.
    std::vector<std::string> scanned;
    bool stale;
  } cases[] = {
      {"its object compiled", {"reader: Scan.cpp", "reader: Other.cpp"}, false},
      {"its source renamed", {"reader: Scanner.cpp"}, true},
      {"its library renamed", {"reading: Scan.cpp"}, true},
      {"nothing compiled", {}, true},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> stale = allowancesOfNoObject(allowed, c.scanned);
    // The stale entry is put together again as "<object>: <symbol> -- <why>", the form of the
    // allowance line itself, so it can be searched for in the allowances. Comparing whole vectors
    // checks that text as well as the count.
    EXPECT_EQ(stale, c.stale ? std::vector<std::string>{"reader: Scan.cpp: open -- reads the scan"}
                             : std::vector<std::string>{})
        << c.name;
  }
}

}  // namespace
}  // namespace writesymbols
