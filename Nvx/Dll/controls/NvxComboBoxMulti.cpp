/*
 * Keeps a row of column texts beside each combo entry while callers still see their own value as
 * item data. The real item data slot holds a pointer to a CRowData owned by m_rows; WindowProc
 * translates it for callers and drawing, and GetRowData and SetRowData reach the raw pointer
 * through DefWindowProc. An insertion creates the row in OnInsertion, then FillRow sets its
 * columns and value. The combo's own text is the master column's, so changing that column rebuilds
 * the entries around the same rows, with m_bResetting set.
 */
#include "Nvx/Dll/controls/NvxComboBoxMulti.h"

#include "Nvx/Dll/NvxMessages.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Gdi.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdint>

IMPLEMENT_DYNCREATE(CNvxComboBoxMulti, CNvxComboBoxOwnerDraw)

namespace {

constexpr int kNewColumnWidth = 60;
constexpr UINT kAllColumns = static_cast<UINT>(-1);

// The row stores an unsigned DWORD; the step through int32 restores the sign, so -5, stored as
// 0xFFFFFFFB, comes back as -5 and not as a large positive number.
LRESULT callerData(DWORD data) { return static_cast<LRESULT>(static_cast<std::int32_t>(data)); }

}  // namespace

CNvxComboBoxMulti::CNvxComboBoxMulti() {
  m_bSetSelectionFieldHeight = FALSE;
  m_wndList.Init(this);
}

CNvxComboBoxMulti::~CNvxComboBoxMulti() = default;

BOOL CNvxComboBoxMulti::PreCreateWindow(DWORD& style) {
  // With this style the combo keeps the text itself. An owner-drawn combo without it would take
  // the string pointer as item data, where the row pointer has to go.
  style |= CBS_HASSTRINGS;
  return CNvxComboBoxOwnerDraw::PreCreateWindow(style);
}

// The map owns the row and is keyed by its address, so a raw item data value can be looked up
// without being dereferenced.
CNvxComboBoxMulti::CRowData* CNvxComboBoxMulti::NewRow() {
  auto row = std::make_unique<CRowData>(static_cast<int>(m_nColumns));
  CRowData* raw = row.get();
  m_rows.emplace(raw, std::move(row));
  return raw;
}

// The value serves as a key alone, so 0 or an address that is not in the map removes nothing.
void CNvxComboBoxMulti::DropRow(std::uintptr_t raw) { m_rows.erase(reinterpret_cast<const CRowData*>(raw)); }

