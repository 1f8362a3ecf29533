// The stored and display forms of a format string and the token search, as tables.

#include <gtest/gtest.h>

#include "format/editor/FormatStringText.h"

namespace dralo::tokens {
namespace {

TEST(FormatStringTextTest, StoredAndDisplayFormsConvertBothWays) {
  const struct {
    const char* stored;
    const char* display;
  } cases[] = {
      {"a b\tc", "a\x04" "b\x03" "c"},
      {"100%% done", "100%\x04" "done"},
      {"%%%%", "%%"},
      {"a\\\\b", "a\\b"},
      {"line1\nline2", "line1\r\nline2"},
      // The second byte of a double-byte character may be a backslash: it stays single.
      {"\x95\x5c" "x", "\x95\x5c" "x"},
      {"\xB5\xE3\xBA\xC5 %%", "\xB5\xE3\xBA\xC5\x04%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(DisplayFromStored(c.stored), c.display);
    EXPECT_EQ(StoredFromDisplay(c.display), c.stored);
  }
}

TEST(FormatStringTextTest, EditorTextKeepsOneCharacterPerLineBreak) {
  const QString text = EditorTextFromStored("a\nb");
  EXPECT_EQ(text, QStringLiteral("a\nb"));
  EXPECT_EQ(StoredFromEditorText(text), "a\nb");
}

TEST(FormatStringTextTest, TokensAreFoundCountedAndReplacedInOrder) {
  const QString text = QStringLiteral("x\x01" "A\x02" "y\x01" "B\x02");
  int start = 0, end = 0;
  ASSERT_TRUE(FindToken(text, 2, start, end));
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 7);
  EXPECT_FALSE(FindToken(text, 3, start, end));
  EXPECT_EQ(CountTokens(text), 2);
  EXPECT_EQ(TokenNames(text), (std::vector<QString>{"A", "B"}));
  EXPECT_EQ(ReplaceFirstToken("x\x01" "A\x02" "y", "%d"), "x%dy");
  EXPECT_EQ(ReplaceFirstToken("plain", "%d"), "");

  // A token that lost its end byte still counts with the next token's end, but its names
  // no longer match any list.
  const QString broken = QStringLiteral("\x01" "Ax\x01" "B\x02");
  EXPECT_EQ(CountTokens(broken), 2);
  EXPECT_FALSE(TokenNames(broken).has_value());
  EXPECT_FALSE(TokenNames(QStringLiteral("a\x02")).has_value());
}

}  // namespace
}  // namespace dralo::tokens
