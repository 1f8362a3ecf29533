#pragma once
// BSTR: a UTF-16 string with its length in the 32 bits before the first character and a
// zero after the last. A null BSTR is the empty string.

#include <cstdint>
#include <memory>
#include <string_view>

using OLECHAR = char16_t;
using BSTR = char16_t*;

// Null when text is null or the memory cannot be had.
BSTR SysAllocString(const OLECHAR* text);
// length characters copied from text, or left unset when text is null; null when the memory
// cannot be had.
BSTR SysAllocStringLen(const OLECHAR* text, std::uint32_t length);
void SysFreeString(BSTR text);
std::uint32_t SysStringLen(BSTR text);

namespace platform::com {

// The characters of text, empty for a null BSTR.
std::u16string_view bstrView(BSTR text);
// Null when the memory cannot be had.
BSTR allocBstr(std::u16string_view text);

struct BstrFree {
  void operator()(OLECHAR* text) const { SysFreeString(text); }
};
// Owns one BSTR.
using UniqueBstr = std::unique_ptr<OLECHAR, BstrFree>;

}  // namespace platform::com
