/*
 * Drives the ASCII engine with no line in between: command bytes go into feed(), and the tests
 * compare the answer bytes, the hang-up flag, the state and the transcript. The shared scenario
 * holds one job and one fault, which waits for the receipt of that job's measurements. Records
 * leave the engine one per "?" from the PC and arrive one per line, each answered with "?"; the
 * byte 0x1A ends a transfer in both directions. Names and records that are no UTF-8 must survive
 * the way into the JSON state and back.
 */
#include "tools/instrument-simulator/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace simulator {
namespace {

using nlohmann::json;

json scenario() {
  return json::parse(R"({
    "endMark": "CRLF", "typeText": "182/Model 7", "formatSlot": 2,
    "jobs": [{"number": 1, "name": "JOB1", "fixpoints": ["11+0001 81..00+1000", "11+0002 81..00+2000"],
              "measurements": ["21+0001"]}],
    "faults": [{"command": "JOB/RCV/OBSERV/1", "line": 1, "kind": "reply", "reply": "@E127"}]
  })");
}

TEST(Engine, AnswersConfigurationAndSettings) {
  Engine e(scenario());
  EXPECT_EQ(e.feed("CONF/182\r\n").bytes, "182/Model 7\r\n");
  EXPECT_EQ(e.feed("CONF/136\r\n").bytes, "136/2\r\n");
  EXPECT_EQ(e.feed("FORM/SET/4\r\nSET/177/0\r\n").bytes, "?\r\n?\r\n");
  // The stored values are numbers, but a setting is found under its number as text: SET/177/0
  // gives "177": 0.
  EXPECT_EQ(e.state()["formatSlot"], 4);
  EXPECT_EQ(e.state()["settings"]["177"], 0);
  EXPECT_EQ(e.feed("NONSENSE\r\n").bytes, "@E100\r\n");
}

TEST(Engine, SendsAJobLineByLineAndErasesIt) {
  Engine e(scenario());
  EXPECT_EQ(e.feed("JOB/RCV/COORDS/1\r\n").bytes, "?\r\n11+0001 81..00+1000\r\n");
  EXPECT_EQ(e.feed("?\r\n").bytes, "11+0002 81..00+2000\r\n");
  EXPECT_EQ(e.feed("?\r\n").bytes, "\x1A\r\n");
  // The 0x1A line closed the transfer, so a further "?" has nothing to ask for and gets no answer.
  EXPECT_EQ(e.feed("?\r\n").bytes, "");
  EXPECT_EQ(e.feed("JOB/ERASE/COORDS/1\r\n").bytes, "?\r\n");
  EXPECT_TRUE(e.state()["jobs"][0]["fixpoints"].empty());
  // A known command for a job that is not there gives @E127; an unknown command gives @E100.
  EXPECT_EQ(e.feed("JOB/RCV/COORDS/9\r\n").bytes, "@E127\r\n");
}

TEST(Engine, StoresWhatThePcSends) {
  Engine e(scenario());
  EXPECT_EQ(e.feed("JOB/SND/COORD/5\r\n").bytes, "?\r\n");
  // Three lines get three "?" answers, the end mark's included, but only the two records are
  // stored. Job 5 was not in the scenario, so it is added after job 1.
  EXPECT_EQ(e.feed("11+0009\r\n11+0010\r\n\x1A\r\n").bytes, "?\r\n?\r\n?\r\n");
  ASSERT_EQ(e.state()["jobs"].size(), 2u);
  EXPECT_EQ(e.state()["jobs"][1]["fixpoints"], json::array({"11+0009", "11+0010"}));
}

