// The calls an instrument may take long to answer, against a simulated instrument that falls
// silent (a pulled cable on a serial port): each ends at its finite limit with a message
// naming the call, and Cancel ends the wait sooner.

#include "SimulatedUpload.h"

#include "software-upload/engine/LongCalls.h"

#include <chrono>

namespace upload::testing {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// An instrument that does not answer the given call. The high repeat count keeps it silent even if
// the call is sent again.
json silentOn(const char* call) {
  return json{{"version", {2, 20, 0}},
              {"systemLoaderVersion", {1, 0, 0}},
              {"memory", {{"flashKind", 1}, {"ramKind", 4}, {"info", {1000000, 0, 1000000, 0}}}},
              {"faults", {{{"call", call}, {"kind", "silence"}, {"times", 1000}}}}};
}

// One long call and the operation that leads to it. The name in call serves three times: as the
// simulator's fault, in the transcript line the watcher looks for, and as the caption of the
// expected message.
struct Case {
  const char* call;
  LongCall kind;
  int family;
  std::function<int(CUploadEngine&)> run;
};

const Case kCases[] = {
    {"LDR_CloseTransfer", LongCall::CloseTransfer, 1,
     [](CUploadEngine& e) { return e.TransferApplication(fixture("survey.bin")); }},
    {"SLDR_Erase", LongCall::Erase, 0,
     [](CUploadEngine& e) {
       CDlInfoObject image;
       EXPECT_EQ(image.ReadFileHeader(fixture("s0000.sys")), 0);
       return e.LoadSystemSoftware(image);
     }},
};

class LongCalls : public SimulatedUpload {};

TEST_F(LongCalls, EveryLimitIsFiniteAndLongEnoughForTheSlowestInstrument) {
  for (LongCall call : {LongCall::DeleteProgram, LongCall::CloseTransfer, LongCall::CancelTransfer}) {
    // The lower bound leaves a slow instrument time to answer, the upper one keeps a dead line
    // from holding the user for ever.
    EXPECT_GE(longCallLimitSeconds(call), 120);
    EXPECT_LE(longCallLimitSeconds(call), 600);
  }
  // A reorganisation takes about five minutes, an erase of the system memory as long.
  for (LongCall call : {LongCall::Erase, LongCall::ReorganizeMemory}) {
    EXPECT_GE(longCallLimitSeconds(call), 600);
    EXPECT_LE(longCallLimitSeconds(call), 1800);
  }
}

TEST_F(LongCalls, ASilentInstrumentEndsTheCallAtItsLimitWithItsName) {
  for (const Case& c : kCases) {
    start(silentOn(c.call));
    // Messages of the case before would otherwise be searched along with those of this one.
    prompt.clear();
    auto e = engine(c.family);
    const std::uint64_t limitMs = static_cast<std::uint64_t>(longCallLimitSeconds(c.kind)) * 1000u;
    const std::uint64_t begin = clock.tickMs();
    int result = 0;
    {
      // The watcher moves the simulated clock by the whole limit once the silence is in the
      // transcript, so minutes of waiting pass without real delay. Moving it earlier would use up
      // the time before the wait has begun.
      SilenceWatcher watcher(*peer, std::string("FAULT: ") + c.call + " silence", [this, limitMs] { clock.advanceMs(limitMs); });
      result = c.run(*e);
      watcher.finished();
      EXPECT_TRUE(watcher.fired()) << c.call;
    }
    const std::uint64_t spent = clock.tickMs() - begin;
    EXPECT_EQ(result, 8) << c.call;
    EXPECT_GE(spent, limitMs) << c.call;
    // For a limit of 600 s the time spent must lie from 600000 to 659999 ms. A second wait of full
    // length would not fit, as each limit is at least 120 s.
    EXPECT_LT(spent, limitMs + 60'000) << c.call;
    const auto shownCaptions = captions();
    EXPECT_NE(std::find(shownCaptions.begin(), shownCaptions.end(), c.call), shownCaptions.end()) << c.call;
    bool timeOutShown = false;
    for (const auto& m : prompt.shown())
      if (m.caption == c.call) timeOutShown = m.text.find("不能找到Ostra") != std::string::npos;
    EXPECT_TRUE(timeOutShown) << c.call;
    EXPECT_FALSE(e->IsProgressWindowOpen()) << c.call;
    e->Disconnect();
  }
}

TEST_F(LongCalls, CancelEndsTheWaitSoonerAndQuietly) {
  for (const Case& c : kCases) {
    start(silentOn(c.call));
    prompt.clear();
    sink.calls.clear();
    auto e = engine(c.family);
    const std::uint64_t limitMs = static_cast<std::uint64_t>(longCallLimitSeconds(c.kind)) * 1000u;
    const std::uint64_t begin = clock.tickMs();
    // Two clocks are needed: the simulated one shows that the limit was not reached, the real one
    // that the call did not hang while simulated time stood still.
    const auto realBegin = std::chrono::steady_clock::now();
    int result = 0;
    {
      // Cancel is called while run is still waiting for the answer, so it has to take effect in
      // the middle of the call.
      SilenceWatcher watcher(*peer, std::string("FAULT: ") + c.call + " silence", [&e] { e->Cancel(); });
      result = c.run(*e);
      watcher.finished();
      EXPECT_TRUE(watcher.fired()) << c.call;
    }
    EXPECT_EQ(result, 8) << c.call;
    EXPECT_LT(clock.tickMs() - begin, limitMs) << c.call;
    EXPECT_LT(std::chrono::steady_clock::now() - realBegin, 15s) << c.call;
    // Cancel was offered while the instrument was waited for.
    EXPECT_TRUE(sink.saw("cancel on")) << c.call;
    const auto shownCaptions = captions();
    // The result is 8 as for a timeout, so only the absence of a message named after the call
    // tells the two endings apart.
    EXPECT_EQ(std::find(shownCaptions.begin(), shownCaptions.end(), c.call), shownCaptions.end()) << c.call;
    e->Disconnect();
  }
}

}  // namespace
}  // namespace upload::testing
