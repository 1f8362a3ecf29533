/*
 * Holds the wizard's decisions as functions on plain strings and column lists, without access to
 * its pages. Lines are split and padded for the preview, separator strings are turned into check
 * box choices and back, and column lists are fitted to what the preview shows. The list functions
 * change the caller's vector in place, and column order is the link between list and preview. Two
 * last checks read the assigned codes to choose the menu mode and to allow the next page.
 */
#include "coordinate-editor/program/UserAsciiWizardRules.h"

#include "maker/txq002/UserAsciiLines.h"

#include <algorithm>

namespace mirel {
namespace {

using UserAsciiFile::_COLUMN;

// A code packs two values: 0x20005 is field 5 in group 2.
int fieldOf(const _COLUMN& column) { return column.code & 0xFFFF; }
int groupOf(const _COLUMN& column) { return (column.code >> 16) & 0xFFFF; }

// Counts group 0 entries only, so the same field number in another group does not satisfy
// NextAllowed.
bool assigned(const std::vector<_COLUMN>& columns, int field) {
  return std::any_of(columns.begin(), columns.end(),
                     [&](const _COLUMN& column) { return groupOf(column) == 0 && fieldOf(column) == field; });
}

constexpr std::size_t kLinesPerStep = 1024;

}  // namespace

// Splits in two passes, because padding needs the final widths. "a,bbb" and "cccc,d" give widths 4
// and 3, then "a   bbb" and "ccccd  ", with no gap between columns.
SplitPreview SplitForPreview(const std::vector<std::string>& lines, const std::string& separators, bool merge,
                             const std::function<bool(std::size_t, std::size_t)>& going) {
  SplitPreview preview;
  const std::size_t steps = 2 * lines.size();
  // Asks going at multiples of 1024, counted across both passes: 3000 lines make 6000 steps and
  // six calls, the first at 0. A false answer empties the result and sets stopped.
  const auto stop = [&](std::size_t done) {
    if (done % kLinesPerStep != 0 || going(done, steps)) return false;
    preview = SplitPreview{};
    preview.stopped = true;
    return true;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (stop(i)) return preview;
    const std::vector<std::string> fields = UserAsciiFile::SplitFields(lines[i], separators, merge);
    if (preview.widths.size() < fields.size()) preview.widths.resize(fields.size(), 0);
    for (std::size_t k = 0; k < fields.size(); ++k)
      preview.widths[k] = std::max(preview.widths[k], static_cast<int>(fields[k].size()));
  }
  preview.texts.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (stop(lines.size() + i)) return preview;
    const std::vector<std::string> fields = UserAsciiFile::SplitFields(lines[i], separators, merge);
    std::string text;
    for (std::size_t k = 0; k < preview.widths.size(); ++k) {
      const std::size_t length = k < fields.size() ? fields[k].size() : 0;
      if (k < fields.size()) text += fields[k];
      // Cannot go below zero, as the first pass made each width at least as large as its longest
      // field.
      text.append(static_cast<std::size_t>(preview.widths[k]) - length, ' ');
    }
    preview.texts.push_back(std::move(text));
  }
  return preview;
}

SeparatorChoice ChoiceOfSeparators(const std::string& separators) {
  SeparatorChoice choice;
  for (std::size_t i = 0; i < separators.size(); ++i) {
    switch (separators[i]) {
      case '\t': choice.tab = true; break;
      case ',': choice.comma = true; break;
      case ';': choice.semicolon = true; break;
      case ' ': choice.blank = true; break;
      // The first other character takes the whole rest with it: ";|," gives semicolon and the
      // other text "|,".
      default: choice.other = separators.substr(i); return choice;
    }
  }
  return choice;
}

std::string SeparatorsOfChoice(const SeparatorChoice& choice) {
  std::string separators;
  if (choice.tab) separators += '\t';
  if (choice.comma) separators += ',';
  if (choice.blank) separators += ' ';
  if (choice.semicolon) separators += ';';
  // The other text must come last, or ChoiceOfSeparators would take the separators behind it as
  // part of it.
  return separators + choice.other;
}

// An equal count keeps the assigned fields. A different one discards them all.
void MatchSeparatedColumns(std::vector<_COLUMN>& columns, int previewColumns) {
  if (static_cast<int>(columns.size()) == previewColumns) return;
  columns.clear();
  for (int i = 0; i < previewColumns; ++i) columns.push_back({UserAsciiFile::kFieldNone, i, 0});
}

void DropColumnsBeyond(std::vector<_COLUMN>& columns, int longestLine) {
  // Cuts from the first column that ends beyond the line, including those after it. An end equal
  // to the length stays.
  const auto beyond = std::find_if(columns.begin(), columns.end(),
                                   [&](const _COLUMN& column) { return column.start + column.width > longestLine; });
  columns.erase(beyond, columns.end());
}

std::vector<int> FixedBreaks(const std::vector<_COLUMN>& columns) {
  std::vector<int> breaks;
  // The last column's end is no break: widths 10, 20 and 30 give breaks at 10 and 30.
  for (std::size_t i = 0; i + 1 < columns.size(); ++i) breaks.push_back(columns[i].start + columns[i].width);
  return breaks;
}

void ApplyFixedLayout(std::vector<_COLUMN>& columns, const std::vector<int>& operations,
                      const std::vector<int>& characterWidths) {
  if (columns.empty()) columns.push_back({});
  // Replayed in order, since each index refers to the list left by the operation before. 1 inserts
  // at index 1, and -3 removes index 2.
  for (const int operation : operations) {
    if (operation >= 0) {
      const auto at = static_cast<std::size_t>(std::min<int>(operation, static_cast<int>(columns.size())));
      columns.insert(columns.begin() + static_cast<std::ptrdiff_t>(at), _COLUMN{});
    } else if (static_cast<std::size_t>(-operation - 1) < columns.size()) {
      columns.erase(columns.begin() + (-operation - 1));
    }
  }
  // The preview's columns are what the user sees: the list follows them.
  columns.resize(characterWidths.size());
  // Starts are running sums: widths 10, 5, 20 give 0, 10, 15.
  int start = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    columns[i].start = start;
    columns[i].width = characterWidths[i];
    start += characterWidths[i];
  }
}

bool HoldsOtherData(const std::vector<_COLUMN>& columns) {
  return std::any_of(columns.begin(), columns.end(), [](const _COLUMN& column) {
    const int field = fieldOf(column);
    return (field >= 42 && field <= 45) || (field >= 48 && field <= 51) || (field >= 54 && field <= 61);
  });
}

// X and Y together suffice, with or without H, and so does H alone. X with H but no Y does not.
bool NextAllowed(const std::vector<_COLUMN>& columns) {
  const bool x = assigned(columns, UserAsciiFile::kFieldX);
  const bool y = assigned(columns, UserAsciiFile::kFieldY);
  const bool h = assigned(columns, UserAsciiFile::kFieldH);
  return (x && y) || (h && !x && !y);
}

}  // namespace mirel
