/*
 * Models a row of text columns as two parallel lists, widths in characters and widths in pixels,
 * and turns mouse positions into character positions. Breaks are inserted, deleted or dragged by
 * moving characters between neighbouring columns. Edits pass through the lists together, since
 * every lookup assumes equal lengths. User edits are also logged as signed operations until
 * takeOperations hands them over.
 */
#include "coordinate-editor/program/ColumnRuler.h"

#include <algorithm>
#include <numeric>

namespace mirel {

// Recorded operations survive this; only the layout goes.
void ColumnRuler::clear() {
  characters_.clear();
  pixels_.clear();
}

void ColumnRuler::setSingleColumn(int characters) {
  clear();
  characters_.push_back(std::max(characters, 0));
  pixels_.push_back(pixelsOf(characters_.back()));
}

int ColumnRuler::totalCharacters() const { return std::accumulate(characters_.begin(), characters_.end(), 0); }

int ColumnRuler::totalPixels() const { return std::accumulate(pixels_.begin(), pixels_.end(), 0); }

int ColumnRuler::columnStart(int column) const {
  return std::accumulate(characters_.begin(), characters_.begin() + std::clamp(column, 0, columnCount()), 0);
}

void ColumnRuler::setCharacters(int column, int characters) {
  characters_[static_cast<std::size_t>(column)] = characters;
  pixels_[static_cast<std::size_t>(column)] = pixelsOf(characters);
}

// With one column of 10, position 4 gives columns of 4 and 6: the new one takes the left part and
// the old one shrinks. With columns 4 and 6, position 15 lies past the end and appends a column of
// 5. A position already on a break yields a column of 0 characters.
int ColumnRuler::insertBreak(int position) {
  int start = 0;
  int column = 0;
  while (column < columnCount() && start + characters_[static_cast<std::size_t>(column)] < position)
    start += characters_[static_cast<std::size_t>(column++)];
  const int width = position - start;
  characters_.insert(characters_.begin() + column, width);
  pixels_.insert(pixels_.begin() + column, pixelsOf(width));
  if (column + 1 < columnCount()) setCharacters(column + 1, characters_[static_cast<std::size_t>(column + 1)] - width);
  return column;
}

bool ColumnRuler::deleteBreak(int position) {
  int total = 0;
  for (int column = 0; column < columnCount(); ++column) {
    total += characters_[static_cast<std::size_t>(column)];
    if (total != position) continue;
    const int removed = characters_[static_cast<std::size_t>(column)];
    characters_.erase(characters_.begin() + column);
    pixels_.erase(pixels_.begin() + column);
    // Columns 4 and 6 with position 4 become a single 10. At the end of the last column there is
    // no neighbour, so its characters leave the layout.
    if (column < columnCount()) setCharacters(column, characters_[static_cast<std::size_t>(column)] + removed);
    return true;
  }
  return false;
}

int ColumnRuler::columnAt(int x) const {
  int right = 0;
  for (int column = 0; column < columnCount(); ++column) {
    right += pixels_[static_cast<std::size_t>(column)];
    if (x < right) return column;
  }
  return -1;
}

ColumnRuler::Boundary ColumnRuler::boundaryAt(int x) const {
  // Moving x left by half a character makes the click snap to the nearest boundary. With 8 pixel
  // characters and columns 4 and 6, x = 20 becomes 16 and gives offset 2, while x = 46 becomes 42,
  // falls in the second column and gives its start, 4, as a break.
  const int shifted = std::max(x - characterWidth_ / 2, 0);
  int left = 0;
  int start = 0;
  for (int column = 0; column < columnCount(); ++column) {
    const int pixels = pixels_[static_cast<std::size_t>(column)];
    const int characters = characters_[static_cast<std::size_t>(column)];
    if (left + pixels > shifted) {
      const int inside = shifted - left;
      int whole = inside / characterWidth_;
      if (inside % characterWidth_ > characterWidth_ / 2) ++whole;
      // The extra character that holds the column line counts as the column's end, not as a
      // further position.
      whole = std::min(whole, characters);
      return {start + whole, whole == 0 || whole == characters};
    }
    left += pixels;
    start += characters;
  }
  return {start, true};
}

ColumnRuler::DragEnd ColumnRuler::endDrag(int column, int newPixels, bool breakEditing) {
  if (column < 0 || column >= columnCount()) return DragEnd::Unchanged;
  const int oldPixels = pixels_[static_cast<std::size_t>(column)];
  if (newPixels == oldPixels) return DragEnd::Unchanged;
  const bool last = column == columnCount() - 1;
  if (newPixels == 0 && !last && breakEditing) {
    deleteBreak(columnStart(column + 1));
    recordDeletion(column);
    return DragEnd::BreakDeleted;
  }
  if (!last && breakEditing && newPixels > characterWidth_) {
    const int together = characters_[static_cast<std::size_t>(column)] + characters_[static_cast<std::size_t>(column + 1)];
    int characters = newPixels / characterWidth_;
    // Growing takes off the line's extra character: from 40 to 56 pixels gives 7 - 1 = 6
    // characters. Shrinking does not, so 40 to 24 gives 3.
    if (newPixels > oldPixels) --characters;
    // Both columns must keep at least one character.
    if (characters >= 1 && characters <= together - 1) {
      setCharacters(column, characters);
      setCharacters(column + 1, together - characters);
      return DragEnd::Resized;
    }
  }
  pixels_[static_cast<std::size_t>(column)] = oldPixels;
  return DragEnd::Restored;
}

bool ColumnRuler::titleNeedsToolTip(int column, const std::string& title) const {
  if (column < 0 || column >= columnCount() || title.size() <= 1) return false;
  return static_cast<int>(title.size() + 4) * characterWidth_ > pixels_[static_cast<std::size_t>(column)];
}

std::vector<int> ColumnRuler::takeOperations() {
  std::vector<int> taken;
  // The swap leaves the log empty, so each operation is handed over once, in the order made.
  taken.swap(operations_);
  return taken;
}

}  // namespace mirel
