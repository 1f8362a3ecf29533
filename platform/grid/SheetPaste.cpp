#include "platform/grid/SheetPaste.h"

#include <QStringTokenizer>

namespace platform::grid {
namespace {

constexpr std::size_t kLinesPerReport = 1024;

}  // namespace

PastedCells changedCells(const QString& text, const PasteArea& area, const PasteProgress& progress,
                         const PasteValue& valueOf) {
  PastedCells pasted;
  QStringView body(text);
  if (body.endsWith(u"\r\n"))
    body.chop(2);
  else if (body.endsWith(u'\n'))
    body.chop(1);
  const auto lines = static_cast<std::size_t>(body.count(u'\n')) + 1;
  std::size_t done = 0;
  long row = area.row;
  for (QStringView line : body.tokenize(u'\n')) {
    if (row > area.rows) break;
    if (done % kLinesPerReport == 0 && !progress(done, lines)) {
      pasted.stopped = true;
      pasted.cells.clear();
      return pasted;
    }
    if (line.endsWith(u'\r')) line.chop(1);
    long col = area.col;
    for (QStringView cell : line.tokenize(u'\t')) {
      if (col > area.cols) break;
      if (const std::optional<QString> value = valueOf(col, row, cell.toString())) {
        pasted.cells.push_back({static_cast<std::int32_t>(col), static_cast<std::int32_t>(row),
                                static_cast<std::uint32_t>(pasted.values.size()), static_cast<std::uint32_t>(value->size())});
        pasted.values += *value;
      }
      ++col;
    }
    ++row;
    ++done;
  }
  return pasted;
}

}  // namespace platform::grid
