// The output formatter against a table of format texts, values and expected results.

#include "format/engine/FrtCodes.h"
#include "format/engine/FrtFormat.h"
#include "format/engine/FrtFormatter.h"
#include "format/engine/tests/FrtTestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row of the table. The number of values also sets the number of references, so a text with
// more conversions than values tests the missing variable.
struct FormatCase {
  std::string text;
  std::vector<FrtTestValue> values;
  // Given to each reference. The rows show what is added to 1: 3 cuts digits instead of rounding
  // (12.345 for 12.3456), 5 keeps the right end of a result too wide for its field, and 9 turns
  // the sign of the value.
  std::uint8_t flags;
  // Checked for failing rows too, where it is the text written before the failing conversion, such
  // as "x" for "x%f" with a refused type.
  std::string expected;
  int code = kFrtOk;
};

// Runs text with one reference per value (code = its index), all with flags.
int FormatWith(FrtFormatter& formatter, const std::string& text, std::size_t references,
        std::uint8_t flags, char* buffer, std::size_t capacity) {
  // The string is built anew for each call, since formatting writes value types into its
  // references.
  FrtFormatString string;
  string.SetText(text);
  for (std::size_t i = 0; i < references; ++i) {
    FrtVarRef reference;
    reference.code = static_cast<std::uint16_t>(i);
    reference.flags = flags;
    string.AddVariable(reference);
  }
  return formatter.Format(&string, buffer, capacity);
}

