// Unit settings over the library INI file: the default objects, DefaultSettings with
// excluded units, copies and the status word.

#include "UnitTestSupport.h"

namespace {

const char* const kAngle = "CNvxUnitSettingsAngle";
const char* const kLatLon = "CNvxUnitSettingsAngleLatLon";

using UnitSettingsTest = UnitProfileTest;

// SetUp has already run ResetDefaults, so the 2 read here is the value NVX_UNIT_NOT_CHOSEN leaves
// in the default object. The precisions are not touched by that reset, so a test that changes the
// precision of a default object would upset this one.
TEST_F(UnitSettingsTest, DefaultObjectsStartNotChosenWithTheirPrecisions) {
  EXPECT_EQ(CNvxUnitSettingsAngle::Default().Unit(), 2);
  EXPECT_EQ(CNvxUnitSettingsAngle::Default().Precision(), 5);
  EXPECT_EQ(CNvxUnitSettingsAngleLatLon::Default().Precision(), 9);
  EXPECT_EQ(CNvxUnitSettingsDistance::Default().Precision(), 6);
  EXPECT_EQ(CNvxUnitSettingsAngle::Default().ProfileSection(), kAngle);
  EXPECT_EQ(CNvxUnitSettingsAngleLatLon::Default().ProfileSection(), kLatLon);
  EXPECT_TRUE(CNvxUnitSettingsAngleLatLon::Default().IsKindOf(RUNTIME_CLASS(CNvxUnitSettingsAngle)));
}

// The stored number is compared with the list of units and with the zero-terminated exclusions
// before the requested unit gets its turn. With 15 stored and 11 requested, 15 is kept; with 15
// also excluded, 11 goes both into the object and into the file.
TEST_F(UnitSettingsTest, AngleDefaultSettingsHonoursTheStoredChoiceAndTheExclusions) {
  const int excluded12[] = {12, 0};
  const int excluded15[] = {15, 0};
  struct Case {
    const char* name;
    int stored;  // -1: nothing stored
    long unit;
    const int* excluded;
    long expectedUnit;    // of the default object
    long expectedStored;  // in the file afterwards
  } cases[] = {
      {"excludedUnitDoesNothing", -1, 12, excluded12, 2, -1},
      {"unitOfTheSettingsDoesNothing", -1, 10, nullptr, 2, -1},
      {"unitOutsideTheListDoesNothing", -1, 21, nullptr, 2, -1},
      {"nothingStoredStoresTheUnit", -1, 14, nullptr, 14, 14},
      {"storedChoiceWins", 15, 11, nullptr, 15, 15},
      {"excludedStoredChoiceIsReplaced", 15, 11, excluded15, 11, 11},
      {"invalidStoredChoiceIsReplaced", 99, 16, nullptr, 16, 16},
  };
  for (const Case& c : cases) {
    // The default objects outlive a case, and a chosen unit left in one would decide the next
    // case. The INI file of its own does the same for the stored number, and -1 doubles as the
    // answer of StoredAngle when the entry is missing.
    ResetDefaults();
    NvxSetProfilePath(scratch_.file(std::string(c.name) + ".INI"));
    if (c.stored != -1) StoreAngle(kAngle, c.stored);
    CNvxUnitSettingsAngle::DefaultSettings(c.unit, c.excluded);
    EXPECT_EQ(CNvxUnitSettingsAngle::Default().Unit(), c.expectedUnit) << c.name;
    EXPECT_EQ(StoredAngle(kAngle), c.expectedStored) << c.name;
  }
}

TEST_F(UnitSettingsTest, StoredAbbreviationIsThatWithoutSecondsOnly) {
  CNvxUnitSettingsAngle::Default().UseSecOnly(1);
  CNvxUnitSettingsAngle::DefaultSettings(14, nullptr);
  // ResetDefaults puts back the unit but not this flag, so the test has to clear it on the shared
  // object itself.
  CNvxUnitSettingsAngle::Default().UseSecOnly(0);
  EXPECT_EQ(StoredAngleText(kAngle), "grad");
}

TEST_F(UnitSettingsTest, LatLonDefaultSettingsStoresButLeavesTheDefaultObject) {
  const int excluded[] = {15, 0};
  // Unit 15 is stored and excluded at once, so 11 replaces it in the lat/lon section. The plain
  // angle section must stay empty, and the default object still reads 2.
  StoreAngle(kLatLon, 15);
  CNvxUnitSettingsAngleLatLon::DefaultSettings(11, excluded);
  EXPECT_EQ(StoredAngle(kLatLon), 11);
  EXPECT_EQ(StoredAngleText(kLatLon), "dec");
  EXPECT_EQ(StoredAngle(kAngle), -1);
  EXPECT_EQ(CNvxUnitSettingsAngleLatLon::Default().Unit(), 2);
}

TEST_F(UnitSettingsTest, DistanceDefaultSettingsKeepsAValidStoredChoice) {
  // The three calls build on each other without a reset: 20 is refused, 22 is stored because
  // nothing was there, and 23 then loses to the stored 22.
  CNvxUnitSettingsDistance::DefaultSettings(20);
  EXPECT_EQ(CNvxUnitSettingsDistance::Default().Unit(), 2);
  CNvxUnitSettingsDistance::DefaultSettings(22);
  EXPECT_EQ(CNvxUnitSettingsDistance::Default().Unit(), 22);
  CNvxUnitSettingsDistance::DefaultSettings(23);
  EXPECT_EQ(CNvxUnitSettingsDistance::Default().Unit(), 22);
  EXPECT_EQ(CNvxProfileEntries::ReadNvxProfileString("CNvxUnitSettingsDistance", "UnitDistance Format (str)", ""),
            "fts");
}

TEST_F(UnitSettingsTest, CopiesOwnTheirFormatAndSelfAssignmentKeepsIt) {
  CNvxUnitSettingsAngle source(16, "%.1f %U");
  CNvxUnitSettingsAngle copy(source);
  EXPECT_NE(copy.Format(), source.Format());
  EXPECT_EQ(copy.Format()->Format(), "%.1f gon");
  EXPECT_EQ(copy.ProfileSection(), kAngle);
  CNvxFormat* before = copy.Format();
  // Through the base reference the assignment is looked up in CNvxUnitSettings. The format object
  // must keep its address, which would be lost if the old format were freed before being copied
  // from itself.
  CNvxUnitSettings& self = copy;
  self = copy;
  EXPECT_EQ(copy.Format(), before);
  CNvxUnitSettingsAngle other;
  other = source;
  EXPECT_EQ(other.Unit(), 16);
  EXPECT_NE(other.Format(), source.Format());
  // Setting the unit fills %U again in the source's own format, giving "grad", while the earlier
  // copy keeps "gon".
  source.Unit(14);
  EXPECT_EQ(source.Format()->Format(), "%.1f grad");
  EXPECT_EQ(other.Format()->Format(), "%.1f gon");
}

TEST_F(UnitSettingsTest, AbbreviationFollowsSecondsOnly) {
  CNvxUnitSettingsAngle settings(11, nullptr);
  CString out;
  settings.GetUnitAbbreviation(out);
  EXPECT_EQ(out, "dec");
  settings.UseSecOnly(1);
  settings.GetUnitAbbreviation(out);
  EXPECT_EQ(out, "\"");
}

}  // namespace
