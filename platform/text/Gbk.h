#pragma once
// Byte-level rules for GBK strings: where a character starts, where a string may be
// cut, and case folding that touches ASCII letters only (never a trail byte that
// happens to look like one).

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

// 0x81..0xFE starts a two-byte character.
bool isGbkLeadByte(unsigned char byte);

// The largest length <= maxBytes at which s can be cut without splitting a character.
std::size_t gbkCutLength(std::string_view s, std::size_t maxBytes);

// s cut to at most maxBytes, never ending in half a character.
std::string gbkLeft(std::string_view s, std::size_t maxBytes);

std::string asciiUpper(std::string_view s);
std::string asciiLower(std::string_view s);

// <0, 0, >0 as _stricmp does: ASCII letters compared without case, other bytes as unsigned.
int compareNoCase(std::string_view a, std::string_view b);
bool equalsNoCase(std::string_view a, std::string_view b);

}  // namespace platform::text
