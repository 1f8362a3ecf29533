#pragma once
// The column layout of the import wizard's preview, without windows: each column's width
// in characters and in pixels ((characters + 1) x character width, the extra character
// holding the column line), breaks inserted and deleted at character positions, the end of
// a divider drag, hit tests, and the break operations the user made (an insertion as the
// column index, a deletion as -(column index) - 1) until the wizard takes them.

#include <string>
#include <vector>

namespace mirel {

class ColumnRuler {
 public:
  explicit ColumnRuler(int characterWidth = 8) : characterWidth_(characterWidth > 0 ? characterWidth : 1) {}

  void setCharacterWidth(int pixels) { characterWidth_ = pixels > 0 ? pixels : 1; }
  int characterWidth() const { return characterWidth_; }
  void clear();
  // One column of that many characters.
  void setSingleColumn(int characters);

  int columnCount() const { return static_cast<int>(characters_.size()); }
  const std::vector<int>& characterWidths() const { return characters_; }
  const std::vector<int>& pixelWidths() const { return pixels_; }
  int totalCharacters() const;
  int totalPixels() const;
  // The first character of a column.
  int columnStart(int column) const;

  // Splits the column that holds position (past the last column: appends one as wide as
  // the distance from the end); the index of the new column.
  int insertBreak(int position);
  // Merges the column ending at position into its right neighbour; false when no column
  // ends there.
  bool deleteBreak(int position);

  // The column under a client x (scroll included); -1 beyond the last column.
  int columnAt(int x) const;
  struct Boundary {
    int offset = 0;       // character position
    bool onBreak = false; // the start or the end of a column
  };
  // The character boundary nearest to a click at x (scroll included).
  Boundary boundaryAt(int x) const;

  enum class DragEnd { Unchanged, BreakDeleted, Resized, Restored };
  // A divider drag of column ended at newPixels; with break editing off every change is
  // undone. Widths change in whole characters only; a drag that would swallow the right
  // neighbour is undone.
  DragEnd endDrag(int column, int newPixels, bool breakEditing);

  // Whether a column's title needs a tool tip: longer than one character and, with four
  // blanks added, wider than the column.
  bool titleNeedsToolTip(int column, const std::string& title) const;

  void recordInsertion(int column) { operations_.push_back(column); }
  void recordDeletion(int column) { operations_.push_back(-column - 1); }
  const std::vector<int>& operations() const { return operations_; }
  std::vector<int> takeOperations();

 private:
  int pixelsOf(int characters) const { return (characters + 1) * characterWidth_; }
  void setCharacters(int column, int characters);

  int characterWidth_;
  std::vector<int> characters_;
  std::vector<int> pixels_;
  std::vector<int> operations_;
};

}  // namespace mirel
