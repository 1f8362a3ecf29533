/*
 * Converts format texts between the stored and the display form and finds variable tokens in them.
 * The conversions walk GBK bytes one character at a time, and the editor variants wrap them with
 * the change to and from QString and LF line breaks. The token functions search for the marker
 * codes and work on either the editor's text or the GBK text.
 */
#include "format/editor/FormatStringText.h"

#include "platform/text/Gbk.h"
#include "platform/text/qt/QtText.h"

namespace dralo::tokens {

std::string DisplayFromStored(const std::string& stored) {
  std::string display;
  display.reserve(stored.size() + 16);
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const char c = stored[i];
    // Both bytes of a pair are copied untouched, so a trail byte 0x5C is not taken for half of a
    // doubled backslash. A lead byte at the very end has no partner and is handled as a single
    // byte.
    if (platform::text::isGbkLeadByte(static_cast<unsigned char>(c)) && i + 1 < stored.size()) {
      display += c;
      display += stored[++i];
      continue;
    }
    if (c == '\t') {
      display += '\x03';
    } else if (c == ' ') {
      display += '\x04';
    } else if (c == '\n') {
      display += "\r\n";
    } else if ((c == '%' || c == '\\') && i + 1 < stored.size() && stored[i + 1] == c) {
      // A doubled pair shows as one.
      display += c;
      // Four percent signs show as two. A single one, as in "%d", passes unchanged but would
      // return from StoredFromDisplay as "%%d", so variables must be tokens before a text makes
      // the round trip.
      ++i;
    } else {
      display += c;
    }
  }
  return display;
}

std::string StoredFromDisplay(const std::string& display) {
  std::string stored;
  stored.reserve(display.size() + 16);
  for (std::size_t i = 0; i < display.size(); ++i) {
    const char c = display[i];
    if (platform::text::isGbkLeadByte(static_cast<unsigned char>(c)) && i + 1 < display.size()) {
      stored += c;
      stored += display[++i];
      continue;
    }
    switch (c) {
      case '\x03': stored += '\t'; break;
      case '\x04': stored += ' '; break;
      case '\r': stored += '\n'; break;
      case '\n':
        // A line feed must follow a carriage return here: the CR has already stored a line feed,
        // which is removed and written again, so "a\r\nb" becomes "a\nb".
        if (!stored.empty()) stored.pop_back();
        stored += '\n';
        break;
      case '%': stored += "%%"; break;
      case '\\': stored += "\\\\"; break;
      default: stored += c;
    }
  }
  return stored;
}

QString EditorTextFromStored(const std::string& stored) {
  QString text = platform::text::fromGbk(DisplayFromStored(stored));
  // Pairs go first; replacing single carriage returns first would turn each pair into two line
  // breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

std::string StoredFromEditorText(const QString& text) {
  QString display = text;
  display.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return StoredFromDisplay(platform::text::toGbk(display));
}

// n must be at least 1. In 0x01 a 0x02 x 0x01 b 0x02 the second token gives start 5 and end 6.
// When the closing mark is missing the result is false although start has been set.
bool FindToken(const QString& text, int n, int& start, int& end) {
  int from = 0;
  int open = -1;
  for (int i = 0; i < n; ++i) {
    open = text.indexOf(QChar(kTokenStart), from);
    if (open < 0) return false;
    from = open + 1;
  }
  start = open + 1;
  end = text.indexOf(QChar(kTokenEnd), start);
  return end >= 0;
}

int CountTokens(const QString& text) {
  int n = 0;
  int start = 0;
  int end = 0;
  while (FindToken(text, n + 1, start, end)) ++n;
  return n;
}

std::optional<std::vector<QString>> TokenNames(const QString& text) {
  std::vector<QString> names;
  int open = -1;
  for (int i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == kTokenStart) {
      // An opening mark inside an open token rejects the whole text, where FindToken would simply
      // accept it as part of the name.
      if (open >= 0) return std::nullopt;
      open = i;
    } else if (c == kTokenEnd) {
      if (open < 0) return std::nullopt;
      names.push_back(text.mid(open + 1, i - open - 1));
      open = -1;
    }
  }
  if (open >= 0) return std::nullopt;
  return names;
}

std::string ReplaceFirstToken(const std::string& text, const std::string& spec) {
  // A plain byte search is enough, because GBK trail bytes start at 0x40 and cannot equal either
  // mark.
  const std::size_t open = text.find('\x01');
  if (open == std::string::npos) return {};
  const std::size_t close = text.find('\x02', open + 1);
  if (close == std::string::npos) return {};
  return text.substr(0, open) + spec + text.substr(close + 1);
}

}  // namespace dralo::tokens
