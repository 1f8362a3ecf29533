/*
 * Turns a printf format and its arguments into a byte string under the Windows run-time's rules.
 * The loop in crtVFormat copies plain text and hands each conversion to parseSpec, which fills a
 * fresh Spec, then to emitConversion, which fetches the value and picks an emitter. One va_list
 * passes by reference through all of them, so arguments must be read strictly in format order: a
 * starred width, a starred precision, then the value. Integers are laid out by the C library,
 * while text, pointers and floats go through emitField for their padding. Wide text is turned to
 * GBK before it is measured.
 */
#include "platform/text/CrtFormat.h"

#include "platform/text/Codepage.h"
#include "platform/text/FloatDigits.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <cwchar>

namespace platform::text {
namespace {

enum class Length { None, Char, Short, Long, LongLong, LongDouble, Size, IntMax, PtrDiff, Int32, Int64 };

// What one conversion asks for. A width of 0 means none, and the width is never negative:
// parseSpec turns a negative starred width into the left flag and a positive width.
struct Spec {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool alternate = false;
  bool zero = false;
  int width = 0;
  int precision = -1;  // -1: none given
  Length length = Length::None;
  char conversion = 0;
};

void pad(std::string& out, std::size_t count, char fill) { out.append(count, fill); }

// Lays out body (with its sign or prefix already split off) in the field width.
void emitField(std::string& out, const Spec& spec, std::string_view prefix, std::string_view body,
               bool zeroPadAllowed) {
  // For width 8, prefix "-" and body "1.50" the length is 5 and the fill 3: "-1.50   " with the
  // left flag, "-0001.50" with zeros, "   -1.50" otherwise. The prefix is kept apart so that zeros
  // land after the sign.
  const std::size_t length = prefix.size() + body.size();
  const std::size_t width = spec.width > 0 ? static_cast<std::size_t>(spec.width) : 0;
  const std::size_t fill = width > length ? width - length : 0;
  // Tested before the zero flag, so "-" wins when both are given.
  if (spec.left) {
    out.append(prefix);
    out.append(body);
    pad(out, fill, ' ');
  } else if (spec.zero && zeroPadAllowed) {
    out.append(prefix);
    pad(out, fill, '0');
    out.append(body);
  } else {
    pad(out, fill, ' ');
    out.append(prefix);
    out.append(body);
  }
}

// Strings and characters: the Windows run-time pads them with zeros under the 0 flag.
void emitText(std::string& out, const Spec& spec, std::string_view text) {
  if (spec.precision >= 0 && static_cast<std::size_t>(spec.precision) < text.size()) {
    text = text.substr(0, static_cast<std::size_t>(spec.precision));
  }
  emitField(out, spec, {}, text, true);
}

// wchar_t holds a whole code point on Linux, so one above 0xFFFF is split into a surrogate pair:
// 0x1F600 less 0x10000 is 0xF600, giving 0xD83D and 0xDE00. A character GBK lacks comes back from
// utf16ToGbk as a single "?".
std::string wideToGbk(const wchar_t* text) {
  std::u16string utf16;
  for (; *text != L'\0'; ++text) {
    const auto code = static_cast<std::uint32_t>(*text);
    if (code < 0x10000) {
      utf16 += static_cast<char16_t>(code);
    } else {
      utf16 += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      utf16 += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
  }
  return utf16ToGbk(utf16);
}

// Integers go through the C library: their layout is the same under both run-times and
// does not depend on the locale.
void emitInteger(std::string& out, const Spec& spec, long long signedValue, unsigned long long unsignedValue) {
  std::string format = "%";
  if (spec.left) format += '-';
  if (spec.plus) format += '+';
  if (spec.space) format += ' ';
  if (spec.alternate) format += '#';
  if (spec.zero) format += '0';
  if (spec.width > 0) format += std::to_string(spec.width);
  if (spec.precision >= 0) format += "." + std::to_string(spec.precision);
  // The argument was already read and narrowed by its own length, so both value types are long
  // long here: "%-6hd" is rebuilt as "%-6lld".
  format += "ll";
  format += spec.conversion;
  const bool isSigned = spec.conversion == 'd' || spec.conversion == 'i';
  const int needed = isSigned ? std::snprintf(nullptr, 0, format.c_str(), signedValue)
                              : std::snprintf(nullptr, 0, format.c_str(), unsignedValue);
  // Zero is a valid result: the value 0 with precision 0 and no width prints nothing. A negative
  // count is an error and also adds nothing.
  if (needed <= 0) return;
  // One byte more for the terminator snprintf writes; the resize below drops it again.
  std::string buffer(static_cast<std::size_t>(needed) + 1, '\0');
  if (isSigned) {
    std::snprintf(buffer.data(), buffer.size(), format.c_str(), signedValue);
  } else {
    std::snprintf(buffer.data(), buffer.size(), format.c_str(), unsignedValue);
  }
  buffer.resize(static_cast<std::size_t>(needed));
  out += buffer;
}

void emitPointer(std::string& out, const Spec& spec, const void* pointer) {
  // The run-time writes a pointer as all its hexadecimal digits in upper case.
  char digits[2 * sizeof(void*) + 1];
  std::snprintf(digits, sizeof digits, "%0*llX", static_cast<int>(2 * sizeof(void*)),
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pointer)));
  // emitText would cut the digits at a precision, so it is cleared; width and flags still apply.
  Spec plain = spec;
  plain.precision = -1;
  emitText(out, plain, digits);
}

void emitFloat(std::string& out, const Spec& spec, double value) {
  FloatStyle style;
  style.conversion = spec.conversion;
  style.precision = spec.precision;
  style.alternate = spec.alternate;
  const FloatText text = formatFloat(value, style);
  std::string prefix;
  if (text.negative) {
    prefix = "-";
  } else if (spec.plus) {
    prefix = "+";
  } else if (spec.space) {
    prefix = " ";
  }
  // Zero padding is for finite values only; others are filled with blanks even under the 0 flag.
  emitField(out, spec, prefix, text.body, text.finite);
}

// Widths and precisions beyond this are taken as this: no real field is wider, and a
// format string from a damaged file must not overflow the count.
constexpr int kLargestField = 1 << 20;

// Reads all the digits even once the cap is reached, so that none is left to be taken for a
// conversion. With no digits the count is 0.
const char* parseCount(const char* p, int& count) {
  count = 0;
  while (*p >= '0' && *p <= '9') {
    count = count >= kLargestField ? kLargestField : count * 10 + (*p - '0');
    ++p;
  }
  // The last digit can still overshoot: "9999999" passes the test at 999999 and becomes 9999999,
  // which is cut to 1048576 here.
  if (count > kLargestField) count = kLargestField;
  return p;
}

// Returns a pointer to the conversion character itself, not past it; that is the terminator when
// the format ends early.
const char* parseSpec(const char* p, Spec& spec, va_list& args) {
  for (;; ++p) {
    if (*p == '-') spec.left = true;
    else if (*p == '+') spec.plus = true;
    else if (*p == ' ') spec.space = true;
    else if (*p == '#') spec.alternate = true;
    else if (*p == '0') spec.zero = true;
    else break;
  }
  if (*p == '*') {
    const int width = va_arg(args, int);
    if (width < 0) spec.left = true;
    // INT_MIN has no positive counterpart in int, so it must not reach std::abs.
    spec.width = width == INT_MIN ? kLargestField : std::min(std::abs(width), kLargestField);
    ++p;
  } else {
    p = parseCount(p, spec.width);
  }
  if (*p == '.') {
    ++p;
    // A point without digits means precision 0, not the default: "%.f" acts as "%.0f".
    spec.precision = 0;
    if (*p == '*') {
      const int precision = va_arg(args, int);
      spec.precision = precision < 0 ? -1 : std::min(precision, kLargestField);
      ++p;
    } else {
      p = parseCount(p, spec.precision);
    }
  }
  // Longer modifiers are tested before their own prefixes; otherwise "hh" would be read as "h" and
  // the second h taken as the conversion.
  if (p[0] == 'h' && p[1] == 'h') spec.length = Length::Char, p += 2;
  else if (p[0] == 'h') spec.length = Length::Short, ++p;
  else if (p[0] == 'l' && p[1] == 'l') spec.length = Length::LongLong, p += 2;
  else if (p[0] == 'l') spec.length = Length::Long, ++p;
  else if (p[0] == 'L') spec.length = Length::LongDouble, ++p;
  else if (p[0] == 'z') spec.length = Length::Size, ++p;
  else if (p[0] == 'j') spec.length = Length::IntMax, ++p;
  else if (p[0] == 't') spec.length = Length::PtrDiff, ++p;
  else if (p[0] == 'I' && p[1] == '6' && p[2] == '4') spec.length = Length::Int64, p += 3;
  else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') spec.length = Length::Int32, p += 3;
  else if (p[0] == 'I') spec.length = Length::Size, ++p;
  spec.conversion = *p;
  return p;
}

// Types below int arrive promoted to int, so they are read as int and narrowed afterwards: "%hhd"
// of 300 gives 44. I32 and no modifier share the default.
long long signedArgument(const Spec& spec, va_list& args) {
  switch (spec.length) {
    case Length::Char: return static_cast<signed char>(va_arg(args, int));
    case Length::Short: return static_cast<short>(va_arg(args, int));
    case Length::Long: return va_arg(args, long);
    case Length::LongLong:
    case Length::Int64: return va_arg(args, long long);
    case Length::Size: return static_cast<long long>(va_arg(args, std::size_t));
    case Length::IntMax: return va_arg(args, std::intmax_t);
    case Length::PtrDiff: return va_arg(args, std::ptrdiff_t);
    default: return va_arg(args, int);
  }
}

unsigned long long unsignedArgument(const Spec& spec, va_list& args) {
  switch (spec.length) {
    case Length::Char: return static_cast<unsigned char>(va_arg(args, unsigned));
    case Length::Short: return static_cast<unsigned short>(va_arg(args, unsigned));
    case Length::Long: return va_arg(args, unsigned long);
    case Length::LongLong:
    case Length::Int64: return va_arg(args, unsigned long long);
    case Length::Size: return va_arg(args, std::size_t);
    case Length::IntMax: return va_arg(args, std::uintmax_t);
    case Length::PtrDiff: return static_cast<unsigned long long>(va_arg(args, std::ptrdiff_t));
    default: return va_arg(args, unsigned);
  }
}

// Returns false for a conversion the run-time does not know; its text is then copied.
bool emitConversion(std::string& out, const Spec& spec, va_list& args) {
  switch (spec.conversion) {
    case 'd':
    case 'i': emitInteger(out, spec, signedArgument(spec, args), 0); return true;
    case 'u':
    case 'o':
    case 'x':
    case 'X': emitInteger(out, spec, 0, unsignedArgument(spec, args)); return true;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G': {
      // A long double is passed differently from a double, so it must be fetched as its own type
      // before it is narrowed.
      const double value = spec.length == Length::LongDouble ? static_cast<double>(va_arg(args, long double))
                                                             : va_arg(args, double);
      emitFloat(out, spec, value);
      return true;
    }
    case 'c':
    case 'C': {
      const int code = va_arg(args, int);
      const bool wide = spec.conversion == 'C' || spec.length == Length::Long;
      const wchar_t wideText[2] = {static_cast<wchar_t>(code), L'\0'};
      const std::string text = wide ? wideToGbk(wideText) : std::string(1, static_cast<char>(code));
      Spec plain = spec;
      // Precision has no say over a character; left in place, "%.0c" would print nothing.
      plain.precision = -1;
      emitText(out, plain, text);
      return true;
    }
    case 's':
    case 'S': {
      const bool wide = spec.conversion == 'S' || spec.length == Length::Long;
      if (wide) {
        const auto* text = va_arg(args, const wchar_t*);
        emitText(out, spec, text != nullptr ? wideToGbk(text) : std::string("(null)"));
      } else {
        const char* text = va_arg(args, const char*);
        emitText(out, spec, text != nullptr ? text : "(null)");
      }
      return true;
    }
    case 'p': emitPointer(out, spec, va_arg(args, const void*)); return true;
    // No value is fetched for an unknown conversion, so the next one still finds its own argument.
    default: return false;
  }
}

}  // namespace

std::string crtVFormat(const char* format, va_list args) {
  std::string out;
  if (format == nullptr) return out;
  va_list local;
  // Reading from a copy leaves the caller's list where it was; each path from here on must reach
  // va_end.
  va_copy(local, args);
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    if (p[1] == '%') {
      out += '%';
      ++p;
      continue;
    }
    const char* start = p;
    Spec spec;
    p = parseSpec(p + 1, spec, local);
    // The format ended inside a conversion: its text is copied as it stands, and the loop must
    // stop here, since its ++p would step past the terminator.
    if (*p == '\0') {
      out.append(start);
      break;
    }
    // p rests on the conversion character, hence the + 1: "%5y" is copied whole.
    if (!emitConversion(out, spec, local)) out.append(start, static_cast<std::size_t>(p - start + 1));
  }
  va_end(local);
  return out;
}

std::string crtFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string out = crtVFormat(format, args);
  va_end(args);
  return out;
}

}  // namespace platform::text
