#pragma once
// Reading and saving the alignment tables' files (`.ipt`, `.hln`): one row per line, CR LF
// line ends, the cell texts as they stand.

#include "platform/fs/Result.h"
#include "road-alignment/engine/AlignmentRecords.h"

#include <cstddef>
#include <string>
#include <vector>

namespace halvo {

struct TableRow {
  bool valid = false;  // false: the line had the wrong comma count; the row keeps only its number
  RowCells cells;      // fieldCount(kind) texts when valid
};

struct TableFile {
  std::vector<TableRow> rows;                 // one per line, in file order
  std::vector<std::size_t> rejectedLines;     // line numbers (from 1) of the invalid rows
};

// The most a table file may hold: some 80,000 rows, far beyond any alignment.
inline constexpr std::size_t kTableFileLimit = std::size_t{4} << 20;

// Fails, naming the file and the reason, when the file cannot be read (missing, no regular
// file, unreadable, larger than kTableFileLimit); file is then left empty.
platform::fs::Result readTableFile(TableKind kind, const std::string& path, TableFile& file);

// Writes every row through a temporary file in the same folder; on failure the old file
// stays as it was and the result names the file.
platform::fs::Result saveTableFile(TableKind kind, const std::string& path, const std::vector<RowCells>& rows);

}  // namespace halvo
