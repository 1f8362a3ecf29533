/*
 * Checks how the probe splits a text file into tokens at blanks, tabs and line ends, and where it
 * stops. The fixture writes one file with mixed line ends, an overlong token and text after a
 * Ctrl-Z; the tests read it through, rewind and seek in it. Others cover paths that must not open
 * and files that hold no token.
 */
#include "software-upload/engine/TextFileProbe.h"

#include "tools/testsupport/SpecialFiles.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

namespace upload {
namespace {

std::vector<std::string> allTokens(CTextFileProbe& probe) {
  std::vector<std::string> tokens;
  std::string token;
  while (probe.NextToken(token)) tokens.push_back(token);
  return tokens;
}

class TextFileProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    longToken_ = std::string(5000, 'Z');
    // The literal is split after \x1A because the hex escape would otherwise take in the A and F
    // of AFTER.
    bytes_ = "0A1B\r\n2C3D\tEEFF\n\t  " + longToken_ + "\r\nLAST\r\rCR\x1A" + "AFTER CTRLZ\r\n";
    path_ = dir_.write("固件.txt", bytes_);
  }
  testsupport::TempDir dir_;
  std::string longToken_;
  std::string bytes_;
  std::string path_;
};

TEST_F(TextFileProbeTest, TokensStopAtCtrlZ) {
  CTextFileProbe probe;
  ASSERT_TRUE(probe.Open(path_));
  const std::vector<std::string> expected = {"0A1B", "2C3D", "EEFF", longToken_, "LAST", "CR"};
  EXPECT_EQ(allTokens(probe), expected);
  EXPECT_FALSE(probe.HasError());
  std::string token = "stale";
  EXPECT_FALSE(probe.NextToken(token));
  // A failed read clears the caller's string, so no old token can be taken for a new one.
  EXPECT_EQ(token, "");
}

TEST_F(TextFileProbeTest, LengthIsTheFileSizeAndRewindStartsAgain) {
  CTextFileProbe probe;
  ASSERT_TRUE(probe.Open(path_));
  // The length counts the bytes after the Ctrl-Z too, although no token comes from them.
  EXPECT_EQ(probe.GetFileLength(), static_cast<std::int64_t>(bytes_.size()));
  allTokens(probe);
  probe.Rewind();
  std::string token;
  ASSERT_TRUE(probe.NextToken(token));
  EXPECT_EQ(token, "0A1B");
  // "0A1B\r\n" is six bytes long, so offset 6 is the first character of "2C3D".
  ASSERT_TRUE(probe.Seek(6));
  ASSERT_TRUE(probe.NextToken(token));
  EXPECT_EQ(token, "2C3D");
}

TEST_F(TextFileProbeTest, RefusesWhatItCannotRead) {
  CTextFileProbe probe;
  EXPECT_FALSE(probe.Open(dir_.file("missing.txt")));
  EXPECT_FALSE(probe.Open(dir_.path()));
  EXPECT_FALSE(probe.Open(testsupport::makeFifo(dir_.file("pipe"))));
  if (testsupport::isCharacterDevice("/dev/zero")) {
    EXPECT_FALSE(probe.Open("/dev/zero"));
  }
  // A path of more than 259 characters is refused even where the file exists.
  const std::string longPath = dir_.write(std::string(250, 'd') + "/tokens.txt", "A B");
  // The name alone gives 250 + 11 = 261 characters, before the directory is added.
  ASSERT_GT(longPath.size(), 259u);
  EXPECT_FALSE(probe.Open(longPath));
  std::string token;
  // After refused opens the probe behaves as an empty file: no token and length 0.
  EXPECT_FALSE(probe.NextToken(token));
  EXPECT_EQ(probe.GetFileLength(), 0);
}

TEST_F(TextFileProbeTest, EmptyAndBlankFilesGiveNoToken) {
  for (const std::string& bytes : {std::string(), std::string(" \r\n\t\n"), std::string("\x1A" "A B")}) {
    CTextFileProbe probe;
    ASSERT_TRUE(probe.Open(dir_.write("blank.txt", bytes)));
    std::string token;
    EXPECT_FALSE(probe.NextToken(token));
    EXPECT_FALSE(probe.HasError());
  }
}

}  // namespace
}  // namespace upload
