#include "road-alignment/engine/AlignmentRecords.h"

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
  for (int code = 0; code < kElementTypeCount; ++code)
    if (name == elementTypeName(code)) return std::string(1, static_cast<char>('0' + code));
  return std::string(name);
}

bool parseTableLine(TableKind kind, std::string_view line, RowCells& cells) {
  if (static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) != fieldCount(kind) - 1) return false;
  cells.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    cells.emplace_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (kind == TableKind::MainPoints) cells[1] = elementTypeNameForCode(cells[1]);
  return true;
}

std::string formatTableLine(TableKind kind, const RowCells& cells) {
  const bool allEmpty = std::all_of(cells.begin(), cells.end(), [](const std::string& c) { return c.empty(); });
  if (allEmpty) return {};
  std::string line;
  for (std::size_t i = 0; i < fieldCount(kind); ++i) {
    if (i) line += ',';
    if (i >= cells.size()) continue;
    line += kind == TableKind::MainPoints && i == 1 ? elementTypeCodeForName(cells[i]) : cells[i];
  }
  while (!line.empty() && line.back() == '\n') line.pop_back();
  while (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace halvo
