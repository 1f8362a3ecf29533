/*
 * Checks the Base64 encoder and decoder against fixed examples, against each other on random bytes
 * and against the coreutils program, and then the encoding of whole files and the escaping of text
 * for ISO 8859 headers. The small helpers adapt the library's raw buffers to strings, so a round
 * trip reads as decode(encode(bytes, n)), where a line length of 0 means no line breaks.
 */
#include "Nvx/Dll/NvxBase64.h"

#include "Nvx/Dll/tests/CommandOutput.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <sys/stat.h>

namespace {

// Takes a copy, because the encoder wants a pointer to writable bytes.
CString encode(std::string bytes, unsigned lineLength) {
  return NvxEncodeBase64(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()),
                         lineLength);
}

// The decoder writes its result over the text and returns the byte count. The count cuts the
// string, since decoded data may itself contain NULs.
std::string decode(std::string text) {
  const unsigned long count = NvxDecodeBase64(reinterpret_cast<unsigned char*>(text.data()));
  EXPECT_EQ('\0', text[count]) << "a NUL follows the decoded bytes";
  return text.substr(0, count);
}

// Coreutils breaks lines with LF and the library with CR LF, so the two outputs are compared
// without either.
std::string withoutLineBreaks(std::string text) {
  std::string kept;
  for (const char c : text)
    if (c != '\r' && c != '\n') kept += c;
  return kept;
}

TEST(NvxBase64Test, EncodingPadsTheLastGroup) {
  struct Case {
    const char* bytes;
    const char* expected;
  };
  const Case cases[] = {{"abc", "YWJj"}, {"ab", "YWI="}, {"a", "YQ=="}, {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(c.expected, encode(c.bytes, 0)) << c.bytes;
  EXPECT_EQ("", NvxEncodeBase64(nullptr, 3, 76)) << "null data";
}

TEST(NvxBase64Test, LinesHoldExactly76CharactersAndThePaddingFollowsTheLastOne) {
  // 57 bytes are 19 groups of three, giving 19 * 4 = 76 characters: a line that is exactly full
  // still gets its break, 78 in all. With 58 bytes the single byte left over becomes "eA==" on the
  // next line.
  const CString full = encode(std::string(57, 'x'), 76);
  ASSERT_EQ(78u, full.size());
  EXPECT_EQ("\r\n", full.substr(76));
  const CString longer = encode(std::string(58, 'x'), 76);
  ASSERT_EQ(76u + 2 + 4, longer.size());
  EXPECT_EQ("\r\n", longer.substr(76, 2));
  EXPECT_EQ("eA==", longer.substr(78));
  // 56 bytes: 75 characters and the padding, no break.
  EXPECT_EQ(76u, encode(std::string(56, 'x'), 76).size());
}

TEST(NvxBase64Test, DecodingStopsAtPaddingAndSkipsForeignBytesAndLineBreaks) {
  struct Case {
    const char* text;
    std::string expected;
  };
  const Case cases[] = {
      {"YWJj", "abc"},
      {"YWI=", "ab"},
      {"YQ==Zm9v", "a"},         // everything after the first '=' is ignored
      {"YW\r\nJj", "abc"},       // a line break inside a group loses nothing
      {"Y W\tJ j", "abc"},       // blanks and tabs are skipped
      {"", ""},
      {"!!!", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, decode(c.text)) << c.text;
}

TEST(NvxBase64Test, RoundTripsEveryLengthAndByte) {
  // A fixed seed gives the same bytes on every run, so a failing length can be repeated.
  std::mt19937 random(57);
  for (std::size_t length = 0; length < 200; ++length) {
    std::string bytes(length, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    EXPECT_EQ(bytes, decode(encode(bytes, 76))) << length;
    EXPECT_EQ(bytes, decode(encode(bytes, 0))) << length;
  }
}

TEST(NvxBase64Test, AgreesWithCoreutilsBothWays) {
  testsupport::TempDir dir;
  std::mt19937 random(570);
  // 56, 57 and 58 lie around one full line of 57 bytes; 0 to 3 cover the empty input and the
  // paddings.
  for (const std::size_t length : {0u, 1u, 2u, 3u, 56u, 57u, 58u, 1000u, 4097u}) {
    std::string bytes(length, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    const std::string file = dir.write("data.bin", bytes);
    const std::string coreutils = commandOutput("base64 -w 76 '" + file + "'");
    // Empty output is right only for empty input; otherwise the command did not run and the
    // comparisons would mean nothing.
    ASSERT_EQ(length == 0, coreutils.empty()) << "base64 must run";
    EXPECT_EQ(withoutLineBreaks(coreutils), withoutLineBreaks(encode(bytes, 76))) << length;
    EXPECT_EQ(bytes, decode(coreutils)) << "coreutils' LF lines decode whole, length " << length;
    const std::string ours = dir.write("ours.b64", encode(bytes, 76));
    EXPECT_EQ(bytes, commandOutput("base64 -d -i '" + ours + "'")) << "coreutils decodes our CR LF lines (ignoring the CRs), length " << length;
  }
}

TEST(NvxBase64Test, FilesEncodeWholeInLinesOf76) {
  testsupport::TempDir dir;
  const std::string bytes(200, '\x85');
  CString path = dir.write("测量.tesk", bytes);
  // The library's paths are GBK: 测量 is B2E2 C1BF.
  CString gbkPath = dir.path() + "/\xb2\xe2\xc1\xbf.tesk";
  // 200 bytes become 268 characters, three full lines and one of 40, so the file must be read
  // whole and broken like data in memory.
  EXPECT_EQ(encode(bytes, 76), NvxEncodeBase64(gbkPath));
  CString missing = dir.path() + "/none.tesk";
  EXPECT_EQ("", NvxEncodeBase64(missing));
  CString folder = dir.path();
  EXPECT_EQ("", NvxEncodeBase64(folder)) << "a folder is no file";
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  CString fifoPath = fifo;
  EXPECT_EQ("", NvxEncodeBase64(fifoPath)) << "a FIFO is refused without waiting for a writer";
}

TEST(NvxBase64Test, Iso8859EscapesHighBytesAndTheEqualSign) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // Not all high bytes are escaped: 0x85 and 0x99 pass unchanged, while 0x9A, 0xE4 and 0xFF become
  // "=" and two capital hex digits. "=" itself turns into "=3D", so it cannot be taken for the
  // start of an escape.
  const Case cases[] = {
      {"A=B", "A=3DB"},
      {"\xe4", "=E4"},
      {"\x85", "\x85"},
      {"\x99\x9a", "\x99=9A"},
      {"a b\r\n\t", "a b\r\n\t"},
      {"\xff", "=FF"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, NvxEncodeIso8859(c.text)) << c.text;
}

}  // namespace
