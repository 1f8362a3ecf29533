// Cancel during an upload whose instrument falls silent after the first block it answered:
// Cancel ends whichever call waits, not only the long ones, the clean-up waits a few seconds
// at most, and the end says that the upload was cancelled (and whether the instrument
// confirmed that the partly loaded object is gone). Each case is bounded in real time: a
// Cancel that did nothing would wait the call's time-outs (a minute on the test clock) and
// show their errors, and one that hung is ended by pulling the cable.

#include "SimulatedUpload.h"

#include "software-upload/engine/UploadTexts.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace upload::testing {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr unsigned kCancelled = 61406;

json instrument(int family) {
  return json{{"version", {2, 20, 0}},
              {"limits", {2, 0, 0, 2, 99, 0}},
              {"memory", {{"flashKind", 1}, {"ramKind", 4}, {"info", {1000000, 0, 1000000, 0}}}},
              {"languages", {{{"slot", 0}, {"name", "ENGLISH"}, {"charSet", 0}}}},
              {"charSets", {{{"id", 0}, {"name", "LATIN"}}}},
              {"device", {{"class", family == 0 ? 0 : 100}, {"type", 0}}}};
}

struct Case {
  const char* what;
  int family;
  std::vector<const char*> files;
  json uploadFault;  // in the "upload" object's faults
  json fileFault;    // in the file service's faults
  const char* faultLine;
  bool lineSilent;   // nothing answers after the fault: the clean-up cannot be confirmed
};

const Case kCases[] = {
    {"an ordinary call (a block)", 1, {"survey.bin"},
     {{"call", "LDR_Transfer_Fx"}, {"after", 1}, {"kind", "silence"}, {"times", 1000}}, nullptr,
     "FAULT: LDR_Transfer_Fx silence", false},
    {"a silent line", 1, {"survey.bin"}, {{"call", "LDR_Transfer_Fx"}, {"after", 1}, {"kind", "mute"}}, nullptr,
     "FAULT: LDR_Transfer_Fx mute", true},
    {"a silent line under a system-kind program (a long cancel)", 0, {"survey0.bin"},
     {{"call", "LDR_Transfer"}, {"after", 1}, {"kind", "mute"}}, nullptr, "FAULT: LDR_Transfer mute", true},
    {"a copy into the instrument", 1, {"survey.bin", "survey.app"}, nullptr,
     {{"call", "FIL_Write"}, {"kind", "silence"}, {"times", 1000}}, "FAULT: FIL_Write silence", false},
};

std::string fileList(const std::vector<const char*>& names) {
  std::string list = kTransferFixtures;
  for (const char* n : names) list += std::string(">") + n;
  return list;
}

class Cancel : public SimulatedUpload {};

TEST_F(Cancel, EndsAnySilentCallAndItsCleanUpWithinSecondsAndSaysSo) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    json upload = instrument(c.family);
    if (!c.uploadFault.is_null()) upload["faults"] = json::array({c.uploadFault});
    json files = json::object();
    if (!c.fileFault.is_null()) files["faults"] = json::array({c.fileFault});
    start(upload, files);
    prompt.clear();
    auto e = engine(c.family, false, 19200, fileList(c.files));
    std::uint64_t cancelledAt = 0;
    const auto realBegin = std::chrono::steady_clock::now();
    int result = 0;
    bool pulled = false;
    {
      SilenceWatcher watcher(*peer, c.faultLine, [&] {
        cancelledAt = clock.tickMs();
        e->Cancel();
      });
      result = e->UploadFiles(true);
      watcher.finished();
      EXPECT_TRUE(watcher.fired());
      pulled = watcher.pulled();
    }
    EXPECT_FALSE(pulled) << "the upload went on waiting after Cancel";
    EXPECT_LT(std::chrono::steady_clock::now() - realBegin, 20s);
    // On the test clock: far less than one silent call's time-outs (15 s, four tries).
    EXPECT_LT(clock.tickMs() - cancelledAt, CUploadEngine::kCleanUpLimitMs + 3000u);
    EXPECT_EQ(result, 8);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{kCancelled}) << (prompt.shown().empty() ? "" : prompt.shown()[0].text);
    ASSERT_FALSE(prompt.shown().empty());
    const bool unconfirmedNoted = prompt.shown().back().text.find(textUtf8(61407)) != std::string::npos;
    EXPECT_EQ(unconfirmedNoted, c.lineSilent);
    EXPECT_FALSE(e->IsProgressWindowOpen());
    EXPECT_EQ(windows.noticesShown, windows.noticesHidden);
    windows.noticesShown = windows.noticesHidden = 0;
    const json state = peer->state();
    for (const json& p : state.value("programs", json::array())) EXPECT_NE(p.value("name", ""), "SURVEY0");
    if (!c.lineSilent && c.fileFault.is_null()) {
      EXPECT_NE(state.value("cancelled", json::array()).dump().find("SURVEY"), std::string::npos) << state.dump();
    }
  }
}

