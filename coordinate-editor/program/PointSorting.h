#pragma once
// The grid's column sort: a click on a heading sorts the points by that column, ascending
// or descending. Point numbers sort as whole numbers when every one of them reads as a
// non-zero integer, else as text; points without a number go to the end in their order.
// Coordinates use an exchange sort over the points that have a number (the others keep
// their places); codes and attributes sort as text without regard to case.
//
// The exchange sort: for each position i, every later position j whose key comes before the
// key at i swaps its point in. Its order of equal keys is its own, and it is kept exactly,
// in O(n log n) rather than its n² steps (ExchangeSortOrder): a group of equal keys leaves
// once every key before it has left, and while the keys before it leave, each of them that
// stands after the group's first member (between or behind the group's members) moves the
// members gathered so far ahead of it by one, the first to the end of them. So each group's
// order follows from where the keys before it stand among its members alone.
//
// The text sort: the keys sorted without regard to case (equal ones in their order), then for
// each position i the first point at or after i whose key equals the i-th sorted key exactly
// is exchanged with the point at i. Each of those searches is a look-up of the key's lowest
// remaining position (TextSortOrder).

#include "coordinate-editor/points/PointRecord.h"

#include <cstddef>
#include <string>
#include <vector>

namespace mirel {

// column 1 to 13; ascending false sorts descending.
void SortPoints(std::vector<PointRecord>& points, int column, bool ascending);

// The order (indices into keys, first to last) that the exchange sort and the text sort give
// keys; Key is double or long.
template <typename Key>
std::vector<std::size_t> ExchangeSortOrder(const std::vector<Key>& keys, bool ascending);
std::vector<std::size_t> TextSortOrder(const std::vector<std::string>& keys, bool ascending);

}  // namespace mirel
