#include "platform/text/qt/QtText.h"

#include <gtest/gtest.h>

namespace platform::text {
namespace {

TEST(QtText, ConvertsBothWays) {
  const std::string gbk = "\xB5\xE3" "P1";
  EXPECT_EQ(fromGbk(gbk), QString::fromUtf8("点P1"));
  EXPECT_EQ(toGbk(QString::fromUtf8("点P1")), gbk);
  EXPECT_EQ(toGbk(QString::fromUtf8("가")), "?");
  EXPECT_TRUE(fromGbk("").isEmpty());
}

TEST(QtText, StrictConversionRefusesWhatGbkCannotHold) {
  EXPECT_EQ(toGbkStrict(QString::fromUtf8("点P1")), std::string("\xB5\xE3" "P1"));
  EXPECT_EQ(toGbkStrict(QString::fromUtf8("\xF0\x9F\x98\x80")), std::nullopt);
  EXPECT_EQ(toGbkStrict(QString()), std::string());
}

}  // namespace
}  // namespace platform::text

// File names keep their bytes through text: valid UTF-8 decodes as itself, every other byte
// comes back as it was, also after an edit of the text around it.
TEST(QtText, FileNamesKeepTheirBytesThroughText) {
  const std::string cases[] = {
      "job.tesk",
      "\xe6\xb5\x8b\xe9\x87\x8f.tesk",          // 测量.tesk
      "bad\xff\xfe.txt",                        // bytes that are no UTF-8
      "\xb2\xe2\xc1\xbf.tesk",                  // 测量 in GBK
      "cut\xe6\xb5",                            // a character cut short
      "\xc0\xaf overlong",                      // an overlong '/'
      "\xed\xa0\x80 surrogate",                 // an encoded surrogate
      "\xf0\x9f\x98\x80 emoji",                 // 😀, beyond the 16-bit range
      "\xf4\x90\x80\x80 beyond",                // beyond U+10FFFF
  };
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    const QString text = platform::text::fromFileName(name);
    EXPECT_EQ(platform::text::toFileName(text), name);
    EXPECT_EQ(platform::text::toFileName(text + ".old"), name + ".old");
  }
  EXPECT_EQ(platform::text::fromFileName("\xe6\xb5\x8b\xe9\x87\x8f"), QString::fromUtf8("\xe6\xb5\x8b\xe9\x87\x8f"));
  EXPECT_EQ(platform::text::fromFileName("a\xff").size(), 2) << "one character per stray byte";
  EXPECT_EQ(platform::text::toFileName(QString::fromUtf8("a\xef\xbf\xbd")), "a\xef\xbf\xbd")
      << "a typed replacement character stays one";
}

// A name shown in a tree or list: UTF-8 as itself, other bytes as GBK where they are GBK.
TEST(QtText, FileNamesShowAsUtf8ElseAsGbk) {
  const struct {
    std::string name;
    QString shown;
  } cases[] = {
      {"job.tesk", QStringLiteral("job.tesk")},
      {"\xe6\xb5\x8b\xe8\xaf\x95", QStringLiteral("测试")},     // UTF-8
      {"\xb2\xe2\xca\xd4", QStringLiteral("测试")},              // the same in GBK
      {"\xb2\xe2\xca\xd4.tesk", QStringLiteral("测试.tesk")},
      {"bad\xff", QStringLiteral("bad\uFFFD")},               // neither: only shown, never a path
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::text::shownFileName(c.name), c.shown);
  }
}

// A name in a rename label: GBK bytes as their characters (changed, the name is UTF-8), bytes
// neither encoding holds as fromFileName keeps them, so an edit keeps what it did not touch.
TEST(QtText, FileNamesEditAsTheyReadWhereGbkHoldsThem) {
  const struct {
    std::string name;
    QString edited;
    std::string renamed;  // after ".tesk" became ".txt"
  } cases[] = {
      {"job.tesk", QStringLiteral("job.tesk"), "job.txt"},
      {"\xb2\xe2\xc1\xbf.tesk", QStringLiteral("测量.tesk"), "\xe6\xb5\x8b\xe9\x87\x8f.txt"},
      {"\x81\x5c.tesk", QStringLiteral("乗.tesk"), "\xe4\xb9\x97.txt"},
      {"bad\xff.tesk", platform::text::fromFileName("bad\xff.tesk"), "bad\xff.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString edited = platform::text::editedFileName(c.name);
    EXPECT_EQ(edited, c.edited);
    EXPECT_EQ(platform::text::toFileName(QString(edited).replace(QStringLiteral(".tesk"), QStringLiteral(".txt"))), c.renamed);
  }
}
