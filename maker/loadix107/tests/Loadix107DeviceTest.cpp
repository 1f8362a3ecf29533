// The calls about the instrument and its units, answered by the simulator's scenario; the
// units an instrument lacks answer 3081.

#include "Loadix107Fixture.h"

#include "platform/prompt/ScriptedPrompt.h"

#include <cstring>
#include <functional>
#include <string>

namespace loadix107 {
namespace {

using nlohmann::json;

// The type 0x808 joins both equipment bits of CSV_DEVICE, 0x800 and 0x8. The distance meter's
// entry names no distance laser, so the reply has to show that flag as false. In the memory
// figures 1000 bytes are free but the largest block is 400, which leaves something to gain from
// reorganising.
const json kFullInstrument = {
    {"instrumentNo", 612345},
    {"userName", "NORTH STATION"},
    {"creationDate", "2003-05-12 10:11"},
    {"device", {{"class", 7}, {"type", 0x808}}},
    {"power", {{"capacity", 80}, {"path", 1}, {"second", 2}, {"volts", 5.25}}},
    {"edm", {{"class", 2}, {"guideLight", true}, {"laserPointer", true}, {"version", {1, 42, 3}}}},
    {"gear", 1},
    {"krex", {{"version", {1, 8, 0}}}},
    {"scanra", {{"version", {1, 2, 5}}}},
    {"memory", {{"info", {1000, 0, 400, 3000}}}},
};

class Loadix107Device : public ConnectedLibrary {};

// Each output starts at zero or blank and must come back with the scenario's value, so a call that
// returned RC_OK without filling its output would fail here.
TEST_F(Loadix107Device, AnswersWhatTheScenarioHolds) {
  connect(kFullInstrument);
  std::int32_t number = 0;
  EXPECT_EQ(CSV_GetInstrumentNo(number), RC_OK);
  EXPECT_EQ(number, 612345);
  char user[20] = {};
  EXPECT_EQ(CSV_GetUserInstrumentName(user), RC_OK);
  EXPECT_STREQ(user, "NORTH STATION");
  char date[32] = {};
  EXPECT_EQ(CSV_GetSWCreationDate(date), RC_OK);
  EXPECT_STREQ(date, "2003-05-12 10:11");
  CSV_DEVICE device;
  EXPECT_EQ(CSV_GetDeviceConfig(device), RC_OK);
  EXPECT_EQ(device.deviceClass, 7);
  EXPECT_EQ(device.deviceType, 0x808u);
  unsigned short capacity = 0;
  short path = 0, second = 0;
  EXPECT_EQ(CSV_CheckPower(capacity, path, second), RC_OK);
  EXPECT_EQ(capacity, 80);
  EXPECT_EQ(path, 1);
  EXPECT_EQ(second, 2);
  double volts = 0;
  EXPECT_EQ(CSV_GetVBat(volts), RC_OK);
  EXPECT_DOUBLE_EQ(volts, 5.25);
  EDM_DEVICE edm;
  EXPECT_EQ(EDM_GetDevice(edm), RC_OK);
  EXPECT_EQ(edm.edmClass, 2);
  EXPECT_TRUE(edm.guideLight);
  EXPECT_FALSE(edm.distanceLaser);
  EXPECT_TRUE(edm.laserPointer);
  short a = 0, b = 0, c = 0;
  EXPECT_EQ(EDM_GetSWVersion(a, b, c), RC_OK);
  // The three version parts are packed into one number so that one comparison checks them all and
  // their order: 1, 42, 3 gives 10000 + 4200 + 3 = 14203.
  EXPECT_EQ(a * 10000 + b * 100 + c, 14203);
  short gear = 0;
  EXPECT_EQ(MOT_GetGearVersion(gear), RC_OK);
  EXPECT_EQ(gear, 1);
  EXPECT_EQ(Krexa_GetSWVersion(a, b, c), RC_OK);
  EXPECT_EQ(a * 10000 + b * 100 + c, 10800);
  EXPECT_EQ(AUT_SetKrexStatus(1), RC_OK);
  EXPECT_EQ(Krexa_SQR_GetVersionNumber(a, b, c), RC_OK);
  EXPECT_EQ(a * 10000 + b * 100 + c, 10205);
  // AUT_SetKrexStatus returns only a code, so the value it sent is read from the simulator's own
  // state.
  EXPECT_EQ(peer->state()["krexStatus"], 1);
}

// An empty scenario describes an instrument with none of these units. The outputs are shared
// between the calls, and s1 to s3 are even passed twice to one of them, because only the return
// code matters here.
TEST_F(Loadix107Device, UnitsTheInstrumentLacksAreNotImplemented) {
  connect(json::object());
  std::int32_t number = 0;
  char text[32] = {};
  CSV_DEVICE device;
  unsigned short capacity = 0;
  short s1 = 0, s2 = 0, s3 = 0;
  double volts = 0;
  EDM_DEVICE edm;
  const std::vector<std::pair<const char*, std::function<short()>>> calls = {
      {"CSV_GetInstrumentNo", [&] { return CSV_GetInstrumentNo(number); }},
      {"CSV_GetUserInstrumentName", [&] { return CSV_GetUserInstrumentName(text); }},
      {"CSV_GetSWCreationDate", [&] { return CSV_GetSWCreationDate(text); }},
      {"CSV_GetDeviceConfig", [&] { return CSV_GetDeviceConfig(device); }},
      {"CSV_CheckPower", [&] { return CSV_CheckPower(capacity, s1, s2); }},
      {"CSV_GetVBat", [&] { return CSV_GetVBat(volts); }},
      {"EDM_GetDevice", [&] { return EDM_GetDevice(edm); }},
      {"EDM_GetSWVersion", [&] { return EDM_GetSWVersion(s1, s2, s3); }},
      {"MOT_GetGearVersion", [&] { return MOT_GetGearVersion(s1); }},
      {"Krexa_GetSWVersion", [&] { return Krexa_GetSWVersion(s1, s2, s3); }},
      {"Krexa_SQR_GetVersionNumber", [&] { return Krexa_SQR_GetVersionNumber(s1, s2, s3); }},
      {"LDR_GetApplSWVersionLimits", [&] { return LDR_GetApplSWVersionLimits(s1, s2, s3, s1, s2, s3); }},
      {"SLDR_GetSWVersion", [&] { return SLDR_GetSWVersion(s1, s2, s3); }},
      {"EDM_SLDR_OpenTransfer", [&] { return EDM_SLDR_OpenTransfer(0); }},
      {"Krexa_SLDR_OpenTransfer", [&] { return Krexa_SLDR_OpenTransfer(0); }},
      {"Krexa_SQR_SLDR_OpenTransfer", [&] { return Krexa_SQR_SLDR_OpenTransfer(); }},
  };
  // The name is streamed into the message because the failing line is the same for all the calls
  // and would not tell which one broke.
  for (const auto& [name, call] : calls) EXPECT_EQ(call(), RC_NOT_IMPLEMENTED) << name;
}

// The unit is present here, so the answer is not 3081: the scenario's aborted mark makes the
// version call return 6, and the library hands that code on to the caller.
TEST_F(Loadix107Device, AnAbortedDistanceMeterUploadAnswersSix) {
  connect(json{{"edm", {{"class", 1}, {"aborted", true}}}});
  short a = 0, b = 0, c = 0;
  EXPECT_EQ(EDM_GetSWVersion(a, b, c), 6);
}

// These calls give nothing back but a code, so their effect is checked in the simulator's state
// or, for COM_NullProc, in its count of requests.
TEST_F(Loadix107Device, LineFormatPowerAndRestartsReachTheInstrument) {
  connect(json::object());
  EXPECT_EQ(COM_SetComFormat(1), RC_OK);
  EXPECT_EQ(COM_SwitchOffOstra(0), RC_OK);
  // This has to be checked before the next call, since switching on sets the same field to true
  // and the final snapshot could no longer show that switching off had arrived.
  EXPECT_EQ(peer->state()["switchedOn"], false);
  EXPECT_EQ(COM_SwitchOnOstra(0), RC_OK);
  EXPECT_EQ(VB_COM_STOP(), RC_OK);
  EXPECT_EQ(COM_NullProc(), RC_OK);
  EXPECT_EQ(CTL_ReInitSystem(3), RC_OK);
  const json state = peer->state();
  EXPECT_EQ(state["comFormat"], 1);
  EXPECT_EQ(state["switchedOn"], true);
  EXPECT_EQ(state["stops"], 1);
  EXPECT_EQ(state["reinit"], json::array({3}));
  EXPECT_EQ(peer->count("COM_NullProc"), 1);
}

// Word 2 of MEM_INFO is the largest free block. It starts at 400 and must reach 1000, the free
// bytes in word 0, once the free memory lies in one piece.
TEST_F(Loadix107Device, ReorganisingMakesTheFreeBytesOneBlock) {
  connect(kFullInstrument);
  MEM_INFO info;
  ASSERT_EQ(MEM_GetMemInfo(info), RC_OK);
  EXPECT_EQ(info.words[2], 400u);
  EXPECT_EQ(MEM_ReorganizeMemory(), RC_OK);
  ASSERT_EQ(MEM_GetMemInfo(info), RC_OK);
  EXPECT_EQ(info.words[2], 1000u);
}

// With "after" at 1 the first call passes, the second returns the fault's status 1, and the third
// passes again because the fault is used up. A fault that stayed active would fail on the third
// call.
TEST_F(Loadix107Device, AFaultGivesItsCodeOnceAfterTheCallsItLetsPassAndTheLogShowsIt) {
  connect(json{{"device", {{"class", 3}}}, {"faults", {{{"call", "CSV_GetDeviceConfig"}, {"status", 1}, {"after", 1}}}}});
  CSV_DEVICE device;
  EXPECT_EQ(CSV_GetDeviceConfig(device), RC_OK);
  EXPECT_EQ(CSV_GetDeviceConfig(device), 1);
  EXPECT_EQ(CSV_GetDeviceConfig(device), RC_OK);
  EXPECT_EQ(device.deviceClass, 3);
  const auto log = peer->transcript();
  // The log writes each answer as the call's name and its code, so the failed call and the passed
  // ones leave different lines, and both must be there.
  EXPECT_NE(std::find(log.begin(), log.end(), "IN: CSV_GetDeviceConfig 1"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "IN: CSV_GetDeviceConfig 0"), log.end());
}

// This needs no connection, hence the plain TEST without the fixture. Success must show nothing at
// all, while an error shows exactly one prompt.
TEST(Loadix107Errors, CheckErrorTellsTheUserTheOperation) {
  platform::prompt::ScriptedPrompt prompt;
  COM_ChkError(RC_OK, "BMM_DeleteCharSet");
  EXPECT_TRUE(prompt.shown().empty());
  COM_ChkError(3920, "BMM_DeleteCharSet");
  ASSERT_EQ(prompt.shown().size(), 1u);
  // A result of 0 from rfind with start position 0 means that the text begins with the operation's
  // name. The wording after the colon is left open.
  EXPECT_EQ(prompt.shown()[0].text.rfind("BMM_DeleteCharSet: ", 0), 0u);
}

}  // namespace
}  // namespace loadix107
