#pragma once
// Conversions between the engines' byte strings (code page 936, GBK) and the
// encodings of the outside world: UTF-8 for files and widgets, UTF-16 for Qt.
// A byte that has no counterpart becomes '?', never an exception.

#include <string>
#include <string_view>

namespace platform::text {

std::string gbkToUtf8(std::string_view gbk);
std::string utf8ToGbk(std::string_view utf8);
std::u16string gbkToUtf16(std::string_view gbk);
std::string utf16ToGbk(std::u16string_view utf16);

}  // namespace platform::text
