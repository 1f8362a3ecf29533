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

// The offset of the first byte at or after pos (a character start) that is one of the
// ASCII bytes of asciiSet standing as a character of its own, never the trail byte of a
// double-byte character ("\x93]" is one character, not a bracket); npos when none is.
// A lead byte without a valid trail byte (0x40..0xFE but 0x7F) counts as a byte of its own,
// so a line break after it is still found.
std::size_t gbkFindFirstOf(std::string_view s, std::string_view asciiSet, std::size_t pos = 0);

// The offset of the last byte of asciiSet that stands as a character of its own, by the
// rule of gbkFindFirstOf (the last separator of a path: 乗 = 0x81 0x5C holds none); npos when
// none does.
std::size_t gbkFindLastOf(std::string_view s, std::string_view asciiSet);

// The byte offset at which character number n (from 0) begins, by the rule of
// gbkFindFirstOf; s.size() when s holds n characters or fewer.
std::size_t gbkCharacterOffset(std::string_view s, std::size_t n);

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
