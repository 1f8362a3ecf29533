#include "platform/text/Codepage.h"

#include <algorithm>
#include <type_traits>

#include "platform/text/Gbk.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <optional>
#include <stdexcept>

namespace platform::text {
namespace {

constexpr const char* kGbk = "CP936";
// char16_t strings are in the machine's byte order; Linux targets are little-endian.
constexpr const char* kUtf16 = "UTF-16LE";

// How many input bytes to drop when the converter refuses the bytes at the front of
// in: one whole character of the source encoding, so that each refused character
// becomes exactly one '?'.
using SkipFn = std::size_t (*)(const unsigned char* in, std::size_t left);

std::size_t skipGbk(const unsigned char* in, std::size_t left) {
  if (left >= 2 && isGbkLeadByte(in[0]) && in[1] >= 0x40 && in[1] != 0x7F) return 2;
  return 1;
}

std::size_t skipUtf8(const unsigned char* in, std::size_t left) {
  std::size_t width = 1;
  if (in[0] >= 0xC2 && in[0] <= 0xDF) width = 2;
  else if (in[0] >= 0xE0 && in[0] <= 0xEF) width = 3;
  else if (in[0] >= 0xF0 && in[0] <= 0xF4) width = 4;
  if (width > left) return 1;
  for (std::size_t i = 1; i < width; ++i) {
    if ((in[i] & 0xC0) != 0x80) return 1;  // malformed: drop the lead byte alone
  }
  return width;
}

std::size_t skipUtf16(const unsigned char* in, std::size_t left) {
  if (left < 2) return left;
  const unsigned unit = in[0] | (in[1] << 8);
  if (unit >= 0xD800 && unit <= 0xDBFF && left >= 4) {
    const unsigned next = in[2] | (in[3] << 8);
    if (next >= 0xDC00 && next <= 0xDFFF) return 4;
  }
  return 2;
}

// One converter per direction and thread: iconv_open is costly and iconv_t is not
// safe to share between threads.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) {
      throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to +
                               ": " + std::strerror(errno));
    }
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts in, putting replacement (in the target encoding) for every character the
  // source does not hold validly or the target cannot represent; without a skip function
  // such a character ends the conversion with nothing.
  std::optional<std::string> run(const void* data, std::size_t size, SkipFn skip, std::string_view replacement) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    out.reserve(size * 2 + 8);
    auto* in = const_cast<char*>(static_cast<const char*>(data));
    std::size_t inLeft = size;
    char buffer[1024];
    while (inLeft > 0) {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t rc = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
      if (rc != static_cast<std::size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ (refused) or EINVAL (cut short at the end): replace one character.
      if (skip == nullptr) return std::nullopt;
      const std::size_t drop = skip(reinterpret_cast<const unsigned char*>(in), inLeft);
      in += drop;
      inLeft -= drop;
      out.append(replacement);
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    if (iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<std::size_t>(-1) && skip == nullptr)
      return std::nullopt;
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    return out;
  }

 private:
  iconv_t cd_;
};

std::u16string toU16(const std::string& bytes) {
  std::u16string out(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return out;
}

std::string fromU16(std::u16string_view text) {
  std::string bytes(text.size() * 2, '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return bytes;
}

Converter& gbkToUtf8Converter() {
  thread_local Converter converter("UTF-8", kGbk);
  return converter;
}

Converter& utf8ToGbkConverter() {
  thread_local Converter converter(kGbk, "UTF-8");
  return converter;
}

Converter& utf16ToGbkConverter() {
  thread_local Converter converter(kGbk, kUtf16);
  return converter;
}

}  // namespace

std::string gbkToUtf8(std::string_view gbk) {
  return *gbkToUtf8Converter().run(gbk.data(), gbk.size(), skipGbk, "?");
}

std::string utf8ToGbk(std::string_view utf8) {
  return *utf8ToGbkConverter().run(utf8.data(), utf8.size(), skipUtf8, "?");
}

// Text of ASCII alone reads the same in GBK, UTF-16 and UTF-8: it needs no converter (most
// point numbers, codes and numbers of a list are such text).
template <typename Char>
bool isAscii(std::basic_string_view<Char> text) {
  return std::all_of(text.begin(), text.end(), [](Char c) { return static_cast<std::make_unsigned_t<Char>>(c) < 0x80; });
}

std::u16string gbkToUtf16(std::string_view gbk) {
  if (isAscii(gbk)) return std::u16string(gbk.begin(), gbk.end());
  thread_local Converter converter(kUtf16, kGbk);
  return toU16(*converter.run(gbk.data(), gbk.size(), skipGbk, std::string_view("?\0", 2)));
}

std::string utf16ToGbk(std::u16string_view utf16) {
  if (isAscii(utf16)) return std::string(utf16.begin(), utf16.end());
  const std::string bytes = fromU16(utf16);
  return *utf16ToGbkConverter().run(bytes.data(), bytes.size(), skipUtf16, "?");
}

std::optional<std::string> gbkToUtf8Strict(std::string_view gbk) {
  return gbkToUtf8Converter().run(gbk.data(), gbk.size(), nullptr, {});
}

std::optional<std::string> utf8ToGbkStrict(std::string_view utf8) {
  // ASCII reads the same in both: most names are, and a list of 100,000 of them is turned at once.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return std::string(utf8);
  return utf8ToGbkConverter().run(utf8.data(), utf8.size(), nullptr, {});
}

std::optional<std::string> utf16ToGbkStrict(std::u16string_view utf16) {
  const std::string bytes = fromU16(utf16);
  return utf16ToGbkConverter().run(bytes.data(), bytes.size(), nullptr, {});
}

std::optional<std::string> utf16ToUtf8Strict(std::u16string_view utf16) {
  thread_local Converter converter("UTF-8", kUtf16);
  const std::string bytes = fromU16(utf16);
  return converter.run(bytes.data(), bytes.size(), nullptr, {});
}

std::optional<std::u16string> utf8ToUtf16Strict(std::string_view utf8) {
  thread_local Converter converter(kUtf16, "UTF-8");
  const std::optional<std::string> bytes = converter.run(utf8.data(), utf8.size(), nullptr, {});
  if (!bytes) return std::nullopt;
  return toU16(*bytes);
}

}  // namespace platform::text