// Without a Cancel, a line that falls silent after the first block ends the block at its
// time-out (shown with the call's name) and the clean-up within seconds after it, not after
// the cancel's own minute of retries.
TEST_F(Cancel, ASilentLineWithoutCancelEndsAtTheTimeOutAndTheCleanUpWithinSeconds) {
  json upload = instrument(1);
  upload["faults"] = json::array({json{{"call", "LDR_Transfer_Fx"}, {"after", 1}, {"kind", "mute"}}});
  start(upload);
  auto e = engine(1, false, 19200, fileList({"survey.bin"}));
  std::uint64_t silentAt = 0;
  int result = 0;
  {
    SilenceWatcher watcher(*peer, "FAULT: LDR_Transfer_Fx mute", [&] { silentAt = clock.tickMs(); });
    result = e->UploadFiles(true);
    watcher.finished();
    EXPECT_FALSE(watcher.pulled());
  }
  EXPECT_EQ(result, 8);
  // One silent call: the document's 15 s before each of four tries; then at most the clean-up.
  const std::uint64_t silentCall = 4u * 15'000u;
  EXPECT_GE(clock.tickMs() - silentAt, silentCall);
  EXPECT_LT(clock.tickMs() - silentAt, silentCall + CUploadEngine::kCleanUpLimitMs + 5000u);
  const auto shownCaptions = captions();
  EXPECT_NE(std::find(shownCaptions.begin(), shownCaptions.end(), "LDR_Transfer"), shownCaptions.end());
  EXPECT_TRUE(shown(61208)) << "stopped, not cancelled";
  EXPECT_FALSE(shown(kCancelled));
}

// The program list of an instrument that falls silent after two slots, with nobody to press
// Cancel: the reading ends at the first silent slot (one call's time-outs, not one per slot
// left), says which call got no answer, and keeps the two programs read.
TEST_F(Cancel, AProgramListOfASilentInstrumentEndsAtTheFirstSilentSlot) {
  json upload = instrument(1);
  json programs = json::array();
  for (int slot = 0; slot < 4; ++slot)
    programs.push_back({{"slot", slot}, {"name", "P" + std::to_string(slot)}, {"type", 100}, {"major", 2},
                        {"minor", 10}, {"build", 0}, {"identifier", 4000 + slot}});
  upload["programs"] = programs;
  upload["faults"] = json::array({json{{"call", "LDR_GetPrgmInfo_Fx"}, {"after", 2}, {"kind", "mute"}}});
  start(upload);
  prompt.clear();
  auto e = engine(1, false);
  std::uint64_t silentAt = 0;
  std::string text;
  int result = 0;
  const auto realBegin = std::chrono::steady_clock::now();
  {
    SilenceWatcher watcher(*peer, "FAULT: LDR_GetPrgmInfo_Fx mute", [&] { silentAt = clock.tickMs(); });
    result = e->ListPrograms(text);
    watcher.finished();
    EXPECT_TRUE(watcher.fired());
    EXPECT_FALSE(watcher.pulled()) << "the reading went on waiting";
  }
  EXPECT_LT(std::chrono::steady_clock::now() - realBegin, 20s);
  const std::uint64_t silentCall = 4u * 15'000u;
  EXPECT_LT(clock.tickMs() - silentAt, silentCall + CUploadEngine::kCleanUpLimitMs + 5000u);
  EXPECT_EQ(result, CUploadEngine::kListCutShort);
  EXPECT_TRUE(e->IsRunning()) << "a silence is no Cancel: the list says the instrument stopped answering";
  EXPECT_EQ(text, "P0 V 2.10|P1 V 2.10|");
  const auto shownCaptions = captions();
  EXPECT_NE(std::find(shownCaptions.begin(), shownCaptions.end(), "LDR_GetPrgmInfo_Fx"), shownCaptions.end());
  EXPECT_EQ(prompt.shown().size(), 1u);
}

