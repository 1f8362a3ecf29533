/*
 * Runs the REG calls against a scoped registry and checks them from two sides: through REG's own
 * reads and through direct platform::registry reads of the LocalMachine hive. The tests pin down
 * when a read writes its default back, how typed values look as text, and what binary reads
 * report. The fixture supplies the registry and a message sink for each test, so the order of
 * calls matters only inside a test, where later checks often rely on values that earlier lines
 * stored.
 */
#include "Components/Basics/EventLog.h"
#include "Components/Basics/REG.h"
#include "platform/process/Clock.h"
#include "platform/registry/Registry.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

namespace reg = platform::registry;
constexpr reg::Hive kMachine = reg::Hive::LocalMachine;
constexpr const char* kKey = "Software\\Corvex\\GPS Strivo\\Test";

// Is the registered sink from construction to destruction. The destructor sets null and not a
// previous sink, so two of these must not overlap.
class CollectingSink : public IEventLogSink {
 public:
  CollectingSink() { SetEventLogSink(this); }
  ~CollectingSink() override { SetEventLogSink(nullptr); }
  int Report(const std::string&, std::uint16_t, std::uint32_t, const std::string& message) override {
    messages.push_back(message);
    return 1;
  }
  std::vector<std::string> messages;
};

// Members are built in this order and destroyed in reverse, so the sink is unregistered while the
// scoped registry still exists.
class Registry : public testing::Test {
 protected:
  testsupport::ScopedRegistry registry;
  CollectingSink sink;
};

TEST_F(Registry, TextReadsStoreTheirDefaultWhenTheValueIsMissing) {
  struct Case {
    const char* name;
    const char* defaultValue;
    // With nullopt nothing is written before the read, so the row starts with a missing value.
    std::optional<reg::Value> before;
    std::string result;
    std::optional<std::string> storedAfter;
  };
  reg::Value dword;
  dword.type = reg::kDword;
  dword.dword = 7;
  reg::Value text;
  text.string = "present";
  const Case cases[] = {
      {"Missing", "14", std::nullopt, "14", "14"},
      {"MissingNoDefault", nullptr, std::nullopt, "", std::nullopt},
      {"Present", "14", text, "present", "present"},
      {"StoredAsDword", "3", dword, "3", "3"},  // a double word is no text: replaced
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.before) {
      ASSERT_TRUE(reg::writeValue(kMachine, kKey, c.name, *c.before));
    }
    EXPECT_EQ(REG::Get(kKey, c.name, c.defaultValue), c.result);
    // A null default leaves the value absent, while "14" is now stored. For StoredAsDword the
    // number 7 has given way to the text "3".
    EXPECT_EQ(reg::readString(kMachine, kKey, c.name), c.storedAfter);
    // The second read meets what the first left behind and must give the same result.
    EXPECT_EQ(REG::Get(kKey, c.name, c.defaultValue), c.result);
  }
}

TEST_F(Registry, TypedValuesAreStoredAsText) {
  // Trailing blanks and tabs are cut before storing; the "abc  \t" written here is read back as
  // "abc".
  EXPECT_TRUE(REG::Write(kKey, "Text", "abc  \t"));
  EXPECT_TRUE(REG::Write(kKey, "Double", 2.25));
  EXPECT_TRUE(REG::Write(kKey, "Long", -42L));
  EXPECT_TRUE(REG::Write(kKey, "Flag", true));
  EXPECT_EQ(reg::readString(kMachine, kKey, "Text"), "abc");
  EXPECT_EQ(reg::readString(kMachine, kKey, "Double"), "2.250000");
  EXPECT_EQ(reg::readString(kMachine, kKey, "Long"), "-42");
  EXPECT_EQ(reg::readString(kMachine, kKey, "Flag"), "TRUE");

  EXPECT_DOUBLE_EQ(REG::Get(kKey, "Double", 0.0), 2.25);
  EXPECT_EQ(REG::Get(kKey, "Long", 0L), -42L);
  EXPECT_TRUE(REG::Get(kKey, "Flag", false));

  // A missing number behaves like a missing text: the default is returned and also stored, with
  // six decimals.
  EXPECT_DOUBLE_EQ(REG::Get(kKey, "NewDouble", 2.5), 2.5);
  EXPECT_EQ(reg::readString(kMachine, kKey, "NewDouble"), "2.500000");

  ASSERT_TRUE(reg::writeString(kMachine, kKey, "LowerCase", "true"));
  // The text exists, so the default true plays no part; only the upper-case spelling counts as
  // true here.
  EXPECT_FALSE(REG::Get(kKey, "LowerCase", true));
  // A double word is no text to the long read, and a text no double word to GetLong.
  ASSERT_TRUE(REG::WriteLong(kKey, "Dword", 9));
  EXPECT_EQ(REG::Get(kKey, "Dword", 5L), 5L);
  // The value is text, so GetLong returns its default 11. The key exists, so despite the last
  // argument "-42" stays in place.
  EXPECT_EQ(REG::GetLong(kKey, "Long", 11, true), 11);
  EXPECT_EQ(reg::readString(kMachine, kKey, "Long"), "-42");
}

