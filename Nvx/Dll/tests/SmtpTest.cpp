// The SMTP client against a scripted local server: the dialogue, the error texts of each
// step, dot stuffing, refusals before MAIL, a closed or silent server, and a two-part
// message that Python's email package reads back to the same text and bytes.

#include "Nvx/Dll/NvxMailMime.h"
#include "Nvx/Dll/NvxSmtp.h"
#include "CommandOutput.h"
#include "FakeSmtpServer.h"
#include "platform/process/Clock.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Script = FakeSmtpServer::Script;

// The body holds the cases that matter for dot stuffing: a line that is only a dot, a line that
// starts with one, and a last line without a line end.
CNvxMailMessage simpleMessage() {
  CNvxMailMessage message;
  message.From("Office <office@example.com>");
  message.Subject("Run 12");
  message.Body("a\r\n.\r\nb\r\n.b");
  EXPECT_TRUE(message.AddRecipient("ls@example.com", CNvxMailMessage::RECIPIENT_TO));
  return message;
}

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  // The search resumes one character after the last hit, so overlapping hits would count too.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(NvxSmtpTest, AnEmptyServerNameIsRefusedBeforeAnySocket) {
  CNvxSmtp smtp("", 25);
  EXPECT_EQ(smtp.GetLastError(), "OK");
  EXPECT_FALSE(smtp.Connect());
  // The number before the colon is the server's reply code, or 0 when the error is reported
  // without one, as here, where no server was asked.
  EXPECT_EQ(smtp.GetLastError(), "0:SMTP server name must not be empty.");
  EXPECT_TRUE(smtp.Disconnect());  // never connected: nothing to end
  CNvxMailMessage message = simpleMessage();
  EXPECT_FALSE(smtp.SendMailMessage(&message));
  EXPECT_EQ(smtp.GetLastError(), "0:Must be connected to SMTP server.");
}

TEST(NvxSmtpTest, CreatedAtRunTimeItTalksToPort25) {
  // Creation through the runtime class has no arguments to pass, so the object must come with
  // usable defaults, port 25 among them.
  std::unique_ptr<CObject> object(RUNTIME_CLASS(CNvxSmtp)->CreateObject());
  auto* smtp = dynamic_cast<CNvxSmtp*>(object.get());
  ASSERT_NE(smtp, nullptr);
  EXPECT_EQ(smtp->Port(), 25u);
  EXPECT_EQ(smtp->Server(), "");
}

TEST(NvxSmtpTest, AMessageIsSentWithItsDotsStuffed) {
  FakeSmtpServer server(Script{});
  CNvxSmtp smtp("127.0.0.1", server.port());
  ASSERT_TRUE(smtp.Connect()) << smtp.GetLastError();
  // Server and port cannot be changed during a session; the setters return false and the old
  // values stay.
  EXPECT_FALSE(smtp.Server("other.example.com"));
  EXPECT_FALSE(smtp.Port(2525));
  EXPECT_EQ(smtp.Server(), "127.0.0.1");
  EXPECT_EQ(smtp.Port(), server.port());
  CNvxMailMessage message = simpleMessage();
  ASSERT_TRUE(smtp.SendMailMessage(&message)) << smtp.GetLastError();
  // The session is ended before the wire text is read, since the check below expects QUIT right
  // after the terminating dot.
  ASSERT_TRUE(smtp.Disconnect());
  const std::string wire = server.received();
  EXPECT_NE(wire.find("MAIL From: <office@example.com>\r\nRCPT TO: <ls@example.com>\r\nDATA\r\n"), std::string::npos);
  // Every leading dot doubled, a final line end added, one terminating line.
  EXPECT_NE(wire.find("\r\n\r\na\r\n..\r\nb\r\n..b\r\n.\r\nQUIT\r\n"), std::string::npos) << wire;
  // The server's copy has the stuffing undone. Skipping the four characters of the blank line's
  // two line ends leaves the body, which equals the original plus the line end added at its close.
  EXPECT_EQ(server.message().substr(server.message().find("\r\n\r\n") + 4), "a\r\n.\r\nb\r\n.b\r\n");
}

