/*
 * Checks how level data text becomes routes: headers, skipped lines, double lines, records moved
 * between routes, and files that cannot be read. Most cases feed readLevelText directly, while two
 * go through readLevelFile with a temporary directory. The helpers build the input lines and
 * reduce the routes to names and point numbers, so that a failed comparison shows the grouping at
 * a glance.
 */
#include "levelling-report/core/LevelFile.h"

#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace quenta {
namespace {

// Makes the seven fields a record needs; only the point and the method code differ between
// records, the code being the last field.
std::string record(const std::string& point, const std::string& code) {
  return point + " B 1.00000 10.00 0 0 " + code;
}

std::vector<std::string> points(const Route& route) {
  std::vector<std::string> result;
  for (const auto& line : route.lines) result.push_back(pointNumber(line));
  return result;
}

std::vector<std::string> names(const RouteTable& routes) {
  std::vector<std::string> result;
  for (const auto& route : routes) result.push_back(route.name);
  return result;
}

// Eight records of a double line whose records 1, 4 and 5 stand on one point.
std::string doubleLine(const std::string& prefix, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    // Count 8 with prefix "d" gives the points A d2 d3 A A d6 d7 d8, and count 6 stops after d6.
    const bool onA = i == 0 || i == 3 || i == 4;
    text += record(onA ? "A" : prefix + std::to_string(i + 1), "107") + "\r\n";
  }
  return text;
}

// Mixes CRLF and LF endings, a title line, an empty line and lines of one and eight fields. If the
// lone "@A1" were taken for a header, a third route name would appear; if the eight-field line
// were taken for a record, P3 would.
TEST(LevelFile, ReadsRoutesFromAFileUnderAChinesePath) {
  testsupport::TempDir dir;
  const std::string path = dir.write("水准/线路.mdt",
                                     "PtID Mark Reading Dist H1 H2 Code\r\n"
                                     "@A1 - - - - - -\r\n" +
                                         record("P1", "107") + "\r\n" + record("P2", "107") + "\r\n" +
                                         "@A1\r\n"                                             // one field: ignored
                                         "P3 B 1.00000 10.00 0 0 107 extra\r\n"                 // eight fields: ignored
                                         "@B2 - - - - - -\r\n\r\n" +
                                         record("Q1", "107") + "\n");
  const LevelFileResult read = readLevelFile(path);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(names(read.routes), (std::vector<std::string>{"A1", "B2"}));
  EXPECT_EQ(points(read.routes[0]), (std::vector<std::string>{"P1", "P2"}));
  EXPECT_EQ(points(read.routes[1]), (std::vector<std::string>{"Q1"}));
}

TEST(LevelFile, DoubleLinesAreDealtIntoRightAndLeftRoutes) {
  const std::string text = "@D1 - - - - - -\n" + doubleLine("d", 8) +  //
                           "@S1 - - - - - -\n" + doubleLine("s", 6) +  // inner, six records: stays whole
                           "@E1 - - - - - -\n" + doubleLine("e", 6);   // the file's last: split
  // The same six-record pattern is used twice, so only its place in the file decides: S1, followed
  // by another route, stays whole, while E1 at the end is split.
  const RouteTable routes = readLevelText(text);
  EXPECT_EQ(names(routes), (std::vector<std::string>{"D1(R)", "D1(L)", "S1", "E1(R)", "E1(L)"}));
  // The first four records go to the right route and the next four to the left one; E1 has just
  // two left for its second half.
  EXPECT_EQ(points(routes[0]), (std::vector<std::string>{"A", "d2", "d3", "A"}));
  EXPECT_EQ(points(routes[1]), (std::vector<std::string>{"A", "d6", "d7", "d8"}));
  EXPECT_EQ(routes[2].lines.size(), 6u);
  EXPECT_EQ(points(routes[3]), (std::vector<std::string>{"A", "e2", "e3", "A"}));
  EXPECT_EQ(points(routes[4]), (std::vector<std::string>{"A", "e6"}));
}

TEST(LevelFile, ARecordOfAnotherMethodGoesBackToTheNearestEarlierRouteOfIt) {
  // T1 and T2 both hold "105" records, so the case tells the nearest earlier route from the first
  // one. The moved record is expected behind the records T2 already has.
  const std::string text = "@T1 - - - - - -\n" + record("t1", "105") + "\n" +  //
                           "@T2 - - - - - -\n" + record("t2", "105") + "\n" +  //
                           "@S1 - - - - - -\n" + record("s1", "107") + "\n" + record("moved", "105") + "\n" +
                           record("kept", "106") + "\n" + record("s2", "107") + "\n";
  const RouteTable routes = readLevelText(text);
  // Stops the test here on a wrong count, because the lines below index the routes.
  ASSERT_EQ(routes.size(), 3u);
  EXPECT_EQ(points(routes[0]), (std::vector<std::string>{"t1"}));
  EXPECT_EQ(points(routes[1]), (std::vector<std::string>{"t2", "moved"}));
  // No route starts with "106": that record stays where it was.
  EXPECT_EQ(points(routes[2]), (std::vector<std::string>{"s1", "kept", "s2"}));
}

TEST(LevelFile, RecordsBeforeTheFirstHeaderStartARouteWithoutAName) {
  // The nameless route must stand first and must not swallow P1, which follows the header.
  const std::string text = record("early", "107") + "\n@A1 - - - - - -\n" + record("P1", "107") + "\n";
  const RouteTable routes = readLevelText(text);
  EXPECT_EQ(names(routes), (std::vector<std::string>{"", "A1"}));
  EXPECT_EQ(points(routes[0]), (std::vector<std::string>{"early"}));
}

TEST(LevelFile, AnyNumberOfRoutesIsKept) {
  std::string text;
  for (int i = 0; i < 150; ++i) text += "@R" + std::to_string(i) + " - - - - - -\n" + record("P" + std::to_string(i), "107") + "\n";
  const RouteTable routes = readLevelText(text);
  ASSERT_EQ(routes.size(), 150u);
  EXPECT_EQ(routes[149].name, "R149");
  EXPECT_EQ(points(routes[149]), (std::vector<std::string>{"P149"}));
}

TEST(LevelFile, SpecialFilesAreRefusedWithTheirName) {
  testsupport::TempDir dir;
  // Opening a FIFO for reading normally blocks until a writer appears, so a reader that did not
  // look at the file type first could hang here instead of failing.
  const std::string fifo = testsupport::makeFifo(dir.file("level.mdt"));
  const LevelFileResult read = readLevelFile(fifo);
  EXPECT_FALSE(read.ok);
  EXPECT_NE(read.error.find("level.mdt"), std::string::npos) << read.error;
  // A missing file is reported through ok as well, not by an exception.
  EXPECT_FALSE(readLevelFile(dir.file("missing.mdt")).ok);
}

}  // namespace
}  // namespace quenta
