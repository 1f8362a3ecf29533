// Rows and pages of the printed export preview.

#include <gtest/gtest.h>

#include <QStringList>

#include "format/editor/PreviewPageLayout.h"

namespace dralo {
namespace {

// Checks how a text is cut into rows of a given width, and rows into pages of 50. The layout takes
// the text and the characters per row; its rows carry a start and a length, so the tests read
// their characters back from the same text with mid(). Lines ends each line with a line feed,
// which closes a row without opening an empty one after it.
QString Lines(int count, const QString& line = QStringLiteral("x")) {
  QString text;
  for (int i = 0; i < count; ++i) text += line + QLatin1Char('\n');
  return text;
}

// At 10 characters per row, 22 characters take 3 rows (10 + 10 + 2). In the last case 40 lines of
// 25 characters take 3 rows each, so 120 rows fill pages of 50, 50 and 20.
TEST(PreviewPageLayoutTest, PagesFollowLaidOutRows) {
  const struct {
    const char* name;
    QString text;
    int charsPerRow;
    int rows;
    int pages;
  } cases[] = {
      {"empty", QString(), 10, 0, 0},
      {"one line without line feed", QStringLiteral("abc"), 10, 1, 1},
      {"50 lines", Lines(50), 10, 50, 1},
      {"51 lines", Lines(51), 10, 51, 2},
      {"50 lines, last without line feed", Lines(49) + QStringLiteral("x"), 10, 50, 1},
      {"empty lines count", QStringLiteral("\n\n\n"), 10, 3, 1},
      {"a line of exactly one row", QStringLiteral("0123456789\n"), 10, 1, 1},
      {"a long line continues on further rows", QStringLiteral("0123456789012345678901\n"), 10, 3, 1},
      {"wrapped rows push lines onto a second page", Lines(40, QString(25, QLatin1Char('y'))), 10, 120, 3},
  };
  for (const auto& c : cases) {
    const PreviewPageLayout layout(c.text, c.charsPerRow);
    EXPECT_EQ(static_cast<int>(layout.Rows().size()), c.rows) << c.name;
    EXPECT_EQ(layout.PageCount(), c.pages) << c.name;
  }
}

TEST(PreviewPageLayoutTest, EachPageStartsAtItsOwnFirstRow) {
  QString text;
  for (int i = 1; i <= 120; ++i) text += QStringLiteral("line %1\n").arg(i);
  const PreviewPageLayout layout(text, 80);
  ASSERT_EQ(layout.PageCount(), 3);

  const auto rowText = [&](const PreviewRow& row) { return text.mid(row.start, row.length); };
  const std::vector<PreviewRow> second = layout.RowsOfPage(2);
  ASSERT_EQ(second.size(), 50u);
  EXPECT_EQ(rowText(second.front()), QStringLiteral("line 51"));
  const std::vector<PreviewRow> third = layout.RowsOfPage(3);
  ASSERT_EQ(third.size(), 20u);
  EXPECT_EQ(rowText(third.back()), QStringLiteral("line 120"));
  // Page numbers count from 1, and a number outside 1 to PageCount() gives no rows.
  EXPECT_TRUE(layout.RowsOfPage(4).empty());
  EXPECT_TRUE(layout.RowsOfPage(0).empty());
}

TEST(PreviewPageLayoutTest, WrappedLineKeepsEveryCharacter) {
  // The carriage return counts as a character of its line and stays in the row; only the line feed
  // is dropped.
  const QString text = QStringLiteral("abcdefghij\r\nxy");
  const PreviewPageLayout layout(text, 4);
  QStringList rows;
  for (const PreviewRow& row : layout.Rows()) rows << text.mid(row.start, row.length);
  EXPECT_EQ(rows, (QStringList{"abcd", "efgh", "ij\r", "xy"}));
}

}  // namespace
}  // namespace dralo