TEST(NvxSmtpTest, OnlyBccRecipientsPassAndStayOutOfTheHeader) {
  FakeSmtpServer server(Script{});
  CNvxSmtp smtp("127.0.0.1", server.port());
  ASSERT_TRUE(smtp.Connect());
  CNvxMailMessage message;
  message.From("office@example.com");
  // The only recipient is a blind one. It must satisfy the recipient check and get its RCPT
  // command, yet leave no trace in the header that the other readers see.
  ASSERT_TRUE(message.AddRecipient("hidden@example.com", CNvxMailMessage::RECIPIENT_BCC));
  ASSERT_TRUE(smtp.SendMailMessage(&message)) << smtp.GetLastError();
  smtp.Disconnect();
  EXPECT_EQ(count(server.received(), "RCPT TO:"), 1u);
  EXPECT_EQ(server.message().find("To:"), std::string::npos);
  EXPECT_EQ(server.message().find("hidden"), std::string::npos);
}

TEST(NvxSmtpTest, MessagesWithoutSenderRecipientOrWithLineBreaksNeverReachMail) {
  struct Case {
    const char* from;
    const char* to;
    const char* subject;
    const char* error;
  };
  // A line break in the subject would start a further header line, and one in the sender's address
  // a further SMTP command, so both are refused like a missing sender or recipient.
  const Case cases[] = {
      {"", "ls@example.com", "Run 12", "0:No sender (FROM) given."},
      {"office@example.com", "", "Run 12", "0:No Recipient (TO) given."},
      {"office@example.com", "ls@example.com", "Run 12\r\nBcc: x@example.com",
       "0:A line break is not allowed in an address, a name, the subject or the mailer name."},
      {"office@example.com>\r\nRCPT TO:<x@example.com", "ls@example.com", "Run 12",
       "0:A line break is not allowed in an address, a name, the subject or the mailer name."},
  };
  for (const Case& c : cases) {
    FakeSmtpServer server(Script{});
    CNvxSmtp smtp("127.0.0.1", server.port());
    ASSERT_TRUE(smtp.Connect());
    CNvxMailMessage message;
    message.From(c.from);
    message.Subject(c.subject);
    // An empty address in the table means that no recipient is added at all, not that an empty one
    // is.
    if (*c.to) ASSERT_TRUE(message.AddRecipient(c.to, CNvxMailMessage::RECIPIENT_TO));
    EXPECT_FALSE(smtp.SendMailMessage(&message)) << c.subject;
    EXPECT_EQ(smtp.GetLastError(), c.error);
    smtp.Disconnect();
    // The connection itself worked, so the server has received something; the refusal must come
    // before the first command of the message.
    EXPECT_EQ(server.received().find("MAIL"), std::string::npos) << c.subject;
  }
}

// One scripted server and what it should lead to. The sent field counts only when connects is
// true, because no message is tried without a connection.
struct ScriptCase {
  const char* what;
  Script script;
  bool connects;
  bool sent;
  const char* error;  // the last error after the attempt
};

TEST(NvxSmtpTest, EachServerAnswerGivesItsResultAndText) {
  // A script gives the greeting, replies that replace the usual ones for named steps, the step at
  // which the server closes and the step after which it stays silent. In a multi-line reply a
  // hyphen follows the code on all lines but the last, so the client has to read on until the code
  // is followed by a space. Taking the first line as the whole reply would leave the rest to be
  // read as the answer to the next command.
  const ScriptCase cases[] = {
      {"busy greeting", {"421 busy\r\n", {}, "", ""}, false, false, "0:Server didn't respond."},
      {"multi-line greeting", {"220-fake.test\r\n220-second line\r\n220 ready\r\n", {}, "", ""}, true, true, "OK"},
      {"multi-line HELO reply", {"220 ready\r\n", {{"HELO", "250-fake.test\r\n250 SIZE 1000\r\n"}}, "", ""}, true, true,
       "OK"},
      {"HELO refused", {"220 ready\r\n", {{"HELO", "501 who\r\n"}}, "", ""}, false, false, "501:SMTP server error."},
      {"refused RCPT", {"220 ready\r\n", {{"RCPT", "550 no such user\r\n"}}, "", ""}, true, true,
       "550:SMTP server error."},
      {"DATA refused", {"220 ready\r\n", {{"DATA", "554 no\r\n"}}, "", ""}, true, false,
       "554:SMTP server not ready for data."},
      {"MAIL refused", {"220 ready\r\n", {{"MAIL", "451 later\r\n"}}, "", ""}, true, false, "451:SMTP server error."},
      {"message refused", {"220 ready\r\n", {{"END", "552 too big\r\n"}}, "", ""}, true, false,
       "552:SMTP server error."},
      {"closed at MAIL", {"220 ready\r\n", {}, "MAIL", ""}, true, false, "0:The mail server closed the connection."},
      {"closed at DATA", {"220 ready\r\n", {}, "DATA", ""}, true, false, "0:The mail server closed the connection."},
      {"closed before greeting", {"", {}, "GREETING", ""}, false, false, "0:Server didn't respond."},
  };
  for (const ScriptCase& c : cases) {
    FakeSmtpServer server(c.script);
    CNvxSmtp smtp("127.0.0.1", server.port());
    const BOOL connected = smtp.Connect();
    EXPECT_EQ(connected, c.connects) << c.what;
    if (connected) {
      CNvxMailMessage message = simpleMessage();
      // Together with the recipient from simpleMessage this makes two, so a refused RCPT can be
      // seen not to stop the next one.
      EXPECT_TRUE(message.AddRecipient("ww@example.com", CNvxMailMessage::RECIPIENT_CC));
      EXPECT_EQ(smtp.SendMailMessage(&message), c.sent) << c.what;
    }
    // A refused recipient leaves its 550 as the last error even though the message as a whole is
    // sent, so the return value and the error text have to be read separately.
    EXPECT_EQ(smtp.GetLastError(), c.error) << c.what;
    if (c.sent) EXPECT_EQ(count(server.received(), "RCPT TO:"), 2u) << c.what;  // a refusal stops nothing
    server.hangUp();
  }
}

