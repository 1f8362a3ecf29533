#pragma once
// The two alignment tables as the program keeps them: rows of cell texts (GBK bytes, exactly
// as typed or read, never reformatted) and their line form in `.ipt` and `.hln` files.

#include <string>
#include <string_view>
#include <vector>

namespace halvo {

enum class TableKind {
  IntersectionPoints,  // `.ipt`: chainage, X, Y, deflection, radius, L1, L2
  MainPoints           // `.hln`: chainage, element type, radius, X, Y
};

// Cells 1 .. n of a row (the row number of column 0 is not kept here).
using RowCells = std::vector<std::string>;

std::size_t fieldCount(TableKind kind);  // 7 or 5

// Element types of a main point: code "0" .. "3" in `.hln` files, their names in the table.
inline constexpr int kElementTypeCount = 4;
std::string elementTypeName(int code);        // "直线", "圆曲线", "缓和曲线", "终点" (GBK)
std::string elementTypeNameForCode(std::string_view code);  // "错误" for anything else
std::string elementTypeCodeForName(std::string_view name);  // the name itself when unknown

// Whether cell i of a row (0 = chainage) holds a number: every cell but the element type.
bool holdsNumber(TableKind kind, std::size_t cell);
// The one rule for a number cell, of the reader and of the entry fields alike: empty, or one
// finite number (blanks around it allowed, but no line feed: the cell is part of one line).
bool isNumberCell(std::string_view cell);

// A file line split into cells; false when its comma count is not fieldCount - 1, or when a
// cell that holds a number is no number cell: a line of another file that happens to hold the
// commas is no row. The element type code of a `.hln` line comes back as its name.
bool parseTableLine(TableKind kind, std::string_view line, RowCells& cells);
// The line of a row as written to its file, without the line end: every cell, commas
// between them, the type name back as its code; a row of empty cells is an empty line.
std::string formatTableLine(TableKind kind, const RowCells& cells);

}  // namespace halvo
