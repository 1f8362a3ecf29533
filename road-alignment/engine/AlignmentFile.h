#pragma once
// Reading and saving the alignment tables' files (`.ipt`, `.hln`): one row per line, CR LF
// line ends, the cell texts as they stand.

#include "platform/fs/Result.h"
#include "road-alignment/engine/AlignmentRecords.h"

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

// False when the file cannot be read (missing, no regular file, too large); the table is
// then left empty.
bool readTableFile(TableKind kind, const std::string& path, TableFile& file);

// Writes every row through a temporary file in the same folder; on failure the old file
// stays as it was and the result names the file.
platform::fs::Result saveTableFile(TableKind kind, const std::string& path, const std::vector<RowCells>& rows);

}  // namespace halvo
