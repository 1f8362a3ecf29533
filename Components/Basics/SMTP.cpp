/*
 * Holds a mail conversation over one non-blocking TCP socket. The order of calls is Connect, Mail,
 * SetTo, Data, Disconnect; each sends its line with Send, then has CheckResponse read the reply
 * through ReadReply and compare its code, leaving an explanation in error_ on a mismatch. Waits
 * poll without blocking and sleep on the process's clock until a deadline taken from the
 * process-wide settings. CESMTP uses the same socket and reply reading for EHLO and the start of
 * DIGEST-MD5.
 */
#include "Components/Basics/SMTP.h"

#include "Components/Basics/SmtpTexts.h"
#include "platform/process/Clock.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::atomic<std::uint16_t> g_port{25};
std::atomic<std::uint32_t> g_connectTimeoutMs{30000};
std::atomic<std::uint32_t> g_replyTimeoutMs{60000};

// The code each reply index expects; 0: the reply is read but not checked.
int expectedCode(int index) {
  // The callers use 0 for the greeting, 1 for HELO, 2 for MAIL FROM, 3 for a recipient, 7 for
  // DATA, 5 for the end of the message and 6 for QUIT.
  switch (index) {
    case 0: return 220;
    case 1: case 2: case 3: case 5: return 250;
    case 4: case 7: return 354;
    case 6: return 221;
    default: return 0;
  }
}

// Silence is waited out in slices on the process's clock, so a test clock ends the wait at once.
constexpr std::uint64_t kReplySliceMs = 10;

// A reply is complete when its last line is "ddd " (or "ddd" alone) followed by CR LF.
bool replyComplete(const std::string& reply) {
  if (reply.size() < 2 || reply.compare(reply.size() - 2, 2, "\r\n") != 0) return false;
  // Searching from size - 3 passes over the closing CR LF and finds the one before the last line.
  // In "250-a\r\n250 b\r\n" (14 bytes) that is at 5, so the last line is "250 b\r\n" and the reply
  // is complete; after "250-a\r\n" alone the '-' asks for more.
  const std::size_t start = reply.rfind("\r\n", reply.size() - 3);
  const std::string last = reply.substr(start == std::string::npos ? 0 : start + 2);
  return last.size() < 4 + 2 || last[3] != '-';
}

}  // namespace

void CSMTP::SetServerPort(std::uint16_t port) { g_port = port; }
void CSMTP::SetConnectTimeoutMs(std::uint32_t ms) { g_connectTimeoutMs = ms; }
void CSMTP::SetReplyTimeoutMs(std::uint32_t ms) { g_replyTimeoutMs = ms; }

CSMTP::CSMTP() = default;

CSMTP::~CSMTP() { Close(); }

CSMTP::CSMTP(CSMTP&& other) noexcept { *this = std::move(other); }

CSMTP& CSMTP::operator=(CSMTP&& other) noexcept {
  if (this == &other) return *this;
  Close();
  error_ = std::move(other.error_);
  nextTo_ = other.nextTo_;
  toList_ = std::move(other.toList_);
  from_ = std::move(other.from_);
  host_ = std::move(other.host_);
  connected_ = other.connected_;
  socket_ = other.socket_;
  // The descriptor now has one owner; without this the moved-from object's destructor would close
  // the connection under the new one.
  other.socket_ = -1;
  other.connected_ = 0;
  return *this;
}

void CSMTP::Close() {
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
}

bool CSMTP::OpenConnection(const CString& host) { return OpenConnection(host, g_port.load()); }

bool CSMTP::OpenConnection(const CString& host, std::uint16_t port) {
  Close();
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (host.empty() || host.find('\0') != CString::npos || ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) {
    error_ = kSmtpCannotConnect;
    return false;
  }
  for (addrinfo* a = found; a && socket_ < 0; a = a->ai_next) {
    // Non-blocking mode lets connect return at once, which leaves the time-out to ConnectWithin,
    // and Send relies on it for its own deadline. Each address gets the full time-out: at 30 s,
    // two silent addresses take 60 s.
    const int s = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
    if (s < 0) continue;
    if (ConnectWithin(s, a->ai_addr, a->ai_addrlen)) socket_ = s;
    else ::close(s);
  }
  ::freeaddrinfo(found);
  if (socket_ < 0) error_ = kSmtpCannotConnect;
  return socket_ >= 0;
}

