#pragma once
// Texts of the library's string table (module "Brevin"), in code page 936.

#include <string>
#include <string_view>

namespace rinex {

enum LibraryMessage : unsigned {
  kMessageWriteFailed = 1013,
  kMessageCommentFileOpenFailed = 1016,
  kMessageCommentFileTooBig = 1017,
  kMessageCommentFileReadError = 1018,
};

std::string libraryMessage(unsigned id);
// The message with its "%s" replaced by argument.
std::string libraryMessage(unsigned id, std::string_view argument);

}  // namespace rinex
