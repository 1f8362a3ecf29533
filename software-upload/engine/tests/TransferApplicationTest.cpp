// The application loader against the simulator: what arrives block by block, and how each
// failure and a cancel end the transfer.

#include "SimulatedUpload.h"

namespace upload::testing {
namespace {

using nlohmann::json;
using platform::prompt::Answer;

// Builds the list to compare with the simulator's record of a transfer. A row holds the bytes of
// the block, how many of them are record-header bytes, and the memory kind, where 1 is code and 0
// is data memory.
json blocks(std::initializer_list<std::array<int, 3>> rows) {
  json out = json::array();
  for (const auto& r : rows) out.push_back(json::array({r[0], r[1], r[2]}));
  return out;
}

// The instrument most tests start from: system 2.20, one language and the interpreter in program
// slot 0. Tests copy it and add faults, programs or other memory figures before start().
json familyOne() {
  return json{{"version", {2, 20, 0}},
              {"memory", {{"flashKind", 1}, {"ramKind", 4}, {"info", {1000000, 0, 1000000, 0}}}},
              {"languages", {{{"slot", 0}, {"name", "ENGLISH"}, {"charSet", 0}}}},
              {"programs", {{{"slot", 0}, {"name", "BasicInterpreter"}, {"type", 102}, {"major", 2}, {"minor", 5}}}}};
}

class TransferApplication : public SimulatedUpload {};

TEST_F(TransferApplication, CProgramRecordsGoOnePerBlock) {
  start(familyOne());
  auto e = engine(1);
  EXPECT_EQ(e->TransferApplication(fixture("survey.bin")), 0);
  const json l = loaded("SURVEY");
  ASSERT_FALSE(l.is_null());
  EXPECT_EQ(l["call"], "LDR_OpenTransfer_C_Fx");
  // 0xE5 0x00 sends nothing; 0xE2 with b3 = 0x82 carries six record-header bytes.
  EXPECT_EQ(l["blocks"], blocks({{11, 6, 0}, {10, 0, 0}, {7, 4, 0}}));
  // The blocks hold 11 + 10 + 7 = 28 bytes, of which 6 + 4 = 10 are record headers, which leaves
  // 18.
  EXPECT_EQ(l["bytes"], 18);
  EXPECT_TRUE(prompt.shown().empty());
  EXPECT_FALSE(e->IsProgressWindowOpen());
}

TEST_F(TransferApplication, PalbasicSectionsAndTheirMemoryKinds) {
  start(familyOne());
  auto e = engine(1);
  EXPECT_EQ(e->TransferApplication(fixture("pbapp.bin")), 0);
  // 451 bytes of the second section: 450 and 1, in data memory; the first in code memory.
  EXPECT_EQ(loaded("PBAPP")["blocks"], blocks({{450, 0, 1}, {50, 0, 1}, {450, 0, 0}, {1, 0, 0}}));
  // A file that ends inside the second section is padded with zeros to the size asked for.
  EXPECT_EQ(e->TransferApplication(fixture("pbshort.bin")), 0);
  EXPECT_EQ(loaded("PBSHORT")["blocks"], blocks({{450, 0, 1}, {50, 0, 1}, {450, 0, 0}, {1, 0, 0}}));
}

TEST_F(TransferApplication, SystemKindPalbasicUsesCodeMemoryFrom202) {
  // The pairs stand on both sides of the boundary: system 2.1 gives memory kind 0 for the first
  // block and 2.2 gives 1. The second block stays in data memory in both.
  for (const auto& [minor, memory] : std::vector<std::pair<int, int>>{{1, 0}, {2, 1}}) {
    json upload = familyOne();
    upload["version"] = {2, minor, 0};
    start(upload);
    auto e = engine(0);
    EXPECT_EQ(e->TransferApplication(fixture("pbsys.bin")), 0) << minor;
    EXPECT_EQ(loaded("PBSYS")["blocks"], blocks({{100, 0, memory}, {10, 0, 0}})) << minor;
    // Closes the connection while its peer still exists; the next start() replaces the peer.
    e->Disconnect();
  }
}

TEST_F(TransferApplication, NothingToLoadEndsWithSuccessWithoutBlocks) {
  json upload = familyOne();
  // This status from the open call means there is nothing to send, so the engine must neither
  // transfer nor close, and must still report success.
  upload["faults"] = {{{"call", "LDR_OpenTransfer_C_Fx"}, {"kind", "status"}, {"status", 2564}}};
  start(upload);
  auto e = engine(1);
  EXPECT_EQ(e->TransferApplication(fixture("survey.bin")), 0);
  EXPECT_EQ(peer->count("LDR_Transfer_Fx"), 0);
  EXPECT_EQ(peer->count("LDR_CloseTransfer"), 0);
  EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(TransferApplication, ARefusedObjectIsReportedAndNotCancelled) {
  json upload = familyOne();
  upload["faults"] = {{{"call", "LDR_OpenTransfer_C_Fx"}, {"kind", "status"}, {"status", 2063}}};
  start(upload);
  auto e = engine(1);
  EXPECT_EQ(e->TransferApplication(fixture("survey.bin")), 8);
  EXPECT_EQ(captions(), std::vector<std::string>{"LDR_OpenTransfer"});
  // The open was refused, so there is no partly loaded object to delete and no notice to show.
  EXPECT_EQ(windows.noticesShown, 0);
  EXPECT_EQ(peer->count("LDR_CancelTransfer"), 1);  // only the one that prepares the transfer
}

TEST_F(TransferApplication, ATimeOutMidBlockCancelsWithTheNotice) {
  json upload = familyOne();
  // "after" lets one block through first, so the silence falls on a transfer that is already open;
  // the high "times" keeps the instrument mute when the call is repeated.
  upload["faults"] = {{{"call", "LDR_Transfer_Fx"}, {"after", 1}, {"kind", "silence"}, {"times", 100}}};
  start(upload);
  auto e = engine(1);
  EXPECT_EQ(e->TransferApplication(fixture("survey.bin")), 8);
  EXPECT_EQ(windows.noticesShown, 1);
  EXPECT_EQ(windows.noticesHidden, 1);
  // Back at 0 means that each wait cursor switched on was also switched off on the failure path.
  EXPECT_EQ(windows.cursorDepth, 0);
  const json state = peer->state();
  EXPECT_EQ(state.value("cancelled", json()), json::array({"SURVEY"}));
  // The partly loaded program must not stay in the instrument's list.
  for (const json& p : state["programs"]) EXPECT_NE(p["name"], "SURVEY");
  ASSERT_FALSE(captions().empty());
  EXPECT_EQ(captions()[0], "LDR_Transfer");
}

TEST_F(TransferApplication, AFileShorterThanItsHeaderSaysFailsInsteadOfLooping) {
  start(familyOne());
  auto e = engine(1);
  EXPECT_EQ(e->TransferApplication(fixture("cut.bin")), 8);
  // Id 0 stands for a message composed in code, not one loaded from the string table.
  EXPECT_TRUE(shown(0));
  EXPECT_EQ(peer->state().value("cancelled", json()), json::array({"CUT"}));
}

TEST_F(TransferApplication, CancelBeforeTheOpenEndsWithoutTheNotice) {
  start(familyOne());
  auto e = engine(1);
  e->Cancel();
  EXPECT_EQ(e->TransferApplication(fixture("survey.bin")), 8);
  EXPECT_EQ(windows.noticesShown, 0);
  // Not even the cancel that normally prepares a transfer is sent, unlike after a refused open,
  // where it is counted once.
  EXPECT_EQ(peer->count("LDR_CancelTransfer"), 0);
}

TEST_F(TransferApplication, CancelDuringTheBlocksShowsTheNotice) {
  start(familyOne());
  auto e = engine(1);
  int pumps = 0;
  sink.onPump = [&] {
    // The instrument's count is tested first, so pumps starts rising once the first block has
    // arrived. Cancel therefore comes exactly once, between the first and the second block.
    if (peer->count("LDR_Transfer_Fx") == 1 && ++pumps == 1) e->Cancel();
  };
  EXPECT_EQ(e->TransferApplication(fixture("survey.bin")), 8);
  EXPECT_EQ(windows.noticesShown, 1);
  EXPECT_EQ(peer->state().value("cancelled", json()), json::array({"SURVEY"}));
}

TEST_F(TransferApplication, NotEnoughMemoryOffersAReorganisation) {
  for (const Answer answer : {Answer::No, Answer::Yes}) {
    json upload = familyOne();
    upload["memory"]["info"] = {100000, 0, 10, 0};
    start(upload);
    auto e = engine(0);
    // The prompt belongs to the fixture and outlives a round, so messages of the first answer
    // would otherwise show up in shownIds() of the second.
    prompt.clear();
    prompt.queue(answer);
    EXPECT_EQ(e->TransferApplication(fixture("survey0.bin")), answer == Answer::Yes ? 0 : 8);
    EXPECT_EQ(shownIds(), std::vector<unsigned>{61270});
    // Yes has to reorganise the memory and then finish the same load; No has to leave the memory
    // alone and load nothing.
    EXPECT_EQ(peer->count("MEM_ReorganizeMemory"), answer == Answer::Yes ? 1 : 0);
    EXPECT_EQ(loaded("SURVEY0").is_null(), answer == Answer::No);
    e->Disconnect();
  }
}

TEST_F(TransferApplication, TextModulesGoToTheirLanguageSlot) {
  json upload = familyOne();
  upload["programs"].push_back({{"slot", 1}, {"name", "SURVEY"}, {"type", 102}, {"major", 2}, {"minor", 5}});
  upload["languages"][0]["modules"] = {7};
  start(upload);
  auto e = engine(1);
  EXPECT_EQ(e->TransferApplication(fixture("survey_en.bin")), 0);
  EXPECT_EQ(loaded("ENGLISH")["blocks"], blocks({{450, 0, 0}, {150, 0, 0}}));
  // The old module of SURVEY (handle 2 + 5) was deleted, the new one is in slot 0.
  EXPECT_EQ(peer->count("TXT_DeleteTextModul"), 1);
  // The new module gets the handle of the old one, so this list looks the same as before. The
  // count of deletions is what proves the replacement.
  EXPECT_EQ(peer->state()["languages"][0]["modules"], json::array({7}));
}

TEST_F(TransferApplication, ATextModuleWithoutItsProgramDeletesNoOtherModule) {
  json upload = familyOne();
  // A module of some other program. The instrument has no program for the file's texts, so no
  // handle can be worked out and this one must survive.
  upload["languages"][0]["modules"] = {10};
  start(upload);
  auto e = engine(1);
  // The return value is left unchecked; what matters here is what remains on the instrument.
  e->TransferApplication(fixture("ghost_en.bin"));
  EXPECT_EQ(peer->count("TXT_DeleteTextModul"), 0);
  EXPECT_EQ(peer->state()["languages"][0]["modules"], json::array({10}));
}

TEST_F(TransferApplication, FirmwareLinesGoThroughTheSystemLoaderAndALastFailingLineCounts) {
  json upload = familyOne();
  // Two lines pass and the third, which is the last, fails. The engine still returns 0 and shows
  // nothing.
  upload["faults"] = {{{"call", "SLDR_Transfer"}, {"after", 2}, {"kind", "status"}, {"status", 3920}}};
  start(upload);
  auto e = engine(2);
  EXPECT_EQ(e->TransferApplication(fixture("fw204.bin")), 0);
  EXPECT_EQ(peer->count("SLDR_Transfer"), 3);
  EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(TransferApplication, FirmwareLinesOnFamilyOneCloseTheLoadersTransfer) {
  start(familyOne());
  auto e = engine(1);
  EXPECT_EQ(e->TransferApplication(fixture("fw204.bin")), 0);
  const json system = peer->state()["loaders"]["system"];
  EXPECT_EQ(system["tokens"].size(), 3u);
  // On this family the engine itself has to close the system loader's transfer after the last of
  // the three lines.
  EXPECT_EQ(system["closed"], 1);
  EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(TransferApplication, AFailingFirmwareLineBeforeTheLastIsReported) {
  json upload = familyOne();
  upload["faults"] = {{{"call", "SLDR_Transfer"}, {"after", 0}, {"kind", "status"}, {"status", 3920}}};
  start(upload);
  auto e = engine(2);
  EXPECT_EQ(e->TransferApplication(fixture("fw204.bin")), 8);
  // One call shows that the engine stops at the failing line and sends neither of the two that
  // follow.
  EXPECT_EQ(peer->count("SLDR_Transfer"), 1);
  ASSERT_FALSE(captions().empty());
  EXPECT_EQ(captions()[0], "Upload Firmware");
}

}  // namespace
}  // namespace upload::testing
