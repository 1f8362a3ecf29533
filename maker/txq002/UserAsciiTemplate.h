#pragma once
// The template record of user-defined ASCII point files: how the lines of a file are cut
// into fields and which field holds what. The import wizard fills it, the library reads
// files with it, and a template kept in the project database travels as the block of
// TemplateBlock.h. Texts are GBK, NUL-terminated in their fields.

#include <cstdint>
#include <vector>

namespace UserAsciiFile {

// The field a column holds: the low 16 bits of a column's code; the high 16 bits a group
// (0 for the point fields below; other groups belong to other tools and are not read).
enum FieldCode : std::int32_t {
  kFieldNone = 0,
  kFieldPointNumber = 1,
  kFieldX = 2,
  kFieldY = 3,
  kFieldH = 4,
  kFieldCode = 37,
};

enum Format : std::int32_t {
  kFormatFixed = 0,      // columns by first character and width
  kFormatSeparated = 1,  // fields between separator characters
  kFormatMerged = 2,     // separated, consecutive separators counted as one
};

inline constexpr std::size_t kNameSize = 26;       // at most 20 characters used
inline constexpr std::size_t kSeparatorsSize = 46;
inline constexpr std::size_t kKeywordSize = 22;    // at most 20 characters used
inline constexpr std::size_t kMaxNameLength = 20;
inline constexpr std::size_t kMaxKeywordLength = 20;

struct _COLUMN {
  std::int32_t code = kFieldNone;  // group << 16 | field code
  std::int32_t start = 0;          // fixed: first character (0-based); separated: field index
  std::int32_t width = 0;          // fixed: characters (0: to the line's end); separated: 0
  friend bool operator==(const _COLUMN&, const _COLUMN&) = default;
};

struct _USERDEFTEMPLATE {
  std::uint8_t constructed = 1;
  std::uint8_t reserved = 0;
  char name[kNameSize] = {};
  std::int32_t unit = 0;          // 1, 2, 3: the first, second, third unit; 0 none
  std::int32_t dataKind = 0;      // 3 once the column page was shown: point data
  std::int32_t decimalPoint = 0;  // 1 once the column page was shown: "." separates decimals
  std::int32_t skipAtStart = 0;   // data lines skipped before the first one read
  std::int32_t skipAtEnd = 0;     // data lines skipped after the last one read
  std::int32_t format = kFormatSeparated;
  std::int32_t pointRows = 0;     // 1 once the column page was shown: one point a line
  char separators[kSeparatorsSize] = {};
  char keyword[kKeywordSize] = {};
  std::vector<_COLUMN> columns;
  friend bool operator==(const _USERDEFTEMPLATE&, const _USERDEFTEMPLATE&) = default;
};

}  // namespace UserAsciiFile
