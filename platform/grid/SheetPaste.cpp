/*
 * Splits the text into line views before reading any cell, so progress can be given the total. The
 * views point into the caller's text, which must outlive them. Accepted cell texts are appended to
 * one string, which the cells address by offset.
 */
#include "platform/grid/SheetPaste.h"

#include <QStringTokenizer>

namespace platform::grid {
namespace {

constexpr std::size_t kLinesPerReport = 1024;

}  // namespace

std::vector<QStringView> pastedLines(QStringView text) {
  std::vector<QStringView> lines;
  qsizetype start = 0;
  for (qsizetype at = 0; at < text.size(); ++at) {
    if (text[at] != u'\r' && text[at] != u'\n') continue;
    lines.push_back(text.sliced(start, at - start));
    // CR LF is one line end: "a\r\nb" gives "a" and "b", with no empty line between.
    if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') ++at;
    start = at + 1;
  }
  if (start < text.size()) lines.push_back(text.sliced(start));
  return lines;
}

PastedCells changedCells(const QString& text, const PasteArea& area, const PasteProgress& progress,
                         const PasteValue& valueOf) {
  PastedCells pasted;
  const std::vector<QStringView> lines = pastedLines(text);
  std::size_t done = 0;
  long row = area.row;
  for (QStringView line : lines) {
    if (row > area.rows) break;
    if (done % kLinesPerReport == 0 && !progress(done, lines.size())) {
      pasted.stopped = true;
      pasted.cells.clear();
      return pasted;
    }
    long col = area.col;
    // Empty parts are kept: in "a\t\tb", b lands two columns after a.
    for (QStringView cell : line.tokenize(u'\t')) {
      if (col > area.cols) break;
      if (const std::optional<QString> value = valueOf(col, row, cell.toString())) {
        // The offset must be taken before the append: "ab" then "c" get 0 and 2.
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
