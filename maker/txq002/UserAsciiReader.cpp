/*
 * Turns the bytes of a point file into rows as a template directs. ParseRows takes the data lines,
 * leaves out those to skip at both ends, and cuts each remaining line by position or by
 * separators. Every column then fills its part of the row, each readable coordinate sets its mask
 * bit, and the finished mask decides the row's type.
 */
#include "maker/txq002/UserAsciiReader.h"

#include "maker/txq002/UserAsciiLines.h"
#include "platform/text/Gbk.h"
#include "platform/text/Numbers.h"

#include <cmath>
#include <cstring>

namespace UserAsciiFile {
namespace {

constexpr std::size_t kPointNumberLength = 16;

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The size bounds the search, so a field filled to its end without a NUL is still read correctly.
std::string_view fieldText(const char* field, std::size_t size) { return {field, ::strnlen(field, size)}; }

// The text of a column in a line; empty when the line does not reach it.
std::string_view columnText(std::string_view line, const _COLUMN& column, const std::vector<std::string>& fields,
                            bool fixed) {
  if (column.start < 0) return {};
  const auto start = static_cast<std::size_t>(column.start);
  // In a separated format start is the index of a field, in the fixed format a character offset;
  // both count from 0.
  if (!fixed) return start < fields.size() ? std::string_view(fields[start]) : std::string_view();
  if (start >= line.size()) return {};
  // A width of 0 takes the rest of the line, and a width reaching beyond the line stops at its
  // end.
  return column.width > 0 ? line.substr(start, static_cast<std::size_t>(column.width)) : line.substr(start);
}

// Text that is no number, or one that is infinite or NaN, gives no value.
std::optional<double> coordinate(std::string_view text) {
  const std::optional<double> value = platform::text::parseDouble(trimmed(text));
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

// X or Y alone is no position: a row with X and H has the height type, and one with only X has
// none.
char typeOf(std::uint16_t mask) {
  const bool position = (mask & kMaskX) != 0 && (mask & kMaskY) != 0;
  const bool height = (mask & kMaskH) != 0;
  if (position) return height ? kTypePositionHeight : kTypePosition;
  return height ? kTypeHeight : kTypeNone;
}

}  // namespace

std::vector<ParsedRow> ParseRows(std::string_view bytes, const _USERDEFTEMPLATE& record) {
  const std::vector<std::string> data =
      DataLines(SplitFileLines(bytes), fieldText(record.keyword, sizeof record.keyword));
  const std::size_t skipStart = record.skipAtStart > 0 ? static_cast<std::size_t>(record.skipAtStart) : 0;
  const std::size_t skipEnd = record.skipAtEnd > 0 ? static_cast<std::size_t>(record.skipAtEnd) : 0;
  // Five data lines with 3 and 2 to skip leave nothing. The test also keeps data.size() - skipEnd
  // in the loop below from wrapping around.
  if (skipStart + skipEnd >= data.size()) return {};

  const bool fixed = record.format == kFormatFixed;
  const std::string_view separators = fieldText(record.separators, sizeof record.separators);
  const bool hasCodeColumn = [&] {
    for (const _COLUMN& column : record.columns)
      if (column.code == kFieldCode) return true;
    return false;
  }();

  std::vector<ParsedRow> rows;
  for (std::size_t i = skipStart; i < data.size() - skipEnd; ++i) {
    const std::string& line = data[i];
    if (trimmed(line).empty()) continue;
    const std::vector<std::string> fields =
        fixed ? std::vector<std::string>{} : SplitFields(line, separators, record.format == kFormatMerged);
    ParsedRow row;
    row.line = static_cast<std::int32_t>(i + 1);
    row.point.mask = kMaskPointNumber;
    // A template with a code column gives every row a code, if only an empty one, so that a
    // missing code differs from a missing column.
    if (hasCodeColumn) row.code.emplace();
    for (const _COLUMN& column : record.columns) {
      const std::string_view text = columnText(line, column, fields, fixed);
      switch (column.code) {
        case kFieldPointNumber: {
          // At most 16 bytes are copied, which leaves the last of the 17 as the terminating NUL.
          const std::string number = platform::text::gbkLeft(trimmed(text), kPointNumberLength);
          std::memcpy(row.point.pointNumber, number.data(), number.size());
          break;
        }
        case kFieldX:
        case kFieldY:
        case kFieldH:
          // An unreadable coordinate leaves its value at 0 and its mask bit unset, so the mask
          // tells it from a real 0.
          if (const std::optional<double> value = coordinate(text)) {
            double& target = column.code == kFieldX ? row.point.x : column.code == kFieldY ? row.point.y : row.point.h;
            target = *value;
            row.point.mask |= column.code == kFieldX ? kMaskX : column.code == kFieldY ? kMaskY : kMaskH;
          }
          break;
        case kFieldCode: row.code = std::string(trimmed(text)); break;
        default: break;
      }
    }
    row.point.type = typeOf(row.point.mask);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace UserAsciiFile
