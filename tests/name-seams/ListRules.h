#pragma once
// The house rules of big lists, read over a file's structure rather than line by line:
// - `rows-in-a-loop`: a row inserted or removed, a row count set or the row headings
//   relabelled inside a loop (a grid's AddRow, RemoveLastRow, RemoveRowAt, InsertRows,
//   RemoveRows, SetMaxRows, its insert and delete actions; Qt's insertRow, removeRow,
//   setRowCount, insertRows, removeRows, setVerticalHeaderLabels, setVerticalHeaderItem),
//   unless a bulk update of the grid (`BulkUpdate`) is held in a block around the loop: each
//   would make the view lay out all its rows again. A function or lambda of the file whose
//   body changes rows (itself or through another such) counts as a row change where it is
//   called, and a lambda handed to an algorithm that calls it per item (for_each, generate,
//   transform) is a loop's body;
// - `selected-one-by-one`: selected items deleted, taken or removed one by one (qDeleteAll of
//   the selected items; a loop over a selection that deletes, takes or removes): each
//   removal lays the list out again; platform/ui's removeSelectedRows removes them as ranges.

#include "tests/name-seams/NameSeamRules.h"

#include <string_view>
#include <vector>

namespace nameseams {

// The findings of these rules in a file's code (comments and literals blanked, lines kept).
std::vector<Finding> listFindingsOf(std::string_view file, std::string_view code, std::string_view source);

}  // namespace nameseams
