#pragma once
// Bytes the instrument keeps in its JSON state (lines and names received, lines to send).
// JSON holds text only, and what arrives on the line is the instrument's bytes: code page 936
// for Chinese names and data. A value that is UTF-8 is stored as a string; any other is
// stored as {"bytes": "..."} with the transcript's escapes (\xNN, \r, \n, \\), so nothing
// is lost and the state is always written. A scenario may give lines in either form.

#include <nlohmann/json.hpp>

#include <string>

namespace simulator {

nlohmann::json storedBytes(const std::string& bytes);
// The bytes of a stored value: a string's own, an object's "bytes" unescaped; "" for anything else.
std::string bytesOf(const nlohmann::json& value);

// The transcript's escapes of bytes: "\r", "\n", "\\" and "\xNN" for other control bytes and
// every byte from 0x7F.
std::string visible(const std::string& bytes);
// The bytes visible() escaped.
std::string unescapeVisible(const std::string& text);

}  // namespace simulator
