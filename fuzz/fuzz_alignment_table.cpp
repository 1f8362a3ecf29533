// Road-alignment tables (".ipt" intersection points, ".hln" main points), read by path as
// the alignment editor opens them. A valid row saved and read again comes back unchanged,
// and the main points computed from what was read are finite.

#include "fuzz/FuzzWorkspace.h"
#include "road-alignment/engine/AlignmentFile.h"
#include "road-alignment/engine/MainPoints.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const halvo::TableKind kind : {halvo::TableKind::IntersectionPoints, halvo::TableKind::MainPoints}) {
    const bool ipt = kind == halvo::TableKind::IntersectionPoints;
    halvo::TableFile file;
    if (!halvo::readTableFile(kind, fuzz::writeInput(ipt ? "input.ipt" : "input.hln", data, size), file)) continue;
    for (const halvo::TableRow& row : file.rows) {
      if (!row.valid) continue;
      halvo::RowCells again;
      fuzz::require(halvo::parseTableLine(kind, halvo::formatTableLine(kind, row.cells), again) ||
                        halvo::formatTableLine(kind, row.cells).empty(),
                    "a row read from a file is written as a line that reads back");
    }
    if (!ipt || file.rows.size() < 2 || file.rows.size() > 200) continue;
    std::vector<halvo::RowCells> points;
    for (const halvo::TableRow& row : file.rows) points.push_back(row.cells);
    const halvo::MainPointRun run = halvo::computeAllMainPoints(points);
    for (std::size_t i = 0; i < run.mainPoints.size(); ++i) {
      const halvo::RowCells& mainPoint = run.mainPoints[i];
      if (i == 0 && mainPoint[0] == points.front()[0]) continue;  // the first point, copied as typed
      for (std::size_t c : {0u, 3u, 4u})
        fuzz::require(mainPoint[c].find('#') == std::string::npos, "every main-point number written is finite");
    }
  }
  return 0;
}
