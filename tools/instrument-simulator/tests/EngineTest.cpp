#include "tools/instrument-simulator/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace simulator {
namespace {

using nlohmann::json;

json scenario() {
  return json::parse(R"({
    "endMark": "CRLF", "typeText": "182/TPS1100", "formatSlot": 2,
    "jobs": [{"number": 1, "name": "JOB1", "fixpoints": ["11+0001 81..00+1000", "11+0002 81..00+2000"],
              "measurements": ["21+0001"]}],
    "faults": [{"command": "JOB/RCV/OBSERV/1", "line": 1, "kind": "reply", "reply": "@E127"}]
  })");
}

TEST(Engine, AnswersConfigurationAndSettings) {
  Engine e(scenario());
  EXPECT_EQ(e.feed("CONF/182\r\n").bytes, "182/TPS1100\r\n");
  EXPECT_EQ(e.feed("CONF/136\r\n").bytes, "136/2\r\n");
  EXPECT_EQ(e.feed("FORM/SET/4\r\nSET/177/0\r\n").bytes, "?\r\n?\r\n");
  EXPECT_EQ(e.state()["formatSlot"], 4);
  EXPECT_EQ(e.state()["settings"]["177"], 0);
  EXPECT_EQ(e.feed("NONSENSE\r\n").bytes, "@E100\r\n");
}

TEST(Engine, SendsAJobLineByLineAndErasesIt) {
  Engine e(scenario());
  EXPECT_EQ(e.feed("JOB/RCV/COORDS/1\r\n").bytes, "?\r\n11+0001 81..00+1000\r\n");
  EXPECT_EQ(e.feed("?\r\n").bytes, "11+0002 81..00+2000\r\n");
  EXPECT_EQ(e.feed("?\r\n").bytes, "\x1A\r\n");
  EXPECT_EQ(e.feed("?\r\n").bytes, "");
  EXPECT_EQ(e.feed("JOB/ERASE/COORDS/1\r\n").bytes, "?\r\n");
  EXPECT_TRUE(e.state()["jobs"][0]["fixpoints"].empty());
  EXPECT_EQ(e.feed("JOB/RCV/COORDS/9\r\n").bytes, "@E127\r\n");
}

TEST(Engine, StoresWhatThePcSends) {
  Engine e(scenario());
  EXPECT_EQ(e.feed("JOB/SND/COORD/5\r\n").bytes, "?\r\n");
  EXPECT_EQ(e.feed("11+0009\r\n11+0010\r\n\x1A\r\n").bytes, "?\r\n?\r\n?\r\n");
  ASSERT_EQ(e.state()["jobs"].size(), 2u);
  EXPECT_EQ(e.state()["jobs"][1]["fixpoints"], json::array({"11+0009", "11+0010"}));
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
    const auto& t = e.transcript();
    EXPECT_NE(std::find(t.begin(), t.end(), std::string("FAULT: ") + c.kind), t.end()) << c.kind;
  }
}

TEST(Engine, TranscriptShowsBothSides) {
  Engine e(scenario());
  e.feed("CONF/182\r\n");
  EXPECT_EQ(e.transcript(), (std::vector<std::string>{"PC: CONF/182", "IN: 182/TPS1100"}));
}

}  // namespace
}  // namespace simulator
