// MIME parts and the multipart container, and the encodings they write: quoted-printable
// with soft breaks, RFC 2047 words, percent-encoding.

#include "Nvx/Dll/NvxMailEncoding.h"
#include "Nvx/Dll/NvxMailMime.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// One table row: the input and the exact text expected for it.
// TextPartsFollowTheirDeclaredEncoding puts an encoding name in the first field instead, with a
// fixed part text.
struct Case {
  CString in;
  CString out;
};

TEST(NvxMailEncodingTest, QuotedPrintableFollowsRfc2045) {
  // With 75 characters one more still makes 76, the limit. Two more make 77, so the line is cut to
  // 75 and the soft break's = takes the 76th place. After 74 characters an escape of three would
  // reach 77, so the break comes before it.
  const CString seventyFive(75, 'a');
  const Case cases[] = {
      {"", ""},
      {"plain text", "plain text"},
      {"a=b", "a=3Db"},
      {"\xB2\xE2\xC1\xBF", "=B2=E2=C1=BF"},
      {"trailing \r\nblank\t", "trailing=20\r\nblank=09"},
      {"one\ntwo\rthree\r\n", "one\r\ntwo\r\nthree\r\n"},
      {".b", ".b"},
      {seventyFive + "b", seventyFive + "b"},                      // 76 characters fit
      {seventyFive + "bc", seventyFive + "=\r\nbc"},               // a soft break after 75
      {CString(74, 'a') + "\xFF", CString(74, 'a') + "=\r\n=FF"},  // never inside an escape
      {"\x01\x7F", "=01=7F"},
  };
  for (const Case& c : cases) EXPECT_EQ(NvxMailQuotedPrintable(c.in), c.out) << c.in;
}

TEST(NvxMailEncodingTest, LongQuotedPrintableLinesStayWithin76Characters) {
  // Each byte becomes a three-character escape, 3000 characters without a line break of their own.
  // At most 25 escapes and the = of a soft break fit on a line: 75 + 1 = 76.
  const CString text(1000, '\xB2');
  const CString encoded = NvxMailQuotedPrintable(text);
  size_t start = 0;
  while (start < encoded.size()) {
    // On the last line find gives npos, and min turns that into the end of the text. Adding 2 then
    // moves start past the size and ends the loop.
    const size_t end = std::min(encoded.find("\r\n", start), encoded.size());
    EXPECT_LE(end - start, 76u);
    start = end + 2;
  }
}

// Plain text passes unchanged, but a tab, although ASCII, makes the whole value an encoded word.
TEST(NvxMailEncodingTest, HeaderWordsEncodeOnlyWhatIsNotAscii) {
  const Case cases[] = {
      {"", ""},
      {"Run 12", "Run 12"},
      {"\xB2\xE2\xC1\xBF", "=?GBK?B?suLBvw==?="},
      {"a\tb", "=?GBK?B?YQli?="},
  };
  for (const Case& c : cases) EXPECT_EQ(NvxMailHeaderWord(c.in), c.out) << c.in;
}

TEST(NvxMailEncodingTest, LongHeaderWordsAreSplitBetweenCharacters) {
  CString text;
  // This gives 80 bytes, or 108 characters of Base64, too long for one encoded word of at most 75
  // characters.
  for (int i = 0; i < 40; ++i) text += "\xB2\xE2";  // 测 forty times
  const CString words = NvxMailHeaderWord(text);
  size_t start = 0;
  size_t count = 0;
  while (start < words.size()) {
    // Words are separated by a line break and a blank, three characters, hence the step of 3
    // below.
    const size_t end = std::min(words.find("\r\n ", start), words.size());
    const CString word = words.substr(start, end - start);
    EXPECT_LE(word.size(), 75u);
    // rfind with position 0 tests for a prefix. These 8 characters and the closing ?= are the 10
    // taken off to leave the Base64 text.
    EXPECT_EQ(word.rfind("=?GBK?B?", 0), 0u);
    // Each word holds whole characters: an even number of bytes.
    CString base64 = word.substr(8, word.size() - 10);
    EXPECT_EQ(base64.size() % 4, 0u);
    // Counts the = signs at the end. For suLBvw== the last other character is at 5, so padding is
    // 8 - 5 - 1 = 2 and the word holds 8 / 4 * 3 - 2 = 4 bytes.
    const size_t padding = base64.size() - base64.find_last_not_of('=') - 1;
    EXPECT_EQ((base64.size() / 4 * 3 - padding) % 2, 0u) << word;
    ++count;
    start = end + 3;
  }
  // An empty result would skip the loop and its checks, so the count has to be tested as well.
  EXPECT_GT(count, 1u);
}

