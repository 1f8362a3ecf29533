/*
 * Cuts a text into rows once, in the constructor, so that pages are mere slices of rows_.
 */
#include "format/editor/PreviewPageLayout.h"

#include <algorithm>

namespace dralo {

PreviewPageLayout::PreviewPageLayout(const QString& text, int charsPerRow, int rowsPerPage)
    : rowsPerPage_(std::max(1, rowsPerPage)) {
  charsPerRow = std::max(1, charsPerRow);
  int lineStart = 0;
  while (lineStart < text.size()) {
    int lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
    if (lineEnd < 0) lineEnd = text.size();
    int start = lineStart;
    // The body runs at least once, so an empty line still yields a row: "ab\n\nabcde" at 3 per row
    // gives {0,2}, {3,0}, {4,3}, {7,2}.
    do {
      const int length = std::min(charsPerRow, lineEnd - start);
      rows_.push_back({start, length});
      start += length;
    } while (start < lineEnd);
    lineStart = lineEnd + 1;
  }
}

int PreviewPageLayout::PageCount() const {
  const int rows = static_cast<int>(rows_.size());
  // Rounds up: 101 rows at 50 make 100 / 50 + 1 = 3 pages.
  return rows == 0 ? 0 : (rows - 1) / rowsPerPage_ + 1;
}

std::vector<PreviewRow> PreviewPageLayout::RowsOfPage(int page) const {
  if (page < 1 || page > PageCount()) return {};
  const auto first = rows_.begin() + static_cast<std::ptrdiff_t>(page - 1) * rowsPerPage_;
  const auto last = first + std::min<std::ptrdiff_t>(rowsPerPage_, rows_.end() - first);
  return {first, last};
}

}  // namespace dralo
