#include "maker/ivra015/IvraFields.h"

#include <algorithm>
#include <iterator>

namespace ivra {
namespace {

struct Entry {
  int recordType;
  Field field;
};

using K = FieldKind;

// One row per field of each record the suite exchanges. Numbers that two records share
// mean the same thing in both (28 a code, 19 a date, 41 and 42 a point's sequence and
// number), so a block line reads alike wherever it stands.
constexpr Entry kDictionary[] = {
    // 5 header: version, producer, field separator, record end
    {5, {1, 0, 4, K::Float}},
    {5, {2, 4, 61, K::Text}},
    {5, {3, 65, 1, K::Char}},
    {5, {4, 66, 1, K::Char}},
    // 6 units
    {6, {15, 12, 4, K::Int32}},
    // 8 point database: name, date
    {8, {5, 0, 122, K::Text}},
    {8, {19, 122, 14, K::Date}},
    // 17 layer
    {17, {23, 0, 2, K::Int16}},
    {17, {24, 2, 31, K::Text}},
    // 19 choice-list item
    {19, {26, 0, 2, K::Int16}},
    {19, {27, 2, 30, K::Text}},
    // 20 code-list header
    {20, {20, 0, 31, K::Text}},
    {20, {8, 31, 31, K::Text}},
    {20, {19, 92, 14, K::Date}},
    {20, {204, 106, 2, K::Int16}},
    // 21 code
    {21, {209, 0, 2, K::Int16}},
    {21, {28, 2, 9, K::Text}},
    {21, {29, 11, 31, K::Text}},
    {21, {30, 42, 4, K::Int32}},
    {21, {23, 46, 2, K::Int16}},
    {21, {187, 48, 2, K::Int16}},
    // 22 attribute
    {22, {31, 0, 31, K::Text}},
    {22, {32, 31, 4, K::Int32}},
    {22, {207, 35, 4, K::Int32}},
    {22, {209, 39, 2, K::Int16}},
    {22, {28, 41, 9, K::Text}},
    {22, {26, 50, 2, K::Int16}},
    {22, {33, 52, 8, K::Double}},
    {22, {34, 60, 16, K::Range}},
    {22, {35, 76, 1, K::Int8}},
    {22, {36, 77, 41, K::Text}},
    {22, {208, 118, 4, K::Int32}},
    {22, {210, 122, 4, K::Int32}},
    // 34 point
    {34, {41, 0, 4, K::Int32}},
    {34, {42, 4, 17, K::Text}},
    {34, {40, 24, 4, K::Int32}},
    {34, {45, 28, 8, K::Double}},
    {34, {46, 36, 8, K::Double}},
    {34, {47, 44, 8, K::Double}},
    {34, {28, 104, 16, K::Text}},
    {34, {43, 192, 2, K::Int16}},
    {34, {44, 194, 1, K::Int8}},
    // 36 point information
    {36, {41, 0, 4, K::Int32}},
    {36, {42, 4, 17, K::Text}},
    {36, {31, 21, 35, K::Text}},
    {36, {99, 56, 41, K::Text}},
};

struct BlockRow {
  int block;
  int record;
};

constexpr BlockRow kBlocks[] = {
    {1, 5},   {2, 6},   {3, 7},   {4, 8},   {9, 16},  {10, 17}, {11, 18}, {12, 19}, {13, 20},
    {14, 21}, {15, 22}, {23, 33}, {24, 34}, {25, 35}, {26, 36}, {27, 37}, {28, 38}, {29, 39},
    {30, 40}, {31, 41}, {32, 42}, {43, 44}, {45, 50}, {46, 51}, {47, 52}, {48, 53}, {49, 54},
    {55, 56}, {58, 59}, {60, 62}, {61, 63}, {64, 77}, {65, 78}, {66, 79}, {67, 80}, {71, 84},
    {72, 85}, {73, 86}, {74, 87}, {75, 88}, {76, 89},
};

struct SizeRow {
  int record;
  std::size_t size;
};

constexpr SizeRow kSizes[] = {{5, 67},  {6, 48},  {8, 624}, {17, 33},  {19, 33},
                              {20, 108}, {21, 50}, {22, 126}, {34, 195}, {36, 97}};

}  // namespace

std::optional<Field> findField(int recordType, int number) {
  for (const Entry& e : kDictionary)
    if (e.recordType == recordType && e.field.number == number) return e.field;
  return std::nullopt;
}

std::optional<int> recordTypeOfBlock(int blockType) {
  for (const BlockRow& row : kBlocks)
    if (row.block == blockType) return row.record;
  return std::nullopt;
}

std::size_t recordSize(int recordType) {
  for (const SizeRow& row : kSizes)
    if (row.record == recordType) return row.size;
  return 0;
}

}  // namespace ivra
