// The engine's instrument queries against the simulator's upload personality.

#include "software-upload/engine/UploadEngine.h"

#include "tools/instrument-simulator/testing/InstrumentPeer.h"
#include "maker/loadix107/Loadix107.h"
#include "platform/prompt/ScriptedPrompt.h"
#include "platform/registry/Registry.h"
#include "platform/serial/PortMap.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace upload {
namespace {

// start only sets up the peer and its port; each test builds its own engine, which opens the
// connection itself, either through Connect or inside calls such as ListPrograms. Being local, the
// engine is gone before TearDown ends the library.
class UploadEngineQuery : public ::testing::Test {
 protected:
  void start(nlohmann::json upload) {
    peer = std::make_unique<simulator::testing::InstrumentPeer>(upload, nlohmann::json::object());
    platform::registry::writeString(platform::registry::Hive::LocalMachine, platform::serial::kSerialCommKey,
                                    peer->slavePath(), "COM3");
  }
  void TearDown() override { loadix107::COM_End(); }
  // Slot 12 lies within the 16 slots read on family 0, and the handle found for SURVEY is its slot
  // plus one, 13.
  static nlohmann::json twoPrograms() {
    return nlohmann::json{{"version", {2, 20, 0}},
                          {"programs",
                           {{{"slot", 0}, {"name", "APP1"}, {"major", 2}, {"minor", 10}},
                            {{"slot", 12}, {"name", "SURVEY"}, {"major", 1}, {"minor", 5}}}}};
  }

  testsupport::ScopedRegistry registry;
  platform::prompt::ScriptedPrompt prompt;
  std::unique_ptr<simulator::testing::InstrumentPeer> peer;
};

TEST_F(UploadEngineQuery, ListProgramsGivesNameAndVersionPerProgram) {
  start(nlohmann::json{{"programs", {{{"slot", 0}, {"name", "APP1"}, {"major", 2}, {"minor", 10}}}}});
  CUploadEngine engine(1, false);
  engine.SetUploadParameters(3, 19200, 1, "");
  std::string text;
  EXPECT_EQ(engine.ListPrograms(text), 0);
  EXPECT_EQ(text, "APP1 V 2.10|");
  // The engine does not stop at the first empty slot: a single program in slot 0 still costs 51
  // calls.
  EXPECT_EQ(peer->count("LDR_GetPrgmInfo_Fx"), 51);
}

TEST_F(UploadEngineQuery, ListProgramsReadsSixteenSlotsOnFamilyZeroAndNoneOnFamilyThree) {
  start(twoPrograms());
  {
    // The scope destroys this engine before the next one uses the same port.
    CUploadEngine engine(0, false);
    engine.SetUploadParameters(3, 19200, 0, "");
    // The list is appended to what the string already holds, so a caller who wants the list alone
    // passes an empty string. Minor versions get two digits: 1 and 5 give 1.05.
    std::string text = "old|";
    EXPECT_EQ(engine.ListPrograms(text), 0);
    EXPECT_EQ(text, "old|APP1 V 2.10|SURVEY V 1.05|");
    EXPECT_EQ(peer->count("LDR_GetPrgmInfo"), 16);
  }
  CUploadEngine engine(3, false);
  engine.SetUploadParameters(3, 19200, 3, "");
  std::string text;
  EXPECT_EQ(engine.ListPrograms(text), 0);
  EXPECT_EQ(text, "");
  // The counts run on over both engines: still 16 means that family 3 asked for no slot at all,
  // though its result is 0 as well.
  EXPECT_EQ(peer->count("LDR_GetPrgmInfo"), 16);
  EXPECT_EQ(peer->count("LDR_GetPrgmInfo_Fx"), 0);
}

TEST_F(UploadEngineQuery, DeletingAMissingProgramDoesNothing) {
  start(twoPrograms());
  CUploadEngine engine(1, false);
  engine.SetUploadParameters(3, 19200, 1, "");
  // The result 0 also covers a name that is not found, so it does not tell the caller whether
  // anything was deleted.
  EXPECT_EQ(engine.DeleteProgram("NOPROG", true), 0);
  EXPECT_EQ(peer->count("LDR_GetApplHandle"), 1);
  EXPECT_EQ(peer->count("LDR_DelPrgm"), 0);
  EXPECT_TRUE(prompt.shown().empty());
}

TEST_F(UploadEngineQuery, DeletingAProgramRemovesItAndRestoresTheTimeOut) {
  start(twoPrograms());
  CUploadEngine engine(1, false);
  engine.SetUploadParameters(3, 19200, 1, "");
  ASSERT_EQ(engine.Connect(), 0);
  EXPECT_EQ(engine.GetApplicationHandle("SURVEY"), 13);
  EXPECT_EQ(engine.DeleteProgram("SURVEY", false), 0);
  EXPECT_EQ(engine.GetApplicationHandle("SURVEY"), -1);
  short timeOut = 0;
  EXPECT_EQ(loadix107::COM_GetTimeOut(timeOut), 0);
  // The time-out belongs to the connection, so a value left over from the deletion would govern
  // later calls too.
  EXPECT_EQ(timeOut, 15);
  engine.Disconnect();
  EXPECT_EQ(peer->state()["programs"].size(), 1u);
}

TEST_F(UploadEngineQuery, AFailedDeletionIsShownWithItsCaption) {
  nlohmann::json upload = twoPrograms();
  upload["faults"] = {{{"call", "LDR_DelPrgm"}, {"kind", "status"}, {"status", 2048}}};
  start(upload);
  CUploadEngine engine(1, false);
  engine.SetUploadParameters(3, 19200, 1, "");
  // The result is 8 and not the status 2048, so the caller cannot read the return code from it.
  EXPECT_EQ(engine.DeleteProgram("APP1", true), 8);
  const auto shown = prompt.shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "LDR_DelPrgm");
  EXPECT_EQ(shown[0].text, "Return Code: LDR_PENDING\n上载已在进行中");
}

