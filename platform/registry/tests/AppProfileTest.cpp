/*
 * Tests the program profile calls against both of their stores: an INI file named after the
 * program while no registry key is set, and a key under HKCU once there is one. Values are written
 * through the profile calls and then read both through them and directly from the store beneath,
 * which pins down the place and the stored form as well as the round trip. The fixture sets the
 * program name before each test and clears name and key afterwards.
 */
#include "platform/registry/AppProfile.h"

#include "platform/profile/PrivateProfile.h"
#include "platform/registry/Registry.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace platform::registry {
namespace {

// The profile name and registry key are set by free functions and outlive the fixture object, so
// TearDown resets them; otherwise a key set by one test would send the next one's values to the
// registry. The scoped registry is a member, so it is in place before SetUp and is still there
// during TearDown.
class AppProfileTest : public ::testing::Test {
 protected:
  void SetUp() override { setProfileName("Vexa"); }
  void TearDown() override {
    setRegistryKey("");
    setProfileName("");
  }
  testsupport::ScopedRegistry registry;
};

TEST_F(AppProfileTest, BeforeARegistryKeyValuesLiveInTheProgramsIniFile) {
  EXPECT_EQ(appRegistryPath(), "");
  ASSERT_TRUE(writeProfileString("SingleInstance", "Module", "/suite/Vexa"));
  ASSERT_TRUE(writeProfileInt("SingleInstance", "ThreadId", -5));
  // These three bytes cover the letter coding: 0x12 gives C (2) then B (1), 0xAB gives L (11) then
  // K (10), and 0x00 gives AA.
  ASSERT_TRUE(writeProfileBinary("Frame", "Placement", {0x12, 0xAB, 0x00}));

  const std::string ini = registry.windowsDir() + "/Vexa.INI";
  EXPECT_EQ(profile::getString(ini, "SingleInstance", "Module", ""), "/suite/Vexa");
  // MFC's letters: low half first, 'A' for 0.
  EXPECT_EQ(profile::getString(ini, "Frame", "Placement", ""), "CBLKAA");

  // Section and entry are spelled in lower case here to show that the lookup ignores case.
  EXPECT_EQ(getProfileString("singleinstance", "module"), "/suite/Vexa");
  EXPECT_EQ(getProfileInt("SingleInstance", "ThreadId", 0), -5);
  EXPECT_EQ(getProfileBinary("Frame", "Placement"), (std::vector<std::uint8_t>{0x12, 0xAB, 0x00}));
  EXPECT_EQ(getProfileString("SingleInstance", "Missing", "dflt"), "dflt");
  EXPECT_EQ(getProfileInt("SingleInstance", "Missing", 3), 3);
  EXPECT_TRUE(getProfileBinary("Frame", "Missing").empty());
  // Nothing may have reached the registry while the INI file is in use.
  EXPECT_FALSE(keyExists(Hive::CurrentUser, "Software"));

  ASSERT_TRUE(deleteProfileEntry("SingleInstance", "Module"));
  EXPECT_EQ(getProfileString("SingleInstance", "Module", "gone"), "gone");
}

TEST_F(AppProfileTest, WithARegistryKeyValuesLiveUnderTheProgramsKey) {
  setRegistryKey("Terrak\\Gradia");
  // The path is Software, the registry key, then the program name; the section becomes one more
  // subkey below it.
  EXPECT_EQ(appRegistryPath(), "Software\\Terrak\\Gradia\\Vexa");
  ASSERT_TRUE(writeProfileString("Settings", "LastFolder", "/data"));
  ASSERT_TRUE(writeProfileInt("Settings", "LogFile", 1));
  ASSERT_TRUE(writeProfileBinary("Settings", "Placement", {9, 8}));

  const std::string key = "Software\\Terrak\\Gradia\\Vexa\\Settings";
  // Reading through the registry calls shows the stored types: text as a string value, an integer
  // as a dword.
  EXPECT_EQ(readString(Hive::CurrentUser, key, "LastFolder"), "/data");
  EXPECT_EQ(readDword(Hive::CurrentUser, key, "LogFile"), 1u);
  EXPECT_EQ(getProfileString("Settings", "LastFolder"), "/data");
  EXPECT_EQ(getProfileInt("Settings", "LogFile", 0), 1);
  EXPECT_EQ(getProfileBinary("Settings", "Placement"), (std::vector<std::uint8_t>{9, 8}));
  // A value of another type gives the default, as MFC's typed reads did.
  EXPECT_EQ(getProfileInt("Settings", "LastFolder", 7), 7);
  EXPECT_EQ(getProfileString("Settings", "LogFile", "d"), "d");

  ASSERT_TRUE(deleteProfileEntry("Settings", "LogFile"));
  // The second removal finds nothing and must still succeed, unlike deleteValue, which returns
  // false for a missing value.
  ASSERT_TRUE(deleteProfileEntry("Settings", "LogFile"));
  EXPECT_EQ(getProfileInt("Settings", "LogFile", -1), -1);
}

// Several entries as one change, in the INI file and under the registry key alike: each
// written, or removed where it has no value.
TEST_F(AppProfileTest, SeveralEntriesAreWrittenAndRemovedInOneChange) {
  // The empty key selects the INI file and the second one the registry, so both stores face the
  // same expectations.
  for (const char* key : {"", "Terrak\\Gradia"}) {
    SCOPED_TRACE(key);
    setRegistryKey(key);
    // File3 must exist beforehand, or its removal below would prove nothing.
    ASSERT_TRUE(writeProfileString("Recent File List", "File3", "/old/c"));
    ASSERT_TRUE(writeProfileStrings("Recent File List", {{"File1", "/data/a"}, {"File2", "/data/b"}, {"File3", std::nullopt}}));
    EXPECT_EQ(getProfileString("Recent File List", "File1"), "/data/a");
    EXPECT_EQ(getProfileString("Recent File List", "File2"), "/data/b");
    EXPECT_EQ(getProfileString("Recent File List", "File3", "none"), "none");
  }
}

// One entry the store cannot hold refuses the change whole: no other entry is written or
// removed.
TEST_F(AppProfileTest, AnEntryThatCannotBeStoredWritesNoneOfTheOthers) {
  for (const char* key : {"", "Terrak\\Gradia"}) {
    SCOPED_TRACE(key);
    setRegistryKey(key);
    ASSERT_TRUE(writeProfileString("Recent File List", "File1", "/kept/a"));
    ASSERT_TRUE(writeProfileString("Recent File List", "File2", "/kept/b"));
    // The bad name comes last on purpose: a store that wrote entries as it went would already have
    // replaced File1 and removed File2 before it met the line break.
    EXPECT_FALSE(writeProfileStrings("Recent File List",
                                     {{"File1", "/new/a"}, {"File2", std::nullopt}, {"File\n3", "/new/c"}}));
    EXPECT_EQ(getProfileString("Recent File List", "File1"), "/kept/a");
    EXPECT_EQ(getProfileString("Recent File List", "File2"), "/kept/b");
  }
}

}  // namespace
}  // namespace platform::registry
