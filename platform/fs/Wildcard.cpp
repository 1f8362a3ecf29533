#include "platform/fs/Wildcard.h"

#include <vector>

namespace platform::fs {
namespace {

// The pattern as Windows' file finder reads it: a '?' never takes a dot and may take
// nothing at a dot or the end of the name; a '*' before a dot stops at the name's last
// dot; a dot before '?', '*' or the end of the pattern also matches the end of a name
// without one. So "*.*" is every name and "*." every name without a dot.
enum class Token { Literal, AnyRun, RunToLastDot, OneOrNone, DotOrEnd };

struct Element {
  Token token;
  char literal;
};

std::vector<Element> compile(std::string_view pattern) {
  std::vector<Element> elements;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
    if (c == '?') {
      elements.push_back({Token::OneOrNone, c});
    } else if (c == '*') {
      elements.push_back({next == '.' ? Token::RunToLastDot : Token::AnyRun, c});
    } else if (c == '.' && (next == '?' || next == '*' || next == '\0')) {
      elements.push_back({Token::DotOrEnd, c});
    } else {
      elements.push_back({Token::Literal, c});
    }
  }
  return elements;
}

char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Names on disk are UTF-8: one character may be several bytes.
std::size_t characterWidth(std::string_view s, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(s[pos]);
  std::size_t width = 1;
  if (lead >= 0xC2 && lead <= 0xDF) width = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) width = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) width = 4;
  if (pos + width > s.size()) return 1;
  for (std::size_t i = 1; i < width; ++i) {
    if ((static_cast<unsigned char>(s[pos + i]) & 0xC0) != 0x80) return 1;
  }
  return width;
}

class Matcher {
 public:
  Matcher(std::vector<Element> pattern, std::string_view name)
      : pattern_(std::move(pattern)),
        name_(name),
        lastDot_(name.rfind('.')),
        seen_((pattern_.size() + 1) * (name.size() + 1), 0) {}

  bool matches(std::size_t p, std::size_t n) {
    char& memo = seen_[p * (name_.size() + 1) + n];
    if (memo == 0) memo = compute(p, n) ? 1 : 2;
    return memo == 1;
  }

 private:
  bool compute(std::size_t p, std::size_t n) {
    const bool atEnd = n == name_.size();
    if (p == pattern_.size()) return atEnd;
    const Element& e = pattern_[p];
    switch (e.token) {
      case Token::Literal:
        return !atEnd && foldAscii(name_[n]) == foldAscii(e.literal) && matches(p + 1, n + 1);
      case Token::AnyRun:
        return matches(p + 1, n) || (!atEnd && matches(p, n + 1));
      case Token::RunToLastDot:
        return matches(p + 1, n) || (!atEnd && n != lastDot_ && matches(p, n + 1));
      case Token::OneOrNone: {
        if (!atEnd && name_[n] != '.') return matches(p + 1, n + characterWidth(name_, n));
        std::size_t after = p;
        while (after < pattern_.size() && pattern_[after].token == Token::OneOrNone) ++after;
        return matches(after, n);
      }
      case Token::DotOrEnd:
        if (atEnd) return matches(p + 1, n);
        return name_[n] == '.' && matches(p + 1, n + 1);
    }
    return false;
  }

  std::vector<Element> pattern_;
  std::string_view name_;
  std::size_t lastDot_;
  std::vector<char> seen_;
};

}  // namespace

bool matchWildcard(std::string_view pattern, std::string_view name) {
  Matcher matcher(compile(pattern), name);
  return matcher.matches(0, 0);
}

bool hasWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

}  // namespace platform::fs
