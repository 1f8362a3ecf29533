/*
 * Tests how keys are named, found, listed and removed through the public calls. The first test
 * builds a small tree with mixed spellings, queries it, then deletes a branch; the second shows
 * that names the file format cannot hold are refused before anything is stored.
 */
#include "platform/registry/Registry.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace platform::registry {
namespace {

using Names = std::vector<std::string>;

TEST(RegistryKeysTest, KeysAreCreatedEnumeratedAndDeletedWithoutRegardToCase) {
  testsupport::ScopedRegistry registry;
  const Hive hklm = Hive::LocalMachine;
  ASSERT_TRUE(createKey(hklm, "HARDWARE\\DEVICEMAP\\SERIALCOMM"));
  ASSERT_TRUE(writeString(hklm, "SOFTWARE\\Terrak\\Gradia", "ApplicationPath", "/a"));
  // A trailing backslash here and a leading one in the next call are accepted and name the same
  // key as without them.
  ASSERT_TRUE(createKey(hklm, "software\\terrak\\Shared\\"));
  ASSERT_TRUE(createKey(hklm, "\\SOFTWARE\\Terrak\\Vexa"));
  ASSERT_TRUE(createKey(hklm, "SOFTWARE\\Terrak\\Gradia"));

  EXPECT_TRUE(keyExists(hklm, ""));
  EXPECT_TRUE(keyExists(hklm, "hardware\\devicemap"));
  EXPECT_TRUE(keyExists(hklm, "SOFTWARE\\TERRAK\\SHARED"));
  // A key matches by whole parts, so the beginning of a name is not enough.
  EXPECT_FALSE(keyExists(hklm, "SOFTWARE\\Terr"));
  EXPECT_FALSE(keyExists(Hive::CurrentUser, "SOFTWARE"));
  EXPECT_EQ(subKeyNames(hklm, ""), (Names{"HARDWARE", "SOFTWARE"}));
  EXPECT_EQ(subKeyNames(hklm, "Software\\Terrak"), (Names{"Gradia", "Shared", "Vexa"}));
  EXPECT_TRUE(subKeyNames(hklm, "SOFTWARE\\Terrak\\Vexa").empty());

  // The whole branch goes, values included, while its parent and the unrelated tree stay.
  EXPECT_TRUE(deleteKey(hklm, "software\\TERRAK"));
  EXPECT_FALSE(keyExists(hklm, "SOFTWARE\\Terrak\\Gradia"));
  EXPECT_FALSE(readString(hklm, "SOFTWARE\\Terrak\\Gradia", "ApplicationPath"));
  EXPECT_TRUE(keyExists(hklm, "SOFTWARE"));
  EXPECT_TRUE(keyExists(hklm, "HARDWARE\\DEVICEMAP\\SERIALCOMM"));

  EXPECT_FALSE(deleteKey(hklm, "SOFTWARE\\Terrak"));
  EXPECT_NE(lastError().find("SOFTWARE\\Terrak"), std::string::npos) << lastError();
}

TEST(RegistryKeysTest, NamesTheHiveFileCannotHoldAreRefused) {
  struct Case {
    std::string key;
    std::string name;
  };
  // The third key gives its length, 12, because a plain literal would end at the NUL and become a
  // valid name.
  const Case cases[] = {
      {"Software\\\\Terrak", "x"},
      {"Software\\Ter\nrak", "x"},
      {std::string("Software\\T\0x", 12), "x"},
      {"Software\\Terrak", "two\r\nlines"},
  };
  testsupport::ScopedRegistry registry;
  for (const auto& c : cases) {
    EXPECT_FALSE(writeString(Hive::CurrentUser, c.key, c.name, "y"));
    // The message repeats the key, and each key here begins with Software and a backslash.
    EXPECT_NE(lastError().find("Software\\"), std::string::npos) << lastError();
  }
  EXPECT_FALSE(createKey(Hive::CurrentUser, "A\\\\B"));
  EXPECT_FALSE(keyExists(Hive::CurrentUser, "A\\\\B"));
  // No refused write may leave even the valid parent part behind.
  EXPECT_FALSE(keyExists(Hive::CurrentUser, "Software"));
}

}  // namespace
}  // namespace platform::registry
