/*
 * Works the table of remembered messages without any dialog: records are registered or updated
 * under a key, looked up, listed by level, suppressed together and written to the profile. Each
 * test fills a table object of its own, so records reach it only through its own calls or the
 * profile file. Where the file matters, it is written before registering or read back after an
 * update.
 */
#include "Nvx/Dll/NvxMessageBoxTable.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/tests/MessageBoxProfileFixture.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answers 6 (yes) and 7 (no) belong to this box; 1 and 2 belong to the OK/Cancel box below.
constexpr UINT kYesNo = 0x4;
constexpr UINT kOkCancel = 0x1;

// Fields not set here keep the record's defaults; tests that need bDoNotPrompt set it themselves.
NVX_PERSISTENT_MSG record(UINT type, int answer) {
  NVX_PERSISTENT_MSG msg;
  msg.nType = type;
  msg.nDefaultAnswer = answer;
  return msg;
}

using NvxMessageBoxTableTest = MessageBoxProfileFixture;

// Both 0 and -1 are refused. The update asks for writing with TRUE, so the empty profile shows
// that the refusal comes before the write.
TEST_F(NvxMessageBoxTableTest, RecordsWithoutAPositiveAnswerAreRefused) {
  CNvxMessageBoxSettingsLookupTable table;
  EXPECT_FALSE(table.AddMessage("App/Msg", record(kOkCancel, 0)));
  EXPECT_FALSE(table.UpdateMessage("App/Msg", record(kOkCancel, -1), TRUE));
  EXPECT_EQ(0, table.GetSize());
  EXPECT_EQ("", scratch.read("Nvx220.INI"));
}

// The last argument decides about the file: TRUE writes the section at once, FALSE changes the
// table alone, which is why App/Other has no 6 in the profile.
TEST_F(NvxMessageBoxTableTest, UpdateWritesTheSectionOfTheKey) {
  CNvxMessageBoxSettingsLookupTable table;
  NVX_PERSISTENT_MSG msg = record(kYesNo, 7);
  msg.bDoNotPrompt = TRUE;
  ASSERT_TRUE(table.UpdateMessage(" \\App\\Group\\Msg\\ ", msg, TRUE));
  EXPECT_EQ("1\n", crudini("@NvxMessageBox/App/Group/Msg/", "DoNotPromptInFuture"));
  EXPECT_EQ("7\n", crudini("@NvxMessageBox/App/Group/Msg/", "defaultvalue"));
  NVX_PERSISTENT_MSG found;
  ASSERT_TRUE(table.LookUpMessage("App/Group/Msg", found));
  EXPECT_EQ(7, found.nDefaultAnswer);
  ASSERT_TRUE(table.UpdateMessage("App/Other", record(kYesNo, 6), FALSE));
  EXPECT_NE("6\n", crudini("@NvxMessageBox/App/Other/", "defaultvalue"));
}

// Registering lets the profile override the record, but each value by its own rule: any non-zero
// DoNotPromptInFuture suppresses, while an answer the box can't give falls back to the record's
// own. So 99 leaves 6, still suppressed.
TEST_F(NvxMessageBoxTableTest, RegisteringTakesOnlyTheProfilesAnswersTheBoxCanGive) {
  struct Case {
    const char* name;
    UINT type;
    const char* doNotPrompt;
    const char* answer;
    bool suppressed;
    int expectedAnswer;
  };
  // A 2 is refused although OK/Cancel has that button, since cancel is never taken over from the
  // profile. 103 passes only when the type has the to-all bit.
  const Case cases[] = {
      {"remembered no", kYesNo, "1", "7", true, 6 + 1},
      {"hand-edited 99", kYesNo, "1", "99", true, 6},
      {"OK on a yes/no box", kYesNo, "1", "1", true, 6},
      {"cancel never remembered", kOkCancel, "1", "2", true, 1},
      {"zero and below", kYesNo, "0", "-5", false, 6},
      {"no to all needs the to-all buttons", kYesNo, "2", "103", true, 6},
      {"no to all on a to-all box", kYesNo | 0x10000000, "2", "103", true, 103},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scratch.write("Nvx220.INI", std::string("[@NvxMessageBox/App/Msg/]\r\nDoNotPromptInFuture=") + c.doNotPrompt +
                                    "\r\ndefaultvalue=" + c.answer + "\r\n");
    // A new table for each case, because all of them use the same key.
    CNvxMessageBoxSettingsLookupTable table;
    // Gives OK/Cancel the default 1 and the yes/no types 6, since 0x4 & 0x1 is 0.
    ASSERT_TRUE(table.AddMessage("App/Msg", record(c.type, c.type & kOkCancel ? 1 : 6)));
    NVX_PERSISTENT_MSG found;
    ASSERT_TRUE(table.LookUpMessage("@NvxMessageBox/App/Msg/", found));
    EXPECT_EQ(c.suppressed, found.bDoNotPrompt != FALSE);
    EXPECT_EQ(c.expectedAnswer, found.nDefaultAnswer);
  }
}

