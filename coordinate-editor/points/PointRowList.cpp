/*
 * Holds copies of rows in fixed-size blocks and orders them through a separate array of pointers,
 * so sorting never moves a row. Adding a row ties it to its list. The comparison depends on that
 * link, because it takes the sort key and direction from the first row's list. Sorting renumbers
 * the rows and decides how many at the front are hidden.
 */
#include "coordinate-editor/points/PointRowList.h"

#include "platform/text/Numbers.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace mirel {
namespace {

std::string_view numberText(const PointRowRecord& record) {
  return {record.pointNumber, strnlen(record.pointNumber, sizeof record.pointNumber)};
}

// Byte-wise, as a multibyte comparison orders GBK text.
int compareText(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
  if (c != 0) return c;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Both numbers non-empty and different. Numeric numbers (atoi not 0) come before the rest.
bool pointNumberBefore(std::string_view a, std::string_view b) {
  // Only the leading number counts, so 9 comes before 10, and 12A and 12B tie. Text without a
  // number, or with the number 0, is compared byte by byte after the numeric ones.
  const long na = platform::text::crtAtol(a);
  const long nb = platform::text::crtAtol(b);
  if (na != 0 && nb != 0) return na < nb;
  if (na != 0) return true;
  if (nb != 0) return false;
  return compareText(a, b) < 0;
}

bool comparePointNumbers(const PointRowRecord& ra, const PointRowRecord& rb, bool descending) {
  const std::string_view a = numberText(ra);
  const std::string_view b = numberText(rb);
  // Empty numbers are settled before the direction is looked at, so they come last both ascending
  // and descending.
  if (a.empty()) return false;
  if (b.empty()) return true;
  if (a == b) return false;
  return descending ? pointNumberBefore(b, a) : pointNumberBefore(a, b);
}

bool compareCoordinate(const PointRowRecord& ra, const PointRowRecord& rb, std::int32_t flag, double va, double vb,
                       bool descending) {
  // A row without this coordinate goes last in both directions; its stored value is not compared.
  if ((ra.coordinateFlags & flag) == 0) return false;
  if ((rb.coordinateFlags & flag) == 0) return true;
  if (va == vb) return false;
  return descending ? vb < va : va < vb;
}

}  // namespace

CPointRow& CPointRowList::Add(const CPointRow& row) {
  // The blocks are full when the counts match: the row stored when stored_ is 512 opens the second
  // block and takes slot 0 there.
  if (stored_ == blocks_.size() * kBlockRows) blocks_.push_back(std::make_unique<std::array<CPointRow, kBlockRows>>());
  CPointRow& held = (*blocks_[stored_ / kBlockRows])[stored_ % kBlockRows];
  ++stored_;
  held = row;
  // Set after the copy, which also brought over the owner and index of the source row.
  held.owner_ = this;
  held.index_ = static_cast<std::uint32_t>(order_.size());
  order_.push_back(&held);
  return held;
}

void CPointRowList::RemoveAll() {
  order_.clear();
  blocks_.clear();
  stored_ = 0;
  hidden_ = 0;
}

void CPointRowList::Sort(std::int32_t key) {
  // A negative key sorts again by the key already set.
  if (key >= 0) sortKey_ = key;
  std::sort(order_.begin(), order_.end(), [](const CPointRow* a, const CPointRow* b) { return ComparePointRows(*a, *b); });
  for (std::size_t i = 0; i < order_.size(); ++i) order_[i]->index_ = static_cast<std::uint32_t>(i);
  hidden_ = 0;
  if (sortKey_ == kSortOrderNumber) {
    // Rows without an order number carry -1 and so sort to the front: order numbers -1, -1, 0, 3
    // hide two rows. If no row has one, all are hidden and the count is 0.
    const auto first = std::find_if(order_.begin(), order_.end(), [](const CPointRow* r) { return r->orderNumber() >= 0; });
    hidden_ = static_cast<std::size_t>(first - order_.begin());
  }
}

bool ComparePointRows(const CPointRow& a, const CPointRow& b) {
  const CPointRowList* list = a.owner();
  if (list == nullptr) return false;
  const bool descending = list->direction() == SortDirection::Descending;
  const PointRowRecord& ra = *a.recordAddress();
  const PointRowRecord& rb = *b.recordAddress();
  switch (list->sortKey()) {
    case kSortPointNumber: return comparePointNumbers(ra, rb, descending);
    case kSortSortValue: return descending ? rb.sortValue < ra.sortValue : ra.sortValue < rb.sortValue;
    // Higher classes come first whatever the direction; the order number below likewise ignores it
    // and always ascends.
    case kSortClass: return ra.pointClass > rb.pointClass;
    case kSortOrderNumber: return a.orderNumber() < b.orderNumber();
    case kSortY: return compareCoordinate(ra, rb, kRowHasY, ra.y, rb.y, descending);
    case kSortX: return compareCoordinate(ra, rb, kRowHasX, ra.x, rb.x, descending);
    case kSortH: return compareCoordinate(ra, rb, kRowHasH, ra.h, rb.h, descending);
    default: return false;
  }
}

}  // namespace mirel
