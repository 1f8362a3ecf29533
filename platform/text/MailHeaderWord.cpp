#include "platform/text/MailHeaderWord.h"

#include "platform/text/Gbk.h"

#include <algorithm>

namespace platform::text {

namespace {

constexpr std::size_t kEncodedWordLength = 75;

bool isPrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 32 && byte <= 126;
  });
}

// RFC 4648 Base64 with "=" filling the last group.
std::string base64(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
    unsigned group = 0;
    for (std::size_t k = 0; k < 3; ++k)
      group = (group << 8) | (k < count ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k) out += k <= count ? kAlphabet[(group >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

}  // namespace

std::string mailHeaderWord(std::string_view text, std::string_view charset) {
  if (isPrintableAscii(text)) return std::string(text);
  // Base64 of n bytes takes 4 * ceil(n / 3) characters; the frame "=?cs?B??=" the rest.
  const std::size_t frame = charset.size() + 7;
  const std::size_t maxBytes = (kEncodedWordLength - frame) / 4 * 3;
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = std::max<std::size_t>(1, gbkCutLength(text.substr(i), maxBytes));
    if (!out.empty()) out += "\r\n ";
    out += "=?" + std::string(charset) + "?B?" + base64(text.substr(i, length)) + "?=";
    i += length;
  }
  return out;
}

}  // namespace platform::text