// Code lists, jobs and formats with Chinese names or data arrive in code page 936: the state
// keeps their bytes (escaped where they are no UTF-8), is always written, and hands them back.
TEST(Engine, KeepsReceivedBytesThatAreNoUtf8) {
  const std::string gbk = "\xB2\xE2\xCA\xD4";  // 测试
  const struct {
    const char* command;
    const char* list;
    const char* part;
    // Where the new entry lands: the scenario has no code lists or formats, so theirs is 0, while
    // its one job puts job 5 at 1.
    int index;
  } cases[] = {
      {"CODE/SND/4", "codeLists", "lines", 0},
      {"JOB/SND/COORD/5", "jobs", "fixpoints", 1},
      {"FORM/SND/6", "formats", "lines", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Engine e(scenario());
    // The closing backslash is there because the escapes start with one: it must be stored
    // doubled, or a literal backslash could not be told from the start of an escape.
    const std::string line = "41+" + gbk + " \\";
    e.feed(std::string(c.command) + "\r\n" + line + "\r\nPLAIN\r\n\x1A\r\n");
    const json& stored = e.state()[c.list][c.index][c.part];
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], json({{"bytes", "41+\\xB2\\xE2\\xCA\\xD4 \\\\"}}));
    EXPECT_EQ(bytesOf(stored[0]), line);
    EXPECT_EQ(stored[1], "PLAIN");
    // The JSON library's dump() throws on a string that is not UTF-8, so raw GBK bytes in the
    // state would keep it from being written.
    EXPECT_NO_THROW((void)e.state().dump());
  }
  Engine e(scenario());
  e.feed("JOB/SET/" + gbk + "/1\r\n");
  EXPECT_EQ(bytesOf(e.state()["jobs"][0]["name"]), gbk) << "a name set in GBK keeps its bytes";
  EXPECT_NE(e.feed("JOB/CONF/LIST\r\n").bytes.find(gbk + ",1,"), std::string::npos) << "and is listed with them";
}

TEST(Engine, SendsLinesAScenarioGivesAsBytes) {
  json s = scenario();
  s["jobs"][0]["fixpoints"] = json::array({json{{"bytes", "11+\\xB2\\xE2"}}, "11+0002"});
  Engine e(s);
  EXPECT_EQ(e.feed("JOB/RCV/COORDS/1\r\n").bytes, "?\r\n11+\xB2\xE2\r\n");
  EXPECT_EQ(e.feed("?\r\n").bytes, "11+0002\r\n");
}

TEST(StoredBytes, EscapesRoundTrip) {
  // The second value holds a literal backslash followed by x41, which must come back as these four
  // characters and not as the letter A. The third needs its length given, as it starts with a zero
  // byte.
  for (const std::string bytes : {std::string("plain"), std::string("\xB2\xE2\\x41\r\n"), std::string("\x00\x7F\xFF", 3),
                                  std::string("\xE6\xB5\x8B")}) {
    SCOPED_TRACE(visible(bytes));
    EXPECT_EQ(unescapeVisible(visible(bytes)), bytes);
    EXPECT_EQ(bytesOf(storedBytes(bytes)), bytes);
  }
  EXPECT_EQ(storedBytes("\xE6\xB5\x8B"), json("\xE6\xB5\x8B")) << "UTF-8 stays a string";
}

TEST(Engine, FaultsFireOnceAtTheirLine) {
  Engine e(scenario());
  EXPECT_EQ(e.feed("JOB/RCV/OBSERV/1\r\n").bytes, "?\r\n@E127\r\n");
  EXPECT_EQ(e.feed("c\r\n").bytes, "");
  EXPECT_EQ(e.feed("JOB/RCV/OBSERV/1\r\n").bytes, "?\r\n21+0001\r\n");
  EXPECT_TRUE(e.state()["faults"].empty());
}

TEST(Engine, FaultKinds) {
  struct Case {
    const char* kind;
    // What the PC gets instead of 182/Model 7. For "garble" it is a "?" line with each byte XORed
    // with 0x55: 0x3F, 0x0D, 0x0A become 0x6A, 0x58, 0x5F, so not even the line end is left.
    std::string bytes;
    bool hangUp;
  } cases[] = {
      {"silence", "", false},
      {"echo", "CONF/182\r\n", false},
      {"garble", std::string{static_cast<char>('?' ^ 0x55), '\r' ^ 0x55, '\n' ^ 0x55}, false},
      {"drop", "", false},
      {"hangup", "", true},
  };
  for (const Case& c : cases) {
    json s = scenario();
    s["faults"] = json::array({{{"command", "CONF/182"}, {"kind", c.kind}}});
    Engine e(s);
    const EngineOutput out = e.feed("CONF/182\r\n");
    EXPECT_EQ(out.bytes, c.bytes) << c.kind;
    EXPECT_EQ(out.hangUp, c.hangUp) << c.kind;
    // "silence" and "drop" both give no bytes here, so the transcript is what shows that the right
    // fault fired.
    const auto& t = e.transcript();
    EXPECT_NE(std::find(t.begin(), t.end(), std::string("FAULT: ") + c.kind), t.end()) << c.kind;
  }
}

TEST(Engine, TranscriptShowsBothSides) {
  Engine e(scenario());
  e.feed("CONF/182\r\n");
  EXPECT_EQ(e.transcript(), (std::vector<std::string>{"PC: CONF/182", "IN: 182/Model 7"}));
}

}  // namespace
}  // namespace simulator
