/*
 * Converts between a line of a table file and the row of cell texts shown in the table. The two
 * kinds differ in cell count and in the element type cell, which is a digit on disk and a GBK name
 * in memory; numbers are checked but kept as text. Reading and writing must stay mirror images of
 * each other.
 */
#include "road-alignment/engine/AlignmentRecords.h"

#include "platform/text/Numbers.h"
#include "road-alignment/engine/HalvoTexts.h"

#include <algorithm>

namespace halvo {

std::size_t fieldCount(TableKind kind) { return kind == TableKind::IntersectionPoints ? 7 : 5; }

std::string elementTypeName(int code) { return halvoText(kTextStraight + static_cast<unsigned>(code)); }

std::string elementTypeNameForCode(std::string_view code) {
  if (code.size() == 1 && code[0] >= '0' && code[0] < '0' + kElementTypeCount) return elementTypeName(code[0] - '0');
  return halvoText(kTextWrongType);
}

std::string elementTypeCodeForName(std::string_view name) {
  // An unknown name falls through unchanged, so "2" comes back for the third name while a foreign
  // text is written as it stands.
  for (int code = 0; code < kElementTypeCount; ++code)
    if (name == elementTypeName(code)) return std::string(1, static_cast<char>('0' + code));
  return std::string(name);
}

namespace {

constexpr std::size_t kElementTypeCell = 1;

}  // namespace

bool holdsNumber(TableKind kind, std::size_t cell) { return kind != TableKind::MainPoints || cell != kElementTypeCell; }

bool isNumberCell(std::string_view cell) {
  // A line feed among the blanks would split the cell's row in two on the disk.
  return cell.empty() || (cell.find('\n') == std::string_view::npos && platform::text::parseDouble(cell).has_value());
}

// Cells are gathered in a local row and handed over only at the end, so a false return leaves the
// caller's cells as they were. The comma count is checked first, which guarantees that the type
// cell exists when it is translated.
bool parseTableLine(TableKind kind, std::string_view line, RowCells& cells) {
  if (static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) != fieldCount(kind) - 1) return false;
  RowCells read;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    const std::string_view cell = line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (holdsNumber(kind, read.size()) && !isNumberCell(cell)) return false;
    read.emplace_back(cell);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (kind == TableKind::MainPoints) read[kElementTypeCell] = elementTypeNameForCode(read[kElementTypeCell]);
  cells = std::move(read);
  return true;
}

std::string formatTableLine(TableKind kind, const RowCells& cells) {
  const bool allEmpty = std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return c.empty(); });
  // Without this a blank row would be written as a run of bare commas.
  if (allEmpty) return {};
  std::string line;
  for (std::size_t i = 0; i < fieldCount(kind); ++i) {
    if (i) line += ',';
    // A row with too few cells still gets its commas, because the reader counts them; cells beyond
    // the field count are dropped.
    if (i >= cells.size()) continue;
    line += kind == TableKind::MainPoints && i == kElementTypeCell ? elementTypeCodeForName(cells[i]) : cells[i];
  }
  while (!line.empty() && line.back() == '\n') line.pop_back();
  while (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace halvo
