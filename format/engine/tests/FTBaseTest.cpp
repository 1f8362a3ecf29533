/*
 * Checks how CFTBase reads and tests ini entries, takes lists apart, gets its paths from the
 * registry and writes to the profile. A failed check does not stop a read: the value still comes
 * back and a note stays in the item, to be read with GetErrorText or shown with ReportError. Since
 * notes stay, the table tests use a new item for each case.
 */
#include <gtest/gtest.h>

#include "DraloSuiteFolders.h"
#include "format/engine/FTBase.h"
#include "format/engine/IniFile.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "tools/testsupport/TestSupport.h"

namespace format {
namespace {

class FTBaseEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    // The blank after FRT_INI and the letters after the numbers are part of the test data. A
    // failed assertion in SetUp keeps the test body from running.
    ASSERT_EQ(ini_.Load(dir_.write("t.ini",
                                   "[S]\r\n"
                                   "Missing=\r\n"
                                   "Num=12abc\r\n"
                                   "Minus=-1\r\n"
                                   "Big=1000\r\n"
                                   "Unit=Ang\r\n"
                                   "Type=FRT_INI \r\n"
                                   "Code=AB\r\n"
                                   "Scale=1.0abc\r\n"
                                   "Word=abc\r\n")),
              IniLoadResult::Loaded);
  }

  testsupport::TempDir dir_;
  CIniFile ini_;
};

TEST_F(FTBaseEntries, IntegerEntries) {
  struct Case {
    const char* key;
    // When false, min and max are ignored: Num gives 12 with both limits at 0.
    bool testRange;
    int min, max;
    bool hasException;
    // A value accepted although it lies outside the range: -1 passes 0 to 999 when it is the
    // exception. The note names it only when hasException is set.
    int exception;
    int expected;
    const char* note;
  } cases[] = {
      {"Absent", false, 0, 0, false, 0, kMissingInteger, "\n\n[S]\nAbsent="},
      {"Missing", true, 0, 9, false, 0, kMissingInteger, "\n\n[S]\nMissing="},
      {"Num", false, 0, 0, false, 0, 12, ""},
      {"Num", true, 0, 99, false, 0, 12, ""},
      {"Minus", true, 0, 999, true, -1, -1, ""},
      {"Big", true, 0, 999, true, -1, 1000, "\n\n[S]\nBig= (Min >= 0 Max <= 999) (-1)"},
      {"Big", true, 0, 999, false, 0, 1000, "\n\n[S]\nBig= (Min >= 0 Max <= 999)"},
  };
  // Num=12abc is read up to its first letter and gives 12. Big gives 1000 even though it breaks
  // the range; only the note tells.
  for (const auto& c : cases) {
    CFTBase item;
    EXPECT_EQ(item.GetIntegerEntry(ini_, kTemplateFileKind, "S", c.key, c.testRange, c.min, c.max, c.hasException,
                                   c.exception),
              c.expected)
        << c.key;
    EXPECT_EQ(item.GetErrorText(), c.note) << c.key;
    EXPECT_EQ(item.GetFileKind(), kTemplateFileKind);
  }
}

TEST_F(FTBaseEntries, StringEntries) {
  struct Case {
    const char* key;
    // An empty text means no comparison. Otherwise the match is exact: "FRT_INI " with its blank
    // fails against "FRT_INI".
    const char* expected;
    const char* allowed;
    bool optional;
    // 0 turns the length test off.
    int length;
    const char* note;
  } cases[] = {
      {"Absent", "", "", true, 0, ""},
      {"Absent", "", "", false, 0, "\n\n[S]\nAbsent="},
      {"Unit", "", "Linear,Angular", false, 0, ""},  // part of an allowed value passes
      {"Unit", "", "Linear", false, 0, "\n\n[S]\nUnit= [Linear]"},
      {"Unit", "Linear", "Linear,Angular", false, 0, ""},  // allowed values win over the expected one
      {"Type", "FRT_INI", "", false, 0, "\n\n[S]\nType= (=FRT_INI)"},
      {"Code", "", "", false, 2, ""},
  };
  for (const auto& c : cases) {
    CFTBase item;
    item.GetStringEntry(ini_, kProfileFileKind, "S", c.key, c.expected, c.allowed, c.optional, c.length);
    EXPECT_EQ(item.GetErrorText(), c.note) << c.key;
  }
  CFTBase item;
  EXPECT_EQ(item.GetStringEntry(ini_, kProfileFileKind, "S", "Code", "", "", false, 3), "AB");
  // rfind with position 0 tests only the start of the text. The words between the bracket and the
  // number are left open here.
  EXPECT_EQ(item.GetErrorText().rfind("\n\n[S]\nCode= (", 0), 0u);
  EXPECT_NE(item.GetErrorText().find("3)"), std::string::npos);

  // The length is tested only while the item has no note yet.
  CFTBase noted;
  noted.GetStringEntry(ini_, kProfileFileKind, "S", "Absent", "", "", false, 0);
  noted.GetStringEntry(ini_, kProfileFileKind, "S", "Code", "", "", false, 3);
  EXPECT_EQ(noted.GetErrorText(), "\n\n[S]\nAbsent=");
}

