#pragma once
// The import wizard's rules on the template, without windows: the preview of lines split at
// separators, the separator set and the check boxes, the column list after page 2 (separated and fixed), the breaks of a fixed
// template, which codes belong to other data, and when Next is allowed on page 3.

#include "maker/txq002/UserAsciiTemplate.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace mirel {

// The preview of lines split at separators: each column as wide as its widest field, each
// line's fields padded to their columns' widths.
struct SplitPreview {
  std::vector<int> widths;
  std::vector<std::string> texts;
  bool stopped = false;  // going asked to stop: nothing else is set
};
// going(lines done, lines in all), asked every so many lines: false stops. Two passes over
// the lines (the widths, then the texts), nothing kept per field.
SplitPreview SplitForPreview(const std::vector<std::string>& lines, const std::string& separators, bool merge,
                             const std::function<bool(std::size_t, std::size_t)>& going);

struct SeparatorChoice {
  bool tab = false;
  bool comma = false;
  bool blank = false;
  bool semicolon = false;
  std::string other;  // the first other character and all behind it
  friend bool operator==(const SeparatorChoice&, const SeparatorChoice&) = default;
};

// The stored separators as the check boxes show them.
SeparatorChoice ChoiceOfSeparators(const std::string& separators);
// The set in the order tab, comma, blank, semicolon, then the Other text.
std::string SeparatorsOfChoice(const SeparatorChoice& choice);

// Leaving page 2 separated: a list of another length than the preview's columns is
// rebuilt with one unassigned entry per column.
void MatchSeparatedColumns(std::vector<UserAsciiFile::_COLUMN>& columns, int previewColumns);

// Page 2 fixed, on creation: entries ending beyond the longest data line are dropped, from
// the first such entry to the end.
void DropColumnsBeyond(std::vector<UserAsciiFile::_COLUMN>& columns, int longestLine);
// The breaks of a fixed template: start + width of every entry but the last.
std::vector<int> FixedBreaks(const std::vector<UserAsciiFile::_COLUMN>& columns);
// Leaving page 2 fixed: the recorded break operations applied in order (an insertion at i
// inserts an unassigned entry at i, a deletion at i removes entry i), then the starts and
// widths taken from the preview's columns; the list ends with one entry per column.
void ApplyFixedLayout(std::vector<UserAsciiFile::_COLUMN>& columns, const std::vector<int>& operations,
                      const std::vector<int>& characterWidths);

// Whether the list holds codes of other data (42 to 45, 48 to 51, 54 to 61).
bool HoldsOtherData(const std::vector<UserAsciiFile::_COLUMN>& columns);
// Next on page 3: X and Y assigned (with or without H), or H alone.
bool NextAllowed(const std::vector<UserAsciiFile::_COLUMN>& columns);

}  // namespace mirel
