/*
 * Tests the hive file itself: the exact bytes a write produces, the hand-made forms a read
 * accepts, and when the file must stay as it is. The tests go around the registry calls with plain
 * stdio to place or fetch the bytes, then use the public calls for the other half. Each one works
 * in its own scoped registry folder, so the file starts out missing unless the test writes it.
 */
#include "platform/registry/Registry.h"

#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace platform::registry {
namespace {

TEST(RegistryFileTest, HiveIsWrittenInTheRegedit4ExportFormat) {
  testsupport::ScopedRegistry registry;
  const std::string key = "SOFTWARE\\Terrak\\Gradia";
  // Backslashes and quotes in the text must come out escaped, each behind one more backslash.
  ASSERT_TRUE(writeString(Hive::LocalMachine, key, "ApplicationPath", "C:\\Terrak \"Suite\""));
  ASSERT_TRUE(writeString(Hive::LocalMachine, key, "", "default"));
  ASSERT_TRUE(writeDword(Hive::LocalMachine, key, "Count", 10));
  ASSERT_TRUE(writeBinary(Hive::LocalMachine, key, "Blob", {0x01, 0xAB}));
  // A line break cannot stand between quotes, so this text is expected as a hex(1) list with a
  // closing NUL.
  ASSERT_TRUE(writeString(Hive::LocalMachine, key, "Two lines", "a\nb"));
  Value expand;
  expand.type = kExpandString;
  expand.string = "%A%";
  ASSERT_TRUE(writeValue(Hive::LocalMachine, "SOFTWARE\\Other", "E", expand));

  // The parent keys get headers of their own though only Gradia was written to, and SOFTWARE is
  // not repeated for Other. Values stand in the order they were written, the default value
  // included.
  const std::string expected =
      "REGEDIT4\r\n"
      "\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n"
      "\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Terrak]\r\n"
      "\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Terrak\\Gradia]\r\n"
      "\"ApplicationPath\"=\"C:\\\\Terrak \\\"Suite\\\"\"\r\n"
      "@=\"default\"\r\n"
      "\"Count\"=dword:0000000a\r\n"
      "\"Blob\"=hex:01,ab\r\n"
      "\"Two lines\"=hex(1):61,0a,62,00\r\n"
      "\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\r\n"
      "\"E\"=hex(2):25,41,25,00\r\n"
      "\r\n";
  std::string written;
  {
    // Binary mode keeps the CR LF pairs as they are, which the comparison depends on.
    FILE* f = std::fopen((registry.registryDir() + "/HKLM.reg").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buffer[4096];
    written.assign(buffer, std::fread(buffer, 1, sizeof buffer, f));
    std::fclose(f);
  }
  EXPECT_EQ(written, expected);
}

TEST(RegistryFileTest, ReaderTakesHandWrittenAndExportedForms) {
  testsupport::ScopedRegistry registry;
  // Mixes what the writer would not produce: LF line ends, a comment, a root name in lower case,
  // upper-case hex digits, spaces around the equals sign, and the same key under two headers.
  const std::string hive =
      "REGEDIT4\n"
      "\n"
      "; written by hand, LF line ends\n"
      "[hkey_current_user\\Software\\Terrak\\Gradia\\Mirel\\Settings]\n"
      "\"Long\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\\\n"
      "  17,18\n"
      "\"Upper\"=dword:0000FFFF\n"
      "\"Word\"=hex(4):01,02,00,00\n"
      "\"Quote\\\"d\"  =  \"x\"\n"
      "@=\"\"\n"
      "[HKEY_CURRENT_USER\\Software\\Terrak\\Gradia\\Mirel\\Settings]\r\n"
      "\"Second\"=\"merged\"\r\n";
  FILE* f = std::fopen((registry.registryDir() + "/HKCU.reg").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(hive.data(), 1, hive.size(), f);
  std::fclose(f);

  const std::string key = "Software\\Terrak\\Gradia\\Mirel\\Settings";
  const auto blob = readBinary(Hive::CurrentUser, key, "Long");
  ASSERT_TRUE(blob.has_value());
  // The first line holds 23 bytes, 00 to 16 in hex, and the continued line adds 17 and 18, which
  // makes 25.
  ASSERT_EQ(blob->size(), 25u);
  EXPECT_EQ(blob->back(), 0x18);
  EXPECT_EQ(readDword(Hive::CurrentUser, key, "Upper"), 0xFFFFu);
  // A hex(4) list of four bytes is read as a dword, low byte first: 01,02,00,00 is 0x00000201.
  EXPECT_EQ(readDword(Hive::CurrentUser, key, "Word"), 0x201u);
  EXPECT_EQ(readString(Hive::CurrentUser, key, "Quote\"d"), "x");
  EXPECT_EQ(readString(Hive::CurrentUser, key, ""), "");
  EXPECT_EQ(readString(Hive::CurrentUser, key, "Second"), "merged");
  // The second header adds to the first key rather than replacing it, so its value comes last.
  EXPECT_EQ(valueNames(Hive::CurrentUser, key),
            (std::vector<std::string>{"Long", "Upper", "Word", "Quote\"d", "", "Second"}));
}

TEST(RegistryFileTest, ReadsNeverWrite) {
  testsupport::ScopedRegistry registry;
  const std::string path = registry.registryDir() + "/HKLM.reg";
  EXPECT_FALSE(readString(Hive::LocalMachine, "SOFTWARE", "x"));
  EXPECT_FALSE(keyExists(Hive::LocalMachine, "SOFTWARE"));
  struct stat st{};
  // Asking for a value or key in a missing hive must not create the file.
  EXPECT_NE(::stat(path.c_str(), &st), 0);

  ASSERT_TRUE(writeString(Hive::LocalMachine, "SOFTWARE", "x", "1"));
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // A save ends in a rename that puts a new file in place, so an unchanged inode shows that no
  // save took place.
  const auto inode = st.st_ino;
  EXPECT_EQ(readString(Hive::LocalMachine, "SOFTWARE", "x"), "1");
  // The result does not matter here; the call is made only to show that listing leaves the file
  // alone.
  subKeyNames(Hive::LocalMachine, "");
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_ino, inode);
  // Writing what is already there changes nothing either.
  ASSERT_TRUE(createKey(Hive::LocalMachine, "SOFTWARE"));
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_ino, inode);
}

// Each case holds one line the reader cannot take. The good value before it must still be
// readable, a write must be refused with the path and line number in the message, and the file
// must keep its bytes.
TEST(RegistryFileTest, DamagedHiveIsReadAroundButNeverOverwritten) {
  struct Case {
    const char* name;
    std::string text;
    std::string line;
  };
  const Case cases[] = {
      {"no signature", "Windows Registry Editor\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"ok\"=\"1\"\r\n", "line 1"},
      {"bad dword", "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"ok\"=\"1\"\r\n\"n\"=dword:xyz\r\n", "line 5"},
      {"open quote", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"ok\"=\"1\"\r\n\"s\"=\"abc\r\n", "line 4"},
      {"bad hex", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"ok\"=\"1\"\r\n\"b\"=hex:1,2,345\r\n", "line 4"},
      {"header", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\A]\r\n\"ok\"=\"1\"\r\n[HKEY_LOCAL_MACHINE\\B\r\n", "line 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScopedRegistry registry;
    const std::string path = registry.registryDir() + "/HKLM.reg";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(c.text.data(), 1, c.text.size(), f);
    std::fclose(f);

    // The case without a signature is left out: there the failure is on the first line, and the
    // test makes no demand on what follows it.
    if (c.line != "line 1") {
      EXPECT_EQ(readString(Hive::LocalMachine, "A", "ok"), "1");
    }
    EXPECT_FALSE(writeString(Hive::LocalMachine, "A", "new", "2"));
    EXPECT_NE(lastError().find(path), std::string::npos) << lastError();
    EXPECT_NE(lastError().find(c.line), std::string::npos) << lastError();

    // Ten bytes of room beyond the original let a file that has grown show up as a difference
    // instead of being cut to the expected length.
    std::string after(c.text.size() + 10, '\0');
    f = std::fopen(path.c_str(), "rb");
    after.resize(std::fread(after.data(), 1, after.size(), f));
    std::fclose(f);
    EXPECT_EQ(after, c.text);
  }
}

}  // namespace
}  // namespace platform::registry