// The configuration save on an instrument that falls silent: from its first command after the
// connection on, the step offered is the download's with Cancel on, so a Cancel ends the save
// within seconds; without a Cancel it ends after that one call's time-outs and says that the
// instrument does not answer. Either way the PC's files stay as they were.
TEST_F(Cancel, ASilentInstrumentEndsTheConfigurationSave) {
  const struct {
    const char* what;
    const char* call;
    int after;  // such calls answered first
    bool cancel;
  } rows[] = {
      {"silent at the first command, Cancel", "FIL_MkDir", 0, true},
      {"silent at a copy's listing, Cancel", "FIL_StartList", 1, true},
      {"silent at a copy's listing, no Cancel", "FIL_StartList", 1, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    start(json{{"version", {2, 20, 0}}, {"parameters", "P=1"}},
          json{{"faults", json::array({json{{"call", row.call}, {"after", row.after}, {"kind", "mute"}}})}});
    std::filesystem::copy_file(fixture("CONFIG1.TLF"), internal.path() + "/CONF/CONFIG1.TLF",
                               std::filesystem::copy_options::overwrite_existing);
    pc.write("CONFIG1.TLF", "the PC's configuration");
    prompt.clear();
    sink.calls.clear();
    auto e = engine(1, false);
    std::uint64_t silentAt = 0;
    const auto realBegin = std::chrono::steady_clock::now();
    {
      SilenceWatcher watcher(*peer, std::string("FAULT: ") + row.call + " mute", [&] {
        silentAt = clock.tickMs();
        if (row.cancel) e->Cancel();
      });
      e->DownloadConfiguration(pc.path() + "/");
      watcher.finished();
      EXPECT_TRUE(watcher.fired());
      EXPECT_FALSE(watcher.pulled()) << "the save went on waiting";
    }
    EXPECT_LT(std::chrono::steady_clock::now() - realBegin, 20s);
    // One silent call: the document's 15 s before each of four tries; a Cancel ends it at once.
    const std::uint64_t silentCall = row.cancel ? 0u : 4u * 15'000u;
    EXPECT_LT(clock.tickMs() - silentAt, silentCall + CUploadEngine::kCleanUpLimitMs + 3000u);

    // What the dialog showed while the instrument was silent: no step came after it.
    std::string lastStep, lastCancel;
    for (const std::string& call : sink.calls) {
      if (call.rfind("step ", 0) == 0) lastStep = call;
      if (call.rfind("cancel ", 0) == 0) lastCancel = call;
    }
    EXPECT_EQ(lastCancel, "cancel on");
    EXPECT_NE(lastStep, "step " + textUtf8(359));
    EXPECT_FALSE(e->IsProgressWindowOpen());

    const auto shown = prompt.shown();
    ASSERT_EQ(shown.size(), 1u);
    const auto& said = shown[0];
    if (row.cancel) {
      EXPECT_EQ(said.stringId, 61409u) << said.text;
    } else {
      EXPECT_EQ(said.stringId, 61404u);
      EXPECT_NE(said.text.find("does not answer"), std::string::npos) << said.text;
      EXPECT_EQ(said.text.find("cannot open"), std::string::npos) << said.text;
    }
    EXPECT_EQ(pc.read("CONFIG1.TLF"), "the PC's configuration");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(pc.path())) ++entries;
    EXPECT_EQ(entries, 1u) << "a file of the save was left on the PC";
  }
}

}  // namespace
}  // namespace upload::testing
