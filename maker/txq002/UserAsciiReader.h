#pragma once
// Reading the points of a user-ASCII text with a template (rules in README.md). No I/O:
// the file object hands it the file's bytes.

#include "maker/txq002/UserAsciiFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace UserAsciiFile {

struct ParsedRow {
  std::int32_t line = 0;
  _POINTDATA point;
  std::optional<std::string> code;  // empty when the template has no code column
};

std::vector<ParsedRow> ParseRows(std::string_view bytes, const _USERDEFTEMPLATE& record);

}  // namespace UserAsciiFile
