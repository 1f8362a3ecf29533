// The variable edit model: canonical specifications in both directions, refused forms,
// variable codes and the rewriting of the stored text.

#include <gtest/gtest.h>

#include <string>

#include "DraloEnvironment.h"
#include "format/engine/DraloEditVar.h"

namespace format {
namespace {

struct ConversionCase {
  const char* text;
  const char* code;  // flags, unit, unit kind, value type, variable code
  bool isExport;
  bool ok;
};

// Pool codes of the shipped templates: 1 integer (Type 4), 2 text (11), 7 character (12),
// 31 floating point (9).
const ConversionCase kConversionCases[] = {
    {"%12.3lf", "120209031", true, true},
    {"%#+-012.3lf", "120209031", true, true},
    {"%-+12.3lf", "120209031", true, false},  // flags out of order
    {"%12lf", "120209031", true, false},      // no precision part
    {"%12.3f", "120209031", true, false},     // type 9 writes "lf"
    {"%0012.3lf", "120209031", true, false},  // zero flag twice
    {"%6.0f", "000004001", true, true},
    {"%+-06.0f", "000004001", true, true},
    {"%6.1f", "000004001", true, false},  // integers always have precision 0
    {"%6.0d", "000004001", true, false},
    {"%-8.5s", "000011002", true, true},
    {"%08.5s", "000011002", true, true},
    {"%-1.1s", "000012007", true, true},
    {"%1.2s", "000012007", true, false},  // characters always have precision 1
    {"%.3lf", "120209031", true, true},
    {"%*20lf", "120209031", false, true},
    {"%21lf", "120209031", false, false},  // input width above 20
    {"%d", "000004001", false, true},
    {"%*5d", "000004001", false, true},
    {"%5.2d", "000004001", false, false},  // input carries no precision
    {"%s", "000011002", false, true},
    {"%c", "000012007", false, true},
    {"%f", "120209031", false, false},  // type 9 reads "lf"
    {"%12.3lf", "000209998", true, false},  // no pool variable
    {"no conversion", "000004001", true, false},
};

class EditVarConversions : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(EditVarConversions, OnlyCanonicalFormsParse) {
  test::DraloEnvironment env;
  ASSERT_TRUE(env.loaded());
  const ConversionCase& c = GetParam();
  std::string text = std::string("<") + c.text + ">";
  std::string codes = c.code;
  bool ok = !c.ok;
  CDraloEditVar variable(env.templates(), env.profile(), text, codes, &ok, c.isExport);
  EXPECT_EQ(ok, c.ok);
  EXPECT_TRUE(codes.empty());
  if (!c.ok) return;
  EXPECT_EQ(variable.BuildConversionSpec(), c.text);
  EXPECT_EQ(text, "<\x01" + variable.GetName() + "\x02>");
}

INSTANTIATE_TEST_SUITE_P(Shipped, EditVarConversions, ::testing::ValuesIn(kConversionCases));

class EditVarTest : public ::testing::Test {
 protected:
  test::DraloEnvironment env_;
};

TEST_F(EditVarTest, FloatSettingsWriteInTableOrder) {
  CDraloEditVar variable(env_.templates(), env_.profile(), 12, true);
  variable.m_nAlign = 1;
  variable.m_nFillCharacter = 0;
  variable.m_nLength = 10;
  variable.m_nPrecision = 3;
  variable.m_nRepresentation = 0;
  // Code 12 is of Type 9.
  EXPECT_EQ(variable.BuildConversionSpec(), "%-010.3lf");

  std::string text = "%-010.3lf", codes = variable.BuildVariableCode();
  bool ok = false;
  CDraloEditVar read(env_.templates(), env_.profile(), text, codes, &ok, true);
  ASSERT_TRUE(ok);
  EXPECT_EQ(read.m_nAlign, 1);
  EXPECT_EQ(read.m_nFillCharacter, 0);
  EXPECT_EQ(read.m_nLength, 10);
  EXPECT_EQ(read.m_nPrecision, 3);
}

TEST_F(EditVarTest, DefaultsOfNewVariables) {
  const struct {
    int code;
    bool isExport;
    const char* expected;
  } cases[] = {{31, true, "%12.3lf"}, {1, true, "%6.0f"}, {2, true, "%-8s"}, {7, true, "%1.1s"},
               {1, false, "%d"},      {31, false, "%lf"}, {7, false, "%1c"}, {998, true, ""}};
  for (const auto& c : cases)
    EXPECT_EQ(CDraloEditVar(env_.templates(), env_.profile(), c.code, c.isExport).BuildConversionSpec(), c.expected)
        << c.code;
}

TEST_F(EditVarTest, InputIntegerOfType5WritesLu) {
  // The pool has no Type 5 variable: one is read with a template of its own.
  test::DraloSuiteFolders folders;
  folders.writeProfile(test::shippedProfile());
  folders.writeTemplates(test::replaceLine(test::shippedTemplates(), "Type1=4", "Type1=5"));
  platform::prompt::ScriptedPrompt prompt;
  CIniFile reader;
  CDraloProfile profile(reader);
  ASSERT_TRUE(profile.Load());
  CFormatTemplateManager templates(reader);
  ASSERT_TRUE(templates.Load());
  CDraloEditVar variable(templates, profile, 1, false);
  variable.m_nSuppressAssignment = 1;
  variable.m_nLength = 7;
  EXPECT_EQ(variable.BuildConversionSpec(), "%*7lu");
}

TEST_F(EditVarTest, CodesReadAndWritten) {
  const struct {
    const char* code;
    int unitCode;
    int flags[3];
    const char* rebuilt;
  } cases[] = {
      {"500109021", 12, {1, 0, 1}, "512109021"},  // angle variables without unit take 12
      {"000109953", 12, {0, 0, 0}, "012109953"},
      {"120209031", 20, {1, 0, 0}, "120209031"},
      {"3000", 0, {1, 1, 0}, ""},  // a short last group: code 0 has no pool variable
  };
  for (const auto& c : cases) {
    std::string text = "%lf", codes = c.code;
    bool ok = false;
    CDraloEditVar variable(env_.templates(), env_.profile(), text, codes, &ok, false);
    if (!*c.rebuilt) {
      EXPECT_FALSE(ok);
      continue;
    }
    EXPECT_EQ(variable.m_nUnitCode, c.unitCode) << c.code;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(variable.GetFlags()->GetAt(i).value, c.flags[i]) << c.code << " " << i;
    EXPECT_EQ(variable.BuildVariableCode(), c.rebuilt);
  }
}

// A flag value of 10 or more, or a unit code of 100 or more, would not fit its digits.
TEST(EditVarCodes, CodesThatWouldNotFitNineDigitsAreRefused) {
  test::DraloSuiteFolders folders;
  std::string profileText = test::shippedProfile();
  profileText = test::insertLineAfter(profileText, "Valid3=1", "Valid4=1");
  profileText = test::insertLineAfter(profileText, "Valid3=1", "Value4=0");
  profileText = test::insertLineAfter(profileText, "Valid3=1", "Flag4=Fourth");
  folders.writeProfile(profileText);
  folders.writeTemplates(test::shippedTemplates());
  platform::prompt::ScriptedPrompt prompt;
  CIniFile reader;
  CDraloProfile profile(reader);
  ASSERT_TRUE(profile.Load());
  CFormatTemplateManager templates(reader);
  ASSERT_TRUE(templates.Load());

  CDraloEditVar variable(templates, profile, 31, true);
  ASSERT_EQ(variable.GetFlags()->GetCount(), 4);
  variable.m_nUnitCode = 99;
  variable.GetFlags()->SetFromByte(9);
  EXPECT_EQ(variable.BuildVariableCode(), "999209031");
  variable.GetFlags()->SetFromByte(10);
  EXPECT_EQ(variable.BuildVariableCode(), "");
  variable.GetFlags()->SetFromByte(1);
  variable.m_nUnitCode = 100;
  EXPECT_EQ(variable.BuildVariableCode(), "");
}

TEST(FindConversionSpec, PercentRuns) {
  const struct {
    const char* text;
    std::size_t start;
    std::size_t end;
  } cases[] = {{"a%5.1fb", 1, 5}, {"%%5.1f", 0, 0}, {"%%%5d", 2, 4}, {"x%%%%s%s", 6, 7}, {"%5.1", 0, 0}};
  for (const auto& c : cases) {
    std::size_t start = 0, end = 0;
    const bool found = FindConversionSpec(c.text, start, end);
    EXPECT_EQ(found, c.end != 0) << c.text;
    if (found) {
      EXPECT_EQ(start, c.start) << c.text;
      EXPECT_EQ(end, c.end) << c.text;
    }
  }
}

}  // namespace
}  // namespace format
