/*
 * Decides row by row whether a point may be saved, then turns the failing rows into text for a
 * message. IsBadRow holds the rule, BadRows applies it to the whole grid, and BadRowList shortens
 * the result.
 */
#include "coordinate-editor/program/PointCheck.h"

#include <cstddef>

namespace mirel {
namespace {
constexpr std::size_t kListedRows = 100;
}

// Compares every byte of the text fields, so leftover bytes behind a terminating zero also make a
// point non-zero.
bool IsAllZero(const PointRecord& point) {
  auto zeroBytes = [](const char* field, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
      if (field[i] != 0) return false;
    return true;
  };
  if (point.y != 0 || point.x != 0 || point.h != 0 || point.state != 0) return false;
  if (!zeroBytes(point.pointNumber, kTextFieldSize) || !zeroBytes(point.code, kTextFieldSize)) return false;
  for (const TextField& attribute : point.attributes)
    if (!zeroBytes(attribute, kTextFieldSize)) return false;
  for (int i = 0; i < kWordValueCount; ++i)
    if (point.wordValues[i] != 0 || point.wordPresent[i] != 0) return false;
  return true;
}

bool IsBadRow(const CheckedRow& row) {
  const bool numbered = row.point != nullptr && !fieldEmpty(row.point->pointNumber);
  // A row without a point is never bad; one with, say, a code but no number is.
  if (!numbered) return row.point != nullptr && !IsAllZero(*row.point);
  // X without Y is bad even when H is there.
  if (row.hasX != row.hasY) return true;
  return !row.hasX && !row.hasY && !row.hasH;
}

std::vector<int> BadRows(const std::vector<CheckedRow>& rows) {
  std::vector<int> bad;
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (IsBadRow(rows[i])) bad.push_back(static_cast<int>(i + 1));
  return bad;
}

std::string BadRowList(const std::vector<int>& rows) {
  std::string list;
  for (std::size_t i = 0; i < rows.size() && i < kListedRows; ++i) list += std::to_string(rows[i]) + ", ";
  // An empty list has no comma, and the result stays empty.
  const std::size_t comma = list.rfind(',');
  if (comma != std::string::npos) list[comma] = ' ';
  if (rows.size() > kListedRows) list += "...";
  return list;
}

}  // namespace mirel
