/*
 * Tests the RC4 cipher, the machine password, the two text encryptions and the encrypted registry
 * values, largely by round trips. The ciphers change their data in place, so the tests keep the
 * plain text apart and work on copies. Return values differ: CCryptRC4 reports success as 0, the
 * other classes as 1. The registry tests also look at the stored bytes and files, not just at what
 * is read back.
 */
#include "Components/Basics/Crypt.h"
#include "Components/Basics/CryptRC4.h"
#include "Components/Basics/EncryptDecrypt.h"
#include "Components/Basics/REG.h"
#include "platform/registry/Registry.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> fromHex(const std::string& hex) {
  std::vector<BYTE> bytes;
  // Takes two digits per byte. A single digit left at the end is dropped, since i + 1 must still
  // lie inside the text: "0f1" gives the one byte 0x0f.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<BYTE>(std::stoul(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

std::string hexOf(const BYTE* data, std::size_t length) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < length; ++i) {
    // The high half comes first, so 0x9a becomes "9a" and the result can be compared with the
    // vectors.
    hex += digits[data[i] >> 4];
    hex += digits[data[i] & 15];
  }
  return hex;
}

// RFC 6229: the key stream at offsets 0, 16 and 4096 for the two 128-bit keys.
TEST(CryptRC4, KeyStreamMatchesTheRc4TestVectors) {
  struct Case {
    const char* key;
    std::size_t offset;
    const char* stream;
  };
  const Case cases[] = {
      {"0102030405060708090a0b0c0d0e0f10", 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
      {"0102030405060708090a0b0c0d0e0f10", 16, "5248c4959014126a6e8a84f11d1a9e1c"},
      {"0102030405060708090a0b0c0d0e0f10", 4096, "a36a4c301ae8ac13610ccbc12256cacc"},
      {"ebb46227c6cc8b37641910833222772a", 0, "720c94b63edf44e131d950ca211a5a30"},
      {"ebb46227c6cc8b37641910833222772a", 16, "c366fdeacf9ca80436be7c358424d20b"},
      {"ebb46227c6cc8b37641910833222772a", 4096, "5bbeb4787d59e5373fdbea6c6f75c29b"},
  };
  for (const Case& c : cases) {
    const std::vector<BYTE> key = fromHex(c.key);
    // RC4 combines data and key stream by exclusive or, so encrypting zeros yields the stream
    // itself. The buffer ends 16 bytes after the offset: 4112 bytes for offset 4096.
    std::vector<BYTE> data(c.offset + 16, 0);
    unsigned long length = static_cast<unsigned long>(data.size());
    CCryptRC4 crypt;
    ASSERT_EQ(crypt.EncryptData(key.data(), static_cast<unsigned long>(key.size()), data.data(), &length), 0u);
    EXPECT_EQ(hexOf(data.data() + c.offset, 16), c.stream) << c.key << " at " << c.offset;
  }
}

TEST(CryptRC4, TwiceRestoresAndOnlySixteenPasswordBytesCount) {
  const std::string text = "Messpunkt 测量 1234";
  std::vector<BYTE> data(text.begin(), text.end());
  unsigned long length = static_cast<unsigned long>(data.size());
  // Both passwords start with the same 16 bytes and differ in text and length (21 and 22) after
  // them. Equal results therefore show that the rest has no effect.
  const std::string password = "0123456789abcdefFIRST";
  const std::string other = "0123456789abcdefSECOND";
  CCryptRC4 crypt;
  ASSERT_EQ(crypt.EncryptData(reinterpret_cast<const BYTE*>(password.data()), 21, data.data(), &length), 0u);
  EXPECT_NE(std::string(data.begin(), data.end()), text);
  std::vector<BYTE> again(text.begin(), text.end());
  ASSERT_EQ(crypt.EncryptData(reinterpret_cast<const BYTE*>(other.data()), 22, again.data(), &length), 0u);
  EXPECT_EQ(again, data);
  // Encrypting is its own inverse: the same key stream applied a second time cancels the first.
  ASSERT_EQ(crypt.EncryptData(reinterpret_cast<const BYTE*>(password.data()), 21, data.data(), &length), 0u);
  EXPECT_EQ(std::string(data.begin(), data.end()), text);
}

TEST(CryptRC4, MachinePasswordWithExtraTextIgnoresTheComputerName) {
  // With an extra text the password is the fixed pattern followed by that text, with nothing of
  // the computer in it.
  EXPECT_EQ(CCryptRC4::GenerateMachinePassword("站点A"), std::string(kMachinePasswordPattern) + "站点A");
  // Without an extra text, the comparison covers just the leading 8 bytes, which are the pattern;
  // what follows is left open.
  EXPECT_EQ(CCryptRC4::GenerateMachinePassword(nullptr).compare(0, 8, kMachinePasswordPattern), 0);
}

TEST(Crypt, ObjectsWithTheSameExtraTextAgreeAndOthersDoNot) {
  const std::string text = "Instrument password";
  std::vector<BYTE> one(text.begin(), text.end()), two(text.begin(), text.end()), three(text.begin(), text.end());
  unsigned long length = static_cast<unsigned long>(text.size());
  // Every call uses a new object, so equal results come from the extra text alone and not from
  // state kept in an object.
  ASSERT_EQ(CCrypt("Station").Encrypt(one.data(), &length), 1);
  ASSERT_EQ(CCrypt("Station").Encrypt(two.data(), &length), 1);
  ASSERT_EQ(CCrypt("Other").Encrypt(three.data(), &length), 1);
  EXPECT_EQ(one, two);
  EXPECT_NE(one, three);
  EXPECT_NE(std::string(one.begin(), one.end()), text);
  ASSERT_EQ(CCrypt("Station").Decrypt(one.data(), &length), 1);
  EXPECT_EQ(std::string(one.begin(), one.end()), text);

  std::vector<BYTE> machine(text.begin(), text.end());
  // Without an extra text, two separate objects on the same machine must still understand each
  // other.
  ASSERT_EQ(CCrypt().Encrypt(machine.data(), &length), 1);
  ASSERT_EQ(CCrypt().Decrypt(machine.data(), &length), 1);
  EXPECT_EQ(std::string(machine.begin(), machine.end()), text);
  EXPECT_EQ(CCrypt().Encrypt(nullptr, &length), 0);
}

TEST(EncryptDecrypt, RestoresPlainTextsAndRefusesAShiftToZero) {
  EncryptDecrypt shifter;
  // The text is changed in place, so it has to be a writable array.
  char text[] = "Survey station ABC";
  ASSERT_EQ(shifter.Encrypt(text), 1);
  EXPECT_STRNE(text, "Survey station ABC");
  ASSERT_EQ(shifter.Decrypt(text), 1);
  EXPECT_STREQ(text, "Survey station ABC");

  // 0xF9 + 0 + 7 wraps to 0 at position 0: the text would be cut, so it is refused.
  char cut[] = "\xF9xyz";
  EXPECT_EQ(shifter.Encrypt(cut), 0);
  // A refused text must come back unchanged, or the caller would be left with one it cannot
  // restore.
  EXPECT_STREQ(cut, "\xF9xyz");
  EXPECT_EQ(shifter.Encrypt(nullptr), 0);
  EXPECT_EQ(shifter.Decrypt(nullptr), 0);
}

class RegCrypt : public testing::Test {
 protected:
  // Reads the raw hive file, so that the search for the plain text covers what is really on disk.
  std::string hive() const {
    std::ifstream in(registry.registryDir() + "/HKLM.reg", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  testsupport::ScopedRegistry registry;
  const char* key = "Software\\Corvex\\GPS Strivo\\Mail";
};

TEST_F(RegCrypt, StoresNoPlainTextDiffersPerWriteAndReadsBack) {
  ASSERT_EQ(REG::WriteCrypt(key, "Password", "GeheimesPasswort"), 1);
  EXPECT_EQ(hive().find("GeheimesPasswort"), std::string::npos);
  const auto first = platform::registry::readBinary(platform::registry::Hive::LocalMachine, key, "Password");
  ASSERT_TRUE(first);
  ASSERT_EQ(REG::WriteCrypt(key, "Password", "GeheimesPasswort"), 1);
  const auto second = platform::registry::readBinary(platform::registry::Hive::LocalMachine, key, "Password");
  // Writing the same text twice must store different bytes, so equal passwords do not show as
  // equal values. The read below then has to restore the second one.
  EXPECT_NE(*first, *second);

  char text[256] = {0};
  ASSERT_EQ(REG::GetCrypt(key, "Password", text), 1);
  EXPECT_STREQ(text, "GeheimesPasswort");

  struct stat info {};
  ASSERT_EQ(::stat((registry.registryDir() + "/Crypt.key").c_str(), &info), 0);
  // The mask drops the file type bits; 0600 lets only the owner read and write the key file.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(RegCrypt, TamperedMovedOrMissingValuesGiveZero) {
  ASSERT_EQ(REG::WriteCrypt(key, "Password", "abc"), 1);
  auto stored = *platform::registry::readBinary(platform::registry::Hive::LocalMachine, key, "Password");
  char text[256] = {0};

  std::vector<std::uint8_t> tampered = stored;
  // Flips the lowest bit of the middle byte. One changed bit has to make the read fail instead of
  // giving a garbled text.
  tampered[tampered.size() / 2] ^= 1;
  ASSERT_TRUE(platform::registry::writeBinary(platform::registry::Hive::LocalMachine, key, "Password", tampered));
  EXPECT_EQ(REG::GetCrypt(key, "Password", text), 0);

  // The bytes are the unchanged ones from "Password", so the refusal shows that a stored value is
  // bound to the name it was written under.
  ASSERT_TRUE(platform::registry::writeBinary(platform::registry::Hive::LocalMachine, key, "Moved", stored));
  EXPECT_EQ(REG::GetCrypt(key, "Moved", text), 0);
  EXPECT_EQ(REG::GetCrypt(key, "Missing", text), 0);
  // The buffer was zeroed at the start; after three failed reads it holds no partial text.
  EXPECT_STREQ(text, "");
}

}  // namespace