// A server that falls silent at any step: the send ends with the time-out (no later command's
// "not connected" in its place), and nothing after the silent step is sent.
TEST(NvxSmtpTest, ASilentServerTimesOutOnTheProcessClock) {
  // Pairs the command that gets no answer with the text that would follow it. After DATA that is
  // the message itself, recognised by its Subject header.
  const struct {
    const char* silentAfter;
    const char* notSent;
  } cases[] = {{"MAIL", "RCPT"}, {"RCPT", "DATA"}, {"DATA", "Subject"}};
  for (const auto& c : cases) {
    FakeSmtpServer server(Script{"220 ready\r\n", {}, "", c.silentAfter});
    platform::process::ManualClock manual;
    // Declared after the manual clock, so it is taken down first and never refers to a clock that
    // is gone.
    std::optional<platform::process::ScopedClock> clock;
    CNvxSmtp smtp("127.0.0.1", server.port());
    ASSERT_TRUE(smtp.Connect()) << c.silentAfter;
    // The manual clock is set only after connecting, so the greeting and HELO run on the normal
    // clock and just the send meets the time-out.
    clock.emplace(manual);
    const std::uint64_t before = manual.tickMs();
    CNvxMailMessage message = simpleMessage();
    EXPECT_FALSE(smtp.SendMailMessage(&message)) << c.silentAfter;
    EXPECT_EQ(smtp.GetLastError(), "0:Virtual circuit was aborted due to timeout or other failure.") << c.silentAfter;
    // The 60 seconds are measured on the manual clock, not waited for in real time.
    EXPECT_GE(manual.tickMs() - before, 60000u) << c.silentAfter;  // the reply time-out passed on the test clock
    server.hangUp();
    EXPECT_EQ(server.received().find(c.notSent), std::string::npos) << c.silentAfter << ": " << server.received();
  }
}

// Reads the message file with Python's email package; prints subject, text, file name (in
// GBK) and attachment bytes, each as hexadecimal on a line.
constexpr const char* kParser =
    "import email, email.policy, sys\n"
    "m = email.message_from_bytes(open(sys.argv[1], 'rb').read(), policy=email.policy.default)\n"
    "text, attachment = list(m.iter_parts())\n"
    "print(str(m['subject']).encode('gbk').hex())\n"
    "print(text.get_content().encode('gbk').hex())\n"
    "print(attachment.get_filename().encode('gbk').hex())\n"
    "print(attachment.get_content().hex())\n"
    "print(len(m.defects) + len(text.defects) + len(attachment.defects))\n";

// Two lower-case digits per byte, the high half first, to match what Python's hex() prints: 0xB2
// gives digits[11] and digits[2], so "b2". Reading the bytes as unsigned keeps those above 0x7F
// from giving a negative index.
std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

