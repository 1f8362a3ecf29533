/*
 * Checks a caller's printf format against the kind of value it will print, formats the value, and
 * fills placeholders in message texts. A format goes through findConversion first, and
 * formatChecked then gets either an accepted format or a fixed plain one, with an argument of the
 * type that the conversion reads. The message functions copy their text piece by piece and swap in
 * the numbers. No state is kept between calls.
 */
#include "Nvx/Dll/controls/NvxEditFormats.h"

#include "platform/text/CrtFormat.h"

#include <cctype>
#include <cstring>

namespace {

struct Conversion {
  std::size_t start = 0;
  std::size_t end = 0;  // one past the conversion letter
  char letter = 0;
  CString length;       // the length modifier
};

const char* kindLetters(NvxEditFormatKind kind) {
  switch (kind) {
    case NvxEditFormatKind::Text: return "s";
    case NvxEditFormatKind::Floating: return "fFeEgG";
    case NvxEditFormatKind::Integer: return "diuoxX";
  }
  return "";
}

// The length modifier tells printf which argument type to read, so only modifiers that match what
// the callers pass get through. "ll" is refused because no integer is passed as a long long; "l"
// before a floating letter changes nothing.
bool lengthFits(const CString& length, NvxEditFormatKind kind) {
  if (length.empty()) return true;
  switch (kind) {
    case NvxEditFormatKind::Text: return false;
    case NvxEditFormatKind::Floating: return length == "l";
    case NvxEditFormatKind::Integer: return length == "h" || length == "hh" || length == "l";
  }
  return false;
}

// Width and precision stay below 1000, so a format cannot ask for a huge text.
constexpr std::size_t kMaxDigits = 3;

// Skips the digits at i and answers how many there were.
std::size_t digitsAt(const CString& format, std::size_t& i) {
  const std::size_t start = i;
  while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) ++i;
  return i - start;
}

// The one conversion of the format, when it has exactly one of the kind and nothing else.
bool findConversion(const CString& format, NvxEditFormatKind kind, Conversion& found) {
  // Counting on after the first match lets a second conversion be refused: "%i/%i" ends with 2,
  // "100%% %i" with 1.
  int count = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (i + 1 < format.size() && format[i + 1] == '%') {
      ++i;
      continue;
    }
    Conversion c;
    c.start = i++;
    while (i < format.size() && std::strchr("-+ #0", format[i])) ++i;
    if (digitsAt(format, i) > kMaxDigits) return false;
    if (i < format.size() && format[i] == '.') {
      ++i;
      if (digitsAt(format, i) > kMaxDigits) return false;
    }
    while (i < format.size() && (format[i] == 'h' || format[i] == 'l')) c.length += format[i++];
    // The text ended inside a conversion, as in "5 %", so there is no letter to check.
    if (i >= format.size()) return false;
    c.letter = format[i];
    c.end = i + 1;
    // A '*' width is not skipped as digits, so it arrives here as the letter and is refused, as is
    // 'n'.
    if (!std::strchr(kindLetters(kind), c.letter) || !lengthFits(c.length, kind)) return false;
    found = c;
    ++count;
  }
  return count == 1;
}

// The format is checked before it gets here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
template <typename T>
CString formatChecked(const CString& format, T value) {
  return platform::text::crtFormat(format.c_str(), value);
}
#pragma GCC diagnostic pop

}  // namespace

bool NvxEditFormatAccepts(const CString& format, NvxEditFormatKind kind) {
  Conversion c;
  return findConversion(format, kind, c);
}

CString NvxEditFormatText(const CString& format, const CString& text) {
  if (!NvxEditFormatAccepts(format, NvxEditFormatKind::Text)) return text;
  return formatChecked(format, text.c_str());
}

CString NvxEditFormatDouble(const CString& format, double value) {
  return formatChecked(NvxEditFormatAccepts(format, NvxEditFormatKind::Floating) ? format : CString("%f"), value);
}

CString NvxEditFormatInteger(const CString& format, std::uint32_t bits, bool isUnsigned) {
  Conversion c;
  if (!findConversion(format, NvxEditFormatKind::Integer, c))
    return isUnsigned ? formatChecked("%lu", static_cast<unsigned long>(bits))
                      : formatChecked("%li", static_cast<long>(static_cast<std::int32_t>(bits)));
  // An "l" conversion reads a long and the others an int, so the argument type must follow the
  // modifier. The cast through int32_t carries the sign: bits 0xFFFFFFFF print as -1 when signed
  // and as 4294967295 when unsigned.
  if (c.length == "l")
    return isUnsigned ? formatChecked(format, static_cast<unsigned long>(bits))
                      : formatChecked(format, static_cast<long>(static_cast<std::int32_t>(bits)));
  return isUnsigned ? formatChecked(format, bits) : formatChecked(format, static_cast<std::int32_t>(bits));
}

// The number of decimals is not limited here: 1000 gives "%.1000f", which findConversion refuses,
// so NvxEditFormatDouble would print with "%f" instead.
CString NvxEditDecimalsFormat(unsigned decimals) { return "%." + std::to_string(decimals) + "f"; }

CString NvxEditRangeMessage(const CString& text, const CString& minimum, const CString& maximum) {
  CString out;
  // One pass over the source text, so an inserted bound is not searched again: "MIN to MAX" with 0
  // and 9 gives "0 to 9".
  for (std::size_t i = 0; i < text.size();) {
    if (text.compare(i, 3, "MIN") == 0) {
      out += minimum;
      i += 3;
    } else if (text.compare(i, 3, "MAX") == 0) {
      out += maximum;
      i += 3;
    } else {
      out += text[i++];
    }
  }
  return out;
}

CString NvxEditCountMessage(const CString& text, long first, long second) {
  CString out;
  int used = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (used < 2 && text.compare(i, 2, "%d") == 0) {
      // The counter picks first, then second; once both are used, a further "%d" is copied as
      // text.
      out += std::to_string(used++ == 0 ? first : second);
      i += 2;
    } else {
      out += text[i++];
    }
  }
  return out;
}
