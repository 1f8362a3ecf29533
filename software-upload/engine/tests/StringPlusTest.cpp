/*
 * Checks the string class by its results: number setters, insertion, deletion, joining, loading
 * from the program's table and showing a message. Most of the work is one table whose rows run an
 * operation on a fresh string and compare what it returns. Separate tests cover what the table
 * does not look at: that a setter also changes its own string, and how a GBK text reaches the
 * prompt.
 */
#include "software-upload/engine/StringPlus.h"

#include "platform/prompt/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <functional>

namespace upload {
namespace {

TEST(StringPlus, OperationsAsTheProgramUsesThem) {
  struct Case {
    const char* what;
    const char* start;
    // Gets the string by reference, so an operation can change it in place; the two Concat rows
    // ignore it because they build their result from their arguments.
    std::function<CStringPlus(CStringPlus&)> operation;
    const char* result;
  };
  // The rows fix the edge rules. A setter puts the number before the text already there, an insert
  // position outside the text is clamped to the nearer end, and Delete(2, 100) on "abcdef" takes
  // the four characters there are.
  const Case cases[] = {
      {"SetShort(-1) on empty", "", [](CStringPlus& s) { return s.SetShort(-1); }, "-1"},
      {"SetShort(-1) before a unit", " km", [](CStringPlus& s) { return s.SetShort(-1); }, "-1 km"},
      {"SetShort(32767)", "", [](CStringPlus& s) { return s.SetShort(32767); }, "32767"},
      {"SetULong(0xFFFFFFFF)", "", [](CStringPlus& s) { return s.SetULong(0xFFFFFFFFu); }, "4294967295"},
      {"SetInt of the same bits", "", [](CStringPlus& s) { return s.SetInt(static_cast<std::int32_t>(0xFFFFFFFFu)); }, "-1"},
      {"SetLong(INT_MIN)", "", [](CStringPlus& s) { return s.SetLong(INT32_MIN); }, "-2147483648"},
      {"Insert past the end", "abc", [](CStringPlus& s) { return s.Insert(10, "XY"); }, "abcXY"},
      {"Insert at the end", "abc", [](CStringPlus& s) { return s.Insert(3, std::string("XY")); }, "abcXY"},
      {"Insert at 0", "abc", [](CStringPlus& s) { return s.Insert(0, "XY"); }, "XYabc"},
      {"Insert inside", "abc", [](CStringPlus& s) { return s.Insert(1, "XY"); }, "aXYbc"},
      {"Insert before the start", "abc", [](CStringPlus& s) { return s.Insert(-4, "XY"); }, "XYabc"},
      {"Delete past the end", "abcdef", [](CStringPlus& s) { return s.Delete(2, 100); }, "ab"},
      {"Delete inside", "abcdef", [](CStringPlus& s) { return s.Delete(1, 2); }, "adef"},
      {"Delete from past the end", "abc", [](CStringPlus& s) { return s.Delete(5, 1); }, "abc"},
      {"Delete a negative count", "abc", [](CStringPlus& s) { return s.Delete(1, -1); }, "abc"},
      {"Append", "ab", [](CStringPlus& s) { return s.Append(std::string("cd")); }, "abcd"},
      {"AppendText", "ab", [](CStringPlus& s) { return s.AppendText("cd"); }, "abcd"},
      {"Append C string", "ab", [](CStringPlus& s) { return s.Append("cd"); }, "abcd"},
      {"Assign", "ab", [](CStringPlus& s) { return s.Assign("新"); }, "新"},
      {"Concat", "", [](CStringPlus&) { return CStringPlus::Concat("ab", "cd"); }, "abcd"},
      {"ConcatText", "", [](CStringPlus&) { return CStringPlus::ConcatText("ab", "cd"); }, "abcd"},
  };
  for (const Case& c : cases) {
    CStringPlus s(c.start);
    const CStringPlus returned = c.operation(s);
    // Compares the returned string; the state of s itself is the next test's subject.
    EXPECT_EQ(returned, c.result) << c.what;
  }
}

TEST(StringPlus, SetReturnsACopyAndChangesTheString) {
  CStringPlus s(" m");
  CStringPlus copy = s.SetShort(5);
  // Appending to the copy must leave s at "5 m", which shows that the two share no text.
  copy.Append("!");
  EXPECT_EQ(s, "5 m");
  EXPECT_EQ(copy, "5 m!");
}

TEST(StringPlus, LoadsTextsOfTheProgramTable) {
  EXPECT_EQ(CStringPlus::LoadFromResource(61264), "BasicInterpreter");
  // An id that yields no text gives an empty string and not a failure.
  EXPECT_EQ(CStringPlus::LoadFromResource(1), "");
}

TEST(StringPlus, ShowMessageGoesThroughThePrompt) {
  platform::prompt::ScriptedPrompt prompt;
  // Queued before the call, since the scripted prompt answers from its queue.
  prompt.queue(platform::prompt::Answer::No);
  const CStringPlus text("\xB2\xE2\xC1\xBF");  // 测量 in GBK
  TERRAK_QUESTION(kQuestion, "Fenlo", "test", YesNo, No, Suite);
  EXPECT_EQ(text.ShowMessage(kQuestion, platform::prompt::Icon::Question, "Fenlo"),
            platform::prompt::Answer::No);
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_EQ(prompt.shown()[0].text, "测量");
  EXPECT_EQ(prompt.shown()[0].caption, "Fenlo");
  EXPECT_EQ(prompt.shown()[0].buttons(), platform::prompt::Buttons::YesNo);
}

}  // namespace
}  // namespace upload