TEST(NvxSmtpTest, ATwoPartMessageReadsBackInPythonsEmailPackage) {
  testsupport::TempDir dir;
  std::string attachment;
  // Multiples of 7 cut to a byte run through all 256 values before repeating, as 7 and 256 share
  // no factor. The 300 bytes therefore include zero, line ends and dots, which a text transfer
  // could damage.
  for (int i = 0; i < 300; ++i) attachment += static_cast<char>(i * 7);
  dir.write("\xE6\xB5\x8B\xE9\x87\x8F.tesk", attachment);  // 测量.tesk
  // The same file name as above in another encoding: UTF-8 on disk, GBK in the path given to the
  // message. The attachment can be read only if the path is converted.
  const CString gbkPath = dir.path() + "/\xB2\xE2\xC1\xBF.tesk";
  CString text = "\xB5\xDA\xD2\xBB\xD0\xD0 first line\r\n.b\r\n.\r\n";  // 第一行
  // Sixty characters of two bytes make a line of 120 bytes, which must come back unbroken.
  for (int i = 0; i < 60; ++i) text += "\xB2\xE2";                        // a long line
  // In quoted-printable an equals sign at the end of a line joins it to the next one, so a literal
  // one there must survive the encoding.
  text += "\r\nend =\r\n";

  CNvxMailMessageMimeContainer message;
  message.From("\xD5\xC5\xC8\xFD <zs@example.com>");
  message.Subject("\xB2\xE2\xC1\xBF run 12");
  ASSERT_TRUE(message.AddRecipient("ls@example.com", CNvxMailMessage::RECIPIENT_TO));
  // Text first, attachment second: the parser unpacks exactly two parts in this order.
  ASSERT_TRUE(message.AddMimePart(new CNvxMailMessageMimePartText(text)));
  ASSERT_TRUE(message.AddMimePart(new CNvxMailMessageMimePartBinary(gbkPath)));

  FakeSmtpServer server(Script{});
  CNvxSmtp smtp("127.0.0.1", server.port());
  ASSERT_TRUE(smtp.Connect());
  ASSERT_TRUE(smtp.SendMailMessage(&message)) << smtp.GetLastError();
  smtp.Disconnect();

  dir.write("message.eml", server.message());
  dir.write("parse.py", kParser);
  const std::string output = commandOutput("python3 " + dir.file("parse.py") + " " + dir.file("message.eml"));
  // One line for each print in the parser, in its order. The final 0 is the number of defects that
  // the email package found in the message and both parts together.
  const std::string expected = hex("\xB2\xE2\xC1\xBF run 12") + "\n" + hex(text) + "\n" +
                               hex("\xB2\xE2\xC1\xBF.tesk") + "\n" + hex(attachment) + "\n0\n";
  EXPECT_EQ(output, expected) << server.message();
}

}  // namespace
// A server silent past the reply time-out, whose reply comes after all: the session ends with
// the time-out (its error stays the last one), and a Disconnect after it takes no late reply
// ("250 ok" to the command before) for the answer to its QUIT.
TEST(NvxSmtpTest, AfterASilentServerDisconnectTakesNoLateReply) {
  Script script{"220 ready\r\n", {}, "", ""};
  // The server answers MAIL after all, but only once the client has given up waiting for it.
  script.lateAfter = "MAIL";
  FakeSmtpServer server(script);
  platform::process::ManualClock manual;
  std::optional<platform::process::ScopedClock> clock;
  CNvxSmtp smtp("127.0.0.1", server.port());
  ASSERT_TRUE(smtp.Connect());
  // As above, the connection is made on the normal clock, and the time-out then passes on the
  // manual one.
  clock.emplace(manual);
  CNvxMailMessage message = simpleMessage();
  EXPECT_FALSE(smtp.SendMailMessage(&message));
  const CString timedOut = "0:Virtual circuit was aborted due to timeout or other failure.";
  EXPECT_EQ(smtp.GetLastError(), timedOut);
  // After a time-out the client cannot tell which command a later reply belongs to, so it drops
  // the session rather than carry on with it.
  EXPECT_FALSE(smtp.Connected()) << "a session out of step with its server is over";
  clock.reset();  // the late reply has come by the time Disconnect would read
  // With the session already over, Disconnect succeeds as it does for a client that never
  // connected, and neither reads a reply nor replaces the stored error.
  EXPECT_TRUE(smtp.Disconnect()) << "nothing left to end";
  EXPECT_EQ(smtp.GetLastError(), timedOut) << "no late 250 taken for QUIT's reply";
  server.hangUp();
}
