/*
 * Builds tab-separated text from rows of cells, cutting each cell to the byte limit, and projects
 * the size of a whole text from the part already built.
 */
#include "Nvx/Dll/views/NvxListViewClipboardText.h"

#include "platform/text/Gbk.h"

#include <algorithm>

CString NvxClipboardCell(const CString& text) { return platform::text::gbkLeft(text, kNvxClipboardCellLimit); }

CString NvxClipboardText(const std::vector<std::vector<CString>>& rows) {
  CString text;
  for (const std::vector<CString>& cells : rows) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) text += '\t';
      text += NvxClipboardCell(cells[i]);
    }
    text += "\r\n";
  }
  return text;
}

UINT NvxEstimateCacheSize(UINT current, UINT rows, UINT columns, UINT row, UINT, UINT extra) {
  if (rows == 0) return 0;
  if (columns == 0) columns = 1;
  const UINT done = row > 0 ? columns * (row - 1) : 0;
  // With 100 rows, 4 columns, row 11 and current 2000, done is 40 cells of 50 bytes each, so the
  // estimate is 20000 plus extra. The return here also keeps the division below from having a zero
  // divisor.
  if (done == 0) return current + extra;
  const double estimate = static_cast<double>(rows) * columns * (static_cast<double>(current) / done);
  return std::max(static_cast<UINT>(estimate) + extra, current + extra);
}