// Bytes are escaped as they come, without a change of character set. Leading dashes stay, so the
// encoding alone does not stop a value from looking like an option.
TEST(NvxMailEncodingTest, PercentEncodingKeepsOnlyUnreservedBytes) {
  const Case cases[] = {
      {"a-b.c_d~9", "a-b.c_d~9"},
      {"a b&c=d?e,f", "a%20b%26c%3Dd%3Fe%2Cf"},
      {"\r\n", "%0D%0A"},
      {"\xE6\xB5\x8B", "%E6%B5%8B"},
      {"--help", "--help"},
  };
  for (const Case& c : cases) EXPECT_EQ(NvxMailPercentEncode(c.in), c.out) << c.in;
}

// The header lines after the Date line.
CString afterDate(const CString& header) { return header.substr(header.find("\r\n") + 2); }

TEST(NvxMailMimeTest, AContainerWithoutPartsIsAPlainMessage) {
  CNvxMailMessageMimeContainer container;
  CNvxMailMessage plain;
  // The cast gives both list entries the same pointer type, without which the list's type could
  // not be deduced.
  for (CNvxMailMessage* message : {static_cast<CNvxMailMessage*>(&container), &plain}) {
    message->From("a@example.com");
    message->Subject("s");
    message->Body("body");
  }
  // The Date line is left out because the two headers may be written in different seconds.
  EXPECT_EQ(afterDate(container.Header()), afterDate(plain.Header()));
  EXPECT_EQ(container.Body(), "body");
  EXPECT_EQ(container.Header().find("MIME-Version"), CString::npos);
  EXPECT_FALSE(container.AddMimePart(nullptr));
  EXPECT_EQ(container.PartCount(), 0u);
}

TEST(NvxMailMimeTest, OneTextPartIsTheWholeBodyEncodedAsDeclared) {
  CNvxMailMessageMimeContainer container;
  // Once a part is added, Body() comes from the part and this text is dropped.
  container.Body("not sent");
  ASSERT_TRUE(container.AddMimePart(new CNvxMailMessageMimePartText("\xB2\xE2\xC1\xBF a=b")));
  const CString header = afterDate(container.Header());
  // A single part puts its own header lines straight into the message header, with no multipart
  // type or boundary. The empty subject is still written.
  EXPECT_NE(header.find("Subject: \r\nMIME-Version: 1.0\r\n"
                        "Content-type: text/plain; charset=\"GBK\"\r\n"
                        "Content-transfer-encoding: quoted-printable\r\n"),
            CString::npos)
      << header;
  EXPECT_EQ(container.Body(), "=B2=E2=C1=BF a=3Db");
}

TEST(NvxMailMimeTest, TextPartsFollowTheirDeclaredEncoding) {
  // The = tells the encoders apart: quoted-printable escapes it, Base64 turns the three bytes into
  // YT1i, and 7bit and 8bit leave it alone.
  const Case cases[] = {{"quoted-printable", "a=3Db"}, {"Base64", "YT1i"}, {"8bit", "a=b"}, {"7bit", "a=b"}};
  for (const Case& c : cases) {
    CNvxMailMessageMimePartText part("a=b");
    part.ContentTransferEncoding(c.in);
    EXPECT_EQ(part.Body(), c.out) << c.in;
  }
}

