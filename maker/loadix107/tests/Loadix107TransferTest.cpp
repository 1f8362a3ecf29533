// Programs and the transfer of one object, against the simulator: what arrives, where it
// lands, and the refusals (missing interpreter, no memory, a transfer already open).

#include "Loadix107Fixture.h"

#include <cstring>

namespace loadix107 {
namespace {

using nlohmann::json;

// Program slots 0 and 4 are taken, so the first free one is 1. The flash figures are free bytes,
// used bytes and largest free block: an object may take up to 5000 bytes.
const json kInstrument = {
    {"programs",
     {{{"slot", 0}, {"name", "BasicInterpreter"}, {"type", 102}, {"major", 2}, {"minor", 1}},
      {{"slot", 4}, {"name", "SURVEY"}, {"type", 2}, {"major", 1}, {"minor", 5}, {"identifier", 7711}}}},
    {"languages", {{{"slot", 0}, {"name", "ENGLISH"}, {"charSet", 0}, {"modules", {16}}}}},
    {"limits", {2, 0, 0, 2, 9, 1}},
    {"memory", {{"flashKind", 7}, {"ramKind", 3}, {"flash", {5000, 100, 5000}}}}};

// Builds the common record for an application-kind object. Copying one byte less than the field
// holds keeps the last byte at its initial zero, so a name that is too long is cut and still
// NUL-ended.
LDR_OBJ_GEN_Fx_TYPE application(std::uint16_t type, const char* name, std::uint32_t size) {
  LDR_OBJ_GEN_Fx_TYPE common;
  common.objectType = type;
  common.versionMajor = 2;
  common.versionMinor = 10;
  common.payloadSize = size;
  std::strncpy(common.name, name, sizeof common.name - 1);
  return common;
}

// The count must not exceed the 450 bytes of data, because memset writes that many without a
// check. A test that needs a larger count sets it afterwards, as the C program test does.
LDR_BUFFER block(std::size_t count, char fill) {
  LDR_BUFFER b;
  std::memset(b.data, fill, count);
  b.count = static_cast<unsigned short>(count);
  return b;
}

class Loadix107Transfer : public ConnectedLibrary {};

TEST_F(Loadix107Transfer, ProgramInformationByNameAndTheVersionRange) {
  connect(kInstrument);
  short handle = 0;
  LDR_GEN_OBJ_TY program;
  // The name is found whatever its case. The handle is the slot plus 1, so SURVEY in slot 4
  // answers 5.
  ASSERT_EQ(LDR_GetPrgmInfo(handle, program, "survey"), RC_OK);
  EXPECT_EQ(handle, 5);
  EXPECT_STREQ(program.name, "SURVEY");
  EXPECT_EQ(program.identifier, 7711u);
  EXPECT_EQ(program.versionMinor, 5);
  EXPECT_EQ(LDR_GetPrgmInfo(handle, program, "MISSING"), RC_NO_SUCH_PROGRAM);
  short v[6] = {};
  ASSERT_EQ(LDR_GetApplSWVersionLimits(v[0], v[1], v[2], v[3], v[4], v[5]), RC_OK);
  // Major and minor are packed into one number: 2.0 gives 200 and 2.9 gives 209.
  EXPECT_EQ(v[0] * 100 + v[1], 200);
  EXPECT_EQ(v[3] * 100 + v[4], 209);
}

// The second argument of LDR_Transfer_Fx is the number of unused bytes at the block's end. The
// blocks carry 450 and 5 - 4 = 1 bytes, which makes the 451 announced in the common record.
TEST_F(Loadix107Transfer, ACProgramLandsInTheFirstFreeSlotWithItsBytes) {
  connect(kInstrument);
  ASSERT_EQ(LDR_OpenTransfer_C_Fx(application(102, "ROADS", 451), LDR_OBJ_C_Fx_TYPE{}), RC_OK);
  LDR_BUFFER record = block(450, 'x');
  // The count now claims 454 bytes while the data holds 450. The library refuses this itself: the
  // simulator counts only two transfer requests at the end, and the open transfer goes on
  // undisturbed.
  record.count = 450 + 4;
  EXPECT_NE(LDR_Transfer_Fx(record, 4, LDR_MEMORY_DATA), RC_OK);  // more than a block holds
  EXPECT_EQ(LDR_Transfer_Fx(block(450, 'a'), 0, LDR_MEMORY_DATA), RC_OK);
  EXPECT_EQ(LDR_Transfer_Fx(block(5, 'b'), 4, LDR_MEMORY_DATA), RC_OK);
  EXPECT_EQ(LDR_CloseTransfer(), RC_OK);
  LDR_OBJ_GEN_Fx_TYPE read;
  ASSERT_EQ(LDR_GetPrgmInfo_Fx(1, read), RC_OK);
  EXPECT_STREQ(read.name, "ROADS");
  EXPECT_EQ(read.objectType, 102);
  const json state = peer->state();
  EXPECT_EQ(state["loaded"][0]["bytes"], 451);
  EXPECT_EQ(state["loaded"][0]["blocks"], json::parse("[[450,0,0],[5,4,0]]"));
  EXPECT_EQ(state["memory"]["flash"][0], 5000 - 451);
  EXPECT_EQ(peer->count("LDR_OpenTransfer_C_Fx"), 1);
  EXPECT_EQ(peer->count("LDR_Transfer_Fx"), 2);
}

// Each open breaks a different rule: 2056 for the missing interpreter, 2052 for a name already
// loaded, 2055 for 5001 bytes against 5000 free, and 2048 for a transfer already open.
TEST_F(Loadix107Transfer, RefusalsOfTheLoader) {
  json instrument = kInstrument;
  instrument["programs"].erase(0);  // no interpreter
  connect(instrument);
  EXPECT_EQ(LDR_OpenTransfer_PB_Fx(application(103, "PB1", 10), LDR_OBJ_BASIC_Fx_TYPE{}), 2056);
  EXPECT_EQ(LDR_OpenTransfer_C_Fx(application(102, "SURVEY", 10), LDR_OBJ_C_Fx_TYPE{}), 2052);
  EXPECT_EQ(LDR_OpenTransfer_C_Fx(application(102, "BIG", 5001), LDR_OBJ_C_Fx_TYPE{}), 2055);
  // A refused open leaves no transfer behind, so sending a block or closing must fail as well.
  EXPECT_NE(LDR_Transfer_Fx(block(10, 'a'), 0, LDR_MEMORY_DATA), RC_OK);
  EXPECT_NE(LDR_CloseTransfer(), RC_OK);
  ASSERT_EQ(LDR_OpenTransfer_C_Fx(application(102, "SMALL", 10), LDR_OBJ_C_Fx_TYPE{}), RC_OK);
  EXPECT_EQ(LDR_OpenTransfer_C_Fx(application(102, "OTHER", 10), LDR_OBJ_C_Fx_TYPE{}), 2048);
  EXPECT_EQ(LDR_CancelTransfer(), RC_OK);
  EXPECT_EQ(peer->state()["cancelled"], json::array({"SMALL"}));
  // Cancelling with nothing open is not an error, so a caller may cancel without knowing how far
  // it got. The cancelled program must not be found afterwards.
  EXPECT_EQ(LDR_CancelTransfer(), RC_OK);
  short handle = 0;
  EXPECT_EQ(LDR_GetApplHandle("SMALL", handle), RC_NO_SUCH_PROGRAM);
}

TEST_F(Loadix107Transfer, ATextModuleJoinsItsProgramsLanguage) {
  connect(kInstrument);
  LDR_OBJ_TEXT_Fx_TYPE text;
  std::strcpy(text.name, "SURVEY");
  // Handle 5 is SURVEY in slot 4. The module is tied to its program by this handle, and handle 40,
  // which no program has, is refused below with 2056.
  text.programHandle = 5;
  text.languageSlot = 0;
  ASSERT_EQ(LDR_OpenTransfer_TXT_Fx(application(100, "ENGLISH", 3), text), RC_OK);
  EXPECT_EQ(LDR_Transfer_Fx(block(3, 't'), 0, LDR_MEMORY_DATA), RC_OK);
  EXPECT_EQ(LDR_CloseTransfer(), RC_OK);
  LDR_LANGUAGES languages;
  ASSERT_EQ(LDR_GetLoadedLangToAppl(5, languages), RC_OK);
  ASSERT_EQ(languages.count, 1);
  EXPECT_STREQ(languages.names[0], "ENGLISH");
  // The module is deleted under the number 10, the program's handle 5 plus 5. The second deletion
  // finds nothing, which proves that the first one really removed it.
  EXPECT_EQ(TXT_DeleteTextModul(0, 5 + 5, false), RC_OK);
  EXPECT_EQ(TXT_DeleteTextModul(0, 5 + 5, false), RC_NO_SUCH_TEXT_MODULE);
  text.programHandle = 40;
  EXPECT_EQ(LDR_OpenTransfer_TXT_Fx(application(100, "ENGLISH", 3), text), 2056);
}

TEST_F(Loadix107Transfer, SystemKindObjectsUseTheSixteenSystemSlots) {
  json instrument = kInstrument;
  // The two loops fill slots 5 to 15 and 1 to 3. With 0 and 4 from the scenario all sixteen slots
  // from 0 to 15 are taken, so the system-kind open gets 2049 while an application-kind program
  // still finds a place.
  for (int slot = 5; slot <= 15; ++slot) instrument["programs"].push_back(json{{"slot", slot}, {"name", "P" + std::to_string(slot)}});
  for (int slot = 1; slot <= 3; ++slot) instrument["programs"].push_back(json{{"slot", slot}, {"name", "Q" + std::to_string(slot)}});
  connect(instrument);
  LDR_GEN_OBJ_TY common;
  common.objectType = 2;
  std::strcpy(common.name, "FULL");
  EXPECT_EQ(LDR_OpenTransfer(common, LDR_OBJ_C_TY{}), 2049);
  EXPECT_EQ(LDR_OpenTransfer_C_Fx(application(102, "FITS", 1), LDR_OBJ_C_Fx_TYPE{}), RC_OK);
}

// The loader calls must come in the order open, erase, transfer, close; an erase before the open
// is refused.
TEST_F(Loadix107Transfer, ALoaderTokenLongerThanAFrameArrivesWhole) {
  connect(json{{"edm", {{"class", 1}}}, {"systemLoaderVersion", {1, 2, 0}}});
  short a = 0, b = 0, c = 0;
  EXPECT_EQ(SLDR_GetSWVersion(a, b, c), RC_OK);
  EXPECT_EQ(b, 2);
  EXPECT_NE(EDM_SLDR_Erase(), RC_OK);  // nothing open yet
  ASSERT_EQ(EDM_SLDR_OpenTransfer(0), RC_OK);
  EXPECT_EQ(EDM_SLDR_Erase(), RC_OK);
  const std::string token(1100, 'S');
  EXPECT_EQ(EDM_SLDR_Transfer(token.c_str()), RC_OK);
  EXPECT_EQ(EDM_SLDR_Transfer("S1"), RC_OK);
  EXPECT_EQ(EDM_SLDR_CloseTransfer(), RC_OK);
  EXPECT_EQ(LDR_StartSLDR(), RC_OK);
  const json state = peer->state();
  EXPECT_EQ(state["loaders"]["edm"]["tokens"], json::array({token, "S1"}));
  EXPECT_EQ(state["loaders"]["edm"]["erased"], true);
  EXPECT_EQ(state["mode"], "systemLoader");
  // Four requests for two tokens: the short one takes one, so the 1100 characters were split over
  // three. The simulator still lists two tokens, which shows that the pieces were joined again.
  EXPECT_EQ(peer->count("EDM_SLDR_Transfer"), 4);
}

}  // namespace
}  // namespace loadix107
