// The name work of the customised file dialog: filter extensions, the remembered folder and
// file type, the selection limit, multiple paths, typed names, hidden extensions, the save
// dialog's default extension and aliases.
#include "Nvx/Dll/dialogs/NvxCustomFileNames.h"

#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using Strings = std::vector<CString>;

// A literal with its embedded NUL characters.
template <std::size_t N>
CString withNuls(const char (&text)[N]) {
  // N counts the literal's terminating NUL, so N - 1 keeps every embedded NUL and drops just that
  // last one. Building the string from the bare pointer would stop at the first NUL and leave
  // "Texts" alone of the whole first filter.
  return CString(text, N - 1);
}

// One extension comes out per pattern group, the first of it: "*.txt;*.log" gives "txt" and loses
// "log", while "*.*" gives "*". The NUL-separated and the '|'-separated spelling of the same
// filter must yield the same list.
TEST(CustomFileNamesTest, FirstExtensionOfEveryFilterPattern) {
  struct Case {
    CString filter;
    Strings expected;
  };
  const Case cases[] = {
      {withNuls("Texts\0*.txt;*.log\0All files\0*.*\0\0"), {"txt", "*"}},
      {"Texts|*.txt;*.log|All files|*.*||", {"txt", "*"}},
      {withNuls("Points\0*.tesk\0\0"), {"tesk"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    // The list starts with a leftover entry, which shows that the function replaces the contents
    // instead of appending. The empty filter has to clear it too.
    Strings extensions{"stale"};
    NvxCustomFileAllExtensions(c.filter, extensions);
    EXPECT_EQ(extensions, c.expected) << c.filter;
  }
}

// The split is at the last dot: "a.b.frt" becomes "a.b" and "frt". For a quoted name the closing
// quote is dropped from the extension, while the opening one stays in the title.
TEST(CustomFileNamesTest, TitleAndExtensionOfASpecification) {
  struct Case {
    CString specification, title, extension;
  };
  for (const Case& c : {Case{"report.txt", "report", "txt"}, Case{"report", "report", ""},
                        Case{"a.b.frt", "a.b", "frt"}, Case{"\"x.crf\"", "\"x", "crf"}}) {
    EXPECT_EQ(NvxCustomFileTitle(c.specification), c.title) << c.specification;
    EXPECT_EQ(NvxCustomFileExtension(c.specification), c.extension) << c.specification;
  }
}

// Trailing parts are dropped until a folder exists. Here just C:\a is made, so C:\a\b\c loses "c"
// and then "b". The result ends in a backslash whether or not the stored text did, and an empty
// text stays empty.
TEST(CustomFileNamesTest, StoredFolderFallsBackToItsNearestExistingParent) {
  testsupport::TempDir root;
  std::filesystem::create_directories(root.path() + "/a");
  // Maps C: onto the temporary folder. It is declared after root, so it is destroyed first, while
  // the folder it points to is still there.
  platform::fs::ScopedDrive c('C', root.path());
  struct Case {
    CString stored, expected;
  };
  for (const Case& t : {Case{"C:\\a\\b\\c\\", "C:\\a\\"}, Case{"C:\\a\\b\\c", "C:\\a\\"}, Case{"C:\\a\\", "C:\\a\\"},
                        Case{"", ""}}) {
    EXPECT_EQ(NvxCustomFileResolveFolder(t.stored), t.expected) << t.stored;
  }
}

// The second byte of this character is 0x5C, the code of a backslash. A cut made byte by byte
// would split the character and leave a folder named by the lone byte 0x81.
TEST(CustomFileNamesTest, ChineseStoredFoldersAreCutAtRealSeparators) {
  testsupport::TempDir root;
  // The folder is made under its Unicode name but looked up below by its two GBK bytes, so the
  // lookup succeeds only if the text is converted on the way to the file system.
  std::filesystem::create_directories(root.path() + "/jobs/\u4E57");  // 乗
  std::filesystem::create_directories(root.path() + "/work");
  platform::fs::ScopedDrive t('T', root.path());
  struct Case {
    CString stored, expected;
  };
  // Under jobs the character's folder exists, so only "gone" is dropped; under work it doesn't, so
  // both rows fall back to T:\work\. The second row ends in 0x5C without ending in a separator, so
  // a backslash has to be added after it.
  for (const Case& c : {Case{"T:\\jobs\\\x81\x5C\\gone\\", "T:\\jobs\\\x81\x5C\\"},
                        Case{"T:\\jobs\\\x81\x5C", "T:\\jobs\\\x81\x5C\\"},
                        Case{"T:\\work\\\x81\x5C\\gone\\", "T:\\work\\"},
                        Case{"T:\\work\\\x81\x5C", "T:\\work\\"}}) {
    EXPECT_EQ(NvxCustomFileResolveFolder(c.stored), c.expected) << c.stored;
  }
}

// A stored value from 1 to entries - 1 selects the entry one higher: 2 of 3 gives 3. Zero, a
// negative value, or one whose successor would pass the last entry (3 of 3, 1 of 1) leaves the
// caller's index in force.
TEST(CustomFileNamesTest, StoredFileTypeSelectsTheFilterEntry) {
  struct Case {
    int stored, entries, caller, expected;
  };
  for (const Case& c : {Case{0, 3, 2, 2}, Case{2, 3, 1, 3}, Case{3, 3, 1, 1}, Case{-1, 3, 2, 2}, Case{1, 1, 1, 1}}) {
    EXPECT_EQ(NvxCustomFileFilterIndex(c.stored, c.entries, c.caller), c.expected) << c.stored << " of " << c.entries;
  }
}

// The result lies between 1 and 4096: -1 asks for the maximum, 5000 is cut down to it, and 0 is
// raised to 1.
TEST(CustomFileNamesTest, SelectionLimit) {
  struct Case {
    int requested, expected;
  };
  for (const Case& c : {Case{1, 1}, Case{-1, 4096}, Case{5000, 4096}, Case{3, 3}, Case{0, 1}, Case{4096, 4096}}) {
    EXPECT_EQ(NvxCustomFileMaxFiles(c.requested), c.expected) << c.requested;
  }
}

// The position is read and written by every call: it counts names from 1, moves on to the next
// name, and becomes 0 once the last has been handed out. A caller's loop can therefore end on 0.
TEST(CustomFileNamesTest, NextPathWalksTheNamesOfTheSpecification) {
  int position = 1;
  EXPECT_EQ(NvxCustomFileNextPath("C:", "\\d\\", "\"a.tesk\" \"b.tesk\"", position), "C:\\d\\a.tesk");
  EXPECT_EQ(position, 2);
  EXPECT_EQ(NvxCustomFileNextPath("C:", "\\d\\", "\"a.tesk\" \"b.tesk\"", position), "C:\\d\\b.tesk");
  EXPECT_EQ(position, 0);
  position = 1;
  EXPECT_EQ(NvxCustomFileNextPath("C:", "\\d\\", "one.frt", position), "C:\\d\\one.frt");
  EXPECT_EQ(position, 0);
  // A position past the last name yields the folder without a name and ends the walk with 0.
  position = 5;
  EXPECT_EQ(NvxCustomFileNextPath("C:", "\\d\\", "one.frt", position), "C:\\d\\");
  EXPECT_EQ(position, 0);
}

// A typed name is resolved against \data\sub\: ".." climbs to \data\, a leading backslash restarts
// at the root of the same drive, and a drive letter replaces the drive as well. The bare "report"
// keeps the remembered "crf", whereas ".\deeper\c", which moves the folder, clears it.
TEST(CustomFileNamesTest, TypedNamesMoveFolderAndSpecification) {
  struct Case {
    CString typed, drive, folder, specification, extension;
  };
  const Case cases[] = {
      {"..\\other\\a.txt", "C:", "\\data\\other\\", "a.txt", "txt"},
      {"D:\\x\\y.dat", "D:", "\\x\\", "y.dat", "dat"},
      {"\\root\\b.log", "C:", "\\root\\", "b.log", "log"},
      {".\\deeper\\c", "C:", "\\data\\sub\\deeper\\", "c", ""},
      {"report", "C:", "\\data\\sub\\", "report", "crf"},
      {"report.tesk", "C:", "\\data\\sub\\", "report.tesk", "tesk"},
      // 乗 (0x81 0x5C) holds no separator.
      {"\\\x81\x5C\\a.tesk", "C:", "\\\x81\x5C\\", "a.tesk", "tesk"},
      {"\x81\x5C\\..\\b.tesk", "C:", "\\data\\sub\\", "b.tesk", "tesk"},
  };
  for (const Case& c : cases) {
    // A new state for every row, since the call changes it in place and a folder moved by one row
    // would shift the relative names of the next.
    NvxCustomFileState state{"C:", "\\data\\sub\\", "", "crf", ""};
    NvxCustomFileTakeTypedName(state, c.typed);
    EXPECT_EQ(state.drive, c.drive) << c.typed;
    EXPECT_EQ(state.folder, c.folder) << c.typed;
    EXPECT_EQ(state.specification, c.specification) << c.typed;
    EXPECT_EQ(state.rememberedExtension, c.extension) << c.typed;
  }
}

// The remembered extension is tried first, then the filters in their order: with both files
// present, {"log", "txt"} finds report.log, but a remembered "txt" wins over a "log" filter.
// Filters that match nothing leave the name alone, even though report.dat is there; with no
// filters at all it is found.
TEST(CustomFileNamesTest, HiddenExtensionsAreCompletedFromFilesOfTheFolder) {
  testsupport::TempDir root;
  std::filesystem::create_directories(root.path() + "/both");
  std::filesystem::create_directories(root.path() + "/one");
  root.write("both/report.txt", "t");
  root.write("both/report.log", "l");
  root.write("one/report.dat", "d");
  root.write("two/report.v2.dat", "v");
  platform::fs::ScopedDrive c('C', root.path());
  struct Case {
    CString folder, remembered;
    Strings filters;
    BOOL changed;
    CString specification, extension;
    // The default lets most rows leave the typed name out. It has to stay the last member, because
    // the rows are filled in by position.
    CString typed = "report";
  };
  // "report.dat.*" matches report.dat itself, which adds nothing: a name with its extension
  // is no completion of itself.
  const Case cases[] = {
      {"\\both\\", "", {"log", "txt"}, TRUE, "report.log", "log"},
      {"\\both\\", "", {"txt", "log"}, TRUE, "report.txt", "txt"},
      {"\\both\\", "txt", {"log"}, TRUE, "report.txt", "txt"},
      {"\\one\\", "", {}, TRUE, "report.dat", "dat"},
      {"\\one\\", "", {"txt"}, FALSE, "report", ""},
      {"\\one\\", "", {"*"}, FALSE, "report.dat", "", "report.dat"},
      {"\\one\\", "", {}, FALSE, "report.dat", "", "report.dat"},
      {"\\two\\", "", {"*"}, TRUE, "report.v2.dat", "*", "report.v2"},
  };
  for (const Case& t : cases) {
    NvxCustomFileState state{"C:", t.folder, t.typed, t.remembered, ""};
    EXPECT_EQ(NvxCustomFileCompleteHiddenExtension(state, t.filters), t.changed) << t.folder << t.typed;
    EXPECT_EQ(state.specification, t.specification) << t.folder << t.typed;
    EXPECT_EQ(state.rememberedExtension, t.extension) << t.folder << t.typed;
    // The derived name is recorded only with a completion, so rows that change nothing make no
    // claim about it.
    if (t.changed) EXPECT_EQ(state.lastDerived, t.specification);
  }
}

TEST(CustomFileNamesTest, SaveNameTakesTheSelectedFiltersExtension) {
  testsupport::TempDir root;
  // A folder called report makes that name one that already exists, which is why its row expects
  // no extension to be added.
  std::filesystem::create_directories(root.path() + "/data/report");
  platform::fs::ScopedDrive c('C', root.path());
  struct Case {
    CString specification;
    Strings filters;
    int index;
    std::optional<CString> expected;
  };
  // The index counts filters from 1, so 2 picks "log" and 2 of a single filter picks nothing. No
  // name is offered either when the specification is empty, already has an extension, or the
  // filter is the wildcard "*".
  const Case cases[] = {
      {"report1", {"txt", "log"}, 1, CString("report1.txt")},
      {"report1", {"txt", "log"}, 2, CString("report1.log")},
      {"report1.dat", {"txt"}, 1, std::nullopt},
      {"report", {"txt"}, 1, std::nullopt},
      {"report1", {"*"}, 1, std::nullopt},
      {"report1", {"txt"}, 2, std::nullopt},
      {"", {"txt"}, 1, std::nullopt},
  };
  for (const Case& t : cases) {
    const NvxCustomFileState state{"C:", "\\data\\", t.specification, "", ""};
    EXPECT_EQ(NvxCustomFileSaveName(state, t.filters, t.index), t.expected) << t.specification << " " << t.index;
  }
}

// With the multi flag an existing folder is taken as the folder itself; without it the last part
// counts as a file name, so C:\data\sub gives C:\data\. A path without a real separator has no
// folder to store, and the 0x5C inside a character doesn't count as one.
TEST(CustomFileNamesTest, FolderToStoreOfAChosenPath) {
  testsupport::TempDir root;
  std::filesystem::create_directories(root.path() + "/data/sub");
  platform::fs::ScopedDrive c('C', root.path());
  struct Case {
    CString path;
    BOOL multi;
    std::optional<CString> expected;
  };
  for (const Case& t : {Case{"C:\\data\\a.tesk", FALSE, CString("C:\\data\\")},
                        Case{"C:\\data\\sub", TRUE, CString("C:\\data\\sub\\")},
                        Case{"C:\\data\\sub", FALSE, CString("C:\\data\\")}, Case{"a.tesk", FALSE, std::nullopt},
                        Case{"T:\\jobs\\a\x81\x5C.tesk", FALSE, CString("T:\\jobs\\")},
                        Case{"\x81\x5C.tesk", FALSE, std::nullopt}}) {
    EXPECT_EQ(NvxCustomFileFolderToStore(t.path, t.multi), t.expected) << t.path;
  }
}

// Lookups work in both directions, for one name or a quoted list, and "0001" finds its alias
// without the extension. The two directions differ on a miss: FieldTextFor returns nothing, while
// NamesFor hands the text back unchanged.
TEST(CustomFileNamesTest, AliasesStandForTheirFiles) {
  CNvxCustomFileAliases aliases;
  EXPECT_FALSE(aliases.InUse());
  aliases.Add("Station 1", "0001.dat", "C:\\data\\0001.dat");
  aliases.Add("Station 2", "0002.dat", "C:\\data\\0002.dat");
  EXPECT_TRUE(aliases.InUse());
  struct Case {
    CString text;
    std::optional<CString> field;
  };
  for (const Case& c : {Case{"0001.dat", CString("Station 1")}, Case{"0001", CString("Station 1")},
                        Case{"\"0001.dat\" \"0002.dat\"", CString("\"Station 1\" \"Station 2\"")},
                        Case{"0003.dat", std::nullopt}, Case{"", std::nullopt}}) {
    EXPECT_EQ(aliases.FieldTextFor(c.text), c.field) << c.text;
  }
  EXPECT_EQ(aliases.NamesFor("Station 1"), "0001.dat");
  EXPECT_EQ(aliases.NamesFor("\"Station 1\" \"Station 2\""), "\"0001.dat\" \"0002.dat\"");
  EXPECT_EQ(aliases.NamesFor("other.dat"), "other.dat");
  EXPECT_EQ(aliases.PathOfAlias("Station 2"), CString("C:\\data\\0002.dat"));
  aliases.Clear();
  EXPECT_FALSE(aliases.InUse());
}

}  // namespace