TEST_F(NvxMessageBoxTableTest, ListsKeysAndNextLevelsInKeyOrder) {
  CNvxMessageBoxSettingsLookupTable table;
  // Deliberately not in key order, so that the sorted lists below can't come from the order of
  // insertion. The five-level key is accepted here too.
  for (const char* key : {"Mirel/Import/Overwrite", "Mirel/Import/Skip", "Mirel/Export/Ask", "Kdr/Save", "A/B/C/D/E"})
    ASSERT_TRUE(table.UpdateMessage(key, record(kYesNo, 6), FALSE));
  std::vector<CString> keys;
  EXPECT_EQ(3, table.GetMessageKeys(keys, "Mirel"));
  EXPECT_EQ((std::vector<CString>{"@NvxMessageBox/Mirel/Export/Ask/", "@NvxMessageBox/Mirel/Import/Overwrite/",
                                  "@NvxMessageBox/Mirel/Import/Skip/"}),
            keys);
  std::vector<CString> levels;
  // An empty key asks for the first levels. Mirel appears once although three messages lie under
  // it.
  EXPECT_EQ(3, table.GetMessageSubKeys(levels, "", FALSE));
  EXPECT_EQ((std::vector<CString>{"A", "Kdr", "Mirel"}), levels);
  // The list is replaced, not added to: the three levels found before are gone.
  EXPECT_EQ(2, table.GetMessageSubKeys(levels, "Mirel", FALSE));
  EXPECT_EQ((std::vector<CString>{"Export", "Import"}), levels);
  EXPECT_EQ(1, table.GetMessageSubKeys(levels, "A/B/C/D", FALSE));
  EXPECT_EQ((std::vector<CString>{"E"}), levels);
  std::vector<NVX_PERSISTENT_MSG> msgs;
  EXPECT_EQ(5, table.GetMessages(msgs, ""));

  NVX_PERSISTENT_MSG held = record(kYesNo, 7);
  held.bDoNotPrompt = TRUE;
  ASSERT_TRUE(table.UpdateMessage("Kdr/Save", held, FALSE));
  table.HoldOrgValues();
  // With TRUE just Kdr is listed, the one level holding a record that was suppressed when
  // HoldOrgValues ran.
  EXPECT_EQ(1, table.GetMessageSubKeys(levels, "", TRUE));
  EXPECT_EQ((std::vector<CString>{"Kdr"}), levels);
}

// Suppressing all turns the OK/Cancel box's 2 into 1 and keeps the yes/no box's 7. The third
// record holds 1, which yes/no can't give, so it goes on prompting.
TEST_F(NvxMessageBoxTableTest, SuppressingAllNeverGivesABoxAnAnswerItHasNot) {
  CNvxMessageBoxSettingsLookupTable table;
  ASSERT_TRUE(table.UpdateMessage("App/Ok", record(kOkCancel, 2), FALSE));
  ASSERT_TRUE(table.UpdateMessage("App/YesNo", record(kYesNo, 7), FALSE));
  ASSERT_TRUE(table.UpdateMessage("App/YesNoFresh", record(kYesNo, 1), FALSE));  // the record's own default
  table.DoNotPromptInFutureAllMessages(TRUE);
  struct Case {
    const char* key;
    bool suppressed;
    int answer;
  };
  const Case cases[] = {{"App/Ok", true, 1}, {"App/YesNo", true, 7}, {"App/YesNoFresh", false, 1}};
  for (const Case& c : cases) {
    NVX_PERSISTENT_MSG found;
    ASSERT_TRUE(table.LookUpMessage(c.key, found));
    EXPECT_EQ(c.suppressed, found.bDoNotPrompt != FALSE) << c.key;
    EXPECT_EQ(c.answer, found.nDefaultAnswer) << c.key;
  }
  // Counts and writes all three records, the unsuppressed one with a 0.
  EXPECT_EQ(3, table.WriteIniFile());
  EXPECT_EQ("1\n", crudini("@NvxMessageBox/App/YesNo/", "DoNotPromptInFuture"));
  EXPECT_EQ("7\n", crudini("@NvxMessageBox/App/YesNo/", "defaultvalue"));
  EXPECT_EQ("0\n", crudini("@NvxMessageBox/App/YesNoFresh/", "DoNotPromptInFuture"));
  table.DoNotPromptInFutureAllMessages(FALSE);
  NVX_PERSISTENT_MSG found;
  ASSERT_TRUE(table.LookUpMessage("App/YesNo", found));
  EXPECT_FALSE(found.bDoNotPrompt);
}

}  // namespace
