// The list view's copy and cut: the selected rows as tab-separated text on the clipboard.

#include "Nvx/Dll/NvxWaitCursor.h"
#include "Nvx/Dll/views/NvxListCtrlTexts.h"
#include "Nvx/Dll/views/NvxListView.h"
#include "Nvx/Dll/views/NvxListViewClipboardText.h"
#include "Nvx/Dll/views/NvxDropEffect.h"
#include "platform/text/qt/QtText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

// Puts the text of the selected rows into data; the caller keeps ownership. With a null data or no
// selected row it answers FALSE before data or m_bCachingClipboard is touched. The flag stays TRUE
// while the cells are read and the text is built.
BOOL CNvxListView::CacheClipboardData(QMimeData* data) {
  std::vector<UINT> selected;
  if (!data || !GetSelectedItems(selected) || selected.empty()) return FALSE;
  m_bCachingClipboard = TRUE;
  CNvxWaitCursor wait;
  std::vector<COL_ORDER> columns;
  GetColumns(columns);
  // Ascending row numbers give the text the order of the list, whatever order the selection came
  // in.
  std::sort(selected.begin(), selected.end());
  std::vector<std::vector<CString>> rows;
  for (UINT row : selected) {
    std::vector<CString> cells;
    for (const COL_ORDER& column : columns)
      cells.push_back(NvxListCellText(*m_pListCtrl, static_cast<int>(row), static_cast<int>(column.column)));
    rows.push_back(std::move(cells));
  }
  data->setText(platform::text::fromGbk(NvxClipboardText(rows)));
  m_bCachingClipboard = FALSE;
  return TRUE;
}

UINT CNvxListView::EstimateCacheSize(UINT current, UINT rows, UINT columns, UINT row, UINT column, UINT extra) {
  return NvxEstimateCacheSize(current, rows, columns, row, column, extra);
}

// Copies, cuts or drags the selected rows. A failed CacheClipboardData leaves the new QMimeData
// with this method, which deletes it; setMimeData hands it to the clipboard, so it must not be
// deleted after that.
BOOL CNvxListView::DoCutCopy(BOOL cut, BOOL drag) {
  if (!GetItemsSelected()) return FALSE;
  auto* data = new QMimeData;
  if (!CacheClipboardData(data)) {
    delete data;
    return FALSE;
  }
  if (!drag) {
    QGuiApplication::clipboard()->setMimeData(data);
    // The rows go only after their text is on the clipboard, since the text is read from those
    // same rows.
    if (cut) DeleteSelectedItems(TRUE);
    return TRUE;
  }
  // A drag offers a move only where cutting is allowed; the rows go when it was one.
  const DWORD effect = RunDrag(data, m_bCutAllowed ? DROPEFFECT_COPY | DROPEFFECT_MOVE : DROPEFFECT_COPY);
  if ((effect & DROPEFFECT_MOVE) && m_bCutAllowed) DeleteSelectedItems(TRUE);
  return TRUE;
}

void CNvxListView::OnCmdEditCopy() {
  if (GetItemsSelected()) DoCutCopy(FALSE, FALSE);
}

void CNvxListView::OnCmdEditCut() {
  if (m_bCutAllowed && GetItemsSelected()) DoCutCopy(TRUE, FALSE);
}
