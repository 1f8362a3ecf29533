// The number and angle texts of CNvxFormat: standard decimal and angle shapes, seconds
// only, trimming, custom formats with placeholders and the formats the formatter refuses.

#include "Nvx/Dll/units/NvxFormat.h"

#include <gtest/gtest.h>

namespace {

const char* const kDegree = "\xA1\xE3";  // the library's degree sign, GBK

CString Deg(const char* before, const char* after) { return CString(before) + kDegree + after; }

// One row of the table below. The name becomes part of the test name, so it must be unique and
// hold only letters, digits and underscores.
struct StandardCase {
  const char* name;
  double value;
  long unit;
  int precision;
  int trimTrailing;
  int trimLeading;
  int symbols;
  int secondsOnly;
  CString expected;
};

class StandardFormat : public ::testing::TestWithParam<StandardCase> {};

TEST_P(StandardFormat, GivesTheTextOfItsShape) {
  const StandardCase& c = GetParam();
  CNvxFormat format;
  format.Precision(c.precision);
  format.TrimTrailingZeros(c.trimTrailing);
  format.TrimLeadingZeros(c.trimLeading);
  format.UseDmsSymbols(c.symbols);
  format.UseSecOnly(c.secondsOnly);
  // A marker that shows the conversion replaces the text and does not append to it.
  CString out = "untouched";
  EXPECT_EQ(format.ConvertToString(c.value, c.unit, out), 0);
  EXPECT_EQ(out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StandardFormat,
    ::testing::Values(
        StandardCase{"metres", 12.5, 21, 6, 0, 0, 1, 0, " 12.500000"},
        StandardCase{"metresTrimmed", 12.5, 21, 6, 1, 0, 1, 0, " 12.5"},
        StandardCase{"wholeTrimmedKeepsOneDecimal", 3.0, 21, 6, 1, 0, 1, 0, " 3.0"},
        StandardCase{"negative", -0.25, 21, 6, 0, 0, 1, 0, "-0.250000"},
        StandardCase{"precisionZeroMeansSix", 7.0, 21, 0, 0, 0, 1, 0, " 7.000000"},
        StandardCase{"degreesAsSeconds", 1.5, 11, 6, 0, 0, 1, 1, " 5400.000000"},
        StandardCase{"packedDmsAsSeconds", 0.0130, 12, 6, 0, 0, 1, 1, " 90.000000"},
        StandardCase{"gradAsCc", 1.25, 14, 6, 0, 0, 1, 1, " 12500.000000"},
        StandardCase{"secondsOnlyIgnoredForMetres", 2.0, 21, 6, 0, 0, 1, 1, " 2.000000"},
        StandardCase{"dmsPrecision5", 123.4530, 12, 5, 0, 0, 1, 0, Deg(" 123", " 45' 30.00000\"")},
        StandardCase{"dmsPrecision7", 123.4530, 12, 7, 0, 0, 1, 0, Deg(" 123", " 45' 30.00\"")},
        StandardCase{"dmsNegative", -10.3000, 12, 5, 0, 0, 1, 0, Deg("- 10", " 30' 00.00000\"")},
        StandardCase{"dmsTrimmedSecondsOnly", 0.00125, 12, 5, 0, 1, 1, 0, " 12.50000\""},
        StandardCase{"dmsTrimmedMinutes", 0.0512, 12, 5, 0, 1, 1, 0, "  5' 12.00000\""},
        StandardCase{"dmsWithoutSymbols", 123.4530, 12, 5, 0, 0, 0, 0, " 123 45 30.00000"},
        StandardCase{"dmsTrailingZerosCut", 123.4530, 12, 5, 1, 0, 1, 0, Deg(" 123", " 45' 30.0\"")},
        StandardCase{"gonCcc", 100.5025, 15, 5, 0, 0, 1, 0, " 100g 50c 25.00000cc"}),
    [](const ::testing::TestParamInfo<StandardCase>& info) { return std::string(info.param.name); });

TEST(FormatSecondsOnly, AUnitOutsideTheAnglesSwitchesItOffForGood) {
  CNvxFormat format(11, 1, nullptr);
  CString out;
  format.ConvertToString(1.0, 21, out);
  EXPECT_EQ(format.UseSecOnly(), 0);
  // With seconds only still on, one degree would read 3600.000000.
  format.ConvertToString(1.0, 11, out);
  EXPECT_EQ(out, " 1.000000");
}

// Seconds only changes the abbreviation of the units that have a seconds form (11, 14, 15); 17 and
// 23 keep theirs with the flag on. Units without an abbreviation give an empty text.
TEST(FormatAbbreviation, FollowsTheUnitTableAndSecondsOnly) {
  struct Case {
    long unit;
    int secondsOnly;
    const char* expected;
  } cases[] = {{11, 0, "dec"}, {11, 1, "\""}, {12, 0, ""},    {13, 0, "deg"}, {14, 0, "grad"}, {14, 1, "cc"},
               {15, 1, "cc"},  {16, 0, "gon"}, {17, 1, "rev"}, {18, 0, "rad"}, {21, 0, "m"},     {22, 0, "fts"},
               {23, 1, "fti"}, {2, 0, ""},     {19, 0, ""},    {99, 1, ""}};
  for (const Case& c : cases) {
    CString out;
    CNvxFormat(c.unit, c.secondsOnly, nullptr).GetUnitAbbreviation(out);
    EXPECT_EQ(out, c.expected) << c.unit << "/" << c.secondsOnly;
  }
}

TEST(FormatCustom, UnitAbbreviationIsBuiltInAndRebuiltOnAUnitChange) {
  CNvxFormat format(16, 0, "%.3f %U");
  // The placeholder is already replaced in the stored format, which is why a new unit has to
  // rebuild it.
  EXPECT_EQ(format.Format(), "%.3f gon");
  CString out;
  format.ConvertToString(12.34567, 16, out);
  EXPECT_EQ(out, "12.346 gon");
  format.SetUnitAbbreviation(14L);
  EXPECT_EQ(format.Format(), "%.3f grad");
  format.SetUnitAbbreviation("xyz");
  EXPECT_EQ(format.Format(), "%.3f grad");  // a text abbreviation does not rebuild
  // An empty text does not reset a custom format to the standard form.
  format.Format("");
  EXPECT_EQ(format.Format(), "%.3f grad");
}

TEST(FormatCustom, VariablePrecisionTakesThePrecision) {
  CNvxFormat format(21, 0, "%.*f %U");
  format.Precision(2);
  CString out;
  format.ConvertToString(2.345678, 21, out);
  EXPECT_EQ(out, "2.35 m");
}

TEST(FormatCustom, DmsPlaceholdersGiveTheDocumentedExample) {
  CNvxFormat format(12, 0, "%degOrG%minOrC %secOrCC");
  format.Precision(5);
  CString out;
  // 5.0203 is 5 degrees 2 minutes 3 seconds. Each field is padded with blanks to a fixed width,
  // hence the blanks before 5, 2 and 3.
  format.ConvertToString(5.0203, 12, out);
  EXPECT_EQ(out, Deg("   5", " 2'  3.00000\""));
}

TEST(FormatCustom, TrimmedDmsPlaceholdersDropZeroDegreesAndMinutes) {
  CNvxFormat format(12, 0, "%DegOrG|%MinOrC|%SecOrCC");
  format.TrimLeadingZeros(1);
  format.Precision(5);
  CString out;
  // The value is 12 seconds. The bars show that the degree and minute places are empty, and the
  // sign moves to the seconds, the first field printed. The capitalised placeholders add no
  // symbols.
  format.ConvertToString(-0.0012, 12, out);
  EXPECT_EQ(out, "||-12.00000");
}

TEST(FormatCustom, MarkersAfterAQuestionMarkKeepOneSectionAndDropTheNext) {
  CNvxFormat format(21, 0, "abc%?%[<%.1f>%]%[never%]");
  CString out;
  format.ConvertToString(1.25, 21, out);
  // 1.25 is exact in binary, so the 1.3 also fixes that ties round away from zero; rounding ties
  // to even would give 1.2.
  EXPECT_EQ(out, "abc<1.3>");
}

TEST(FormatCustom, InsertedValuesAreNotSearchedAgainNorReadAsConversions) {
  CNvxFormat format(21, 0, "%.2f %Q");
  // If the inserted text were read as a format, "%s" and "%n" would take arguments that are not
  // there.
  format.CustomFormat("%Q", "%Q%s%n 100%");
  CString out;
  format.ConvertToString(1.5, 21, out);
  EXPECT_EQ(out, "1.50 %Q%s%n 100%");
  // Set before the format, because a text abbreviation does not rebuild a format already stored.
  format.SetUnitAbbreviation("%s");
  format.Format("%U %.1f");
  format.ConvertToString(1.5, 21, out);
  EXPECT_EQ(out, "%s 1.5");
}

TEST(FormatCustom, ARefusedFormatKeepsTheStandardForm) {
  // A custom format may take one floating-point number, with its precision as the only starred
  // argument. Text and integer conversions, a second number, a starred width and a lone percent
  // sign are refused.
  const char* refused[] = {"%s", "%d %U", "%.2f %.3f", "%*.2f", "%n", "%x", "%.2f %ls", "%"};
  for (const char* text : refused) {
    CNvxFormat format;
    format.Format(text);
    EXPECT_EQ(format.Format(), "") << text;
    CString out;
    format.ConvertToString(12.5, 21, out);
    EXPECT_EQ(out, " 12.500000") << text;
  }
  // A format without any conversion is accepted as well.
  const char* accepted[] = {"%.3f %U", "%+08.2e", "%.*f", "100%% %Q", "%degOrG%minOrC %secOrCC", "text only"};
  for (const char* text : accepted) {
    CNvxFormat format;
    format.Format(text);
    EXPECT_NE(format.Format(), "") << text;
  }
}

TEST(FormatCustom, MarkersLeftWithoutAQuestionMarkFallBackToTheStandardForm) {
  CNvxFormat format(21, 0, "%[%.1f%]");
  CString out;
  format.ConvertToString(12.5, 21, out);
  EXPECT_EQ(out, " 12.500000");
}

TEST(FormatCopy, CopiesEveryField) {
  CNvxFormat format(16, 1, "%.1f %U");
  format.Precision(3);
  format.TrimLeadingZeros(1);
  CNvxFormat copy(format);
  CNvxFormat assigned;
  assigned = format;
  for (CNvxFormat* f : {&copy, &assigned}) {
    // Unit 16 with seconds only has the abbreviation "cc", so the copied text shows it in place of
    // the placeholder.
    EXPECT_EQ(f->Format(), "%.1f cc");
    EXPECT_EQ(f->Precision(), 3);
    EXPECT_EQ(f->TrimLeadingZeros(), 1);
    EXPECT_EQ(f->UseSecOnly(), 1);
  }
}

}  // namespace
