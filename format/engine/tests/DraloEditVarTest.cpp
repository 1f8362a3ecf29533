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
    {"%12lf", "120209031", true, true},       // no precision part: precision unset
    {"%12.lf", "120209031", true, false},     // a point without precision digits
    {"%-8s", "000011002", true, true},
    {"%-8.s", "000011002", true, false},
    {"%08s", "000011002", true, true},
    {"%0s", "000011002", true, true},  // zero fill without width
    {"%6f", "000004001", true, false},   // integers always have a precision part
    {"%1s", "000012007", true, false},   // characters too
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

// What a variable read back from its own specification and code must have kept.
void ExpectSameSettings(const CDraloEditVar& read, const CDraloEditVar& built) {
  EXPECT_EQ(read.BuildConversionSpec(), built.BuildConversionSpec());
  EXPECT_EQ(read.BuildVariableCode(), built.BuildVariableCode());
  EXPECT_EQ(read.m_nDataType, built.m_nDataType);
  const bool output = built.m_bExport;
  const int type = built.m_nDataType;
  if (output && (type == 2 || type == 3)) EXPECT_EQ(read.m_nPrecision < 0, built.m_nPrecision < 0);
  if (output && (type == 2 || type == 3) && built.m_nPrecision >= 0) EXPECT_EQ(read.m_nPrecision, built.m_nPrecision);
  EXPECT_EQ(read.m_nLength > 0 ? read.m_nLength : 0, built.m_nLength > 0 ? built.m_nLength : 0);
}

// Builds a new variable of code with the profile's defaults and reads its specification
// back, as saving a format and opening it again does.
void ExpectDefaultsParseBack(const CFormatTemplateManager& templates, const CDraloProfile& profile, int code,
                             bool isExport) {
  const CDraloEditVar built(templates, profile, code, isExport);
  std::string text = "<" + built.BuildConversionSpec() + ">";
  std::string codes = built.BuildVariableCode();
  ASSERT_EQ(codes.size(), CDraloEditVar::kCodeLength);
  bool ok = false;
  const CDraloEditVar read(templates, profile, text, codes, &ok, isExport);
  EXPECT_TRUE(ok) << built.BuildConversionSpec();
  EXPECT_EQ(text, "<\x01" + built.GetName() + "\x02>");
  ExpectSameSettings(read, built);
}

TEST_F(EditVarTest, DefaultsOfNewVariables) {
  const struct {
    int code;
    bool isExport;
    const char* expected;
  } cases[] = {{31, true, "%12.3lf"}, {1, true, "%6.0f"}, {2, true, "%-8s"}, {7, true, "%1.1s"},
               {1, false, "%d"},      {31, false, "%lf"}, {7, false, "%1c"}, {998, true, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(CDraloEditVar(env_.templates(), env_.profile(), c.code, c.isExport).BuildConversionSpec(), c.expected);
    if (*c.expected) ExpectDefaultsParseBack(env_.templates(), env_.profile(), c.code, c.isExport);
  }
}

// Every conversion default of the shipped profile, for every pool variable type in both
// directions, builds a specification that reads back to the same settings.
TEST(EditVarShippedDefaults, EveryDefaultParsesBack) {
  for (int type = 1; type <= 12; ++type) {
    SCOPED_TRACE("Type " + std::to_string(type));
    test::DraloEnvironment env(test::shippedProfile(), test::replaceLine(test::shippedTemplates(), "Type1=4",
                                                                          "Type1=" + std::to_string(type)));
    ASSERT_TRUE(env.loaded());
    ASSERT_EQ(env.templates().FindPoolVariable(1)->GetType(), type);
    for (const bool isExport : {true, false}) ExpectDefaultsParseBack(env.templates(), env.profile(), 1, isExport);
  }
}

// Profiles a user may set: any precision, no width, zero fill without width.
TEST(EditVarProfileDefaults, SettingsTheProfileAllowsParseBack) {
  const struct {
    const char* section;
    const char* line;
    const char* replacement;
  } cases[] = {
      {"float without precision", "Precision=3", "Precision=-1"},
      {"float precision far below zero", "Precision=3", "Precision=-7"},
      {"string with precision", "Precision=-1", "Precision=5"},
      {"string without width", "Length=8", "Length=0"},
      {"float width unset", "Length=12", "Length=-1"},
      {"string zero fill", "FillCharacter=1", "FillCharacter=0"},  // the string section comes first
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    const std::string profileText = test::replaceLine(test::shippedProfile(), c.line, c.replacement);
    ASSERT_NE(profileText, test::shippedProfile());
    test::DraloEnvironment env(profileText, test::shippedTemplates());
    ASSERT_TRUE(env.loaded());
    for (const int code : {1, 2, 7, 31})
      for (const bool isExport : {true, false}) ExpectDefaultsParseBack(env.templates(), env.profile(), code, isExport);
  }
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