CNvxComboBoxMulti::CRowData* CNvxComboBoxMulti::GetRowData(int index) const {
  // GetItemData would not do here, since WindowProc answers CB_GETITEMDATA with the caller's
  // value. The pointer counts only if m_rows knows it, so an entry without a row gives null.
  const LRESULT raw = const_cast<CNvxComboBoxMulti*>(this)->DefWindowProc(CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  if (raw == CB_ERR) return nullptr;
  const auto found = m_rows.find(reinterpret_cast<const CRowData*>(raw));
  return found == m_rows.end() ? nullptr : found->second.get();
}

BOOL CNvxComboBoxMulti::SetRowData(int index, CRowData* row) {
  // Bypasses WindowProc, which would store the pointer as the caller's value inside the row.
  return DefWindowProc(CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(row)) != CB_ERR;
}

BOOL CNvxComboBoxMulti::SetColumnCount(UINT columns) {
  if (columns == m_nColumns) return TRUE;
  // The master column must survive: with master column 2, three columns are the least allowed.
  // Existing rows are resized below, so that each has as many columns as the combo.
  if (columns <= m_nMasterColumn) return FALSE;
  m_vColumnWidths.resize(columns, kNewColumnWidth);
  for (auto& entry : m_rows) entry.second->SetColumnCount(static_cast<int>(columns));
  m_nColumns = columns;
  m_bAdjustList = TRUE;
  return TRUE;
}

BOOL CNvxComboBoxMulti::SetColumnWidth(UINT column, int width) {
  // Tested before the range check, which this largest UINT would fail.
  if (column == kAllColumns) std::fill(m_vColumnWidths.begin(), m_vColumnWidths.end(), width);
  else if (column >= m_nColumns) return FALSE;
  else m_vColumnWidths[column] = width;
  m_bAdjustList = TRUE;
  return TRUE;
}

int CNvxComboBoxMulti::GetColumnWidth(UINT column) const { return column < m_nColumns ? m_vColumnWidths[column] : -1; }

int CNvxComboBoxMulti::GetTotalWidth() const {
  int total = 0;
  for (int width : m_vColumnWidths) total += width;
  return total;
}

int CNvxComboBoxMulti::GetTotalHeight() const {
  const int count = GetCount();
  // Without variable heights entry 0 stands for all of them; an empty combo gives 0 through the
  // count.
  if (!(GetStyle() & CBS_OWNERDRAWVARIABLE)) return GetItemHeight(0) * count;
  int total = 0;
  for (int index = 0; index < count; ++index) total += GetItemHeight(index);
  return total;
}

int CNvxComboBoxMulti::FillRow(int index, long value, const std::vector<CString>& columns) {
  // The index comes straight from the insertion, so an error code is passed on. On success
  // OnInsertion has already attached the row; columns the caller left out become empty.
  if (index < 0) return index;
  CRowData* row = GetRowData(index);
  if (!row) return index;
  for (UINT column = 0; column < m_nColumns; ++column)
    row->SetColumnString(column, column < columns.size() ? columns[column] : CString());
  row->SetItemData(static_cast<DWORD>(value));
  return index;
}

int CNvxComboBoxMulti::AddString(long value, const std::vector<CString>& columns) {
  // The list may be shorter than the column count but has to reach the master column: with 4
  // columns and master column 1, two to four texts are accepted.
  if (columns.empty() || columns.size() > m_nColumns || columns.size() <= m_nMasterColumn) return -1;
  // These are CB_ERR and CB_ERRSPACE, which a caller reading the value back could not tell from a
  // failure; -1 also means no selection in SetLong.
  if (value == -1 || value == -2) return CB_ERR;
  return FillRow(CComboBox::AddString(columns[m_nMasterColumn]), value, columns);
}

int CNvxComboBoxMulti::InsertString(long value, int index, const std::vector<CString>& columns) {
  if (columns.empty() || columns.size() > m_nColumns || columns.size() <= m_nMasterColumn) return -1;
  if (value == -1 || value == -2) return CB_ERR;
  return FillRow(CComboBox::InsertString(index, columns[m_nMasterColumn]), value, columns);
}

int CNvxComboBoxMulti::AddString(long value, const CString& text) {
  std::vector<CString> columns(m_nColumns);
  columns[m_nMasterColumn] = text;
  return AddString(value, columns);
}

int CNvxComboBoxMulti::InsertString(long value, int index, const CString& text) {
  std::vector<CString> columns(m_nColumns);
  columns[m_nMasterColumn] = text;
  return InsertString(value, index, columns);
}

int CNvxComboBoxMulti::GetLBText(int index, UINT column, CString& text) const {
  text.clear();
  const CRowData* row = index >= 0 && column < m_nColumns ? GetRowData(index) : nullptr;
  if (!row) return CB_ERR;
  text = row->GetColumnString(column);
  // An empty column gives 0, which is no failure; only CB_ERR is.
  return static_cast<int>(text.size());
}

int CNvxComboBoxMulti::IndexOfValue(long value) const {
  const int count = GetCount();
  for (int index = 0; index < count; ++index) {
    const CRowData* row = GetRowData(index);
    // Compared with the sign restored, so negative values are found too. Among equal values the
    // first entry wins.
    if (row && callerData(row->GetItemData()) == value) return index;
  }
  return CB_ERR;
}

BOOL CNvxComboBoxMulti::GetStringAt(long value, UINT column, CString& text) const {
  if (column >= m_nColumns) return FALSE;
  const int index = IndexOfValue(value);
  return index >= 0 && GetLBText(index, column, text) != CB_ERR;
}

BOOL CNvxComboBoxMulti::SetStringAt(long value, UINT column, const CString& text) {
  if (column >= m_nColumns) return FALSE;
  const int index = IndexOfValue(value);
  CRowData* row = index >= 0 ? GetRowData(index) : nullptr;
  if (!row) return FALSE;
  row->SetColumnString(column, text);
  return TRUE;
}

int CNvxComboBoxMulti::FindString(int startAfter, UINT column, const CString& text) const {
  if (column >= m_nColumns || text.empty()) return -1;
  const int count = GetCount();
  // The search begins behind startAfter, so -1 or less begins at entry 0. Unlike CB_FINDSTRING it
  // does not wrap round to the start, and it is case-sensitive.
  for (int index = std::max(startAfter, -1) + 1; index < count; ++index) {
    CString entry;
    GetLBText(index, column, entry);
    if (entry.compare(0, text.size(), text) == 0) return index;
  }
  return -1;
}

int CNvxComboBoxMulti::FindStringExact(int startAfter, UINT column, const CString& text) const {
  if (column >= m_nColumns) return -1;
  const int count = GetCount();
  for (int index = std::max(startAfter, -1) + 1; index < count; ++index) {
    CString entry;
    // The error check matters: a failed read leaves the entry empty, which would equal an empty
    // search text.
    if (GetLBText(index, column, entry) != CB_ERR && entry == text) return index;
  }
  return -1;
}

int CNvxComboBoxMulti::SelectString(int startAfter, UINT column, const CString& text) {
  const int found = FindString(startAfter, column, text);
  if (found < 0) return -1;
  return SetCurSel(found);
}

BOOL CNvxComboBoxMulti::SetMasterColumn(UINT column) {
  if (column == m_nMasterColumn) return TRUE;
  if (column >= m_nColumns) return FALSE;
  const int selected = GetCurSel();
  const CRowData* selectedRow = selected >= 0 ? GetRowData(selected) : nullptr;
  // Taken before Rebuild empties the combo. The same list serves to restore the old master column
  // if the new one fails.
  const std::vector<CRowData*> rows = CurrentRows();
  const UINT old = m_nMasterColumn;
  m_nMasterColumn = column;
  const BOOL rebuilt = Rebuild(rows);
  if (!rebuilt) {
    m_nMasterColumn = old;
    Rebuild(rows);
  }
  // The same row stays selected (a search by its text could find another one).
  for (int index = 0, count = GetCount(); selectedRow && index < count; ++index)
    if (GetRowData(index) == selectedRow) SetCurSel(index);
  return rebuilt;
}

std::vector<CNvxComboBoxMulti::CRowData*> CNvxComboBoxMulti::CurrentRows() const {
  std::vector<CRowData*> rows;
  for (int index = 0, count = GetCount(); index < count; ++index)
    if (CRowData* row = GetRowData(index)) rows.push_back(row);
  return rows;
}

BOOL CNvxComboBoxMulti::ChangeMasterColumn() { return Rebuild(CurrentRows()); }

BOOL CNvxComboBoxMulti::Rebuild(const std::vector<CRowData*>& rows) {
  // While this is set, WM_DELETEITEM drops no row and OnInsertion creates none. Without it,
  // emptying the combo would free the very rows that are about to be attached again.
  m_bResetting = TRUE;
  CNvxComboBox::ResetContent();
  BOOL done = TRUE;
  for (CRowData* row : rows) {
    // A sorted combo picks the position itself, so the row goes to the returned index and not to
    // the loop's position.
    const int index = CComboBox::AddString(row->GetColumnString(m_nMasterColumn));
    if (index < 0) {
      done = FALSE;
      break;
    }
    SetRowData(index, row);
  }
  // A partial list is cleared while the flag is still set, so the rows live on for another
  // attempt.
  if (!done) CNvxComboBox::ResetContent();
  m_bResetting = FALSE;
  return done;
}

CString CNvxComboBoxMulti::GetString() { return GetWindowText(); }

int CNvxComboBoxMulti::SetLong(long value) {
  // This object lives until the method returns, so it spans the selection changes below.
  CNvxNotifyEmptyChanged notify(this);
  if (value == -1) {
    SetCurSel(-1);
    return TRUE;
  }
  const int index = IndexOfValue(value);
  // An unknown value gives index -1, which clears the selection, and the result is then FALSE.
  SetCurSel(index);
  return index >= 0;
}

int CNvxComboBoxMulti::SetupInlineRect(CRect& cell, CRect& drop, HFONT font, unsigned long flags) {
  const QFontMetrics metrics(font ? font->font : QFont());
  int total = platform::ui::GetSystemMetrics(SM_CXVSCROLL) + 10;
  for (UINT column = 0; column < m_nColumns; ++column) {
    int widest = 0;
    for (int index = 0, count = GetCount(); index < count; ++index) {
      CString text;
      GetLBText(index, column, text);
      // The texts are GBK bytes and have to be converted before Qt can measure them.
      widest = std::max(widest, static_cast<int>(metrics.horizontalAdvance(platform::text::fromGbk(text))));
    }
    SetColumnWidth(column, widest + 7);
    total += widest + 7;
  }
  // The cell only grows. With a scroll bar 17 wide and widest texts of 40 and 60, the total is 17
  // + 10 + 47 + 67 = 141: a cell of 100 becomes 141, one of 200 stays.
  cell.right = cell.left + std::max(total, cell.Width());
  return CNvxComboBoxOwnerDraw::SetupInlineRect(cell, drop, font, flags);
}

LRESULT CNvxComboBoxMulti::OnInsertion(UINT message, WPARAM wParam, LPARAM lParam) {
  m_bAdjustList = TRUE;
  // The insertion runs first because its result is the index the row is attached to.
  const LRESULT index = CNvxComboBoxOwnerDraw::WindowProc(message, wParam, lParam);
  // Every entry gets its row, however it came; the master text is what the combo holds.
  if (index >= 0 && !m_bResetting) {
    CRowData* row = NewRow();
    row->SetColumnString(m_nMasterColumn, lParam ? reinterpret_cast<const char*>(lParam) : "");
    // If the entry cannot take the pointer, the row is dropped again, so m_rows keeps no row
    // without an entry.
    if (!SetRowData(static_cast<int>(index), row)) DropRow(reinterpret_cast<std::uintptr_t>(row));
  }
  return index;
}

LRESULT CNvxComboBoxMulti::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: return OnInsertion(message, wParam, lParam);
    case CB_GETITEMDATA: {
      // The raw slot is asked first so that a bad index reports CB_ERR, while a valid entry
      // without a row reads as 0.
      if (DefWindowProc(message, wParam, lParam) == CB_ERR) return CB_ERR;
      const CRowData* row = GetRowData(static_cast<int>(wParam));
      return row ? callerData(row->GetItemData()) : 0;
    }
    case CB_SETITEMDATA: {
      CRowData* row = GetRowData(static_cast<int>(wParam));
      if (!row) return CB_ERR;
      row->SetItemData(static_cast<DWORD>(lParam));
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* draw = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
      if (draw && draw->itemID != static_cast<UINT>(-1)) {
        const CRowData* row = GetRowData(static_cast<int>(draw->itemID));
        // The structure arrives with the row pointer; it is changed in place so that the drawing
        // code receives the caller's value.
        draw->itemData = row ? static_cast<std::uintptr_t>(callerData(row->GetItemData())) : 0;
      }
      return CNvxComboBoxOwnerDraw::WindowProc(message, wParam, lParam);
    }
    case WM_DELETEITEM: {
      const auto* deletion = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam);
      // The item data is the raw row pointer here, so the row goes with its entry, except during a
      // rebuild, when a new entry takes it over.
      if (deletion && deletion->CtlType == ODT_LISTBOX && !m_bResetting) DropRow(deletion->itemData);
      return CNvxComboBoxOwnerDraw::WindowProc(message, wParam, lParam);
    }
    case WM_CTLCOLORLISTBOX: {
      // The base answers first and its result is returned unchanged; the list's window, which
      // comes in lParam, is then passed to OnListColour.
      const LRESULT result = CNvxComboBoxOwnerDraw::WindowProc(message, wParam, lParam);
      OnListColour(reinterpret_cast<HWND>(lParam));
      return result;
    }
    default:
      // The id is compared here and not in a case label; the test against 0 keeps an unset id from
      // catching WM_NULL.
      if (message == WM_NVX_COMBO_BOX_MULTI_LISTHSCROLL && message != 0) return OnListHScroll(wParam);
      return CNvxComboBoxOwnerDraw::WindowProc(message, wParam, lParam);
  }
}