bool CSMTP::ConnectWithin(int s, const void* address, unsigned addressLength) {
  if (::connect(s, static_cast<const sockaddr*>(address), addressLength) != 0 && errno != EINPROGRESS) return false;
  platform::process::Clock& clock = platform::process::clock();
  const std::uint64_t deadline = clock.tickMs() + g_connectTimeoutMs.load();
  for (;;) {
    pollfd p{s, POLLOUT, 0};
    const int ready = ::poll(&p, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return false;
    if (ready > 0) break;
    const std::uint64_t now = clock.tickMs();
    if (now >= deadline) return false;
    clock.sleepMs(static_cast<std::uint32_t>(std::min(kReplySliceMs, deadline - now)));
  }
  // A socket turns writable when the connect ends, whether it succeeded or not, so SO_ERROR has to
  // tell which.
  int error = 0;
  socklen_t length = sizeof error;
  if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) return false;
  return true;
}

bool CSMTP::Send(const std::string& bytes) {
  if (socket_ < 0) return false;
  platform::process::Clock& clock = platform::process::clock();
  const std::uint64_t deadline = clock.tickMs() + g_replyTimeoutMs.load();
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, so the loop goes on from sent. MSG_NOSIGNAL turns a
    // closed connection into an error return, where SIGPIPE could end the process.
    const ssize_t n = ::send(socket_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A server that takes nothing in is waited for as long as for a reply.
      const std::uint64_t now = clock.tickMs();
      if (now >= deadline) return false;
      pollfd p{socket_, POLLOUT, 0};
      if (::poll(&p, 1, 0) == 0) clock.sleepMs(static_cast<std::uint32_t>(std::min(kReplySliceMs, deadline - now)));
      continue;
    }
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Gathers bytes until replyComplete accepts them, since one reply can arrive in several pieces.
// The deadline is set once on entry and looked at when nothing is waiting to be read.
bool CSMTP::ReadReply(std::string& reply) {
  reply.clear();
  platform::process::Clock& clock = platform::process::clock();
  const std::uint64_t deadline = clock.tickMs() + g_replyTimeoutMs.load();
  while (socket_ >= 0 && !replyComplete(reply)) {
    pollfd p{socket_, POLLIN, 0};
    const int ready = ::poll(&p, 1, 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    if (ready == 0) {
      const std::uint64_t now = clock.tickMs();
      if (now >= deadline) break;
      clock.sleepMs(static_cast<std::uint32_t>(std::min(kReplySliceMs, deadline - now)));
      continue;
    }
    char buffer[1024];
    const ssize_t n = ::recv(socket_, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    reply.append(buffer, static_cast<std::size_t>(n));
    if (reply.size() > kSmtpMaxReplyBytes) {
      error_ = kSmtpReplyTooLong;
      return false;
    }
  }
  if (socket_ >= 0 && replyComplete(reply)) return true;
  error_ = kSmtpNoReply;
  return false;
}

// The argument what names the field in the error text. A line break inside a value would end the
// command early and make the rest a command of its own.
bool CSMTP::SingleLine(const CString& text, const char* what) {
  if (text.find('\0') != CString::npos) {
    error_ = std::string(kSmtpNulIn) + what;
    return false;
  }
  if (text.find_first_of("\r\n") == CString::npos) return true;
  error_ = std::string(kSmtpLineBreakIn) + what;
  return false;
}

CString CSMTP::GetError(CString reply) { return SmtpExplain(reply); }

int CSMTP::CheckResponse(int index) {
  std::string reply;
  if (!ReadReply(reply)) return 0;
  const int expected = expectedCode(index);
  // Index 8 accepts whatever reply came and keeps its explanation in error_, so the text is set
  // although the result is 1.
  if (index == 8) {
    error_ = GetError(reply);
    return 1;
  }
  if (expected == 0) return 1;
  // A multi-line reply is judged by its first line: "250-a" gives 250. Text that does not start
  // with a digit gives -1, which no step expects.
  const int code = reply.size() >= 3 && std::isdigit(static_cast<unsigned char>(reply[0])) ? std::atoi(reply.substr(0, 3).c_str()) : -1;
  if (code == expected) return 1;
  error_ = GetError(reply);
  return 0;
}

int CSMTP::Connect() {
  connected_ = Connect(host_, from_);
  return connected_;
}

int CSMTP::Connect(const CString& host, const CString& name) {
  // Cleared first, so after a failed attempt Disconnect returns at once and sends no QUIT.
  connected_ = 0;
  if (!SingleLine(name, "HELO")) return 0;
  if (!OpenConnection(host)) return 0;
  if (!CheckResponse(0)) return 0;
  Send("HELO " + name + "\r\n");
  connected_ = CheckResponse(1);
  return connected_;
}

int CSMTP::Mail() { return Mail(from_); }

int CSMTP::Mail(const CString& from) {
  if (!SingleLine(from, "MAIL FROM")) return 0;
  Send("MAIL FROM:<" + from + ">\r\n");
  return CheckResponse(2);
}

int CSMTP::SetTo(const CString& to) {
  if (!SingleLine(to, "RCPT TO")) return 0;
  // Kept before the server answers, so GetTo also hands out a recipient the server refused.
  toList_.push_back(to);
  Send("RCPT TO:<" + to + ">\r\n");
  return CheckResponse(3);
}

int CSMTP::SetTo(std::vector<CString>& to) {
  // All are checked before the first is sent, so one bad address means that none goes out.
  for (const CString& recipient : to)
    if (!SingleLine(recipient, "RCPT TO")) return 0;
  for (const CString& recipient : to) {
    Send("RCPT TO:<" + recipient + ">\r\n");
    if (!CheckResponse(3)) return 0;
  }
  return 1;
}

CString CSMTP::GetTo() {
  if (nextTo_ >= static_cast<int>(toList_.size())) return kSmtpNoMoreTo;
  return toList_[static_cast<std::size_t>(nextTo_++)];
}

int CSMTP::Data(const CString& subject, const CString& body) {
  if (!SingleLine(subject, "SUBJECT")) return 0;
  Send("DATA\r\n");
  if (!CheckResponse(7)) return 0;
  // The closing "." ends the message only when it stands on a line of its own, so the text before
  // it has to end in CR LF. The reply for index 5 answers the whole message.
  Send(SmtpHeader(subject) + SmtpBodyLines(body) + ".\r\n");
  return CheckResponse(5);
}

int CSMTP::Data(const CString& subject, std::vector<CString>& lines) {
  if (!SingleLine(subject, "SUBJECT")) return 0;
  Send("DATA\r\n");
  if (!CheckResponse(7)) return 0;
  std::string message = SmtpHeader(subject);
  for (const CString& line : lines) message += SmtpBodyLines(line);
  Send(message + ".\r\n");
  return CheckResponse(5);
}

int CSMTP::Disconnect() {
  if (!connected_) return 1;
  Send("QUIT \r\n");
  return CheckResponse(6);
}

int CESMTP::Connect(const CString& host, const CString&, const CString&, const CString&) {
  if (!OpenConnection(host)) return 0;
  if (!CheckResponse(0)) return 0;
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return 0;
  Send(std::string("EHLO ") + name + "\r\n");
  std::string reply;
  if (!ReadReply(reply)) return 0;
  if (reply.find("DIGEST-MD5") == std::string::npos) return 0;
  return AuthDigestMD5();
}

// Gives 0 on every path, and so does CESMTP::Connect, which returns this result.
int CESMTP::AuthDigestMD5() {
  Send("AUTH DIGEST-MD5\r\n\r\n");
  std::string reply;
  if (!ReadReply(reply)) return 0;
  if (reply.find("334 ") == std::string::npos) return 0;
  const std::size_t end = reply.find("==");
  if (end == std::string::npos) return 0;
  SmtpBase64Decode(reply.substr(4 < reply.size() ? 4 : reply.size(), end));
  // The challenge would be answered with a digest response here; this client has none.
  error_ = kSmtpAuthUnsupported;
  return 0;
}
