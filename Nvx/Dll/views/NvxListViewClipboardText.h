#pragma once
// The text a list view puts on the clipboard, as plain functions: the selected rows in row
// order, each row's cells in display order separated by a tab and ended by CR LF, no header
// line; a cell gives at most 510 bytes, cut at a character start (never half a GBK
// character). And the growth estimate of the text buffer that derived views may override.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/NvxString.h"

#include <vector>

inline constexpr std::size_t kNvxClipboardCellLimit = 510;

NVX_API CString NvxClipboardCell(const CString& text);
// rows[i] holds the cells of one row in display order.
NVX_API CString NvxClipboardText(const std::vector<std::vector<CString>>& rows);
// 0 for no rows; else the larger of rows x columns x (current / done) + extra and
// current + extra, done = columns x (row - 1) cells (current + extra while none is done).
NVX_API UINT NvxEstimateCacheSize(UINT current, UINT rows, UINT columns, UINT row, UINT column, UINT extra);
