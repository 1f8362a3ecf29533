#pragma once
// A paste's text as the cells it changes: lines as pastedLines reads them, cells parted by tabs, from the target's first cell on, within
// the sheet's columns and rows. Each cell's text goes through the caller's valueOf: the
// text the cell would take, or none where the cell refuses it or already holds it. No
// window is touched, so it runs on a worker as well.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform::grid {

// A paste of at least this many characters is read off the window's thread.
inline constexpr qsizetype kPasteOnWorkerFrom = 64 * 1024;

// The first cell pasted into, and the sheet's columns and rows.
struct PasteArea {
  long col = 1;
  long row = 1;
  long cols = 0;
  long rows = 0;
};

// A cell to change, its new text at offset in PastedCells::values (a pasted line has 32-bit
// rows and columns as the sheet's view does; a cell costs 16 bytes besides its text).
struct PastedCell {
  std::int32_t col = 0;
  std::int32_t row = 0;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
};

struct PastedCells {
  std::vector<PastedCell> cells;
  QString values;         // the new texts one after the other
  bool stopped = false;   // progress asked to stop: no cell is to change
};

// The lines of a pasted text, each ended by CR LF, LF (as Linux programs end them) or a lone
// CR; the text's last line end starts no further line, and an empty text has none.
std::vector<QStringView> pastedLines(QStringView text);

// progress(lines read, lines in all), asked every so many lines: false stops the reading.
using PasteProgress = std::function<bool(std::size_t, std::size_t)>;
using PasteValue = std::function<std::optional<QString>(long col, long row, const QString& text)>;

PastedCells changedCells(const QString& text, const PasteArea& area, const PasteProgress& progress,
                         const PasteValue& valueOf);

}  // namespace platform::grid