// Reads the figures from an instrument whose board has these memory kinds; the records
// hold info {100, 200, 300, 400} and flash {10, 20, 30}.
class UploadEngineMemory : public UploadEngineQuery {
 protected:
  void expectFigures(int flashKind, int ramKind, std::uint32_t used, std::uint32_t free, std::uint32_t largest) {
    start(nlohmann::json{{"memory",
                          {{"flashKind", flashKind}, {"ramKind", ramKind}, {"info", {100, 200, 300, 400}},
                           {"flash", {10, 20, 30}}}}});
    CUploadEngine engine(1, false);
    engine.SetUploadParameters(3, 19200, 1, "");
    ASSERT_EQ(engine.Connect(), 0);
    // None of the expected figures is 9, so an output that the engine never wrote shows up.
    std::uint32_t u = 9, f = 9, l = 9;
    EXPECT_EQ(engine.GetMemoryStatus(u, f, l), 0);
    EXPECT_EQ(u, used);
    EXPECT_EQ(f, free);
    EXPECT_EQ(l, largest);
    engine.Disconnect();
  }
};

// Used, free and largest are the fourth, first and third figures of the info record; the second,
// 200, is not reported.
TEST_F(UploadEngineMemory, FlashOneWithRamFourReadsTheMemoryInformation) { expectFigures(1, 4, 400, 100, 300); }

// Used, free and largest are the second, first and third figures of the flash record.
TEST_F(UploadEngineMemory, OtherBoardsReadTheFlashStatus) { expectFigures(7, 3, 20, 10, 30); }

TEST_F(UploadEngineQuery, LocalModeReachesTheInstrumentAndAFailureIsShown) {
  // The fault is used up by the first call, so the second one succeeds, sets lastReturnCode back
  // to 0 and puts the instrument into local mode.
  start(nlohmann::json{{"faults", {{{"call", "COM_Local"}, {"kind", "status"}, {"status", 3081}, {"times", 1}}}}});
  CUploadEngine engine(1, false);
  engine.SetUploadParameters(3, 19200, 1, "");
  ASSERT_EQ(engine.Connect(), 0);
  engine.SetLocalMode();
  ASSERT_EQ(prompt.shown().size(), 1u);
  EXPECT_EQ(prompt.shown()[0].caption, "COM_Local");
  EXPECT_EQ(engine.lastReturnCode, 3081);
  engine.SetLocalMode();
  EXPECT_EQ(engine.lastReturnCode, 0);
  EXPECT_EQ(peer->state()["localMode"], true);
  engine.Disconnect();
}

}  // namespace
}  // namespace upload
