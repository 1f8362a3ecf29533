/*
 * Converts between Qt's UTF-16 strings and byte strings by two routes. GBK text goes through the
 * Codepage converters, while fromFileName and toFileName carry bytes that are no UTF-8 through a
 * QString as lone low surrogates. editedFileName chooses between GBK decoding and that escape. The
 * shown variants wrap shownName and shownNameBeside, whose text cannot always be turned back into
 * the name's bytes.
 */
#include "platform/text/qt/QtText.h"

#include "platform/text/Codepage.h"
#include "platform/text/ShownName.h"

namespace platform::text {

QString fromGbk(std::string_view gbk) { return QString::fromStdU16String(gbkToUtf16(gbk)); }

std::string toGbk(const QString& text) {
  return utf16ToGbk(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                        static_cast<std::size_t>(text.size())));
}

std::optional<std::string> toGbkStrict(const QString& text) {
  return utf16ToGbkStrict(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                              static_cast<std::size_t>(text.size())));
}

namespace {

// Added to a byte of 0x80 to 0xFF it gives U+DC80 to U+DCFF: 0xB2 becomes U+DCB2. Lower bytes need
// no escape, since utf8Character accepts them as ASCII.
constexpr char16_t kEscapeBase = 0xDC00;

// The length of the UTF-8 character at text[at] and its code point; 0 when the bytes there
// are no character (a stray trail byte, a cut sequence, an overlong form, a surrogate or a
// value beyond U+10FFFF).
std::size_t utf8Character(std::string_view text, std::size_t at, char32_t& point) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  // The smallest code point that needs this length. E0 80 AF would give 0x2F, below 0x800, and is
  // refused as overlong.
  char32_t minimum = 0;
  if (lead < 0x80) {
    point = lead;
    return 1;
  }
  // C0 and C1 could only start overlong forms, and leads above F4 only values beyond U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, point = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, point = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, point = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  // Has to come before the loop, which would otherwise read past the end of the view.
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    point = (point << 6) | (byte(i) & 0x3F);
  }
  if (point < minimum || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return 0;
  return length;
}

// Expects a code point that is no surrogate; the callers sort those out first. U+6D4B gives E6 B5
// 8B.
void appendUtf8(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

}  // namespace

QString fromFileName(std::string_view name) {
  std::u32string points;
  points.reserve(name.size());
  for (std::size_t at = 0; at < name.size();) {
    char32_t point = 0;
    const std::size_t length = utf8Character(name, at, point);
    if (length == 0) {
      points += static_cast<char32_t>(kEscapeBase + static_cast<unsigned char>(name[at]));
      // Skips one byte only, so a character right behind a bad byte is still read: E6 41 gives
      // U+DCE6, then 'A'.
      ++at;
    } else {
      points += point;
      at += length;
    }
  }
  QString text;
  text.reserve(static_cast<qsizetype>(points.size()));
  for (char32_t point : points) {
    if (point >= 0x10000) {
      text += QChar(QChar::highSurrogate(point));
      text += QChar(QChar::lowSurrogate(point));
    } else {
      text += QChar(static_cast<char16_t>(point));
    }
  }
  return text;
}

std::string toFileName(const QString& text) {
  std::string name;
  name.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text.at(i).unicode();
    // Pairs must be tested before escapes, because the low half of a real character can lie in the
    // escape range: U+1F480 is D83D DC80, and its DC80 would otherwise become the byte 0x80.
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
      appendUtf8(name, QChar::surrogateToUcs4(unit, text.at(i + 1).unicode()));
      ++i;
    } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
      name += static_cast<char>(unit - kEscapeBase);
    } else if (QChar::isSurrogate(unit)) {
      // A lone surrogate outside the escape range stands for no byte and has no UTF-8 form.
      appendUtf8(name, 0xFFFD);
    } else {
      appendUtf8(name, unit);
    }
  }
  return name;
}

QString editedFileName(std::string_view name) {
  // Valid UTF-8 wins even where the bytes could also be read as GBK. The name is decoded as a
  // whole, not part by part as in shownName.
  if (!utf8ToUtf16Strict(name))
    if (const std::optional<std::string> characters = gbkToUtf8Strict(name)) return QString::fromStdString(*characters);
  return fromFileName(name);
}

QString shownFileName(std::string_view name) { return QString::fromStdString(shownName(name)); }

QString shownFileNameBeside(std::string_view name, const std::function<bool(const std::string&)>& spelt) {
  return QString::fromStdString(shownNameBeside(name, spelt));
}

}  // namespace platform::text