// Some rows differ from the C library on purpose and must not be aligned with it. Halves round up,
// so 2.5 gives 3. %.14e keeps twelve digits and fills up with zeros, and large %f values keep
// seventeen. %.0s sets no limit, and %#.0f drops the point although %#.0e keeps it. With flags 5 a
// minus sign survives the cut: -1234.57 in five places becomes -4.57.
const FormatCase kCases[] = {
    // Plain text, percent signs and backslashes.
    {"100%%", {}, 1, "100%"},
    {"50%", {}, 1, "50"},
    {"%G", {}, 1, "G"},
    {"%u %*d", {}, 1, "u *d"},
    {"%..f", {}, 1, ".f"},
    {"a\\\\b\\c", {}, 1, "a\\b\\c"},
    {"a %d b %d", {Num(1)}, 1, "a 1 b ", kFrtNotFound},
    // Floats.
    {"%8.3f", {Num(12.3456)}, 1, "  12.346"},
    {"%8.3f", {Num(12.3456)}, 3, "  12.345"},
    {"%5.2f", {Num(1234.5678)}, 5, "34.57"},
    {"%5.2f", {Num(-1234.5678)}, 5, "-4.57"},
    {"%.1f", {Num(2.0)}, 9, "-2.0"},
    {"%.0f", {Num(-0.2)}, 1, "0"},
    {"%.2f", {Num(-0.001)}, 1, "-0.00"},
    {"%.2f", {Num(0.005)}, 1, "0.01"},
    {"%.0f", {Num(2.5)}, 1, "3"},
    {"%.15f", {Num(0.1)}, 1, "0.100000000000000"},
    {"%.15f", {Num(0.123456789012345)}, 1, "0.123456789010000"},
    {"%.1f", {Num(123456789012345678901234.0)}, 1, "123456789012345690000000.0"},
    {"%f", {Num(0.0)}, 1, "0.000000"},
    {"%#.0f", {Num(2.0)}, 1, "2"},
    {"%08.3f", {Num(-1.5)}, 1, "-001.500"},
    {"%-7.2f|", {Num(3.14159)}, 1, "3.14   |"},
    {"%g", {Num(1234567.0)}, 1, "1.23457e+06"},
    {"%g", {Num(100000.0)}, 1, "100000"},
    {"%g", {Num(0.0001)}, 1, "0.0001"},
    {"%g", {Num(0.00001)}, 1, "1e-05"},
    {"%g", {Num(0.0)}, 1, "0"},
    {"%g", {Num(999999.5)}, 1, "1000000"},
    {"%#.3g", {Num(1.0)}, 1, "1.00"},
    {"%.0g", {Num(7.2)}, 1, "7"},
    {"%.0e", {Num(15.0)}, 1, "2e+01"},
    {"%#.0e", {Num(2.0)}, 1, "2.e+00"},
    {"%e", {Num(0.0)}, 1, "0.000000e+00"},
    {"%E", {Num(12345.678)}, 1, "1.234568E+04"},
    {"%e", {Num(1e100)}, 1, "1.000000e+100"},
    {"%e", {Num(-1e-300)}, 1, "-1.000000e-300"},
    {"%.14e", {Num(1.234567890123456)}, 1, "1.23456789012000e+00"},
    {"%.2e", {Num(1.239)}, 3, "1.23e+00"},
    {"%+.2e", {Num(12345.0)}, 1, "+1.23e+04"},
    {"% .1f", {Num(1.25)}, 1, " 1.3"},
    {"%lf", {Num(1.5)}, 1, "1.500000"},
    {"%f", {Num(1.5, kFrtLongDouble)}, 1, "1.500000"},
    {"%lf", {Num(1.5, kFrtLongDouble)}, 1, "", kFrtWrongType},
    {"x%f", {Num(1.5, kFrtUInt32)}, 1, "x", kFrtWrongType},
    {"%f", {Num(1.5, kFrtAnyType)}, 1, "1.500000"},
    {"%.1000f|", {Num(1.0)}, 1, "1." + std::string(1000, '0') + "|"},
    {"a%.2000f", {Num(1.0)}, 1, "a", kFrtBufferOverflow},
    // Integers.
    {"%d", {Num(-42)}, 1, "-42"},
    {"%i", {Num(42)}, 1, "42"},
    {"%05d", {Num(-42)}, 1, "-0042"},
    {"%5.3d", {Num(7)}, 1, "  007"},
    {"%05.3d", {Num(7)}, 1, "  007"},
    {"%.0d|", {Num(0)}, 1, "|"},
    {"%+d", {Num(0)}, 1, "+0"},
    {"% d", {Num(5)}, 1, " 5"},
    {"%-+5d|", {Num(3)}, 1, "+3   |"},
    {"%#x", {Num(255)}, 1, "0xff"},
    {"%#x", {Num(0)}, 1, "0"},
    {"%#6x", {Num(255)}, 1, "  0xff"},
    {"%#06x", {Num(255)}, 1, "0x00ff"},
    {"%#o", {Num(8)}, 1, "010"},
    {"%#o", {Num(0)}, 1, "0"},
    {"%#.0o", {Num(0)}, 1, "0"},
    {"%x", {Num(-1)}, 1, "ffffffff"},
    {"%hx", {Num(65535)}, 1, "ffff"},
    {"%hd", {Num(-7)}, 1, "-7"},
    {"%ld", {Num(-2147483648.0)}, 1, "-2147483648"},
    {"%3d", {Num(12345)}, 5, "345"},
    {"%3d", {Num(-12345)}, 5, "-45"},
    {"%d", {Num(1, kFrtUInt32)}, 1, "", kFrtWrongType},
    // Characters and strings.
    {"%c", {Chr('Z')}, 1, "Z"},
    {"%3c", {Chr('Z')}, 1, "  Z"},
    {"%5s", {Txt("abc")}, 1, "  abc"},
    {"%-5s|", {Txt("abc")}, 1, "abc  |"},
    {"%05s", {Txt("12")}, 1, "00012"},
    {"%.0s", {Txt("abc")}, 1, "abc"},
    {"%.2s", {Txt("abc")}, 1, "ab"},
    {"%s", {NullTxt()}, 1, "(null)"},
    {"%3s", {Txt("abcdef")}, 5, "def"},
    // Default texts where the host has no value.
    {"%f|%5d|%s", {Missing(), Missing(), Missing()}, 1, "F?|   I?|S?"},
    {"%+f", {Missing()}, 9, "F?"},
    // Several conversions in one text.
    {"%8.3f %s", {Num(1.5), Txt("PT1")}, 1, "   1.500 PT1"},
};

TEST(FrtFormatter, GivesTheExpectedTextForEveryCase) {
  FrtFormat format;
  // One text per type group, each different, so the rows with missing values show which group was
  // used. The width applies to a default text, but sign flags do not: %5d gives "   I?" and %+f
  // gives "F?".
  format.SetDefaultText(kFrtFloat, "F?");
  format.SetDefaultText(kFrtInt32, "I?");
  format.SetDefaultText(kFrtString, "S?");
  for (const FormatCase& c : kCases) {
    SCOPED_TRACE(c.text);
    // Host and formatter are new for each row, so no value or state carries over; only the format
    // with its default texts is shared.
    FrtTestHost host;
    host.values = c.values;
    FrtFormatter formatter(host);
    ASSERT_EQ(formatter.Bind(&format), kFrtOk);
    // Large enough that no row fills it. The overflow expected for %.2000f therefore comes from a
    // limit on a single conversion and not from this buffer.
    char buffer[10000];
    EXPECT_EQ(FormatWith(formatter, c.text, c.values.size(), c.flags, buffer, sizeof buffer), c.code);
    EXPECT_EQ(std::string(buffer), c.expected);
  }
}