TEST_F(FTBaseEntries, FloatingPointEntriesStayText) {
  CFTBase item;
  // A number at the start is enough: "1.0abc" passes and comes back unchanged, while "abc" leaves
  // a note that ends with the value.
  EXPECT_EQ(item.GetDoubleEntry(ini_, kProfileFileKind, "S", "Scale"), "1.0abc");
  EXPECT_TRUE(item.IsValid());
  EXPECT_EQ(item.GetDoubleEntry(ini_, kProfileFileKind, "S", "Word"), "abc");
  EXPECT_EQ(item.GetErrorText().rfind("\n\n[S]\nWord=", 0), 0u);
  EXPECT_EQ(item.GetErrorText().substr(item.GetErrorText().size() - 5), "(abc)");
}

TEST(FTBaseLists, FirstEmptyElementEndsAList) {
  // SplitList needs a comma behind an element. From "a,b" it takes "a"; the "b" left over has
  // none, so the result is empty and the list stays as it is.
  std::string list = "a,b";
  EXPECT_EQ(CFTBase::SplitList(list), "a");
  EXPECT_EQ(list, "b");
  EXPECT_EQ(CFTBase::SplitList(list), "");
  EXPECT_EQ(list, "b");

  // GetListEntry adds a comma at the end, which lets the following SplitList reach the last
  // element "b".
  list = "a,b";
  EXPECT_EQ(CFTBase::GetListEntry(list), "a");
  EXPECT_EQ(list, "b,");
  EXPECT_EQ(CFTBase::SplitList(list), "b");
  EXPECT_EQ(list, "");

  // What remains after "A" is ",B,". The next element is empty, and a reader that stops there
  // never sees B.
  list = "A,,B";
  EXPECT_EQ(CFTBase::GetListEntry(list), "A");
  EXPECT_EQ(CFTBase::SplitList(list), "");
}

TEST(FTBasePaths, ComeFromTheRegistryOrNotAtAll) {
  {
    test::DraloSuiteFolders folders;
    CFTBase item;
    EXPECT_EQ(item.GetProfilePath(), folders.profilePath());
    EXPECT_EQ(item.GetTemplatePath(), folders.templatePath());
  }
  {
    // With neither folder registered both paths are empty, with no default in their place.
    test::DraloSuiteFolders folders(false);
    CFTBase item;
    EXPECT_EQ(item.GetProfilePath(), "");
    EXPECT_EQ(item.GetTemplatePath(), "");
  }
}

TEST(FTBaseWrite, WritesIntoTheProfileOrLeavesANote) {
  // Lives across both blocks, so the single id expected at the end also proves that the successful
  // write showed no box.
  platform::prompt::ScriptedPrompt prompt;
  {
    test::DraloSuiteFolders folders;
    folders.writeProfile("[FileHeader]\r\nType=FRT_INI\r\n");
    CFTBase item;
    item.WriteEntry("LastActiveTemplate", "Template", "OstraD_Basic");
    EXPECT_TRUE(item.IsValid());
    // Reads the file itself, not the item, to see that the entry reached the disk.
    EXPECT_EQ(platform::profile::getString(folders.profilePath(), "LastActiveTemplate", "Template", ""),
              "OstraD_Basic");
  }
  {
    test::DraloSuiteFolders folders(false);
    CFTBase item;
    // Without a profile path the write only leaves a note; the box appears when ReportError is
    // called.
    item.WriteEntry("LastActiveTemplate", "Template", "OstraD_Basic");
    EXPECT_EQ(item.GetErrorText().rfind("\n\n[LastActiveTemplate]\nTemplate= (", 0), 0u);
    item.ReportError();
  }
  EXPECT_EQ(prompt.shownIds(), std::vector<unsigned>{kMsgStartFailed});
}

}  // namespace
}  // namespace format
