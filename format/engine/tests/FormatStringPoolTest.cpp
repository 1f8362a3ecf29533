// The string pool: its file against one built from the layout alone, damaged files,
// searches and the cyclic walk.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "format/engine/FormatStringPool.h"
#include "format/engine/PoolFile.h"
#include "platform/fs/AtomicSave.h"
#include "platform/process/Launch.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"

namespace format {
namespace {

// Byte escapes keep this text the same whatever encoding the source is read in. The file is
// compared byte for byte, so this text and kDate must agree with what make_pool.py writes.
const std::string kEdition = "Dralo\xd6\xd0\xce\xc4\xb0\xe6 1.0";
const std::string kDate = "Sunday, December 13, 2026";

// The order of the descriptions matters: the pool finds a string by the first, the tests read [1]
// as its description, and the last is the template name that Find compares.
std::unique_ptr<FrtFormatString> MakeString(const std::string& name, const std::string& description,
                                            const std::string& templateName, FrtStringKey key, const std::string& text,
                                            const std::vector<FrtVarRef>& references) {
  auto string = std::make_unique<FrtFormatString>();
  string->SetDescriptions({name, description, "Dralo", kDate, templateName});
  string->SetKey(key);
  string->SetText(text);
  for (const FrtVarRef& reference : references) string->AddVariable(reference);
  return string;
}

// The strings make_pool.py writes, added out of order.
void AddScriptStrings(CFormatStringPool& pool) {
  // Together the three strings cover the longest text allowed (1927 bytes), an empty text, and
  // two, one and no variable references. The saved file must hold them sorted by name, with Alpha
  // first.
  pool.Add(MakeString("Gamma\xb2\xe2\xc1\xbf", kEdition, "OstraD_Basic", {1, 3, 0, 7}, std::string(1927, 'x'),
                      {{700, 0, 11, 0, 0}}));
  pool.Add(MakeString("Beta", "", "OstraB_Basic", {2, 1, 12, 0}, "", {}));
  pool.Add(MakeString("Alpha", kEdition, "OstraD_Basic", {1, 1, 10, 0}, "%12.3lf %-8.5s",
                      {{31, 2, 9, 20, 1}, {2, 0, 11, 0, 0}}));
}

std::string ScriptPool(const testsupport::TempDir& dir) {
  const std::string path = dir.file("expected.dat");
  const auto result = platform::process::run(
      "/usr/bin/python3", {std::string(TERRAK_SOURCE_DIR) + "/format/engine/tests/data/make_pool.py", path}, true);
  // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. If the
  // script fails, its output is in the message.
  EXPECT_TRUE(result.ok && result.exitCode == 0) << result.error << result.output;
  return dir.read("expected.dat");
}

TEST(FormatStringPoolFile, MatchesIndependentLayoutAndLoadsBack) {
  testsupport::TempDir dir;
  const std::string path = dir.file("pool.dat");
  {
    CFormatStringPool pool(path);
    AddScriptStrings(pool);
    ASSERT_EQ(pool.Save(), 1);
    EXPECT_FALSE(pool.IsChanged());
  }
  EXPECT_EQ(dir.read("pool.dat"), ScriptPool(dir));

  // Holds the strings as they were built, as the reference for the loaded ones.
  CFormatStringPool written(path);
  AddScriptStrings(written);
  CFormatStringPool loaded(path);
  ASSERT_EQ(loaded.Load(), 1);
  ASSERT_EQ(loaded.GetCount(), 3);
  EXPECT_FALSE(loaded.IsChanged());
  // Both walks start at the first name and go in name order, so equal steps give the same string.
  for (int i = 0; i < 3; ++i) {
    FrtFormatString* expected = written.GetNext();
    FrtFormatString* actual = loaded.GetNext();
    EXPECT_EQ(actual->GetDescriptions(), expected->GetDescriptions());
    EXPECT_EQ(actual->Key(), expected->Key());
    EXPECT_EQ(actual->Text(), expected->Text());
    EXPECT_EQ(actual->Variables(), expected->Variables());
  }
}

TEST(FormatStringPoolFile, EmptyChangedPoolIsFourZeroBytes) {
  testsupport::TempDir dir;
  CFormatStringPool pool(dir.file("pool.dat"));
  // Marks the empty pool as changed; an unchanged pool leaves the file alone on Save. The four
  // bytes are the record count, 0.
  pool.SetModified();
  ASSERT_EQ(pool.Save(), 1);
  EXPECT_EQ(dir.read("pool.dat"), std::string(4, '\0'));
  // Unchanged now: a second save leaves the file alone.
  dir.write("pool.dat", "other");
  EXPECT_EQ(pool.Save(), 1);
  EXPECT_EQ(dir.read("pool.dat"), "other");
}

TEST(FormatStringPoolFile, MissingFileIsEmptyPool) {
  testsupport::TempDir dir;
  CFormatStringPool pool(dir.file("none.dat"));
  // A missing file counts as success, with the same result as a good file.
  EXPECT_EQ(pool.Load(), 1);
  EXPECT_EQ(pool.GetCount(), 0);
}

// Writes the low byte first: 1928 is 0x788 and becomes 88 07 00 00. The four bytes must already
// exist in the string.
void PutU32At(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

TEST(FormatStringPoolFile, DamagedFilesAreRefused) {
  testsupport::TempDir dir;
  const std::string valid = ScriptPool(dir);
  // First record: texts length at 4, key length at 648, text length at 658 (text of 14
  // bytes), variable count at 676, first variable length at 680.
  struct Damage {
    const char* name;
    std::size_t at;
    std::uint32_t value;
  };
  // The offsets follow from the layout: count at 0, texts length at 4, 640 bytes of texts from 8,
  // key length at 648, 6 key bytes from 652, text length at 658, 14 text bytes from 662, variable
  // count at 676. A change to the first record moves the later ones. 1928 is one more than the
  // longest text, and a count of 4 asks for a record that the three in the file do not supply.
  const Damage damages[] = {{"textsLength", 4, 641},         {"textsLengthShort", 4, 639},
                            {"keyLength", 648, 7},           {"textLength", 658, 1928},
                            {"textLengthHuge", 658, 0xFFFFFFFF}, {"variableCount", 676, 1000000},
                            {"variableLength", 680, 7},      {"count", 0, 4}};
  for (const Damage& damage : damages) {
    std::string bytes = valid;
    PutU32At(bytes, damage.at, damage.value);
    CFormatStringPool pool(dir.write("pool.dat", bytes));
    EXPECT_EQ(pool.Load(), 28) << damage.name;
    // The error text has to name the file, not only the return code.
    EXPECT_NE(pool.GetLastError().find("pool.dat"), std::string::npos) << damage.name;
  }
  // Every shorter file is refused, without reading past its end.
  for (std::size_t length = 0; length < valid.size(); ++length) {
    PoolFileError error;
    int accepted = 0;
    // ASSERT stops at the first cut that is accepted, so one fault does not fill the log with
    // hundreds of failures.
    ASSERT_FALSE(ReadPoolFile(std::string_view(valid).substr(0, length), [&](auto) { ++accepted; }, error))
        << "cut at " << length;
    EXPECT_LE(error.offset, length);
  }
  // The same refusal through Load: a cut file, and a file with one byte behind its last record.
  CFormatStringPool cut(dir.write("pool.dat", valid.substr(0, 700)));
  EXPECT_EQ(cut.Load(), 28);
  CFormatStringPool trailing(dir.write("pool.dat", valid + "x"));
  EXPECT_EQ(trailing.Load(), 28);
}

TEST(FormatStringPool, FailedSaveAtExitIsReportedAndKeepsTheOldFile) {
  testsupport::TempDir dir;
  dir.write("pool.dat/keep", "old");  // pool.dat is a folder: it cannot be replaced
  // Declared before the pool, so that it still records when the pool is destroyed at the end of
  // the block.
  platform::prompt::ScriptedPrompt prompt;
  {
    CFormatStringPool pool(dir.file("pool.dat"));
    pool.Add(MakeString("A", "", "T", {1, 1, 10, 0}, "a", {}));
    EXPECT_EQ(pool.Save(), 21);
    // The failed save leaves the pool marked as changed. One box in all is expected from the
    // failed Save and the end of the pool.
    EXPECT_TRUE(pool.IsChanged());
  }
  EXPECT_EQ(prompt.shownIds(), std::vector<unsigned>{1139});
  EXPECT_EQ(dir.read("pool.dat/keep"), "old");
}

// A pool that would grow past what a pool file may hold is refused before anything is
// written (a file the reader refuses would stop every later save); fewer strings save again.
TEST(FormatStringPool, ASaveBeyondTheReadersLimitIsRefusedBeforeAnythingIsWritten) {
  testsupport::TempDir dir;
  const std::string path = dir.file("pool.dat");
  CFormatStringPool pool(path);
  pool.Add(MakeString("kept", "", "T", {1, 1, 10, 0}, "%d", {}));
  ASSERT_EQ(pool.Save(), 1);
  const std::string before = dir.read("pool.dat");
  // Each record of a 1927-byte text takes 2589 bytes: 6500 of them pass 16 MiB.
  const std::string text(FrtFormatString::kMaxTextLength, 'x');
  for (int i = 0; i < 6500; ++i) pool.Add(MakeString("s" + std::to_string(i), "", "T", {1, 1, 10, 0}, text, {}));
  EXPECT_EQ(pool.Save(), 21);
  EXPECT_NE(pool.GetLastError().find(path), std::string::npos) << pool.GetLastError();
  EXPECT_NE(pool.GetLastError().find(std::to_string(kPoolFileLimit)), std::string::npos) << pool.GetLastError();
  EXPECT_EQ(dir.read("pool.dat"), before) << "nothing was written";
  EXPECT_TRUE(pool.IsChanged());

  // Leaves 6300 long records, 16310700 bytes, plus the short one named "kept". That fits again and
  // explains the 6301 strings read back.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(pool.Remove("s" + std::to_string(i)), 1);
  ASSERT_EQ(pool.Save(), 1) << pool.GetLastError();
  CFormatStringPool reread(path);
  ASSERT_EQ(reread.Load(), 1) << reread.GetLastError();
  EXPECT_EQ(reread.GetCount(), 6301);

  // A file beyond the limit, whoever wrote it, is refused by the reader, naming the file.
  std::string tooLarge = before;
  // One byte over the limit is enough. The start is a valid pool.
  tooLarge.resize(kPoolFileLimit + 1, '\0');
  CFormatStringPool large(dir.write("large.dat", tooLarge));
  EXPECT_EQ(large.Load(), 28);
  EXPECT_NE(large.GetLastError().find("large.dat"), std::string::npos) << large.GetLastError();
}

TEST(FormatStringPool, AddReplacesAndRemoveDestroys) {
  CFormatStringPool pool("");
  EXPECT_EQ(pool.Add(nullptr), 13);
  // The name is the key: a second string "A" takes the place of the first, so the count stays 1.
  pool.Add(MakeString("A", "first", "T", {1, 1, 10, 0}, "a", {}));
  pool.Add(MakeString("A", "second", "T", {1, 1, 10, 0}, "a", {}));
  ASSERT_EQ(pool.GetCount(), 1);
  FrtFormatString* string = nullptr;
  ASSERT_EQ(pool.Get("A", string), 1);
  EXPECT_EQ(string->GetDescriptions()[1], "second");
  EXPECT_EQ(pool.Remove("B"), 3);
  EXPECT_EQ(pool.Remove("A"), 1);
  // The pointer still held the removed string; a failed Lookup sets it to null. Pointers from Get
  // must not be used after Remove.
  EXPECT_EQ(pool.Lookup("A", string), 3);
  EXPECT_EQ(string, nullptr);
  EXPECT_EQ(pool.SetFileName(nullptr), 13);
}

TEST(FormatStringPool, FindMatchesSubKindClassesAndTemplate) {
  CFormatStringPool pool("");
  pool.Add(MakeString("a-record", "", "T", {1, 1, 5, 0}, "a", {}));
  pool.Add(MakeString("b-general", "", "T", {1, 7, 5, 0}, "b", {}));
  pool.Add(MakeString("c-application", "", "T", {1, 3, 5, 0}, "c", {}));
  pool.Add(MakeString("d-header", "", "T", {1, 2, 5, 0}, "d", {}));
  pool.Add(MakeString("e-other-template", "", "U", {1, 1, 5, 0}, "e", {}));
  pool.Add(MakeString("f-input", "", "T", {2, 1, 5, 0}, "f", {}));

  // Find gives the first match and FindNext the following ones until null. The names are collected
  // in the order found, which is name order.
  auto names = [&](std::uint8_t subKind, const char* templateName) {
    std::vector<std::string> found;
    FrtFormatString* string = nullptr;
    if (pool.Find({1, subKind, 5, 0}, templateName, string) != 1) return found;
    for (; string; string = pool.FindNext()) found.push_back(string->GetDescriptions()[0]);
    return found;
  };
  // Sub kinds are matched in groups: asking for 1 also finds 7, and asking for 2 also finds 3. The
  // string "f-input" is left out because its key starts with 2.
  EXPECT_EQ(names(1, "T"), (std::vector<std::string>{"a-record", "b-general"}));
  EXPECT_EQ(names(2, "T"), (std::vector<std::string>{"c-application", "d-header"}));
  EXPECT_EQ(names(1, "U"), (std::vector<std::string>{"e-other-template"}));
  EXPECT_TRUE(names(1, "V").empty());
  // After a Find without a match there is nothing to go on with.
  EXPECT_EQ(pool.FindNext(), nullptr);

  // Five of the six keys start with 1 and have 5 as their third number, so -1 and 5 give the same
  // count.
  EXPECT_EQ(pool.CountOfType(1, -1), 5);
  EXPECT_EQ(pool.CountOfType(1, 5), 5);
  EXPECT_EQ(pool.CountOfType(2, 6), 0);
}

TEST(FormatStringPool, GetNextCyclesFromWhereItStopped) {
  CFormatStringPool pool("");
  // An empty pool returns null, so a caller has to test before using the result.
  EXPECT_EQ(pool.GetNext(), nullptr);
  for (const char* name : {"C", "A", "B"}) pool.Add(MakeString(name, "", "T", {1, 1, 5, 0}, "x", {}));
  std::string order;
  // Seven steps over three names wrap around twice and stop after A, which leaves B as the next
  // one.
  for (int i = 0; i < 7; ++i) order += pool.GetNext()->GetDescriptions()[0];
  EXPECT_EQ(order, "ABCABCA");
  // The next position was B: removing it moves on to C, never to a destroyed string.
  pool.Remove("B");
  EXPECT_EQ(pool.GetNext()->GetDescriptions()[0], "C");
  EXPECT_EQ(pool.GetNext()->GetDescriptions()[0], "A");
}

}  // namespace
}  // namespace format
