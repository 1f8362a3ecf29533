/*
 * Tests CSMTP over real sockets, and the reply, body and Base64 helpers on their own. In most
 * tests a CSMTP object talks to a proxy thread, which forwards to a mail server in a child process
 * and records both directions; the checks then compare the recorded conversation with the messages
 * the server stored. Other tests use bare listeners that stay silent, are full or flood the
 * client. Server port and time limits are static settings of CSMTP, so each test must put back
 * what it changes.
 */
#include "Components/Basics/SMTP.h"
#include "Components/Basics/SmtpTexts.h"

#include "platform/text/Codepage.h"
#include "tools/testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A listening socket on 127.0.0.1 with a port of the system's choice.
int listenLocal(std::uint16_t& port, int backlog = 4) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is left at 0 for the system to choose and is read back afterwards. It is stored in
  // the caller's variable only when every step succeeded.
  if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(s, backlog) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return -1;
  port = ntohs(address.sin_port);
  return s;
}

int connectLocal(std::uint16_t port) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(s);
    return -1;
  }
  return s;
}

// aiosmtpd on 127.0.0.1 (tests/smtp/smtp_test_server.py), behind a proxy that records the
// conversation: "C: " before what the client sent, "S: " before what the server answered.
class MailServer {
 public:
  // Starts the server as a child process, learns its port from the first line it prints, and then
  // puts the proxy in front of it.
  explicit MailServer(const testsupport::TempDir& dir)
      : store_(dir.file("messages.txt")), readable_(dir.file("readable.txt")) {
    int in[2], out[2];
    // Close-on-exec keeps the spare pipe ends out of the new program; the copies made by dup2 do
    // not inherit the flag. If the child held the writing end of its own input, it would not see
    // that input end.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      const std::string script = std::string(TERRAK_SOURCE_DIR) + "/Components/Basics/tests/smtp/smtp_test_server.py";
      ::execl("/usr/bin/python3", "python3", script.c_str(), store_.c_str(), readable_.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    stdin_ = in[1];
    // Reads byte by byte up to the line break. The parent has closed its writing end, so the loop
    // also ends if the child dies without a line; the port is then 0 and started() is false.
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(out[0]);
    serverPort_ = static_cast<std::uint16_t>(std::atoi(line.c_str()));
    listener_ = listenLocal(proxyPort_);
    proxy_ = std::thread([this] { relay(); });
    // Clients are sent to the proxy and not to the server itself, otherwise nothing would be
    // recorded.
    CSMTP::SetServerPort(proxyPort_);
  }
  ~MailServer() {
    // Wakes a relay still waiting in accept because no client came; without this the join would
    // hang. The listener is closed only after the thread has ended.
    if (listener_ >= 0) ::shutdown(listener_, SHUT_RDWR);
    if (proxy_.joinable()) proxy_.join();
    if (listener_ >= 0) ::close(listener_);
    // The end of its input is the only signal the child gets to finish, so this must come before
    // waiting for it.
    if (stdin_ >= 0) ::close(stdin_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    CSMTP::SetServerPort(25);
  }
  bool started() const { return serverPort_ != 0 && listener_ >= 0; }
  // The conversation once the client has closed its connection.
  std::string transcript() {
    // Waiting for the thread makes transcript_ complete and readable without a lock. The client
    // should have disconnected first, or this lasts until the relay's poll gives up after ten
    // seconds.
    if (proxy_.joinable()) proxy_.join();
    return transcript_;
  }
  std::string messages() const { return contentOf(store_); }
  // The messages as a mail reader shows them (UTF-8): "Subject: …", "Body: …", "<END>".
  std::string readable() const { return contentOf(readable_); }

 private:
  // Serves a single connection and then ends, so a test can make just one successful Connect per
  // MailServer.
  void relay() {
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    const int server = connectLocal(serverPort_);
    // Zero equals neither letter, so the first data always gets its mark.
    char side = 0;
    pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
    for (bool open = server >= 0; open;) {
      if (::poll(p, 2, 10000) <= 0) break;
      for (int i = 0; i < 2 && open; ++i) {
        // A hang-up or an error is also passed to recv, whose result then ends the loop.
        if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buffer[4096];
        const ssize_t n = ::recv(p[i].fd, buffer, sizeof buffer, 0);
        // Either side closing ends the relay for both.
        if (n <= 0) {
          open = false;
          break;
        }
        const char now = i == 0 ? 'C' : 'S';
        // A mark is written only when the direction changes. A text that arrives in several pieces
        // is therefore recorded just like one that arrives whole.
        if (now != side) transcript_ += std::string(1, now) + ": ";
        side = now;
        transcript_.append(buffer, static_cast<std::size_t>(n));
        ::send(p[1 - i].fd, buffer, static_cast<std::size_t>(n), MSG_NOSIGNAL);
      }
    }
    ::close(client);
    if (server >= 0) ::close(server);
  }

  static std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string store_;
  std::string readable_;
  pid_t pid_ = -1;
  int stdin_ = -1;
  int listener_ = -1;
  std::uint16_t serverPort_ = 0;
  std::uint16_t proxyPort_ = 0;
  std::thread proxy_;
  std::string transcript_;
};

// A file that cannot be opened gives an empty string, which shows up as a failed comparison.
std::string golden(const char* name) {
  std::ifstream in(std::string(TERRAK_TESTDATA_DIR) + "/basics/smtp/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class SmtpTest : public ::testing::Test {
 protected:
  // Shortens the wait for replies, so that a hanging conversation fails in seconds; the destructor
  // sets 60000 again.
  SmtpTest() { CSMTP::SetReplyTimeoutMs(5000); }
  ~SmtpTest() override { CSMTP::SetReplyTimeoutMs(60000); }
  testsupport::TempDir dir_;
};

TEST_F(SmtpTest, AConversationEqualsTheGoldenTranscriptAndDotsAreDoubled) {
  MailServer server(dir_);
  ASSERT_TRUE(server.started());
  {
    // The inner block ends the client's life before transcript() waits for the relay.
    CSMTP mail;
    mail.SetHost("127.0.0.1");
    mail.SetFrom("surveyor@test");
    ASSERT_EQ(mail.Connect(), 1) << mail.GetErrorMessage();
    EXPECT_EQ(mail.Mail(), 1) << mail.GetErrorMessage();
    EXPECT_EQ(mail.SetTo("office@test"), 1) << mail.GetErrorMessage();
    // Holds a lone dot, which would end the message if sent as it is, and a line that already
    // begins with two dots.
    std::vector<CString> lines = {"Levelling of line 3 is done.", ".", "..two dots", "End"};
    EXPECT_EQ(mail.Data("Report", lines), 1) << mail.GetErrorMessage();
    EXPECT_EQ(mail.Disconnect(), 1) << mail.GetErrorMessage();
  }
  EXPECT_EQ(server.transcript(), golden("conversation.txt"));
  // The server takes the added dots away again, so the stored lines equal the ones given to Data.
  EXPECT_EQ(server.messages(), "SUBJECT:Report\r\n\r\nLevelling of line 3 is done.\r\n.\r\n..two dots\r\nEnd\r\n<END>\n");
}

TEST_F(SmtpTest, RefusalsAndMultiLineReplies) {
  MailServer server(dir_);
  ASSERT_TRUE(server.started());
  CSMTP mail;
  ASSERT_EQ(mail.Connect("127.0.0.1", "surveyor"), 1) << mail.GetErrorMessage();
  EXPECT_EQ(mail.Mail("refuse@test"), 0);
  // Code 530 has no text of its own, so the whole reply is appended, line break included.
  EXPECT_EQ(mail.GetErrorMessage(), " No Error Number is matched with 530 Authentication required\r\n");
  EXPECT_EQ(mail.Mail("surveyor@test"), 1);
  // If only the first line were read, the second would be taken for the answer to the next
  // command.
  EXPECT_EQ(mail.SetTo("multi@test"), 1) << "a two-line reply is read whole";
  std::vector<CString> recipients = {"a@test", "nobody@test", "never@test"};
  EXPECT_EQ(mail.SetTo(recipients), 0);
  EXPECT_EQ(mail.GetErrorMessage(), " Error 550: Relaying not allowed.");
  // The refusal does not undo the recipients accepted earlier, so the message can still be sent.
  EXPECT_EQ(mail.Data("Status", "one text\r\n.\r\nafter the dot"), 1) << mail.GetErrorMessage();
  EXPECT_EQ(mail.Disconnect(), 1);
  // Each call hands out the next recipient. Only the one given singly is listed; a@test from the
  // vector is not, although the server accepted it.
  EXPECT_EQ(mail.GetTo(), "multi@test");
  EXPECT_EQ(mail.GetTo(), "No more To available");
  const std::string transcript = server.transcript();
  EXPECT_EQ(transcript.find("never@test"), std::string::npos) << "the vector form stops at the refused recipient";
  // On the wire the lone dot is doubled, and the single dot after the last line ends the message.
  EXPECT_NE(transcript.find("\r\n..\r\nafter the dot\r\n.\r\n"), std::string::npos) << transcript;
}

TEST_F(SmtpTest, LineBreaksInCommandTextsAreRefusedBeforeAnythingIsSent) {
  MailServer server(dir_);
  ASSERT_TRUE(server.started());
  CSMTP mail;
  ASSERT_EQ(mail.Connect("127.0.0.1", "surveyor"), 1);
  // Sent as it is, this text would reach the server as two commands.
  EXPECT_EQ(mail.Mail("a@test>\r\nRCPT TO:<b@test"), 0);
  EXPECT_NE(mail.GetErrorMessage().find("MAIL FROM"), std::string::npos);
  EXPECT_EQ(mail.Mail("surveyor@test"), 1);
  // A bare line feed is enough for a refusal; no carriage return is needed.
  EXPECT_EQ(mail.SetTo("x@test\nDATA"), 0);
  EXPECT_EQ(mail.Data("Subject\r\nBcc: everyone@test", "body"), 0);
  // The refused calls sent nothing, so client and server are still in step and the session ends
  // normally.
  EXPECT_EQ(mail.Disconnect(), 1);
  const std::string transcript = server.transcript();
  EXPECT_EQ(transcript.find("b@test"), std::string::npos);
  EXPECT_EQ(transcript.find("x@test"), std::string::npos);
  EXPECT_EQ(transcript.find("DATA"), std::string::npos);
}

TEST_F(SmtpTest, EveryLineBreakOfABodyGoesOutAsCrLfSoNoSecondMessageCanBeForged) {
  MailServer server(dir_);
  ASSERT_TRUE(server.started());
  {
    CSMTP mail;
    ASSERT_EQ(mail.Connect("127.0.0.1", "surveyor"), 1) << mail.GetErrorMessage();
    ASSERT_EQ(mail.Mail("surveyor@test"), 1) << mail.GetErrorMessage();
    ASSERT_EQ(mail.SetTo("office@test"), 1) << mail.GetErrorMessage();
    // Surrounds lone dots with each kind of break, CR, LF and CR LF, so that any of them passed on
    // unchanged could end the message early.
    const CString body = "first\r.\rMAIL FROM:<forged@test>\rRCPT TO:<victim@test>\rDATA\rforged\r.\r"
                         "second\n.\nthird\r\n.\r\nend";
    EXPECT_EQ(mail.Data("Report", body), 1) << mail.GetErrorMessage();
    EXPECT_EQ(mail.Disconnect(), 1) << mail.GetErrorMessage();
  }
  const std::string messages = server.messages();
  // A single <END> at the very end shows that one message arrived, with the command-like lines as
  // plain content.
  EXPECT_EQ(messages,
            "SUBJECT:Report\r\n\r\nfirst\r\n.\r\nMAIL FROM:<forged@test>\r\nRCPT TO:<victim@test>\r\nDATA\r\nforged\r\n.\r\n"
            "second\r\n.\r\nthird\r\n.\r\nend\r\n<END>\n");
  // The marker is cut off because the server's file puts a bare line feed behind it.
  const std::string message = messages.substr(0, messages.find("<END>"));
  for (std::size_t i = 0; i < message.size(); ++i) {
    if (message[i] == '\r') EXPECT_EQ(message[i + 1], '\n') << "lone CR at " << i;
    if (message[i] == '\n') EXPECT_EQ(message[i - 1], '\r') << "lone LF at " << i;
  }
}

// A reader sees a GBK subject as its Chinese text and every body line, the first included:
// the header ends with an empty line, and a subject that is not ASCII goes out as RFC 2047
// words in the GBK charset (several, for a long one), in both forms of Data.
TEST_F(SmtpTest, AChineseSubjectAndTheFirstBodyLineReachTheReader) {
  MailServer server(dir_);
  ASSERT_TRUE(server.started());
  const std::string shortSubject = "二等水准测量报告";
  const std::string longSubject = "测量报告：第三条线路已完成二等水准测量，请查收附件中的成果表与说明文字，谢谢！";
  {
    CSMTP mail;
    ASSERT_EQ(mail.Connect("127.0.0.1", "surveyor"), 1) << mail.GetErrorMessage();
    ASSERT_EQ(mail.Mail("surveyor@test"), 1) << mail.GetErrorMessage();
    ASSERT_EQ(mail.SetTo("office@test"), 1) << mail.GetErrorMessage();
    // Data expects GBK, while this source and readable() use UTF-8, hence the conversion.
    EXPECT_EQ(mail.Data(platform::text::utf8ToGbk(shortSubject), "First line: levelling done.\r\nSecond line"), 1)
        << mail.GetErrorMessage();
    // A second message on the same connection needs its own sender and recipient.
    ASSERT_EQ(mail.Mail("surveyor@test"), 1) << mail.GetErrorMessage();
    ASSERT_EQ(mail.SetTo("office@test"), 1) << mail.GetErrorMessage();
    std::vector<CString> lines = {"Route: 3", "Closure: 2 mm"};
    EXPECT_EQ(mail.Data(platform::text::utf8ToGbk(longSubject), lines), 1) << mail.GetErrorMessage();
    EXPECT_EQ(mail.Disconnect(), 1) << mail.GetErrorMessage();
  }
  EXPECT_EQ(server.readable(), "Subject: " + shortSubject + "\nBody: First line: levelling done.\r\nSecond line\r\n<END>\n" +
                                   "Subject: " + longSubject + "\nBody: Route: 3\r\nClosure: 2 mm\r\n<END>\n");
  const std::string messages = server.messages();
  EXPECT_EQ(messages.rfind("SUBJECT:=?GBK?B?", 0), 0u) << messages;
  // The first body line contains a colon. Without the empty line before it, a reader would take it
  // for another header field.
  EXPECT_NE(messages.find("?=\r\n\r\nFirst line: levelling done.\r\n"), std::string::npos) << "the header's end";
  // The GBK bytes travel as Base64, so only ASCII may appear in the stored messages.
  for (const char c : messages) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "8-bit bytes in the header";
}

TEST_F(SmtpTest, NulInAnyCommandTextIsRefusedBeforeAnythingIsSent) {
  MailServer server(dir_);
  ASSERT_TRUE(server.started());
  CSMTP mail;
  // The explicit length carries the zero byte into the string; a plain literal would end at
  // "surveyor".
  EXPECT_EQ(mail.Connect("127.0.0.1", std::string("surveyor\0evil", 13)), 0);
  EXPECT_EQ(mail.GetErrorMessage(), std::string(kSmtpNulIn) + "HELO");
  CSMTP nulHost;
  EXPECT_EQ(nulHost.Connect(std::string("127.0.0.1\0evil.example", 23), "surveyor"), 0);
  // A zero byte in the host name is reported as a failed connection, not with the text for command
  // arguments.
  EXPECT_EQ(nulHost.GetErrorMessage(), kSmtpCannotConnect);
  // Works only because the two refused attempts did not use up the proxy's single connection.
  ASSERT_EQ(mail.Connect("127.0.0.1", "surveyor"), 1) << mail.GetErrorMessage();
  EXPECT_EQ(mail.Mail(std::string("a@test\0b@test", 13)), 0);
  EXPECT_EQ(mail.GetErrorMessage(), std::string(kSmtpNulIn) + "MAIL FROM");
  EXPECT_EQ(mail.Mail("surveyor@test"), 1);
  // A zero byte at the very end is refused as well, not trimmed.
  EXPECT_EQ(mail.SetTo(std::string("office@test\0", 12)), 0);
  EXPECT_EQ(mail.GetErrorMessage(), std::string(kSmtpNulIn) + "RCPT TO");
  std::vector<CString> recipients = {"a@test", std::string("b@test\0c@test", 13)};
  EXPECT_EQ(mail.SetTo(recipients), 0);
  EXPECT_EQ(mail.Data(std::string("Sub\0ject", 8), "body"), 0);
  EXPECT_EQ(mail.Disconnect(), 1);
  const std::string transcript = server.transcript();
  EXPECT_EQ(transcript.find('\0'), std::string::npos) << transcript;
  // The valid a@test was not sent either, so the vector is checked as a whole before its first
  // command. This differs from a refusal by the server, where earlier recipients have already gone
  // out.
  EXPECT_EQ(transcript.find("RCPT"), std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("DATA"), std::string::npos) << transcript;
}

TEST_F(SmtpTest, AConnectionThatIsNeverMadeEndsAfterTheConnectTimeOut) {
  // A listener whose queue is full and that never accepts: the kernel drops further
  // handshakes, so a connect to it waits for ever unless the client bounds it.
  std::uint16_t port = 0;
  const int full = listenLocal(port, 0);
  ASSERT_GE(full, 0);
  std::vector<int> queued;
  for (int i = 0; i < 4; ++i) {
    // Non-blocking, so that the connects which find the queue full do not hold up the test itself.
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // The sockets stay open until the end of the test to keep the queue occupied.
    queued.push_back(s);
  }
  // Gives the handshakes time to fill the queue before the client tries.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  CSMTP::SetServerPort(port);
  CSMTP::SetConnectTimeoutMs(300);
  const auto started = std::chrono::steady_clock::now();
  CSMTP mail;
  EXPECT_EQ(mail.Connect("127.0.0.1", "surveyor"), 0);
  EXPECT_EQ(mail.GetErrorMessage(), kSmtpCannotConnect);
  // Far above the 300 ms set here, yet well below the usual 30 seconds, so a slow machine passes
  // and an ignored setting does not.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
  // The fixture restores only the reply time limit; this one and the port must be put back by
  // hand.
  CSMTP::SetConnectTimeoutMs(30000);
  CSMTP::SetServerPort(25);
  for (const int s : queued) ::close(s);
  ::close(full);
}

TEST_F(SmtpTest, ASilentServerTimesOutAndNoServerCannotBeConnected) {
  std::uint16_t port = 0;
  // The system completes the handshake for a queued connection, so the connect succeeds without an
  // accept and it is the missing greeting that times out.
  const int silent = listenLocal(port);
  ASSERT_GE(silent, 0);
  CSMTP::SetServerPort(port);
  CSMTP::SetReplyTimeoutMs(200);
  CSMTP mail;
  EXPECT_EQ(mail.Connect("127.0.0.1", "surveyor"), 0);
  EXPECT_EQ(mail.GetErrorMessage(), kSmtpNoReply);
  ::close(silent);
  // With the listener closed the same port refuses connections, which gives the other error text.
  CSMTP refused;
  EXPECT_EQ(refused.Connect("127.0.0.1", "surveyor"), 0);
  EXPECT_EQ(refused.GetErrorMessage(), "Server cannot be connected");
  EXPECT_EQ(refused.Disconnect(), 1) << "never connected: nothing to say";
  CSMTP::SetServerPort(25);
}

TEST_F(SmtpTest, AServerThatNeverEndsItsReplyIsRefused) {
  std::uint16_t port = 0;
  const int flooding = listenLocal(port);
  ASSERT_GE(flooding, 0);
  std::thread server([flooding] {
    const int client = ::accept4(flooding, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) return;
    const std::string chunk(4096, 'x');
    // Offers up to 64 * 4096 = 262144 bytes without a line break. It stops early when the client
    // hangs up, because send then fails, and MSG_NOSIGNAL keeps that from raising a signal.
    for (int i = 0; i < 64 && ::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0; ++i) {
    }
    ::close(client);
  });
  CSMTP::SetServerPort(port);
  {
    CSMTP mail;
    EXPECT_EQ(mail.Connect("127.0.0.1", "surveyor"), 0);
    // The client has to give up by length: data keeps coming, so the reply time limit alone might
    // not end the read.
    EXPECT_EQ(mail.GetErrorMessage(), kSmtpReplyTooLong);
  }
  server.join();
  ::close(flooding);
  CSMTP::SetServerPort(25);
}

TEST(SmtpTexts, RepliesAreExplainedByTheirOwnCode) {
  EXPECT_EQ(SmtpExplain("354 go ahead\r\n"), " Start mail input; end with <CRLF>.<CRLF>.");
  // Only the code at the start counts; the 250 inside the text must not be taken for a success.
  EXPECT_EQ(SmtpExplain("451 try 250 later\r\n"), " No Error Number is matched with 451 try 250 later\r\n");
  EXPECT_EQ(SmtpExplain("554 no\r\n"), " Error 554: Rejected for policy reasons.");
}

TEST(SmtpTexts, BodyLinesAndBase64) {
  // CR LF is one break, but LF followed by CR is two: "a\n\rb" gets an empty line in the middle. A
  // break at the end is not doubled, so "a\r" and "a\r\n" both give "a\r\n".
  const struct {
    std::string body;
    std::string lines;
  } bodies[] = {
      {".\n.x\r\nplain", "..\r\n..x\r\nplain\r\n"},
      {"a\rb", "a\r\nb\r\n"},
      {"a\r.\rb", "a\r\n..\r\nb\r\n"},
      {"a\r\rb", "a\r\n\r\nb\r\n"},
      {"a\n\rb", "a\r\n\r\nb\r\n"},
      {"a\r", "a\r\n"},
      {"a\r\n", "a\r\n"},
      {"a\n\n", "a\r\n\r\n"},
      {"\r", "\r\n"},
  };
  for (const auto& b : bodies) EXPECT_EQ(SmtpBodyLines(b.body), b.lines) << testing::PrintToString(b.body);
  // Even an empty body yields one line end.
  EXPECT_EQ(SmtpBodyLines(""), "\r\n");
  EXPECT_EQ(SmtpBase64Decode("cmVhbG09InRlc3Qi"), "realm=\"test\"");
  EXPECT_EQ(SmtpBase64Decode("YQ==\r\n"), "a");
  // Missing padding is accepted: three characters carry 18 bits, which give two bytes, and the two
  // spare bits are dropped.
  EXPECT_EQ(SmtpBase64Decode("YWI"), "ab");
}

}  // namespace
