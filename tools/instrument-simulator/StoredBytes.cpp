/*
 * Turns raw line bytes into JSON values and back. storedBytes() keeps valid UTF-8 as a plain
 * string and wraps other bytes in an object holding their visible() text; bytesOf() undoes both,
 * calling unescapeVisible() for the object form. visible() doubles the backslash, so bytes that
 * merely look like an escape come back unchanged.
 */
#include "tools/instrument-simulator/StoredBytes.h"

#include "platform/text/Codepage.h"

#include <cstdio>

namespace simulator {
namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string visible(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\\') out += "\\\\";
    else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string unescapeVisible(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[i + 1];
    if (next == 'r') {
      out += '\r';
      ++i;
    } else if (next == 'n') {
      out += '\n';
      ++i;
    } else if (next == '\\') {
      out += '\\';
      ++i;
    } else if (next == 'x' && i + 3 < text.size() && hexDigit(text[i + 2]) >= 0 && hexDigit(text[i + 3]) >= 0) {
      // \xD6 gives 13 * 16 + 6 = 214; with the loop's own step, i moves past four characters.
      out += static_cast<char>(hexDigit(text[i + 2]) * 16 + hexDigit(text[i + 3]));
      i += 3;
    } else {
      // An unknown or cut-off escape stays text: the backslash goes out here, the next character
      // on the following pass.
      out += text[i];
    }
  }
  return out;
}

nlohmann::json storedBytes(const std::string& bytes) {
  if (platform::text::utf8ToUtf16Strict(bytes)) return bytes;
  return nlohmann::json{{"bytes", visible(bytes)}};
}

std::string bytesOf(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_object() && value.contains("bytes") && value["bytes"].is_string())
    return unescapeVisible(value["bytes"].get<std::string>());
  return {};
}

}  // namespace simulator