TEST(FrtFormatter, RefusesNullArgumentsAndEmptyText) {
  FrtTestHost host;
  FrtFormatter formatter(host);
  EXPECT_EQ(formatter.Bind(nullptr), kFrtNullArgument);
  FrtFormatString string;
  string.SetText("x");
  char buffer[16] = "unchanged";
  EXPECT_EQ(formatter.Format(&string, nullptr, sizeof buffer), kFrtNullArgument);
  EXPECT_EQ(formatter.Format(nullptr, buffer, sizeof buffer), kFrtNullArgument);
  // With a null string the buffer is still emptied, so a caller that ignores the code prints
  // nothing old.
  EXPECT_STREQ(buffer, "");
  FrtFormatString empty;
  // A string without text is answered like a null one, not as an empty result.
  EXPECT_EQ(formatter.Format(&empty, buffer, sizeof buffer), kFrtNullArgument);
}

TEST(FrtFormatter, WithoutAFormatHasNoDefaultText) {
  FrtTestHost host;
  FrtFormatter formatter(host);
  char buffer[64];
  // The host has no values, so the formatter turns to the default texts. Those live in the format,
  // and none is bound, hence the separate code. The literal text before the conversion remains in
  // the buffer.
  EXPECT_EQ(FormatWith(formatter, "a%d", 1, 1, buffer, sizeof buffer), kFrtNoDefaultText);
  EXPECT_STREQ(buffer, "a");
}

TEST(FrtFormatter, StopsAtTheEndOfTheBuffer) {
  FrtFormat format;
  FrtTestHost host;
  host.values = {Txt("abcdef")};
  FrtFormatter formatter(host);
  formatter.Bind(&format);
  EXPECT_TRUE(formatter.IsBound());
  // Binding the formatter also binds its host to the same format.
  EXPECT_EQ(host.BoundFormat(), &format);
  // Room for five characters and the terminating zero.
  char buffer[6];
  // What fits is kept and terminated: two literal characters and the first three of the value.
  EXPECT_EQ(FormatWith(formatter, "12%s", 1, 1, buffer, sizeof buffer), kFrtBufferOverflow);
  EXPECT_STREQ(buffer, "12abc");
  // Padding counts as output too. Nine places put three blanks before "abcdef", and those blanks
  // use up the buffer before any letter is written.
  EXPECT_EQ(FormatWith(formatter, "12%9s", 1, 1, buffer, sizeof buffer), kFrtBufferOverflow);
  EXPECT_STREQ(buffer, "12   ");
  // Exactly five characters fill the buffer without an overflow, so the limit is not off by one.
  EXPECT_EQ(FormatWith(formatter, "12345", 0, 1, buffer, sizeof buffer), kFrtOk);
  EXPECT_STREQ(buffer, "12345");
}

TEST(FrtFormatter, WritesTheRequestedTypeIntoEachReference) {
  FrtFormat format;
  FrtTestHost host;
  host.values = {Num(1), Num(2), Num(3), Num(4), Txt("s"), Chr('c')};
  FrtFormatter formatter(host);
  formatter.Bind(&format);
  FrtFormatString string;
  string.SetText("%hd %x %lf %e %s %c");
  // The references start with value type 0 and the host claims no type of its own, so the types
  // read below were set by the formatter.
  for (std::uint16_t code = 0; code < 6; ++code) string.AddVariable({code, 0, 0, 0, 1});
  char buffer[128];
  ASSERT_EQ(formatter.Format(&string, buffer, sizeof buffer), kFrtOk);
  std::vector<int> types;
  for (const auto& reference : string.Variables()) types.push_back(reference.valueType);
  // The length modifier decides the type: %lf asks for a double, while plain %e asks for a float.
  EXPECT_EQ(types, (std::vector<int>{kFrtInt16, kFrtUInt32, kFrtDouble, kFrtFloat, kFrtString, kFrtChar}));
}

}  // namespace
