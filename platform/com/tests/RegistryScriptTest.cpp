/*
 * Registers a small tree of script keys, reads it back from the registry, and unregisters it to
 * see which keys survive. The tree mixes the three removal rules, so one script shows keys deleted
 * when nothing foreign is left in them, keys deleted whole, and shared parents kept. Every path is
 * read below SOFTWARE\Classes of the local machine hive, where the script's relative keys land.
 */
#include "platform/com/RegistryScript.h"

#include "platform/registry/Registry.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace platform::com {
namespace {

using platform::registry::Hive;

std::vector<ScriptKey> script() {
  // A key's fields are its name, removal rule, default value, named values and subkeys.
  // std::nullopt means the script gives no default value.
  ScriptKey progId{"test.Probe", Removal::Remove, "Probe Class", {}, {{"CLSID", Removal::Remove, "{X}", {}, {}}}};
  ScriptKey clsid{"{X}", Removal::ForceRemove, "Probe Class", {{"AppID", "{A}"}},
                  {{"InprocServer32", Removal::Remove, "/lib/probe.so", {{"ThreadingModel", "Apartment"}}, {}},
                   {"Programmable", Removal::ForceRemove, std::nullopt, {}, {}}}};
  ScriptKey appId{"Probe.DLL", Removal::Remove, std::nullopt, {{"AppID", "{A}"}}, {}};
  // CLSID and AppID are parents shared with other programs' entries, hence NoRemove: unregistering
  // works inside them but leaves them standing.
  return {progId,
          {"CLSID", Removal::NoRemove, std::nullopt, {}, {clsid}},
          {"AppID", Removal::NoRemove, std::nullopt, {}, {appId}}};
}

// An empty name reads the key's default value; an absent value gives no string.
std::optional<std::string> read(const std::string& key, const std::string& name) {
  return platform::registry::readString(Hive::LocalMachine, "SOFTWARE\\Classes\\" + key, name);
}
bool exists(const std::string& key) {
  return platform::registry::keyExists(Hive::LocalMachine, "SOFTWARE\\Classes\\" + key);
}

TEST(RegistryScript, RegisteringWritesEveryKeyAndValue) {
  testsupport::ScopedRegistry registry;
  ASSERT_EQ(registerScript(script()), S_OK);
  EXPECT_EQ(read("test.Probe", ""), "Probe Class");
  EXPECT_EQ(read("test.Probe\\CLSID", ""), "{X}");
  EXPECT_EQ(read("CLSID\\{X}", "AppID"), "{A}");
  EXPECT_EQ(read("CLSID\\{X}\\InprocServer32", ""), "/lib/probe.so");
  EXPECT_EQ(read("CLSID\\{X}\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_TRUE(exists("CLSID\\{X}\\Programmable"));
  EXPECT_EQ(read("AppID\\Probe.DLL", "AppID"), "{A}");
}

TEST(RegistryScript, UnregisteringFollowsEachKeysRule) {
  testsupport::ScopedRegistry registry;
  ASSERT_EQ(registerScript(script()), S_OK);
  // What others registered beside and inside the script's keys.
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Classes\\CLSID\\{Y}", "", "Other"));
  // Extra is not in the script, yet it must go with {X}, because ForceRemove takes the key with
  // everything below it.
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Classes\\CLSID\\{X}\\Extra", "", "x"));
  // Sub is foreign too, but its parent is under Remove, so here it keeps Probe.DLL alive.
  ASSERT_TRUE(platform::registry::writeString(Hive::LocalMachine, "SOFTWARE\\Classes\\AppID\\Probe.DLL\\Sub", "", "s"));
  ASSERT_EQ(unregisterScript(script()), S_OK);
  EXPECT_FALSE(exists("test.Probe"));
  EXPECT_FALSE(exists("CLSID\\{X}")) << "force-removed whole";
  EXPECT_TRUE(exists("CLSID\\{Y}")) << "kept parent, other content stays";
  EXPECT_TRUE(exists("AppID\\Probe.DLL")) << "a key with a subkey the script does not list stays";
  EXPECT_FALSE(read("AppID\\Probe.DLL", "AppID")) << "its listed value goes";
  // By now test.Probe and {X} are gone; missing keys do not count as a failure.
  EXPECT_EQ(unregisterScript(script()), S_OK) << "unregistering twice";
  EXPECT_TRUE(exists("CLSID"));
  EXPECT_TRUE(exists("AppID"));
}

TEST(RegistryScript, AnUnwritableRegistryIsReported) {
  testsupport::ScopedRegistry registry;
  // The hive file is a folder: it can be neither read nor replaced.
  ASSERT_TRUE(std::filesystem::create_directories(registry.registryDir() + "/HKLM.reg"));
  // The failed write has to come back as an error code, not be lost behind S_OK.
  EXPECT_EQ(registerScript(script()), E_ACCESSDENIED);
}

}  // namespace
}  // namespace platform::com