TEST(NvxMailMimeTest, TheAttachmentNamesOnlyTitleAndExtension) {
  testsupport::TempDir dir;
  const std::string path = dir.write("jobs/run12.tesk", "abc");
  CNvxMailMessageMimePartBinary part(path);
  EXPECT_EQ(part.Header(),
            "Content-type: application/octet-stream; name=\"run12.tesk\"\r\n"
            "Content-Disposition: attachment; filename=\"run12.tesk\"\r\n"
            "Content-transfer-encoding: Base64\r\n");
  EXPECT_EQ(part.Body(), "YWJj");

  // A file that can't be read still gets its header, and the body is empty.
  CNvxMailMessageMimePartBinary missing(dir.path() + "/none.frt");
  EXPECT_NE(missing.Header().find("name=\"none.frt\""), CString::npos);
  EXPECT_EQ(missing.Body(), "");

  // A quote in the name gets a backslash, otherwise it would end the quoted value early.
  CNvxMailMessageMimePartBinary quoted("/x/a\"b.cde");
  EXPECT_NE(quoted.Header().find("name=\"a\\\"b.cde\""), CString::npos) << quoted.Header();
}

TEST(NvxMailMimeTest, TwoPartsAreWrittenAsMultipartMixed) {
  testsupport::TempDir dir;
  const std::string path = dir.write("run12.crf", "xyz");
  CNvxMailMessageMimeContainer container;
  container.PreMime("pre");
  container.PostMime("post");
  ASSERT_TRUE(container.AddMimePart(new CNvxMailMessageMimePartText("text")));
  ASSERT_TRUE(container.AddMimePart(new CNvxMailMessageMimePartBinary(path)));
  // The header gives the boundary bare. In the body two dashes go before it, and the closing one
  // has two more after it.
  const CString boundary = "_NextPart_CNvxMail_1dE8e48F60beBCECoestrsf";
  EXPECT_NE(container.Header().find("MIME-Version: 1.0\r\nContent-Type: multipart/mixed;\r\n\tboundary=" + boundary +
                                    "\r\n"),
            CString::npos);
  // The line break before a boundary belongs to the boundary, so "text" does not gain one. An
  // empty line divides a part's header from its body.
  EXPECT_EQ(container.Body(),
            "pre\r\n--" + boundary + "\r\nContent-type: text/plain; charset=\"GBK\"\r\n"
            "Content-transfer-encoding: quoted-printable\r\n\r\ntext\r\n--" + boundary +
            "\r\nContent-type: application/octet-stream; name=\"run12.crf\"\r\n"
            "Content-Disposition: attachment; filename=\"run12.crf\"\r\n"
            "Content-transfer-encoding: Base64\r\n\r\neHl6\r\n--" + boundary + "--\r\npost");
}

TEST(NvxMailMimeTest, CopiesShareThePartsSafely) {
  auto* original = new CNvxMailMessageMimeContainer;
  ASSERT_TRUE(original->AddMimePart(new CNvxMailMessageMimePartText("a")));
  ASSERT_TRUE(original->AddMimePart(new CNvxMailMessageMimePartText("b")));
  CNvxMailMessageMimeContainer copy(*original);
  // Taken before the delete, so the copy can be compared with what the original wrote.
  const CString body = original->Body();
  delete original;  // the copy's parts stay alive (ASan watches)
  EXPECT_EQ(copy.Body(), body);
  EXPECT_EQ(copy.PartCount(), 2u);
}

TEST(NvxMailMimeTest, DefaultsReachOnlyPartsMadeAfterwards) {
  // The default is shared by the whole process and read when a part is constructed. It is put back
  // before the checks, so a failed check can't leave utf-8 behind for other tests.
  const CString old = CNvxMailMessageMimePartText::CharsetDefault();
  CNvxMailMessageMimePartText before("a");
  CNvxMailMessageMimePartText::CharsetDefault("utf-8");
  CNvxMailMessageMimePartText after("a");
  CNvxMailMessageMimePartText::CharsetDefault(old);
  EXPECT_EQ(before.Charset(), "GBK");
  EXPECT_EQ(after.Charset(), "utf-8");
}

}  // namespace
