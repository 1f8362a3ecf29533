// The install wizard's file resolution: which files a selected component loads, in which
// order, and what it finds besides.

#include "software-upload/application/wizard/WizardFiles.h"
#include "software-upload/application/wizard/tests/MadeComponent.h"
#include "platform/fs/DriveMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fenlo::wizard {
namespace {

using test::made;
using upload::CUploadComponent;

// Checks which files the install wizard loads for a chosen component. The tests build component
// lists in memory, and CollectUploadFiles fills a vector that starts with the component's own
// files, followed by what the language, version and kind of the other entries bring in. The
// finders it can draw on for language parts, interpreters, text modules and configuration objects
// are also called on their own, so a wrong choice can be told from a wrong order. The folder is
// mostly a path that cannot be read; just the last test writes real files, since matching a
// character set means reading file contents.
TEST(WizardFilesTest, LanguageMappings) {
  struct Case {
    const char* text;
    const char* byEquality;
    const char* byContainment;
  };
  // The third row separates the two mappings: equality knows the two exact number texts and hands
  // "ARABIC (other)" back unchanged, while containment reduces it to ARABIC as well.
  const Case cases[] = {
      {"ARABIC (arabic numbers)", "ARABIC", "ARABIC"},
      {"ARABIC (indian numbers)", "ARABIC", "ARABIC"},
      {"ARABIC (other)", "ARABIC (other)", "ARABIC"},
      {"ENGLISH", "ENGLISH", "ENGLISH"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageByEquality(c.text), c.byEquality) << c.text;
    EXPECT_EQ(LanguageByContainment(c.text), c.byContainment) << c.text;
  }
}

TEST(WizardFilesTest, NextTwiceOnAConfigurationListsEachFileOnce) {
  // The configuration's own file list already names SYS.BIN and OBJ.BIN, joined with '>', and both
  // also stand in the list as components. Collecting has to split the joined text and must not add
  // the two a second time.
  ComponentList list = {made(10, "CFG.CFG>SYS.BIN>OBJ.BIN", "SURVEY", 1, 1), made(1, "SYS.BIN", "", 1, 1),
                        made(9, "OBJ.BIN", "", 1, 1, "KEYS")};
  // FindComponentByText goes by the display line, which is set by hand here because no page has
  // filled the list.
  list[0].displayLine = "SURVEY 1.1";
  std::vector<std::vector<std::string>> runs;
  for (int next = 0; next < 2; ++next) {
    const CUploadComponent* found = FindComponentByText("SURVEY 1.1", list);
    ASSERT_NE(found, nullptr);
    // Each pass gets an empty vector, so a difference between the runs can come only from
    // something the first pass left behind in the list or its components.
    std::vector<std::string> names;
    CollectUploadFiles(*found, "ENGLISH", list, "/nowhere", names);
    runs.push_back(names);
  }
  EXPECT_EQ(runs[0], (std::vector<std::string>{"CFG.CFG", "SYS.BIN", "OBJ.BIN"}));
  EXPECT_EQ(runs[1], runs[0]);
  EXPECT_EQ(FindComponentByText("nothing", list), nullptr);
}

TEST(WizardFilesTest, CApplicationTakesNewestLanguagePartThenTextModule) {
  ComponentList list = {made(4, "ROADS.APP", "ROADS", 2, 5),
                        made(8, "S8A.BIN", "ARABIC", 1, 50),
                        made(8, "S8B.BIN", "ARABIC", 2, 0),
                        made(8, "S8C.BIN", "ARABIC", 1, 60),
                        made(9, "roads.ara", "ARABIC", 2, 5, "ROADS"),
                        made(9, "ROADS.ENG", "ENGLISH", 2, 5, "ROADS")};
  // The chosen text is mapped to ARABIC before parts are compared. roads.ara belongs to ROADS.APP
  // despite its lower case, and ROADS.ENG stays out because of its language. The expected order is
  // application, language part, text module.
  std::vector<std::string> names;
  CollectUploadFiles(list[0], "ARABIC (indian numbers)", list, "/nowhere", names);
  // 2.00 does not replace 1.50 (its minor is lower); 1.60 then does.
  EXPECT_EQ(names, (std::vector<std::string>{"ROADS.APP", "S8C.BIN", "roads.ara"}));
}

TEST(WizardFilesTest, NewestLanguagePartComparesEachVersionPart) {
  struct Case {
    const char* label;
    ComponentList list;
    const char* language;
    const char* expected;
  };
  // The result is the part's file name, or an empty text when no part has the language. A later
  // part replaces the held one only if neither major nor minor is lower: 1.20 replaces 1.10, but
  // 2.00 after 1.50 does not, as 0 is below 50. The last row needs the containment mapping,
  // because equality leaves "ARABIC (other)" as it is.
  const Case cases[] = {
      {"none", {made(8, "A", "GERMAN", 1, 0)}, "ENGLISH", ""},
      {"later higher wins", {made(8, "A", "ENGLISH", 1, 10), made(8, "B", "ENGLISH", 1, 20)}, "ENGLISH", "B"},
      {"lower minor loses", {made(8, "A", "ENGLISH", 1, 50), made(8, "B", "ENGLISH", 2, 0)}, "ENGLISH", "A"},
      {"arabic by containment", {made(8, "A", "ARABIC", 1, 0)}, "ARABIC (other)", "A"},
  };
  for (const Case& c : cases) EXPECT_EQ(FindNewestLanguagePart(c.list, c.language), c.expected) << c.label;
}

TEST(WizardFilesTest, BasicApplicationTakesAnInterpreterNotOlderInEachPart) {
  // The application is 1.20. Interpreter 2.05 comes first but fails on the minor, 5 against 20;
  // 1.30 passes in both parts and is taken.
  ComponentList list = {made(3, "AREA.BAS", "AREA", 1, 20), made(7, "BI205.BIN", "BasicInterpreter", 2, 5),
                        made(7, "BI130.BIN", "BasicInterpreter", 1, 30)};
  std::vector<std::string> names;
  CollectUploadFiles(list[0], "ENGLISH", list, "/nowhere", names);
  EXPECT_EQ(names, (std::vector<std::string>{"AREA.BAS", "BI130.BIN"}));

  // With 2.05 as the sole interpreter there is no fallback to a higher major version: the finder
  // returns null, which callers have to expect.
  ComponentList onlyNewer = {list[0], list[1]};
  EXPECT_EQ(FindInterpreter(onlyNewer[0], onlyNewer), nullptr);
}

TEST(WizardFilesTest, TextModuleNameIgnoresCaseAndExtension) {
  const CUploadComponent app = made(4, "Roads.app", "ROADS", 2, 5);
  struct Case {
    const char* label;
    CUploadComponent module;
    bool found;
  };
  // The first row matches in language, version, owner text and base name. Each row after it breaks
  // one of these, so a row that fails points at the condition that was lost.
  const Case cases[] = {
      {"other case and extension", made(9, "ROADS.ENG", "ENGLISH", 2, 5, "ROADS"), true},
      {"other language", made(9, "ROADS.GER", "GERMAN", 2, 5, "ROADS"), false},
      {"other version", made(9, "ROADS.ENG", "ENGLISH", 2, 6, "ROADS"), false},
      {"other owner", made(9, "ROADS.ENG", "ENGLISH", 2, 5, "AREA"), false},
      {"other base name", made(9, "TRACKS.ENG", "ENGLISH", 2, 5, "ROADS"), false},
  };
  for (const Case& c : cases) {
    // The application is in the list too, so the rows expecting null also show that it is not
    // returned as its own module.
    const ComponentList list = {app, c.module};
    EXPECT_EQ(FindTextModule(app, "ENGLISH", list) != nullptr, c.found) << c.label;
  }
}

TEST(WizardFilesTest, ConfigurationObjectsOfTheLanguageAndVersion) {
  const ComponentList list = {made(10, "CFG", "SURVEY", 1, 1), made(9, "AR.BIN", "ARABIC", 1, 1, "K"),
                              made(9, "AR2.BIN", "ARABIC", 1, 2, "K"), made(9, "EN.BIN", "ENGLISH", 1, 1, "K")};
  // AR2.BIN drops out for its version 1.02 against 1.01, EN.BIN for its language. The result keeps
  // a '>' after the name, so it can be put in front of further names.
  EXPECT_EQ(CollectConfigurationObjects(list[0], "ARABIC (arabic numbers)", list), "AR.BIN>");
  // list[1] is an object itself, not a configuration, and therefore collects nothing, although its
  // language and version match.
  EXPECT_EQ(CollectConfigurationObjects(list[1], "ARABIC", list), "");
}

TEST(WizardFilesTest, UnreadableFilesGiveNoCharacterSet) {
  const ComponentList list = {made(1, "SYS1.BIN", "ENGLISH", 1, 1), made(2, "CS.BIN", "ENGLISH", 1, 1)};
  // CS.BIN has the right kind and language, but the attributes that would pair it with SYS1.BIN
  // cannot be read. The component's own file is still listed.
  std::vector<std::string> names;
  CollectUploadFiles(list[0], "ENGLISH", list, "/nowhere", names);
  EXPECT_EQ(names, (std::vector<std::string>{"SYS1.BIN"}));
}

// A character set file (type 101) whose attribute word is attribute.
std::string characterSetFile(std::uint16_t attribute) {
  // The bytes are given one by one because a string literal would end at its first zero. The type
  // stands low byte first, so 0x65 0x00 is 101.
  std::string file = {'\x24', '\0', '\x65', '\0', 1, 0, 1, 0, 0, 0};
  file += std::string(20 + 16, '\0');  // the name, the four values
  // The attribute word lands at offset 46, after 10 header bytes and 36 zeros, low byte first: 5
  // becomes 05 00.
  file += {static_cast<char>(attribute & 0xff), static_cast<char>(attribute >> 8), 0, 0, 0, 0};
  return file;
}

// A language's character set is the folder's file of the same attribute, each file read as
// the folder's entry: files beside the folder named like its own (a\CS.BIN beside the folder
// a holding CS.BIN), and a subfolder whose file a name holding a backslash could also mean
// (a/p/CS.BIN beside a/p\CS.BIN), change nothing.
TEST(WizardFilesTest, CharacterSetIsTheFoldersOwnFile) {
  struct Case {
    const char* label;
    const char* part;
    const char* set;
    std::vector<std::string> others;  // files of another attribute
  };
  const Case cases[] = {
      {"alone", "SYS1.BIN", "CS.BIN", {}},
      {"look-alikes beside", "SYS1.BIN", "CS.BIN", {"a\\SYS1.BIN", "a\\CS.BIN"}},
      {"the set's name holds a backslash", "SYS1.BIN", "p\\CS.BIN", {"a/p/CS.BIN"}},
      {"the part's name holds a backslash", "q\\SYS1.BIN", "CS.BIN", {"a/q/SYS1.BIN"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each row has a fresh folder, so the look-alikes of one row cannot affect the next.
    testsupport::TempDir dir;
    dir.write(std::string("a/") + c.part, characterSetFile(5));
    dir.write(std::string("a/") + c.set, characterSetFile(5));
    // The folder's own two files share attribute 5. Reading just one of these others in place of
    // its counterpart would compare 5 with 7 and lose the character set.
    for (const std::string& name : c.others) dir.write(name, characterSetFile(7));
    const ComponentList list = {made(1, c.part, "ENGLISH", 1, 1), made(2, c.set, "ENGLISH", 1, 1)};
    std::vector<std::string> names;
    CollectUploadFiles(list[0], "ENGLISH", list, platform::fs::nativeToDrive(dir.file("a")), names);
    EXPECT_EQ(names, (std::vector<std::string>{c.part, c.set}));
  }
}

}  // namespace
}  // namespace fenlo::wizard
