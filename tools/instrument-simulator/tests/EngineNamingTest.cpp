/*
 * Feeds command lines to an engine built from a small JSON scenario and compares the exact bytes
 * it answers and, for renames, the state it keeps. Each test builds its own engine, after adding
 * the scenario keys it needs, so nothing passes from test to test. Within a test the order of the
 * feeds matters: a listing or a transfer started by one feed is moved on by the "?" lines that
 * follow.
 */
#include "tools/instrument-simulator/Engine.h"

#include <gtest/gtest.h>

namespace simulator {
namespace {

using nlohmann::json;

json scenario() {
  return json::parse(R"({
    "endMark": "CRLF", "conf180": "180/8", "wi12": "WI12+0001",
    "codeLists": [{"number": 3, "name": "ROAD", "lines": ["41+0001"]}],
    "jobs": [{"number": 2, "name": "", "fixpoints": []}],
    "formats": [{"number": 0, "name": "STD"}, {"number": 2, "name": "MINE"}]
  })");
}

TEST(EngineNaming, AnswersTheOlderSetsConfiguration) {
  Engine e(scenario());
  EXPECT_EQ(e.feed("CONF/180\r\n").bytes, "180/8\r\n");
  // Two commands in one feed get two answers in order. Format 2 is MINE; format 1 is not in the
  // scenario and gives an empty line, not an error.
  EXPECT_EQ(e.feed("CONF/FORM/2\r\nCONF/FORM/1\r\n").bytes, "MINE\r\n\r\n");
  EXPECT_EQ(e.feed("GET/I/WI12\r\n").bytes, "WI12+0001\r\n");
}

TEST(EngineNaming, RenamesListedItemsOnly) {
  Engine e(scenario());
  // Job 9 is not in the scenario, so only the third rename is refused.
  EXPECT_EQ(e.feed("CODE/SET/KERB/3\r\nJOB/SET/作业/2\r\nJOB/SET/X/9\r\n").bytes, "?\r\n?\r\n@E127\r\n");
  EXPECT_EQ(e.state()["codeLists"][0]["name"], "KERB");
  EXPECT_EQ(e.state()["jobs"][0]["name"], "作业");
}

TEST(EngineNaming, AListingEndsWithItsLastLineRepeatedWhenAsked) {
  json s = scenario();
  s["listEnd"] = "repeat";
  Engine e(s);
  EXPECT_EQ(e.feed("FORM/CONF/LIST\r\n").bytes, "STD,0,0,0\r\n");
  EXPECT_EQ(e.feed("?\r\n").bytes, "MINE,2,0,0\r\n");
  // The repeat of MINE marks the end of the listing, so the next "?" gets nothing.
  EXPECT_EQ(e.feed("?\r\n").bytes, "MINE,2,0,0\r\n");
  EXPECT_EQ(e.feed("?\r\n").bytes, "");
}

TEST(EngineNaming, AFaultLetsItsSkippedMatchesPass) {
  json s = scenario();
  // With "skip" 1 the first match passes, the second gets the fault's "?", and the third shows
  // that the fault is used up.
  s["faults"] = json::array({{{"command", "CONF/180"}, {"kind", "reply"}, {"reply", "?"}, {"skip", 1}}});
  Engine e(s);
  EXPECT_EQ(e.feed("CONF/180\r\n").bytes, "180/8\r\n");
  EXPECT_EQ(e.feed("CONF/180\r\n").bytes, "?\r\n");
  EXPECT_EQ(e.feed("CONF/180\r\n").bytes, "180/8\r\n");
}

}  // namespace
}  // namespace simulator

namespace simulator {
namespace {

TEST(EngineNaming, NewerSetReceivesWaitForTheFirstAskWhenTheScenarioSaysSo) {
  nlohmann::json s = scenario();
  s["firstLineOnAsk"] = true;
  s["abortReply"] = "?";
  s["jobs"][0]["fixpoints"] = nlohmann::json::array({"11+0001"});
  Engine e(s);
  // The command is answered with "?" alone; the first record waits for the PC's own "?".
  EXPECT_EQ(e.feed("JOB/RCV/COORDS/2\r\n").bytes, "?\r\n");
  EXPECT_EQ(e.feed("?\r\n").bytes, "11+0001\r\n");
  EXPECT_EQ(e.feed("?\r\n").bytes, "\x1A\r\n");
  EXPECT_EQ(e.feed("c\r\n").bytes, "?\r\n");
}

}  // namespace
}  // namespace simulator
