/*
 * Tests values as they pass through the hive file: each kind reads back unchanged, typed reads
 * answer only for their own type, and changes hold up between processes. Small builders make a
 * Value with just the field its type uses. The process tests fork children that share the parent's
 * scoped registry folder, so the file is the only way for data to get from one to the other.
 */
#include "platform/registry/Registry.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::registry {
namespace {

// The type is a parameter because plain and expandable strings both keep their content in the
// string field.
Value text(std::uint32_t type, std::string s) {
  Value v;
  v.type = type;
  v.string = std::move(s);
  return v;
}

Value dword(std::uint32_t n) {
  Value v;
  v.type = kDword;
  v.dword = n;
  return v;
}

Value bytes(std::uint32_t type, std::vector<std::uint8_t> b) {
  Value v;
  v.type = type;
  v.bytes = std::move(b);
  return v;
}

// Gives a repeatable pattern that wraps at 256: index 36 gives 252 and index 37 gives 3.
std::vector<std::uint8_t> counting(std::size_t n) {
  std::vector<std::uint8_t> b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7);
  return b;
}

TEST(RegistryValuesTest, EveryKindOfValueReadsBackAsWritten) {
  struct Case {
    const char* name;
    Value value;
  };
  // Chosen for the writer's branches: text with escapes, a trailing backslash after GBK bytes,
  // line breaks that force hex(1), an empty hex list, and types written as hex(7) and hex(20).
  // LongBinary folds over five lines, with 20 bytes on the first, 25 on each of the next three and
  // 5 on the last.
  const Case cases[] = {
      {"ApplicationPath", text(kString, "/opt/terrak suite")},
      {"Escapes", text(kString, "C:\\Program Files\\\"Terrak\"\\")},
      {"Gbk", text(kString, "\xD6\xD0\xCE\xC4\\")},
      {"LineBreaks", text(kString, "one\r\ntwo\n")},
      {"Empty", text(kString, "")},
      {"", text(kString, "the default value")},
      {"Expand", text(kExpandString, "%TEMP%\\x")},
      {"Zero", dword(0)},
      {"Max", dword(0xFFFFFFFFu)},
      {"Small", bytes(kBinary, {0x01, 0xAB})},
      {"NoBytes", bytes(kBinary, {})},
      {"LongBinary", bytes(kBinary, counting(100))},
      {"Multi", bytes(kMultiString, {'a', 0, 'b', 0, 0})},
      {"Odd type", bytes(0x20, {0xFF})},
  };
  testsupport::ScopedRegistry registry;
  for (const auto& c : cases) ASSERT_TRUE(writeValue(Hive::CurrentUser, "Software\\Test", c.name, c.value)) << lastError();
  // Reading starts only after the last write, so the early values must also survive each later
  // rewrite of the whole file.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = readValue(Hive::CurrentUser, "software\\TEST", c.name);
    ASSERT_TRUE(read.has_value());
    // All four fields are compared, so a field the type does not use must come back at its
    // default, such as empty bytes for a dword.
    EXPECT_EQ(read->type, c.value.type);
    EXPECT_EQ(read->string, c.value.string);
    EXPECT_EQ(read->dword, c.value.dword);
    EXPECT_EQ(read->bytes, c.value.bytes);
  }
  // The two hives are separate files, so a value in HKCU is not visible in HKLM.
  EXPECT_FALSE(readValue(Hive::LocalMachine, "Software\\Test", "Zero").has_value());
}

