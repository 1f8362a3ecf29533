// The input interpreter against a table of input strings and texts, each text fed in
// pieces, once from the start of the ring buffer and once across its wrap.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "format/engine/FrtCodes.h"
#include "format/engine/FrtEngine.h"
#include "format/engine/FrtFormat.h"
#include "format/engine/IFrtHost.h"

namespace {

// Strings are created for this block and the input is bound to it; the two must agree or the
// engine would find no strings.
constexpr int kBlock = 12;

// Records what the interpreter delivers, as "code=value" texts.
class RecordingHost : public IFrtHost {
 public:
  std::vector<std::string> received;
  int GetVariableValue(FrtVarRef&, const void**) override { return kFrtNotFound; }
  int PutVariableValue(FrtVarRef&, const void*) override { return kFrtOk; }
  int GetValue(FrtVarRef&, const void**, int) override { return kFrtNotFound; }
  // The value type in the reference decides how the untyped pointer is read. A single character
  // arrives as terminated text, a float as a double, and the integer types left over as 32 bits.
  // Floating values are recorded with six decimals, hence "1=2.500000".
  int PutValue(FrtVarRef& reference, const void* value) override {
    std::string text = std::to_string(reference.code) + "=";
    switch (reference.valueType) {
      case kFrtString:
      case kFrtChar: text += static_cast<const char*>(value); break;
      case kFrtFloat:
      case kFrtLongDouble: text += std::to_string(*static_cast<const double*>(value)); break;
      default: text += std::to_string(*static_cast<const std::int32_t*>(value)); break;
    }
    received.push_back(text);
    return kFrtOk;
  }
};

struct InputString {
  std::uint8_t subKind;
  std::string text;
  std::vector<std::uint8_t> valueTypes;  // variable i has code i + 1
};

// One call of Interpret and the code it must return.
struct Step {
  const char* text;  // nullptr: the end of the input
  int answer;
};

struct InterpretCase {
  const char* name;
  std::vector<InputString> strings;
  std::vector<Step> steps;
  // All deliveries of the case in order, collected over all its steps.
  std::vector<std::string> received;
  // Bits that must be set at the end; further bits may be set without failing the case.
  std::uint16_t flagsSet = 0;
};

void PrintTo(const InterpretCase& c, std::ostream* os) { *os << c.name; }

// The assertion ends only this helper, not the calling test. Strings are added in table order,
// which is also the order in which record strings are tried.
void Fill(FrtFormat& format, const std::vector<InputString>& strings) {
  for (const InputString& s : strings) {
    FrtFormatString* string = nullptr;
    ASSERT_EQ(format.NewString(&string, {kFrtInputString, s.subKind, kBlock, 0}), kFrtOk);
    string->SetText(s.text);
    // Codes follow the variables, not the conversions: in "%*d,%d" the suppressed field takes no
    // variable, so 42 is delivered with code 1.
    std::uint16_t code = 1;
    for (std::uint8_t type : s.valueTypes) string->AddVariable({code++, 0, type, 0, 0});
  }
}

// The begin string is matched once, ahead of any record, and a mismatch there stops the input for
// good. Record strings are then applied again and again to the waiting text: "a;1;b;2;" yields two
// records from a single call. Text that only begins to match is kept, so "ab" answers 24 and ";5"
// completes the record. In the first case with a begin string, the line feed after H12 is left
// over and does not become part of the next "%s" value.
const std::vector<InterpretCase> kCases = {
    {"noInputStrings", {}, {{"abc", 27}}, {}, kFrtFlagNoRecordString},
    {"beginStringLeavesLineFeed",
     {{kFrtBeginString, "H%d", {4}}, {kFrtRecordString, "%s", {11}}},
     {{"H12\n", 1}, {"P7", 1}, {nullptr, 1}},
     {"1=12", "1=P7"}},
    {"recordInTwoPieces",
     {{kFrtRecordString, "%s;%d", {11, 4}}},
     {{"ab", 24}, {";5", 1}},
     {"1=ab", "2=5"}},
    {"suppressedField",
     {{kFrtRecordString, "%*d,%d", {4}}},
     {{"17,42", 1}},
     {"1=42"}},
    {"typeRefused", {{kFrtRecordString, "%d", {11}}}, {{"12", 27}}, {}, kFrtFlagTypeRefused | kFrtFlagNoRecordString},
    {"secondRecordStringTried",
     {{kFrtRecordString, "A%d", {4}}, {kFrtRecordString, "B%lf", {8}}},
     {{"B2.5", 1}},
     {"1=2.500000"}},
    {"generalRecordString", {{kFrtGeneralRecordString, "%c%x", {12, 4}}}, {{"Z0x1f", 1}}, {"1=Z", "2=31"}},
    {"floatsAndSigns",
     {{kFrtRecordString, "%f %e %o", {10, 10, 4}}},
     {{"-1.5 +2e2 017", 1}},
     {"1=-1.500000", "2=200.000000", "3=15"}},
    {"beginStringMismatchStops", {{kFrtBeginString, "HEAD", {}}}, {{"TAIL", 0}, {"more", 0}}, {}, kFrtFlagFinished},
    {"conversionWithoutVariableStops", {{kFrtRecordString, "%d %d", {4}}}, {{"1 2", 0}}, {"1=1"}, kFrtFlagStopped},
    {"explicitZeroWidthStops", {{kFrtRecordString, "%0d", {4}}}, {{"1", 0}}, {}, kFrtFlagStopped},
    {"textEndsAtLiteralPercent", {{kFrtRecordString, "%s%%%d", {11, 4}}}, {{"ab%7", 1}}, {"1=ab", "2=7"}},
    // A record string that reads nothing is no record: the next one is tried, and without
    // one the text is dropped instead of being matched for ever.
    {"recordReadingNothingThenNext",
     {{kFrtRecordString, "%*i", {}}, {kFrtRecordString, "%s", {11}}},
     {{"ab", 1}},
     {"1=ab"}},
    {"loneRecordPercentReadsNothing", {{kFrtRecordString, "%", {}}}, {{"abc", 27}}, {}, kFrtFlagNoRecordString},
    {"twoRecordsInOnePiece",
     {{kFrtRecordString, "%s;%d;", {11, 4}}},
     {{"a;1;b;2;", 1}, {nullptr, 1}},
     {"1=a", "2=1", "1=b", "2=2"},
     kFrtFlagFinished},
};

class Interpret : public ::testing::TestWithParam<InterpretCase> {};

void RunSteps(const InterpretCase& c, FrtEngine& engine, RecordingHost& host) {
  // The same engine serves all steps, so unread text and the stopped or finished state pass from
  // one to the next.
  for (const Step& step : c.steps)
    EXPECT_EQ(engine.Interpret(step.text), step.answer) << (step.text ? step.text : "(end)");
  EXPECT_EQ(host.received, c.received);
  // Masking with the expected bits leaves the others out of the comparison.
  EXPECT_EQ(engine.Interpreter().Flags() & c.flagsSet, c.flagsSet);
}

TEST_P(Interpret, FromTheRingStart) {
  RecordingHost host;
  FrtEngine engine(host);
  FrtFormat format;
  Fill(format, GetParam().strings);
  ASSERT_EQ(engine.BindInput(&format, kBlock), kFrtOk);
  RunSteps(GetParam(), engine, host);
}

// The same after 2,040 bytes were consumed, so the pieces wrap at the buffer's end.
TEST_P(Interpret, AcrossTheRingWrap) {
  RecordingHost host;
  FrtEngine engine(host);
  FrtFormat format;
  Fill(format, GetParam().strings);
  FrtFormatString skipper;
  // A text of plain characters consumes input without delivering anything, so the recorded values
  // stay those of the case. It has to be used twice because SetText would cut a string of 2,040
  // characters.
  skipper.SetText(std::string(1020, '#'));

  ASSERT_EQ(engine.BindInput(&format, kBlock), kFrtOk);
  auto& interpreter = engine.Interpreter();
  // Consume 2,040 bytes with a string of their own before the case's begin strings run.
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(interpreter.InterpretWithString(&skipper, std::string(1020, '#').c_str()), kFrtOk);
  // The read position now lies just before the buffer's end, and a piece such as the thirteen
  // bytes of "-1.5 +2e2 017" is stored partly at the end and partly at the start.
  RunSteps(GetParam(), engine, host);
}

INSTANTIATE_TEST_SUITE_P(Cases, Interpret, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InterpretBuffer, MoreThan2047UnconsumedBytesAnswer2) {
  RecordingHost host;
  FrtEngine engine(host);
  FrtFormat format;
  Fill(format, {{kFrtRecordString, "%s;%s", {11, 11}}});
  ASSERT_EQ(engine.BindInput(&format, kBlock), kFrtOk);
  // All 2,000 bytes stay in the buffer, because the string still waits for its semicolon.
  EXPECT_EQ(engine.Interpret(std::string(2000, 'a').c_str()), kFrtInputIncomplete);
  // These 48 bytes would make 2,048. The piece is refused as a whole: the next call, with 47
  // bytes, reaches exactly 2,047 and succeeds, which it could not if part of this one had been
  // stored.
  EXPECT_EQ(engine.Interpret((";" + std::string(47, 'b')).c_str()), kFrtOutOfMemory);
  EXPECT_EQ(engine.Interpret((";" + std::string(46, 'b')).c_str()), kFrtOk);
  EXPECT_EQ(engine.BindInput(nullptr, kBlock), kFrtNullArgument);
}

TEST(InterpretBuffer, UnboundAndFinished) {
  RecordingHost host;
  FrtEngine engine(host);
  // An engine without bound input answers as if stopped.
  EXPECT_EQ(engine.Interpret("x"), kFrtStopped);
  FrtFormat format;
  Fill(format, {{kFrtRecordString, "%d", {4}}});
  ASSERT_EQ(engine.BindInput(&format, kBlock), kFrtOk);
  // The number is delivered at the end of the piece, without waiting for a separator or more
  // digits.
  EXPECT_EQ(engine.Interpret("5"), kFrtOk);
  EXPECT_FALSE(engine.InputFinished());
  // Only the null text marks the end of the input; a completed record alone does not finish it.
  EXPECT_EQ(engine.Interpret(nullptr), kFrtOk);
  EXPECT_TRUE(engine.InputFinished());
}

}  // namespace
