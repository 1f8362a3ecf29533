// Conversions, tokens, block identifiers, line-wise files and combo filling.

#include "format/engine/Utility.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/text/Codepage.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// Covers padding, rounding and lenient parsing, including input that holds no number.
TEST(CUtility, NumbersToAndFromText) {
  // The width is a minimum that counts the minus sign: -5 in width 3 gives "-05", while 1234 in
  // width 3 is not cut. Width 0 or -1 means no padding.
  const struct { long value; int width; const char* text; } integers[] = {
      {7, 3, "007"}, {1234, 3, "1234"}, {7, -1, "7"}, {7, 0, "7"}, {-5, 3, "-05"}, {-12345, 3, "-12345"}};
  for (const auto& c : integers) EXPECT_EQ(CUtility::IntToString(c.value, c.width), c.text) << c.value;

  EXPECT_EQ(CUtility::DoubleToString(3.14159, 2), "3.14");
  EXPECT_EQ(CUtility::DoubleToString(2.5, 0), "3");  // the run time rounds halves away from zero
  // A negative number of decimals falls back to six, as printf does for a negative precision.
  EXPECT_EQ(CUtility::DoubleToString(1.5, -1), "1.500000");
  // Parsing skips leading blanks and stops at the first character that does not fit; text without
  // a number gives 0, so a caller cannot tell it from a real zero.
  EXPECT_EQ(CUtility::StringToLong(" -42abc"), -42);
  EXPECT_EQ(CUtility::StringToLong("abc"), 0);
  EXPECT_DOUBLE_EQ(CUtility::StringToDouble("1.25e2x"), 125.0);
  EXPECT_DOUBLE_EQ(CUtility::StringToDouble("x"), 0.0);
}

TEST(CUtility, BlockIdentifiers) {
  // The parts are added by place: 11000000 + 5 * 1000 + 2 = 11005002. Splitting returns the
  // millions still at full scale, not as 11.
  EXPECT_EQ(CUtility::MakeBlockId(11000000, 5, 2), 11005002);
  int millions = 0, type = 0, number = 0;
  CUtility::SplitBlockId(11005002, millions, type, number);
  EXPECT_EQ(millions, 11000000);
  EXPECT_EQ(type, 5);
  EXPECT_EQ(number, 2);
  // The type is the three digits above the last three: 13|000|104 gives 0 and 21|999|001 gives
  // 999.
  EXPECT_EQ(CUtility::GetBlockIdType(13000104), 0);
  EXPECT_EQ(CUtility::GetBlockIdType(21999001), 999);
  EXPECT_TRUE(CUtility::IsOutputBlockId(11005002));
  EXPECT_TRUE(CUtility::IsOutputBlockId(12000000));
  EXPECT_FALSE(CUtility::IsOutputBlockId(21005002));
  EXPECT_FALSE(CUtility::IsOutputBlockId(9999999));
}

TEST(CUtility, DigitRunsAndTokens) {
  EXPECT_EQ(CUtility::LeadingDigits("ab"), "");
  EXPECT_EQ(CUtility::LeadingDigits("123ab4"), "123");
  EXPECT_EQ(CUtility::TrailingDigits("PT12"), "12");
  EXPECT_EQ(CUtility::TrailingDigits("12"), "12");
  EXPECT_EQ(CUtility::TrailingDigits("12a"), "");

  std::string list = "a,,b";
  EXPECT_EQ(CUtility::NextToken(list, ","), "a");
  // Taking a token removes it with its separator and leaves the rest ended by a separator, so
  // "a,,b" becomes ",b,". The next token is then empty, not "b".
  EXPECT_EQ(list, ",b,");
  EXPECT_EQ(CUtility::NextToken(list, ","), "");
  std::string plain = "abc";
  // Without a separator SplitToken returns nothing and leaves its input whole.
  EXPECT_EQ(CUtility::SplitToken(plain, ","), "");
  EXPECT_EQ(plain, "abc");
}

TEST(CUtility, TextModeLines) {
  std::ostringstream out;
  EXPECT_TRUE(CUtility::WriteLine(out, "one"));
  EXPECT_TRUE(CUtility::WriteString(out, "two\nthree"));
  EXPECT_EQ(out.str(), "one\r\ntwo\r\nthree");

  std::istringstream in("one\r\ntwo\nlast");
  std::string line;
  // Starts as true to prove that ReadLine clears it; reaching the end of the text is not a
  // failure.
  bool failed = true;
  std::vector<std::string> lines;
  while (CUtility::ReadLine(in, line, failed)) lines.push_back(line);
  EXPECT_FALSE(failed);
  // Both CR LF and a bare LF end a line, and a last line without an end is still delivered.
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "last"}));
}

TEST(CUtility, FileFailuresAreShown) {
  platform::prompt::ScriptedPrompt prompt;
  // A stream without a buffer is bad from the start, which makes writing and reading fail without
  // a real file.
  std::ostream broken(nullptr);
  EXPECT_FALSE(CUtility::WriteLine(broken, "x"));
  std::istream unreadable(nullptr);
  std::string line;
  bool failed = false;
  EXPECT_FALSE(CUtility::ReadLine(unreadable, line, failed));
  EXPECT_TRUE(failed);
  const auto shown = prompt.shown();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].text, "error writing to file");
  EXPECT_EQ(shown[1].text, "error read from file");
  EXPECT_EQ(shown[1].buttons(), platform::prompt::Buttons::Ok);
}

// An in-memory combo box that keeps texts and item data in parallel vectors, so the helpers run
// without a window. SetCurSel stores whatever index it is given, which lets the tests see exactly
// what was selected.
class FakeCombo : public CUtility::ComboBox {
 public:
  std::vector<std::string> items;
  std::vector<std::intptr_t> data;
  int selection = -1;
  int AddString(const std::string& text) override {
    items.push_back(text);
    data.push_back(0);
    return static_cast<int>(items.size()) - 1;
  }
  int GetCurSel() const override { return selection; }
  int SetCurSel(int index) override { return selection = index; }
  int GetCount() const override { return static_cast<int>(items.size()); }
  std::intptr_t GetItemData(int index) const override { return data[index]; }
};

TEST(CUtility, ComboBoxes) {
  FakeCombo combo;
  CUtility::FillComboBox(combo, 1149);  // a text with one comma
  ASSERT_EQ(combo.items.size(), 2u);
  EXPECT_EQ(platform::text::gbkToUtf8(combo.items[1]), " \n 字串不能 加载。");

  // Overwrites the data of the two items already added, so that a selection by value has something
  // to find.
  combo.data = {11005001, 11005002};
  CUtility::SelectComboItemData(combo, 11005002);
  EXPECT_EQ(CUtility::GetComboSelection(combo), 1);
  // A value that no item carries selects the first item; in the empty box below the selection
  // stays at -1.
  CUtility::SelectComboItemData(combo, 42);
  EXPECT_EQ(combo.selection, 0);
  EXPECT_EQ(CUtility::SetComboSelection(combo, 1), 1);

  FakeCombo empty;
  CUtility::SelectComboItemData(empty, 42);
  EXPECT_EQ(empty.selection, -1);
  CUtility::FillComboBox(empty, 4242);
  EXPECT_TRUE(empty.items.empty());
}

}  // namespace