TEST(RegistryValuesTest, TypedReadsAnswerOnlyForTheirType) {
  testsupport::ScopedRegistry registry;
  const std::string key = "SOFTWARE\\Terrak\\Gradia";
  ASSERT_TRUE(writeString(Hive::LocalMachine, key, "ApplicationPath", "/suite"));
  ASSERT_TRUE(writeDword(Hive::LocalMachine, key, "Count", 10));
  ASSERT_TRUE(writeBinary(Hive::LocalMachine, key, "Blob", {1, 2}));

  EXPECT_EQ(readString(Hive::LocalMachine, key, "applicationpath"), "/suite");
  EXPECT_EQ(readDword(Hive::LocalMachine, key, "COUNT"), 10u);
  EXPECT_EQ(readBinary(Hive::LocalMachine, key, "Blob"), (std::vector<std::uint8_t>{1, 2}));
  // A value of another type, a missing value and a missing key all give the same empty answer.
  EXPECT_FALSE(readString(Hive::LocalMachine, key, "Count"));
  EXPECT_FALSE(readDword(Hive::LocalMachine, key, "ApplicationPath"));
  EXPECT_FALSE(readBinary(Hive::LocalMachine, key, "Count"));
  EXPECT_FALSE(readString(Hive::LocalMachine, key, "Missing"));
  EXPECT_FALSE(readString(Hive::LocalMachine, "SOFTWARE\\Missing", "ApplicationPath"));

  // Overwriting keeps the first spelling of the name and may change the type.
  ASSERT_TRUE(writeString(Hive::LocalMachine, key, "COUNT", "ten"));
  // The overwritten value also keeps its place between the other two.
  EXPECT_EQ(valueNames(Hive::LocalMachine, key), (std::vector<std::string>{"ApplicationPath", "Count", "Blob"}));
  EXPECT_EQ(readString(Hive::LocalMachine, key, "Count"), "ten");

  EXPECT_TRUE(deleteValue(Hive::LocalMachine, key, "blob"));
  // The second removal finds nothing, which deleteValue reports as a failure that names the value.
  EXPECT_FALSE(deleteValue(Hive::LocalMachine, key, "Blob"));
  EXPECT_NE(lastError().find("Blob"), std::string::npos) << lastError();
  EXPECT_EQ(valueNames(Hive::LocalMachine, key), (std::vector<std::string>{"ApplicationPath", "Count"}));
}

TEST(RegistryValuesTest, ValueWrittenInOneProcessIsReadInAnother) {
  testsupport::ScopedRegistry registry;
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The second write runs only if the first succeeded, and the exit status carries the joint
    // result to the parent. _exit ends the child here, so it does not run the parent's part of the
    // test or destroy the registry object it inherited.
    const bool ok = writeString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path", "/shared") &&
                    writeDword(Hive::CurrentUser, "Software\\Terrak\\Gradia\\Vexa\\Settings", "LogFile", 1);
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  // Waiting first makes sure that both writes are finished before the parent reads.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(readString(Hive::LocalMachine, "SOFTWARE\\Terrak\\Shared", "Path"), "/shared");
  EXPECT_EQ(readDword(Hive::CurrentUser, "Software\\Terrak\\Gradia\\Vexa\\Settings", "LogFile"), 1u);
}

// Both children rewrite the same hive file over and over. Without a lock held across read and
// save, one could save content read before the other's last write and so drop it.
TEST(RegistryValuesTest, ConcurrentWritersFromTwoProcessesLoseNothing) {
  testsupport::ScopedRegistry registry;
  constexpr int kWrites = 200;
  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      // Each name joins writer and index, from 0-0 to 1-199, so the two never write the same value
      // and each lost write leaves a name missing.
      for (int i = 0; i < kWrites; ++i)
        if (!writeDword(Hive::CurrentUser, "Software\\Race", std::to_string(w) + "-" + std::to_string(i),
                        static_cast<std::uint32_t>(i)))
          ::_exit(1);
      ::_exit(0);
    }
  }
  // Both children are waited for before the count, and a failed write shows up as exit status 1.
  for (pid_t writer : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  // Two writers with 200 names each must leave 400.
  EXPECT_EQ(valueNames(Hive::CurrentUser, "Software\\Race").size(), 2u * kWrites);
}

}  // namespace
}  // namespace platform::registry
