/*
 * Pins down the message texts that the library's exceptions compose from a kind or id and the
 * names they are given. Two tables drive the object and template exceptions, one row per message;
 * single tests cover the converter and database exceptions and the reporting of a text to the
 * user. Texts are compared whole, so wording, blanks, line breaks and full-width marks are part of
 * what must stay the same.
 */
#include "ModelFixture.h"

namespace {

using kdrtest::utf8;

// kind picks the noun put into the message and id picks the sentence; name is inserted as given
// and may be empty.
struct ObjectMessageCase {
  unsigned kind;
  unsigned id;
  const char* name;
  const char* message;  // UTF-8
};

class ObjectMessageTest : public ::testing::TestWithParam<ObjectMessageCase> {};

TEST_P(ObjectMessageTest, ComposesTheLibraryText) {
  const auto& c = GetParam();
  CCLObjectException error(c.kind, c.id, c.name);
  EXPECT_EQ(error.GetID(), static_cast<int>(c.id));
  // The expected texts are UTF-8, so the exception's text is converted before the comparison.
  EXPECT_EQ(utf8(error.GetText()), c.message);
}

// Kind 1 reads "codelist", 2 "Layer", 3 "Code", 4 "attribute" and 5 "Info."; kind 0 has no noun,
// so id 100 then starts with the blank that would follow it. Id 300 passes the name through as the
// whole message, and the unknown id 999 gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    EveryId, ObjectMessageTest,
    ::testing::Values(
        ObjectMessageCase{2, 100, "Roads", "Layer Roads is exist\nPlease select an other."},
        ObjectMessageCase{0, 100, "Roads", " Roads is exist\nPlease select an other."},
        ObjectMessageCase{1, 101, "a;b", "codelist a;b invalidation.\nPlease select an other."},
        ObjectMessageCase{3, 110, "1001", "Code 1001 is not exist。\nPlease select an other."},
        ObjectMessageCase{4, 120, "H", "Not enough memory for create attribute H.\nTry again after select a application."},
        ObjectMessageCase{5, 130, "I", "Not enough memory for create Info. I.\nTry again after select a application."},
        ObjectMessageCase{2, 140, "L", "Fail to update Layer L.\nTry again after select a application."},
        ObjectMessageCase{1, 150, "", "Fail to delete codelist.\nTry again after select a application."},
        ObjectMessageCase{1, 160, "", "Fail to open codelist 。"},
        ObjectMessageCase{1, 170, "Roads", "Fail to save codelist Roads。\nSave an other one"},
        ObjectMessageCase{0, 180, "", "An error encountered in database."},
        ObjectMessageCase{1, 190, "", "Software error.\nTry again after select a application."},
        ObjectMessageCase{3, 200, "x", "Can't add Code. Reach the maximum\n"},
        ObjectMessageCase{1, 210, "/p", "Open code block: /p can't be found.\nPlease define the effective path"},
        ObjectMessageCase{1, 220, "R", "Code block name R is different with the file's name.\nPlease rename."},
        ObjectMessageCase{1, 230, "R", "Code block R is registered in the database.\nRename or delete the exist code block."},
        ObjectMessageCase{1, 240, "f", "Codelist template ID in file f not found. \nOpen codelist with full information."},
        ObjectMessageCase{1, 300, "some text", "some text"},
        ObjectMessageCase{1, 310, "a.xyz", "Unknow file type: a.xyz"},
        ObjectMessageCase{0, 320, "a.crf", "Fail to save the file a.crf\nMaybe file is read-only or locked by another application."},
        ObjectMessageCase{1, 999, "x", ""}));

// a and b are the first two texts handed to the exception; the test itself supplies the other two.
struct TemplateMessageCase {
  int kind;
  const char* a;
  const char* b;
  const char* message;
};

class TemplateMessageTest : public ::testing::TestWithParam<TemplateMessageCase> {};

TEST_P(TemplateMessageTest, ComposesTheLibraryTextAndKeepsIdMinusOne) {
  const auto& c = GetParam();
  // "c" and "d" turn up in no expected message, so they show that the last two arguments stay out
  // of the text.
  CCLTemplateException error(c.kind, c.a, c.b, "c", "d");
  // The kind is not reported as the id: whatever the row, the id is -1, as number and as text.
  EXPECT_EQ(error.GetID(), -1);
  EXPECT_EQ(error.GetIDText(), "-1");
  EXPECT_EQ(utf8(error.GetText()), c.message);
}

// Kind 1 uses both texts, the version found and the one supported. Kinds 2 to 6 show a alone, with
// 2 to 5 sharing one wording, and the unknown kind 7 gives an empty text.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, TemplateMessageTest,
    ::testing::Values(
        TemplateMessageCase{1, "2", "1.xx", "The 2 version template file is not support. Support1.xx。\nPlease check your installing"},
        TemplateMessageCase{2, "/t/KDR.tpl", "", "The /t/KDR.tpl template file is different!\nPlease check your installing"},
        TemplateMessageCase{3, "p", "", "The p template file is different!\nPlease check your installing"},
        TemplateMessageCase{4, "p", "", "The p template file is different!\nPlease check your installing"},
        TemplateMessageCase{5, "p", "", "The p template file is different!\nPlease check your installing"},
        TemplateMessageCase{6, "p", "", "The p template file can't be found.\nPlease check your installing"},
        TemplateMessageCase{7, "p", "", ""}));

TEST(ConverterMessageTest, AddsTheFileHintOnlyWithAFile) {
  // An empty fourth argument drops the whole hint line, including the line break before it.
  CCLConverterException bare(5, "a.cde", "b.crf", "");
  EXPECT_EQ(utf8(bare.GetText()), " Could not convert  a.cde \n to b.crf.");
  CCLConverterException withFile(5, "a.cde", "b.crf", "err.txt");
  // The colon before the file name is the full-width one; an ASCII colon would not match.
  EXPECT_EQ(utf8(withFile.GetText()), " Could not convert  a.cde \n to b.crf.\nPlease check the file： err.txt");
  EXPECT_EQ(withFile.GetID(), 5);
}

TEST(ExceptionReportTest, ShowsTheTextWithTheLibraryCaptionAndTheErrorIcon) {
  // Made before ReportError, so that the message box is recorded here instead of waiting for a
  // user.
  platform::prompt::ScriptedPrompt prompt;
  CCLObjectException error(2, 100, "Roads");
  EXPECT_EQ(error.ReportError(), 1);
  const auto shown = prompt.shown();
  // ASSERT ends the test when nothing was shown; the checks below would otherwise read past an
  // empty vector.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Kdr");
  EXPECT_EQ(shown[0].icon, platform::prompt::Icon::Error);
  EXPECT_EQ(shown[0].buttons(), platform::prompt::Buttons::Ok);
  EXPECT_EQ(shown[0].text, "Layer Roads is exist\nPlease select an other.");
}

// The checks run on a copy, because an exception may be copied when it is thrown or caught by
// value and must not lose its id or its two names on the way.
TEST(DBExceptionTest, KeepsItsStorageAndFunctionNames) {
  CCLDBException error(3346, "", "Corvex Vendb", "TRN_Find");
  CCLDBException copy(error);
  EXPECT_EQ(copy.GetID(), 3346);
  EXPECT_EQ(copy.GetExtra1(), "Corvex Vendb");
  EXPECT_EQ(copy.GetExtra2(), "TRN_Find");
}

}  // namespace
