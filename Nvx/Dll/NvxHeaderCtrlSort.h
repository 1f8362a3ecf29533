#pragma once
// CNvxHeaderCtrlSort: the header of the library's list and report views that shows by
// which columns, in which priority and direction the owner sorted its list: an up or down
// triangle on every sort column and, when more than one column sorts, one to three dots
// giving its rank. It sorts nothing itself. At most three sort columns.

#include "Nvx/Dll/NvxHeaderCtrl.h"

#include <vector>

class NVX_API CNvxHeaderCtrlSort : public CNvxHeaderCtrl {
  DECLARE_DYNCREATE(CNvxHeaderCtrlSort)

 public:
  struct SORT_COL {
    UINT column = static_cast<UINT>(-1);  // -1: entry cleared
    BOOL ascending = TRUE;
  };

  explicit CNvxHeaderCtrlSort(BOOL quickDraw = TRUE);
  CNvxHeaderCtrlSort(const CNvxHeaderCtrlSort&) = delete;
  CNvxHeaderCtrlSort& operator=(const CNvxHeaderCtrlSort&) = delete;

  virtual void SetSortColumn(UINT column, BOOL ascending);
  // Ignored without a window, with more than three entries or with a column that is not
  // below the item count; an empty vector clears every mark.
  virtual void SetSortColumns(const std::vector<SORT_COL>& columns);
  // Clears the marks and the columns of every entry; the vector keeps its length.
  virtual void NoSort();
  const std::vector<SORT_COL>& SortColumns() const { return m_SortColumns; }

 protected:
  virtual void UpdateCurrentSortedColumns();

 private:
  std::vector<SORT_COL> m_SortColumns;
};
