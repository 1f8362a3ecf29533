/*
 * Keeps the list of sort columns and turns it into built-in icons on the header. SetSortColumns
 * checks the whole request before changing anything, then updates the marks with as little work as
 * the difference allows. NvxSortMarks chooses the icons and dots.
 */
#include "Nvx/Dll/NvxHeaderCtrlSort.h"

IMPLEMENT_DYNCREATE(CNvxHeaderCtrlSort, CNvxHeaderCtrl)

namespace {
constexpr UINT kCleared = static_cast<UINT>(-1);
constexpr std::size_t kMostSortColumns = 3;
}  // namespace

CNvxHeaderCtrlSort::CNvxHeaderCtrlSort(BOOL quickDraw) : CNvxHeaderCtrl(quickDraw) {}

void CNvxHeaderCtrlSort::SetSortColumn(UINT column, BOOL ascending) { SetSortColumns({SORT_COL{column, ascending}}); }

void CNvxHeaderCtrlSort::SetSortColumns(const std::vector<SORT_COL>& columns) {
  if (!GetSafeHwnd()) return;
  if (columns.empty()) {
    NoSort();
    return;
  }
  if (columns.size() > kMostSortColumns) return;
  const int count = GetItemCount();
  for (const SORT_COL& entry : columns)
    if (count < 0 || entry.column >= static_cast<UINT>(count)) return;
  // After NoSort the entries hold kCleared, which no checked column equals, so repeating the
  // earlier request draws the marks again.
  if (columns.size() == m_SortColumns.size()) {
    bool sameColumns = true, sameFlags = true;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      sameColumns = sameColumns && columns[i].column == m_SortColumns[i].column;
      sameFlags = sameFlags && (columns[i].ascending != FALSE) == (m_SortColumns[i].ascending != FALSE);
    }
    if (sameColumns && sameFlags) return;
    if (sameColumns) {
      m_SortColumns = columns;
      UpdateCurrentSortedColumns();
      return;
    }
  }
  // Must run before the assignment, while m_SortColumns still names the columns whose marks have
  // to go.
  NoSort();
  m_SortColumns = columns;
  UpdateCurrentSortedColumns();
}

void CNvxHeaderCtrlSort::NoSort() {
  for (SORT_COL& entry : m_SortColumns) {
    if (entry.column == kCleared) continue;
    SetInbuildIcon(entry.column, eInbuildIconNone, eModifierNone);
    entry.column = kCleared;
  }
}

void CNvxHeaderCtrlSort::UpdateCurrentSortedColumns() {
  std::vector<NvxSortColumn> columns;
  for (const SORT_COL& entry : m_SortColumns) columns.push_back({entry.column, entry.ascending});
  for (const NvxSortMark& mark : NvxSortMarks(columns))
    SetInbuildIcon(mark.column, static_cast<eInbuildIcon>(mark.icon), static_cast<eInbuildIconModifier>(mark.modifier));
}
