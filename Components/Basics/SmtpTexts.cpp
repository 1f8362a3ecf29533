/*
 * Builds and reads the pieces of text an SMTP exchange needs, without any connection of its own.
 * The functions share no state and need no order of calls: one maps a reply to an explanation, two
 * shape the outgoing message, one decodes Base64.
 */
#include "Components/Basics/SmtpTexts.h"

#include "platform/text/MailHeaderWord.h"

#include <cstdlib>

std::string SmtpExplain(const std::string& reply) {
  static const struct {
    const char* code;
    const char* text;
  } kTexts[] = {
      {"211", " System status or system help reply."},
      {"214", " Help Message."},
      {"220", " Service is ready."},
      {"221", " Service closing transmission channel."},
      {"250", " Requested mail action okay, completed."},
      {"251", " user not local: will forward to forward path."},
      {"354", " Start mail input; end with <CRLF>.<CRLF>."},
      {"550", " Error 550: Relaying not allowed."},
      {"554", " Error 554: Rejected for policy reasons."},
  };
  // The first three characters decide, so "250-SIZE" and "250 OK" get the same text.
  for (const auto& t : kTexts)
    if (reply.compare(0, 3, t.code) == 0) return t.text;
  return " No Error Number is matched with " + reply;
}

std::string SmtpHeader(const std::string& subject) {
  return "SUBJECT:" + platform::text::mailHeaderWord(subject) + "\r\n\r\n";
}

std::string SmtpBodyLines(const std::string& body) {
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = body.find_first_of("\r\n", start);
    const std::string line = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line[0] == '.') out += '.';
    out += line + "\r\n";
    if (end == std::string::npos) break;
    // CR LF is stepped over as one break; taken singly it would add an empty line. "a\r\n.b"
    // becomes "a\r\n..b\r\n".
    const std::size_t next = end + (body.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    if (next == body.size()) break;
    start = next;
  }
  return out;
}

std::string SmtpBase64Decode(const std::string& text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const int v = value(c);
    if (v < 0) continue;
    // Old bits may run off the top, as no more than the lowest 12 are still needed. "QUI=" yields
    // "A" after two characters with 4 bits over, then "B" with 2 bits over, which are dropped.
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}
