#pragma once
// Conversions between the engines' byte strings (code page 936, GBK) and the
// encodings of the outside world: UTF-8 for files and widgets, UTF-16 for Qt.
// The plain conversions put '?' for a character that has no counterpart, never an
// exception; the strict ones answer nothing instead, for text that must come back
// unchanged (a name the user chose, a path).

#include <optional>
#include <string>
#include <string_view>

namespace platform::text {

std::string gbkToUtf8(std::string_view gbk);
std::string utf8ToGbk(std::string_view utf8);
std::u16string gbkToUtf16(std::string_view gbk);
std::string utf16ToGbk(std::u16string_view utf16);

// Empty when the source holds a byte sequence that is no character of its encoding, or a
// character the target cannot represent.
std::optional<std::string> gbkToUtf8Strict(std::string_view gbk);
std::optional<std::string> utf8ToGbkStrict(std::string_view utf8);
std::optional<std::string> utf16ToGbkStrict(std::u16string_view utf16);
// UTF-16 (as the component layer's strings hold it) and UTF-8 (as paths are): a lone
// surrogate or a byte sequence that is no character answers nothing.
std::optional<std::string> utf16ToUtf8Strict(std::u16string_view utf16);
std::optional<std::u16string> utf8ToUtf16Strict(std::string_view utf8);

}  // namespace platform::text
