// The document side of a format: header placeholders, block ids, describing and storing
// strings, previews with the templates' sample values, saving.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "DraloEnvironment.h"
#include "format/engine/DocFormat.h"
#include "format/engine/DocFormatHost.h"
#include "format/engine/FrtEngine.h"
#include "platform/fs/Path.h"
#include "platform/process/Clock.h"
#include "tools/testsupport/TestSupport.h"

namespace format {
namespace {

// Gives each test a fresh document bound to the basic template, with the prompts recorded by env_.
// The member order matters: host_, engine_ and document_ are each built on members declared above
// them.
class DocFormatTest : public ::testing::Test {
 protected:
  DocFormatTest() : host_(&env_.templates()), engine_(host_), document_(env_.profile(), env_.templates(), engine_) {
    document_.SetTemplate(env_.basicTemplate());
  }
  std::string Header(const std::string& key) {
    std::string value;
    EXPECT_EQ(document_.GetFileHeader(key, value), 1);
    return value;
  }

  test::DraloEnvironment env_;
  CDocFormatHost host_;
  FrtEngine engine_;
  CDocFormat document_;
  testsupport::TempDir dir_;
};

TEST_F(DocFormatTest, PlaceholdersStoreAndGive) {
  const struct {
    const char* key;
    const char* stored;
    const char* given;
  } cases[] = {{"#W", "Gon", "G"},        {"#P", "T", "T"},         {"&L", "0.5", "0.50000000"},
               {"&W", "2", "2.00000000"}, {"%N", "ROAD", "ROAD"},   {"@Dd", "-.---", "-.---"},
               {"@Df", "-", "-"},         {"@Ds", "none", "none"}};
  // What comes back is the document's own form, not always the stored text: "Gon" returns as "G"
  // and "0.5" with eight decimals, while the name and the default texts return unchanged.
  for (const auto& c : cases) {
    EXPECT_EQ(document_.SetFileHeader(c.key, c.stored), 1) << c.key;
    EXPECT_EQ(Header(c.key), c.given) << c.key;
  }
  EXPECT_TRUE(env_.prompt().shown().empty());
  std::string value;
  // Unknown keys answer 0 in both directions, and each of the two calls shows one message.
  EXPECT_EQ(document_.SetFileHeader("#X", "1"), 0);
  EXPECT_EQ(document_.GetFileHeader("&X", value), 0);
  ASSERT_EQ(env_.prompt().shown().size(), 2u);
  EXPECT_EQ(env_.prompt().shown()[1].text, "programming error in CDocFormat::SetFileHeader");
}

TEST_F(DocFormatTest, SaveWritesNameAndSwappedDefaultLines) {
  // 1797163200 is 20800 days of 86400 seconds plus 43200, so noon UTC: the local date is the same
  // in time zones less than twelve hours away. The fixed clock makes the @d: line predictable.
  platform::process::ManualClock clock(std::chrono::system_clock::from_time_t(1797163200));  // 2026-12-13
  platform::process::ScopedClock scoped(clock);
  ASSERT_EQ(document_.InitNew(), 1);
  // The two defaults differ on purpose, because the file carries them crossed: the text set under
  // @Dd is expected on the @Df line and the reverse.
  document_.SetFileHeader("@Dd", "F.FFF");
  document_.SetFileHeader("@Df", "I");
  // Just the last extension comes off, so the format is named job.old.
  const std::string path = dir_.path() + "/job.old.frt";
  ASSERT_TRUE(document_.Save(path));
  EXPECT_EQ(Header("%N"), "job.old");
  const std::string bytes = dir_.read("job.old.frt");
  for (const char* line : {"@i:OstraD\r\n", "@l:OstraD_Basic\r\n", "@a:Dralo\r\n", "@c:Solvar\r\n", "@v:1.00\r\n",
                           "%Njob.old\r\n", "@DdI\r\n", "@DfF.FFF\r\n", "@Ds----\r\n", "#WG\r\n", "#LM\r\n"})
    EXPECT_NE(bytes.find(line), std::string::npos) << line;
  EXPECT_NE(bytes.find("@d:Sunday, December 13, 2026\r\n"), std::string::npos);
}

// Save As "测试.frt": the file is named in UTF-8, the format inside in GBK; opened again
// the name comes back byte for byte, and a file renamed on disk names the format.
TEST_F(DocFormatTest, ChineseNamesCrossBetweenFileAndFormat) {
  const std::string gbkName = "\xB2\xE2\xCA\xD4";  // 测试
  ASSERT_EQ(document_.InitNew(), 1);
  const std::string path = dir_.path() + "/测量数据/测试.frt";
  std::filesystem::create_directories(dir_.path() + "/测量数据");
  ASSERT_TRUE(document_.Save(path));
  EXPECT_EQ(Header("%N"), gbkName);
  const std::string saved = dir_.read("测量数据/测试.frt");
  // The GBK bytes must be in the file and the UTF-8 ones nowhere, which catches a name written
  // without conversion.
  EXPECT_NE(saved.find("%N" + gbkName + "\r\n"), std::string::npos);
  EXPECT_EQ(saved.find("测试"), std::string::npos) << "UTF-8 bytes in the format's name";

  const struct {
    const char* file;     // a copy of the saved file under this name
    const char* name;     // the format's name after opening it (GBK)
  } opened[] = {
      {"测量数据/测试.frt", "\xB2\xE2\xCA\xD4"},
      {"测量数据/测量.frt", "\xB2\xE2\xC1\xBF"},
      {"测量数据/\xF0\x9F\x98\x80.frt", "\xB2\xE2\xCA\xD4"},  // no GBK name: the stored one stays
  };
  // Follows the steps of opening a file: Load gives the template's name, the template is looked up
  // and set, then LoadAndCheck reads the whole file. An ASSERT that fails in here leaves the
  // lambda, not the test, and needs it to return void.
  const auto open = [this](const std::string& file, CDocFormat& document) {
    std::string templateName;
    ASSERT_TRUE(document.Load(file, templateName));
    document.SetTemplate(env_.templates().FindTemplate(templateName));
    ASSERT_EQ(document.LoadAndCheck(file), 1);
  };
  for (const auto& c : opened) {
    SCOPED_TRACE(c.file);
    CDocFormat reopened(env_.profile(), env_.templates(), engine_);
    open(dir_.write(c.file, saved), reopened);
    std::string name;
    reopened.GetFileHeader("%N", name);
    EXPECT_EQ(name, c.name);
  }
  CDocFormat reopened(env_.profile(), env_.templates(), engine_);
  open(path, reopened);
  ASSERT_TRUE(reopened.Save(path));
  EXPECT_EQ(dir_.read("测量数据/测试.frt"), saved) << "saved again unchanged";
  // Opening the file whose name has no GBK form was silent too; saving under such a name is not,
  // as the next test shows.
  EXPECT_TRUE(env_.prompt().shown().empty());
}

TEST_F(DocFormatTest, SaveRefusesAFileNameGbkCannotHold) {
  ASSERT_EQ(document_.InitNew(), 1);
  // A known name set beforehand makes it visible if the refused Save had changed it.
  document_.SetFileHeader("%N", "JOB");
  const std::string path = dir_.path() + "/\xF0\x9F\x98\x80.frt";
  EXPECT_FALSE(document_.Save(path));
  EXPECT_EQ(document_.LastEngineCode(), kFrtInvalidName);
  ASSERT_EQ(env_.prompt().shown().size(), 1u);
  EXPECT_EQ(env_.prompt().shown()[0].stringId, 1113u);
  EXPECT_NE(env_.prompt().shown()[0].text.find("名无效"), std::string::npos) << env_.prompt().shown()[0].text;
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(Header("%N"), "JOB") << "the name is left as it was";
}

TEST_F(DocFormatTest, SaveFailureShowsEngineMessageAndItsOwnLine) {
  ASSERT_EQ(document_.InitNew(), 1);
  document_.SetFileHeader("@Ds", "two\nlines");
  EXPECT_FALSE(document_.Save(dir_.path() + "/job.frt"));
  ASSERT_EQ(env_.prompt().shown().size(), 1u);
  const auto message = env_.prompt().shown()[0];
  EXPECT_EQ(message.stringId, 1113u);
  EXPECT_NE(message.text.find("(行:20)"), std::string::npos) << message.text;
  EXPECT_FALSE(platform::fs::fileExists(dir_.path() + "/job.frt"));
}

// The id packs the parts in decimal: {1, 1, 10, 0} gives 11010000 plus a number counted from 1
// among strings of the same kind, so a and b end in 001 and 002. The application string takes its
// application number instead, 13000000 + 103, and the begin string keeps 0.
TEST_F(DocFormatTest, BlockIdsInListOrder) {
  FrtFormat& format = *document_.GetFormat();
  FrtFormatString* a = nullptr;
  FrtFormatString* b = nullptr;
  FrtFormatString* application = nullptr;
  FrtFormatString* begin = nullptr;
  format.NewString(&a, {1, 1, 10, 0});
  format.NewString(&b, {1, 1, 10, 0});
  format.NewString(&application, {1, 3, 0, 0});
  application->AddApplication(103);
  format.NewString(&begin, {2, 4, 0, 0});
  // List order decides that a is numbered before b. The application had to be added earlier,
  // because its number goes into the id.
  for (std::size_t i = 0; i < format.StringCount(); ++i) document_.AssignBlockId(*format.StringAt(i));
  EXPECT_EQ(a->BlockId(), 11010001u);
  EXPECT_EQ(b->BlockId(), 11010002u);
  EXPECT_EQ(application->BlockId(), 13000103u);
  EXPECT_EQ(begin->BlockId(), 24000000u);
  int number = 0;
  EXPECT_TRUE(CDocFormat::IsApplicationId(13000103, number));
  EXPECT_EQ(number, 103);
  EXPECT_FALSE(CDocFormat::IsApplicationId(11010001, number));
}

TEST_F(DocFormatTest, AddAndDescribeStrings) {
  // The unit kind and value type come from the pool (code 31: length, floating point),
  // whatever the group says.
  ASSERT_EQ(document_.AddFormatString(11010001, "%12.3lf %-8.5s", "120000031" "000000002", "101102", nullptr), 1);
  std::string text, codes, applications;
  ASSERT_EQ(document_.DescribeFormatString(11010001, text, codes, applications, nullptr), 1);
  EXPECT_EQ(text, "%12.3lf %-8.5s");
  // A code reads flags, unit, unit kind, value type, variable code: 1 20 0 00 031 went in and 1 20
  // 2 09 031 comes out. In the same way 000000002 became 000011002.
  EXPECT_EQ(codes, "120209031000011002");
  EXPECT_EQ(applications, "101102");

  ASSERT_EQ(document_.AddFormatString(13000103, "Area", "", "", nullptr), 1);
  ASSERT_EQ(document_.DescribeFormatString(13000103, text, codes, applications, nullptr), 1);
  EXPECT_EQ(text, "Area");
  // Application 103 came in through the id and is found on the string itself, while the list of
  // applications stays empty.
  EXPECT_EQ(applications, "");
  EXPECT_TRUE(document_.GetFormat()->StringAt(1)->HasApplication(103));

  // Clearing keeps the string, empty.
  ASSERT_EQ(document_.AddFormatString(11010001, "", "", "", nullptr), 1);
  ASSERT_EQ(document_.DescribeFormatString(11010001, text, codes, applications, nullptr), 1);
  EXPECT_EQ(text + codes + applications, "");
  // An id that was never added gives 0, unlike the cleared one above, which is still found.
  EXPECT_EQ(document_.DescribeFormatString(11010002, text, codes, applications, nullptr), 0);
}

TEST_F(DocFormatTest, AddStopsWhenTheListIsFull) {
  // Reserving one place makes the second add fail, with a 0 result and a single prompt.
  document_.GetFormat()->ReserveList(1);
  ASSERT_EQ(document_.AddFormatString(11010001, "a", "", "", nullptr), 1);
  EXPECT_EQ(document_.AddFormatString(11010002, "b", "", "", nullptr), 0);
  ASSERT_EQ(env_.prompt().shownIds(), std::vector<unsigned>{1116});
}

TEST_F(DocFormatTest, PreviewsWithSampleValues) {
  // The length scale applies where the code's first digit, the flags, is 1: 5123.4567 * 2 =
  // 10246.9134, shown as 10246.9 although that is wider than 5. With flags 0 the same variable
  // stays 5123.46, padded to ten characters.
  document_.SetFileHeader("&L", "2.0");
  const struct {
    const char* text;
    const char* codes;
    const char* expected;
  } cases[] = {
      // Code 12, floating point, length, sample 5123.4567, scaled by 2.
      {"%5.1f", "100209012", "10246.9"},
      {"%10.2f", "000209012", "   5123.46"},
      {"%-8.5s|", "000011002", "A1001   |"},
      {"%6.0f", "000004001", "     1"},
      {"%.1s", "000012007", "F"},
      // A code the pool does not hold and a text for a number take the default texts.
      {"[%d]", "000004998", "[0000000000000000]"},
      {"[%d]", "000011002", "[0000000000000000]"},
      // More conversions than variables: the engine's message instead of a text.
      {"%d %d", "000004001", "\xb6\xd4\xcf\xf3\xc3\xbb\xd5\xd2\xb5\xbd\xa1\xa3"},
  };
  for (const auto& c : cases) EXPECT_EQ(document_.ParseFormatString(c.text, c.codes), c.expected) << c.text;
}

TEST_F(DocFormatTest, EachDocumentPreviewsWithItsOwnScalesAndDefaults) {
  // The second document binds the shared engine last; the first must still preview with
  // its own settings, and so on in turn.
  CDocFormat feet(env_.profile(), env_.templates(), engine_);
  document_.SetFileHeader("#L", "M");
  document_.SetFileHeader("&L", "2.0");
  document_.SetFileHeader("@Df", "-");
  feet.SetFileHeader("#L", "F");
  feet.SetFileHeader("&L", "3.0");
  feet.SetFileHeader("@Df", "n/a");
  // Scale 2 gives 10246.9 and scale 3 gives 15370.4, from 5123.4567 * 3 = 15370.3701. The last
  // case repeats the first, so settings left over from feet would show.
  const struct {
    CDocFormat* document;
    const char* text;
    const char* codes;
    const char* expected;
  } cases[] = {
      {&document_, "%5.1f", "100209012", "10246.9"}, {&feet, "%5.1f", "100209012", "15370.4"},
      {&document_, "[%d]", "000004998", "[-]"},      {&feet, "[%d]", "000004998", "[n/a]"},
      {&document_, "%5.1f", "100209012", "10246.9"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.document->ParseFormatString(c.text, c.codes), c.expected) << c.document->GetUnit(kFrtLength);
}

// The worked example: value type 9, unit kind 2, sample 12.34, length scale 2.0, flags 1.
TEST(DocFormatPreview, WorkedExample) {
  // The folders must be written before the profile and the templates load from them. No template
  // is set on the document, as the preview works from the variable pool alone.
  test::DraloSuiteFolders folders;
  folders.writeProfile(test::shippedProfile());
  folders.writeTemplates(test::replaceLine(test::shippedTemplates(), "Default7=5123.4567", "Default7=12.34"));
  platform::prompt::ScriptedPrompt prompt;
  CIniFile reader;
  CDraloProfile profile(reader);
  ASSERT_TRUE(profile.Load());
  CFormatTemplateManager templates(reader);
  ASSERT_TRUE(templates.Load());
  CDocFormatHost host(&templates);
  FrtEngine engine(host);
  CDocFormat document(profile, templates, engine);
  document.SetFileHeader("&L", "2.0");
  // 12.34 * 2 = 24.68, rounded to 24.7 and right-aligned in five characters, which gives the
  // leading space.
  EXPECT_EQ(document.ParseFormatString("%5.1f", "100209012"), " 24.7");
}

// Converting a double outside the target's range is undefined in C++, so the cast clamps to the
// nearest limit and gives 0 for NaN. In range it drops the fraction towards zero, so -12.9 becomes
// -12.
TEST(DocFormatHostValues, IntegersSaturate) {
  EXPECT_EQ(SaturatedCast<std::int16_t>(1e9), std::numeric_limits<std::int16_t>::max());
  EXPECT_EQ(SaturatedCast<std::int16_t>(-1e9), std::numeric_limits<std::int16_t>::min());
  EXPECT_EQ(SaturatedCast<std::uint16_t>(-5.0), 0);
  EXPECT_EQ(SaturatedCast<std::uint32_t>(1e300), std::numeric_limits<std::uint32_t>::max());
  EXPECT_EQ(SaturatedCast<std::int32_t>(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(SaturatedCast<std::int32_t>(-12.9), -12);
}

}  // namespace
}  // namespace format
