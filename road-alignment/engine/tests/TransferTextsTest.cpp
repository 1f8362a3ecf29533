/*
 * Checks the text rules of a transfer as plain tables of input and expected result: decoding the
 * packed number pair at the head of a record, judging a line before it is sent, and the mark and
 * file extension of each data kind. The functions are called directly and no state passes from one
 * row to the next.
 */
#include "road-alignment/engine/PackedPair.h"
#include "road-alignment/engine/SendLines.h"

#include <gtest/gtest.h>

namespace halvo {
namespace {

// Digits count in base 62 and the result is divided by 1000, except without a sign: "123" is
// 1*3844+2*62+3 = 3971 and becomes the second number unscaled.
TEST(PackedPair, DecodesBothNumbersInBase62) {
  const struct {
    const char* record;
    const char* decoded;
  } cases[] = {
      {"1+0,2,3", "0.001,0.000,2,3\r\n"},
      {"1-0,A", "0.001,-0.000,A\r\n"},
      {"2z+10,x", "0.185,0.062,x\r\n"},           // "2z" = 2*62+61, "10" = 62
      {"123,rest", "0.000,3971.000,rest\r\n"},     // no sign: the digits unscaled, second
      {"1 2+3,", "0.064,0.003,\r\n"},              // a blank is skipped without a place
      {"5+-+4,y", "0.005,0.004,y\r\n"},            // signs after the first are skipped
      {"+,", "0.000,0.000,\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodePackedPair(c.record), c.decoded) << c.record;
}

// Control points need a name, positive coordinates and a fifth field. Alignment lines take exactly
// five fields, so a trailing comma fails; a second field of 0 or 3 passes here, while 4 is
// refused. The other two kinds refuse even a line of five numbers.
TEST(SendLines, ValidationByKind) {
  const struct {
    DataKind kind;
    const char* line;
    bool valid;
  } cases[] = {
      {DataKind::ControlPoints, "P1,100.5,200.25,12,rest", true},
      {DataKind::ControlPoints, ",100.5,200.25,12,rest", false},
      {DataKind::ControlPoints, "P1,0,200.25,12,rest", false},
      {DataKind::ControlPoints, "P1,100,-1,12,rest", false},
      {DataKind::ControlPoints, "P1,100,200,12", false},
      {DataKind::Alignment, "1000.000,0,99999999.999,3000,5000", true},
      {DataKind::Alignment, "0,3,-500,3000,5000", true},
      {DataKind::Alignment, "1000,2,0,3000,5000", false},
      {DataKind::Alignment, "1000,4,500,3000,5000", false},
      {DataKind::Alignment, "-1,1,500,3000,5000", false},
      {DataKind::Alignment, "1000,1,500,0,5000", false},
      {DataKind::Alignment, "1000,1,500,3000,5000,", false},
      {DataKind::StakeOut, "1,2,3,4,5", false},
      {DataKind::CrossSections, "1,2,3,4,5", false},
  };
  for (const auto& c : cases) EXPECT_EQ(ValidateSendLine(c.line, c.kind), c.valid) << c.line;
}

// Both functions return C strings, so the text is compared and not the pointer.
TEST(SendLines, MarksAndExtensionsByKind) {
  EXPECT_STREQ(recordMark(DataKind::StakeOut), "!");
  EXPECT_STREQ(recordMark(DataKind::CrossSections), "#");
  EXPECT_STREQ(recordMark(DataKind::Alignment), "$");
  EXPECT_STREQ(recordMark(DataKind::ControlPoints), "&");
  EXPECT_STREQ(kindExtension(DataKind::StakeOut), "str");
  EXPECT_STREQ(kindExtension(DataKind::CrossSections), "css");
  EXPECT_STREQ(kindExtension(DataKind::Alignment), "hln");
  EXPECT_STREQ(kindExtension(DataKind::ControlPoints), "fpt");
}

}  // namespace
}  // namespace halvo
