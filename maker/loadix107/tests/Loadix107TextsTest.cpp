// Language slots, character sets, display and configuration against the simulator.

#include "Loadix107Fixture.h"

#include "platform/fs/AtomicSave.h"

namespace loadix107 {
namespace {

using nlohmann::json;

// Slot 1 is the only language slot left free, and three sets in four places leave one place. Set 2
// is used by DEUTSCH and set 5 by no language, which gives the deletion test one case of each
// kind.
const json kInstrument = {
    {"languages", {{{"slot", 0}, {"name", "ENGLISH"}, {"charSet", 0}}, {{"slot", 2}, {"name", "DEUTSCH"}, {"charSet", 2}}}},
    {"charSets", {{{"id", 0}, {"name", "LATIN"}}, {{"id", 2}, {"name", "EXTENDED"}}, {{"id", 5}, {"name", "GREEK"}}}},
    {"charSetPlaces", 4},
    {"parameters", "PARAMETERS OF THE INSTRUMENT"}};

class Loadix107Texts : public ConnectedLibrary {};

TEST_F(Loadix107Texts, LanguageSlotsFillAndEmpty) {
  connect(kInstrument);
  char name[20] = {};
  EXPECT_EQ(TXT_GetLangName(0, name), RC_OK);
  EXPECT_STREQ(name, "ENGLISH");
  EXPECT_NE(TXT_GetLangName(1, name), RC_OK);
  // The start value 9 is no valid slot, so reading 1 afterwards proves that the call wrote it.
  // Slots 0 and 2 are taken, and once 1 is filled the next definition is refused with 2563.
  unsigned char slot = 9;
  EXPECT_EQ(TXT_DefineLang("FRANCAIS", 0, slot), RC_OK);
  EXPECT_EQ(slot, 1);
  EXPECT_EQ(TXT_DefineLang("ITALIANO", 0, slot), 2563);
  unsigned char charSet = 0;
  EXPECT_EQ(TXT_GetCharSet(2, charSet), RC_OK);
  EXPECT_EQ(charSet, 2);
  EXPECT_EQ(MMI_SetLanguage(2), RC_OK);
  EXPECT_EQ(TXT_DeleteLang(2), RC_OK);
  EXPECT_NE(TXT_GetLangName(2, name), RC_OK);
  EXPECT_NE(MMI_SetLanguage(2), RC_OK);
  // Neither deleting the language on display nor the refused second MMI_SetLanguage changes the
  // display language, so it is still 2.
  EXPECT_EQ(peer->state()["displayLanguage"], 2);
}

TEST_F(Loadix107Texts, CharacterSetTableAndUse) {
  connect(kInstrument);
  BMM_CHARSET_STAT status;
  ASSERT_EQ(BMM_GetCharSetsStat(status), RC_OK);
  EXPECT_EQ(status.freePlaces, 1);
  EXPECT_EQ(status.entries, 3);
  unsigned char id = 0;
  char name[19] = {};
  // The table is read by position, not by set number: position 2 holds set 5. With three entries,
  // position 3 is past the end and is refused.
  ASSERT_EQ(BMM_GetChrMngTabItem(2, id, name), RC_OK);
  EXPECT_EQ(id, 5);
  EXPECT_STREQ(name, "GREEK");
  EXPECT_NE(BMM_GetChrMngTabItem(3, id, name), RC_OK);
  bool used = false;
  EXPECT_EQ(TXT_CharSetUsed(2, used), RC_OK);
  EXPECT_TRUE(used);
  EXPECT_EQ(TXT_CharSetUsed(5, used), RC_OK);
  EXPECT_FALSE(used);
  EXPECT_EQ(BMM_IsCharSetLoaded(5), RC_OK);
  EXPECT_NE(BMM_DeleteCharSet(2, true, false), RC_OK);  // a language uses it
  EXPECT_EQ(BMM_DeleteCharSet(5, true, false), RC_OK);
  EXPECT_EQ(BMM_IsCharSetLoaded(5), RC_CHARSET_NOT_LOADED);
}

// The temporary folder plays the instrument's internal memory, so a path on C: can be checked as a
// real file below it.
TEST_F(Loadix107Texts, DisplayConfigurationAndParameters) {
  testsupport::TempDir internal;
  connect(kInstrument, json{{"internal", internal.path()}, {"internalSize", 100000}});
  EXPECT_EQ(BMM_WriteText(6, 24, "Upload in progress ...", 0, 0), RC_OK);
  EXPECT_EQ(peer->state()["display"], json::parse(R"([{"x":6,"y":24,"text":"Upload in progress ..."}])"));
  short config = 7;
  EXPECT_EQ(CNF_GetCurrentConfig(config), RC_OK);
  EXPECT_EQ(config, 0);
  EXPECT_EQ(CNF_SetCurrentConfig(1), RC_OK);
  // A refused configuration must leave the current one in place, so the next read still gives 1.
  EXPECT_NE(CNF_SetCurrentConfig(2), RC_OK);
  EXPECT_EQ(CNF_GetCurrentConfig(config), RC_OK);
  EXPECT_EQ(config, 1);

  // 3920 is the answer for a file that is not there; LDR_LoadTextFile gives the same code below.
  EXPECT_EQ(CNF_LoadParam(0, "C:\\CONF\\PARAM1.PAR"), 3920);
  EXPECT_NE(CNF_SaveParam("C:\\CONF\\PARAMDNL.PAR"), RC_OK);  // no folder yet
  ASSERT_EQ(FIL_MkDir("C:\\CONF"), RC_OK);
  // Saving works only now that the folder exists, because CNF_SaveParam does not create it. The
  // load that follows depends on the file written here.
  ASSERT_EQ(CNF_SaveParam("C:\\CONF\\PARAMDNL.PAR"), RC_OK);
  std::string saved;
  ASSERT_TRUE(platform::fs::readFile(internal.path() + "/CONF/PARAMDNL.PAR", saved));
  EXPECT_EQ(saved, "PARAMETERS OF THE INSTRUMENT");
  EXPECT_EQ(CNF_LoadParam(0, "C:\\CONF\\PARAMDNL.PAR"), RC_OK);
  EXPECT_EQ(LDR_LoadTextFile("C:\\CONF\\PARAMDNL.PAR"), RC_OK);
  EXPECT_EQ(LDR_LoadTextFile("C:\\CONF\\CONFIG0._1"), 3920);
}

}  // namespace
}  // namespace loadix107
