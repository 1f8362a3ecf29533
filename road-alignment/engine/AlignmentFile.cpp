/*
 * Loading turns each line into one table row and saving turns each row back into one line, with
 * parseTableLine and formatTableLine doing the conversion in either direction.
 */
#include "road-alignment/engine/AlignmentFile.h"

#include "platform/fs/AtomicSave.h"
#include "platform/text/TextLines.h"

namespace halvo {

platform::fs::Result readTableFile(TableKind kind, const std::string& path, TableFile& file) {
  file = {};
  std::string bytes;
  if (platform::fs::Result read = platform::fs::readFile(path, bytes, kTableFileLimit); !read) return read;
  platform::text::LineReader reader(bytes);
  std::string_view line;
  while (reader.next(line)) {
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    TableRow row;
    row.valid = parseTableLine(kind, line, row.cells);
    // A rejected line still takes a row, with blank cells, so row positions keep matching line
    // numbers. parseTableLine leaves row.cells untouched when it fails, hence the explicit fill.
    if (!row.valid) {
      row.cells.assign(fieldCount(kind), std::string());
      file.rejectedLines.push_back(reader.lineNumber());
    }
    file.rows.push_back(std::move(row));
  }
  return platform::fs::Result::success();
}

platform::fs::Result saveTableFile(TableKind kind, const std::string& path, const std::vector<RowCells>& rows) {
  std::string bytes;
  for (const RowCells& cells : rows) platform::text::appendCrLfLine(bytes, formatTableLine(kind, cells));
  return platform::fs::atomicSave(path, bytes, platform::fs::userDocument(platform::fs::readsNothing()));
}

}  // namespace halvo
