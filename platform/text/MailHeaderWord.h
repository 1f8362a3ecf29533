#pragma once
// A header text of a mail as RFC 2047 asks for it: printable ASCII (the blank included)
// stays as it is; any other text becomes "B" encoded words "=?charset?B?...?=" of at most 75
// characters each, joined by CR LF and a blank (a folded header line), never cutting a GBK
// character in two, so a reader decodes every word on its own.

#include <string>
#include <string_view>

namespace platform::text {

std::string mailHeaderWord(std::string_view text, std::string_view charset = "GBK");

}  // namespace platform::text
