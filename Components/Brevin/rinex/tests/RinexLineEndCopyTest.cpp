/*
 * Checks the line end conversion at three levels: recognising text that already has CR LF,
 * converting text block by block, and making a converted copy of a file on disk. The converter
 * keeps state between blocks, so its tests feed the same text in different divisions and then call
 * finish to complete the last line. The file tests go through lineEndCopy and look at the path,
 * contents and inode of the result, since a copy is reused while its source stays the same.
 */
#include "Components/Brevin/rinex/RinexLineEndCopy.h"
#include "Components/Brevin/rinex/tests/RinexTestFiles.h"

#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace RinexRaw;

using rinextest::contents;

TEST(RinexLineEndCopy, CrLfLineEndsAreRecognised) {
  struct Case {
    std::string text;
    bool crlf;
  };
  // Adjacency decides, in either order: "a\n\rb" counts as CR LF, while the blank in "a\r b\n"
  // keeps its CR and LF apart.
  const std::vector<Case> cases = {
      {"a\r\nb\r\n", true}, {"a\nb\n", false}, {"a\rb\r", false}, {"abc", false}, {"a\n\rb", true}, {"a\r b\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(hasCrLfLineEnds(c.text), c.crlf) << c.text;
}

TEST(RinexLineEndCopy, ConversionKeepsEveryByte) {
  struct Case {
    const char* name;
    bool lineFeed;
    std::vector<std::string> pieces;
    std::string expected;
  };
  const std::string longLine(300, 'x');
  const std::vector<Case> cases = {
      {"LF", true, {"a\nb\n"}, "a\r\nb\r\n"},
      {"last line without end", true, {"a\nb"}, "a\r\nb\r\n"},
      {"mixed CR LF", true, {"a\r\nb\n"}, "a\r\nb\r\n"},
      {"CR LF split over two blocks", true, {"a\r", "\nb\n"}, "a\r\nb\r\n"},
      {"CR only", false, {"a\rb\r"}, "a\r\nb\r\n"},
      {"long line not split", true, {longLine + "\n"}, longLine + "\r\n"},
      {"empty lines kept", true, {"a\n\n\nb\n"}, "a\r\n\r\n\r\nb\r\n"},
      {"lone CR inside an LF line", true, {"a\rb\n"}, "a\rb\r\n"},
      {"LF inside a CR line", false, {"a\nb\r"}, "a\nb\r\n"},
      {"CR at a block end, text after it", true, {"a\r", "b\n"}, "a\rb\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag names the character that ends a line; the other one is then plain data. With LF as
    // the end, "a\rb\n" is one line and becomes "a\rb\r\n".
    CrLfConverter converter(c.lineFeed);
    std::string out;
    for (const auto& piece : c.pieces) converter.convert(piece, out);
    // An unfinished last line gets its CR LF here, so "a\nb" gives "a\r\nb\r\n".
    converter.finish(out);
    EXPECT_EQ(out, c.expected);
  }
}

// Runs are copied whole: any division of a text into blocks converts as its single bytes do.
TEST(RinexLineEndCopy, BlocksConvertAsSingleBytes) {
  const std::string text = "G01 1.5\r\nx\ry\n\n\r\r\nlast\rz\n\r";
  for (bool lineFeed : {true, false}) {
    CrLfConverter bytewise(lineFeed);
    std::string expected;
    for (char c : text) bytewise.convert(std::string_view(&c, 1), expected);
    bytewise.finish(expected);
    // The first and last cuts leave one piece empty, so converting nothing must not disturb the
    // state carried between blocks.
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      SCOPED_TRACE(cut);
      CrLfConverter converter(lineFeed);
      std::string out;
      converter.convert(std::string_view(text).substr(0, cut), out);
      converter.convert(std::string_view(text).substr(cut), out);
      converter.finish(out);
      EXPECT_EQ(out, expected);
    }
  }
}

TEST(RinexLineEndCopy, CopyIsMadeOnceAndOnlyForTheSameSource) {
  testsupport::TempDir dir;
  const std::string source = dir.write("测站/delf0010.21o", "line 1\nline 2\nlast");
  std::string error;
  const std::string copy = lineEndCopy(source, &error);
  ASSERT_FALSE(copy.empty()) << error;
  // The compared tail has 17 characters: the slash, the 12 of the source name and the 4 of ".rto".
  EXPECT_EQ(copy.substr(copy.size() - 17), "/delf0010.21o.rto");
  EXPECT_EQ(contents(copy), "line 1\r\nline 2\r\nlast\r\n");
  struct stat first {};
  ASSERT_EQ(stat(copy.c_str(), &first), 0);

  // A replaced file could have equal contents, so the inode is compared as well as the path.
  EXPECT_EQ(lineEndCopy(source, &error), copy);
  struct stat again {};
  ASSERT_EQ(stat(copy.c_str(), &again), 0);
  EXPECT_EQ(again.st_ino, first.st_ino);  // reused, not written again

  // Another file of the same name elsewhere gets a copy of its own.
  const std::string other = dir.write("other/delf0010.21o", "other\n");
  const std::string otherCopy = lineEndCopy(other, &error);
  ASSERT_FALSE(otherCopy.empty()) << error;
  EXPECT_NE(otherCopy, copy);
  EXPECT_EQ(contents(otherCopy), "other\r\n");

  // The same path with new contents is copied anew.
  dir.write("测站/delf0010.21o", "changed contents\n");
  const std::string newCopy = lineEndCopy(source, &error);
  ASSERT_FALSE(newCopy.empty()) << error;
  EXPECT_EQ(contents(newCopy), "changed contents\r\n");
}

TEST(RinexLineEndCopy, SpecialFilesAreRefused) {
  testsupport::TempDir dir;
  // Opening a pipe for reading normally waits for a writer, and there is none here, so the refusal
  // has to come without such a wait.
  const std::string fifo = testsupport::makeFifo(dir.file("pipe.21o"));
  std::string error;
  EXPECT_TRUE(lineEndCopy(fifo, &error).empty());
  EXPECT_FALSE(error.empty());
  // Emptied so that the next check sees a message from the second call and not the one left by the
  // pipe.
  error.clear();
  EXPECT_TRUE(lineEndCopy(dir.file("missing.21o"), &error).empty());
  EXPECT_FALSE(error.empty());
}

}  // namespace