TEST_F(Registry, StampedTextCarriesTheLocalDateAndTime) {
  using namespace std::chrono;
  platform::process::ManualClock clock(sys_days{year{2007} / March / 5} + hours{14} + minutes{2} + seconds{9} +
                                       milliseconds{123});
  platform::process::ScopedClock scoped(clock);
  // The stamp is in local time. With UTC0 as the zone, local time equals the manual clock's
  // 14:02:09.123 on every machine.
  testsupport::ScopedEnv zone("TZ", "UTC0");
  // The trailing blanks go first, then one blank and the stamp are added.
  EXPECT_TRUE(REG::Write(kKey, "Stamped", "abc  ", true));
  EXPECT_EQ(reg::readString(kMachine, kKey, "Stamped"), "abc <05.03.2007 14:02:09.123>");
}

// The last argument of GetLong allows writing, but it takes effect only when the key itself is
// missing.
TEST_F(Registry, GetLongWritesItsDefaultOnlyForAMissingKey) {
  const char* missingKey = "Software\\Corvex\\Absent";
  EXPECT_EQ(REG::GetLong(missingKey, "Mask", 5, false), 5);
  EXPECT_FALSE(reg::keyExists(kMachine, missingKey));
  EXPECT_EQ(REG::GetLong(missingKey, "Mask", 5, true), 5);
  EXPECT_EQ(reg::readDword(kMachine, missingKey, "Mask"), 5u);

  ASSERT_TRUE(REG::CreateSubKey(kKey));
  // The key now exists without the value: 6 is returned and nothing is stored.
  EXPECT_EQ(REG::GetLong(kKey, "Mask", 6, true), 6);
  EXPECT_FALSE(reg::readValue(kMachine, kKey, "Mask").has_value());
  ASSERT_TRUE(REG::WriteLong(kKey, "Mask", -1));
  EXPECT_EQ(REG::GetLong(kKey, "Mask", 6, true), -1);
}

TEST_F(Registry, BinaryValuesAndFailures) {
  const BYTE data[] = {0, 1, 2, 0xFF};
  EXPECT_TRUE(REG::Write(kKey, "Bytes", data, 4));
  BYTE buffer[8] = {};
  // Length works both ways: it carries the buffer's capacity in and the stored size out, so it has
  // to be set again before each read.
  unsigned long length = sizeof buffer;
  EXPECT_EQ(REG::Get(kKey, "Bytes", buffer, &length), 1);
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(std::vector<BYTE>(buffer, buffer + 4), std::vector<BYTE>(data, data + 4));

  // Two bytes are too few for four. The read fails, yet length becomes 4, which tells the caller
  // the size needed.
  length = 2;
  EXPECT_EQ(REG::Get(kKey, "Bytes", buffer, &length), 0);
  EXPECT_EQ(length, 4u);
  length = sizeof buffer;
  EXPECT_EQ(REG::Get(kKey, "Missing", buffer, &length), 0);
  ASSERT_EQ(sink.messages.size(), 2u);
  // A search from position 0 compares the beginning only, so the error text after "failed: " may
  // vary.
  EXPECT_EQ(sink.messages[1].rfind("StrivoBasics -> REG::Get(BYTE),(" + std::string(kKey) + ", Missing)failed: ", 0),
            0u)
      << sink.messages[1];
}

TEST_F(Registry, SubkeysAreListedAndDeletedWithTheirChildren) {
  // The entry shows that GetSubDir appends to the vector and does not clear it.
  std::vector<CString> names{"earlier"};
  // Names given to GetSubDir are relative to Software\Corvex. A missing key gives false, while a
  // key without children gives true and adds nothing.
  EXPECT_FALSE(REG::GetSubDir("Nothing", names));
  ASSERT_TRUE(REG::CreateSubKey("Software\\Corvex\\Sites\\Alpha\\L1\\L2"));
  ASSERT_TRUE(REG::CreateSubKey("Software\\Corvex\\Sites\\Beta"));
  ASSERT_TRUE(REG::CreateSubKey("Software\\Corvex\\Leaf"));
  EXPECT_TRUE(REG::GetSubDir("Leaf", names));
  EXPECT_EQ(names, std::vector<CString>{"earlier"});
  EXPECT_TRUE(REG::GetSubDir("Sites", names));
  EXPECT_EQ(names, (std::vector<CString>{"earlier", "Alpha", "Beta"}));

  EXPECT_TRUE(REG::RecurseDeleteKey("Software\\Corvex\\Sites\\Alpha"));
  EXPECT_FALSE(reg::keyExists(kMachine, "Software\\Corvex\\Sites\\Alpha\\L1\\L2"));
  EXPECT_FALSE(reg::keyExists(kMachine, "Software\\Corvex\\Sites\\Alpha"));
  EXPECT_TRUE(reg::keyExists(kMachine, "Software\\Corvex\\Sites\\Beta"));

  ASSERT_TRUE(REG::Write(kKey, "Gone", "x"));
  EXPECT_TRUE(REG::DeleteEntry(kKey, "Gone"));
  EXPECT_FALSE(reg::readValue(kMachine, kKey, "Gone").has_value());
}

}  // namespace
