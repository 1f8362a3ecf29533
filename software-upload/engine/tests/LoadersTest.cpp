// The system loader and the firmware loader against the simulator, the memory reorganisation
// and the language suffixes.

#include "SimulatedUpload.h"

#include "software-upload/engine/LanguageSuffixMap.h"

#include <algorithm>

namespace upload::testing {
namespace {

using nlohmann::json;

// The base configuration of a simulated instrument with software version major.minor.0. Tests that
// need a failing call add a "faults" entry to it before start.
json instrument(int major, int minor) {
  return json{{"version", {major, minor, 0}},
              {"systemLoaderVersion", {1, 0, 0}},
              {"edm", {{"class", 1}, {"version", {1, 40, 0}}}},
              {"krex", {{"version", {1, 8, 0}}}}};
}

CDlInfoObject descriptorOf(const std::string& path) {
  CDlInfoObject d;
  // An EXPECT, as an ASSERT cannot be used in a function that returns a value: after a failed read
  // the test goes on with whatever the descriptor holds.
  EXPECT_EQ(d.ReadFileHeader(path), 0) << path;
  return d;
}

class Loaders : public SimulatedUpload {};

TEST_F(Loaders, SystemSoftwareSendsTokensButNotFTokensNorWhatFollowsCtrlZ) {
  start(instrument(2, 20));
  auto e = engine(0);
  const CDlInfoObject image = descriptorOf(fixture("s0000.sys"));
  EXPECT_EQ(e->LoadSystemSoftware(image), 0);
  const json system = peer->state()["loaders"]["system"];
  EXPECT_EQ(system["tokens"], json::array({"S1", "AB12", "S2", "CD34"}));
  EXPECT_EQ(system["erased"], true);
  EXPECT_EQ(system["closed"], 1);
  EXPECT_EQ(peer->state()["mode"], "application");
  // Cancel goes off as the transfer begins and stays off.
  const auto step = std::find(sink.calls.begin(), sink.calls.end(), "step 正在加载： s0000.sys");
  ASSERT_NE(step, sink.calls.end());
  // The search begins at the step line, so a "cancel off" from the connecting phase before it does
  // not count.
  const auto off = std::find(step, sink.calls.end(), "cancel off");
  ASSERT_NE(off, sink.calls.end());
  EXPECT_EQ(std::find(off, sink.calls.end(), "cancel on"), sink.calls.end());
  EXPECT_FALSE(shown(61362));
}

TEST_F(Loaders, ARaiseFromOneToTwoOnFamilyOneShowsTheCalibrationNote) {
  // Version 1.30 with family 1 brings message 61362; the test above, with 2.20 and family 0,
  // expects it to stay away.
  start(instrument(1, 30));
  auto e = engine(1);
  EXPECT_EQ(e->LoadSystemSoftware(descriptorOf(fixture("sys104.bin"))), 0);
  EXPECT_TRUE(shown(61362));
  EXPECT_EQ(peer->state()["loaders"]["system"]["tokens"], json::array({"S1", "AB12", "S2", "CD34"}));
}

TEST_F(Loaders, AnEmptySystemImageEndsBeforeTheLoaderStarts) {
  start(instrument(2, 20));
  auto e = engine(0);
  // The descriptor is filled by hand, so ReadFileHeader plays no part and result 8 comes from the
  // load itself.
  DlInfoFields fields;
  fields.filePath = fixture("empty.sys");
  fields.objectType = 5;
  EXPECT_EQ(e->LoadSystemSoftware(CDlInfoObject(fields)), 8);
  EXPECT_EQ(peer->count("LDR_StartSLDR"), 0);
}

TEST_F(Loaders, FirmwareGoesToTheUnitItsHeaderNames) {
  struct Case {
    const char* file;
    int family;
    const char* unit;
  };
  for (const Case& c : {Case{"krex4.bin", 0, "krexa"}, Case{"edm4.bin", 0, "edm"}, Case{"edm105.bin", 1, "edm"}}) {
    start(instrument(2, 20));
    auto e = engine(c.family);
    EXPECT_EQ(e->LoadFirmware(fixture(c.file)), 0) << c.file;
    const json loaders = peer->state()["loaders"];
    // One entry means that no other unit received anything. It also relies on start giving each
    // case a fresh instrument, as the units of earlier cases would otherwise add up.
    EXPECT_EQ(loaders.size(), 1u) << c.file;
    EXPECT_EQ(loaders[c.unit]["tokens"], json::array({"S1", "AB12", "S2", "CD34"})) << c.file;
    EXPECT_EQ(loaders[c.unit]["erased"], true) << c.file;
    e->Disconnect();
  }
}

TEST_F(Loaders, TheFirstFailingFirmwareTokenEndsTheLoop) {
  json upload = instrument(2, 20);
  // With "after" at 1 the first transfer passes and the second answers 3920. The file has four
  // tokens, so the count of 2 below shows that the last two were not sent.
  upload["faults"] = {{{"call", "EDM_SLDR_Transfer"}, {"after", 1}, {"kind", "status"}, {"status", 3920}}};
  start(upload);
  auto e = engine(1);
  EXPECT_EQ(e->LoadFirmware(fixture("edm105.bin")), 8);
  EXPECT_EQ(peer->count("EDM_SLDR_Transfer"), 2);
  EXPECT_EQ(peer->count("EDM_SLDR_CloseTransfer"), 0);
  ASSERT_FALSE(captions().empty());
  // The message names the call without its EDM_ prefix.
  EXPECT_EQ(captions()[0], "SLDR_Transfer");
}

TEST_F(Loaders, FamiliesTwoAndFiveCount3081AsSuccess) {
  json upload = instrument(2, 20);
  // Ten repeats cover all four tokens of the file, so each transfer answers 3081 and the load must
  // still return 0 without a message.
  upload["faults"] = {{{"call", "EDM_SLDR_Transfer"}, {"kind", "status"}, {"status", 3081}, {"times", 10}}};
  start(upload);
  auto e = engine(2);
  EXPECT_EQ(e->LoadFirmware(fixture("edm105.bin")), 0);
  EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(Loaders, AFailedEdmEraseOnFamilyOneIsFatal) {
  json upload = instrument(2, 20);
  upload["faults"] = {{{"call", "EDM_SLDR_Erase"}, {"kind", "status"}, {"status", 3920}}};
  start(upload);
  auto e = engine(1);
  EXPECT_EQ(e->LoadFirmware(fixture("edm105.bin")), 8);
  EXPECT_TRUE(shown(61350));
  // The erase comes before the first token, so a fatal erase leaves no transfer call behind.
  EXPECT_EQ(peer->count("EDM_SLDR_Transfer"), 0);
}

TEST_F(Loaders, ReorganisationByVersion) {
  // The limit lies between 2.18 and 2.19: the older version gets CTL_ReInitSystem and the newer
  // one MEM_ReorganizeMemory, with just one of the two calls in each run.
  for (const auto& [minor, reorganises] : std::vector<std::pair<int, bool>>{{18, false}, {19, true}}) {
    start(instrument(2, minor));
    auto e = engine(0, false);
    EXPECT_EQ(e->ReorganizeMemory(1), 0) << minor;
    EXPECT_EQ(peer->count("MEM_ReorganizeMemory"), reorganises ? 1 : 0) << minor;
    EXPECT_EQ(peer->count("CTL_ReInitSystem"), reorganises ? 0 : 1) << minor;
    e->Disconnect();
  }
}

TEST(LanguageSuffix, TableNamesExactlyAndOthersGetXx) {
  for (const auto& [name, suffix] : std::vector<std::pair<std::string, std::string>>{
           {"DEUTSCH", "_ge"}, {"ENGLISH", "_en"}, {"ENGLISH US", "_us"}, {"TURKCE", "_tr"},
           {"Deutsch", "_xx"}, {"", "_xx"}}) {
    // The starting text shows that the function writes its result for unknown names too, and does
    // not leave the caller's string as it was.
    std::string got = "unset";
    CUploadEngine::GetLanguageSuffix(name, got);
    EXPECT_EQ(got, suffix) << name;
  }
  std::string suffix;
  // The map itself answers false for a name it does not hold, where GetLanguageSuffix gives _xx.
  EXPECT_FALSE(CLanguageSuffixMap::instance().Lookup("deutsch", suffix));
}

}  // namespace
}  // namespace upload::testing
