#pragma once
// A sortable list of rows. Rows live in blocks of 512 and never move while in the list;
// the order is an array of row references. After a sort by order number the rows without
// one are hidden: count and access by position skip them.

#include "coordinate-editor/points/PointRow.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace mirel {

enum RowSortKey : std::int32_t {
  kSortUnsorted = -1,
  kSortPointNumber = 0,
  kSortSortValue = 1,
  kSortClass = 2,
  kSortOrderNumber = 1000,
  kSortY = 1001,
  kSortX = 1002,
  kSortH = 1003,
};

enum class SortDirection { Ascending = 1, Descending = 2 };

class CPointRowList {
 public:
  static constexpr std::size_t kBlockRows = 512;

  CPointRowList() = default;
  CPointRowList(const CPointRowList&) = delete;
  CPointRowList& operator=(const CPointRowList&) = delete;

  // Appends a copy of row at the end of the order; returns the row as held by the list.
  CPointRow& Add(const CPointRow& row);
  void RemoveAll();

  // A key >= 0 becomes the sort key; the rows are then ordered by ComparePointRows (not
  // stable) and each row's index becomes its position.
  void Sort(std::int32_t key);
  void SetDirection(SortDirection direction) { direction_ = direction; }

  std::int32_t sortKey() const { return sortKey_; }
  SortDirection direction() const { return direction_; }
  std::size_t hiddenCount() const { return hidden_; }

  std::size_t GetCount() const { return order_.size() - hidden_; }
  const CPointRow& GetAt(std::size_t position) const { return *order_[hidden_ + position]; }

 private:
  std::vector<std::unique_ptr<std::array<CPointRow, kBlockRows>>> blocks_;
  std::size_t stored_ = 0;
  std::vector<CPointRow*> order_;
  std::int32_t sortKey_ = kSortUnsorted;
  SortDirection direction_ = SortDirection::Ascending;
  std::size_t hidden_ = 0;
};

// Whether row a orders before row b under the key and direction of a's list.
bool ComparePointRows(const CPointRow& a, const CPointRow& b);

}  // namespace mirel
