// The sheet's clipboard: tab-separated cells, each row ended by CR LF.

#include "platform/grid/CellValidators.h"
#include "platform/grid/SheetModel.h"
#include "platform/grid/SheetPaste.h"
#include "platform/grid/SpreadSheet.h"
#include "platform/text/Numbers.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/BackgroundWork.h"
#include "platform/ui/FrameworkTexts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

void CSpreadSheet::copyToClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

QString CSpreadSheet::clipboardText() { return QGuiApplication::clipboard()->text(); }

// Gives the rectangle around all selected ranges, or the current cell when nothing is selected.
// Ranges over columns 1-2 and 4-5 give 1-5, so the cells between them are included.
CSpreadSheet::Block CSpreadSheet::clipboardArea() const {
  const auto ranges = selectedRanges();
  if (ranges.isEmpty()) {
    // With neither a selection nor a current cell a default Block is returned; pasteText takes a
    // first column below 1 as nowhere to paste.
    if (currentRow() < 0 || currentColumn() < 0) return {};
    return {currentColumn() + 1L, currentColumn() + 1L, currentRow() + 1L, currentRow() + 1L};
  }
  // Starts inside out, so the first range sets all four sides: in a sheet of 5 columns col begins
  // at 6 and col2 at 0.
  Block area{columnCount() + 1L, 0, rowCount() + 1L, 0};
  for (const auto& range : ranges) {
    area.col = std::min<long>(area.col, range.leftColumn() + 1L);
    area.col2 = std::max<long>(area.col2, range.rightColumn() + 1L);
    area.row = std::min<long>(area.row, range.topRow() + 1L);
    area.row2 = std::max<long>(area.row2, range.bottomRow() + 1L);
  }
  return area;
}

QString CSpreadSheet::copyText(const Block& area) const {
  QString text;
  for (long r = area.row; r <= area.row2; ++r) {
    for (long c = area.col; c <= area.col2; ++c) {
      // The tab depends on the column and not on the text, so empty cells keep their place in the
      // row.
      if (c > area.col) text += '\t';
      text += cellText(c, r);
    }
    text += QStringLiteral("\r\n");
  }
  return text;
}

void CSpreadSheet::clearText(const Block& area) {
  // Cells that are locked or already empty are passed over, and Change goes out just for those
  // really written.
  for (long r = area.row; r <= area.row2; ++r)
    for (long c = area.col; c <= area.col2; ++c)
      if (isEditable(c, r) && model_->hasText(c, r) && writeCell(c, r, QString())) emit Change(c, r);
}

// Turns outside text into what the cell would store. No value means the cell refuses it, while an
// empty value is accepted and clears the cell. With a maximum of 100 and two decimals, "7" gives
// "7.00" and "150" is refused. A text cell limited to 3 bytes keeps one of two Chinese characters,
// since both take 4.
std::optional<QString> CSpreadSheet::typedValue(long col, long row, const QString& text) const {
  if (!isEditable(col, row)) return std::nullopt;
  const auto& f = *FormatAt(col, row);
  QString value = text;
  if (f.type == platform::grid::TypeFloat || f.type == platform::grid::TypeInteger) {
    if (!value.trimmed().isEmpty()) {
      const auto number = platform::text::parseDouble(value.trimmed().toStdString());
      const double low = f.type == platform::grid::TypeFloat ? f.floatMin : f.intMin;
      const double high = f.type == platform::grid::TypeFloat ? f.floatMax : f.intMax;
      if (!number || *number < low || *number > high) return std::nullopt;
      value = platform::grid::numberText(*number, f.type == platform::grid::TypeFloat ? f.decimals : 0);
    } else {
      value.clear();
    }
  } else if (f.type == platform::grid::TypeText && f.editLen >= 0) {
    // Cut at a whole character within the cell's bytes.
    while (platform::text::toGbk(value).size() > static_cast<std::size_t>(f.editLen)) value.chop(1);
  }
  return value;
}

bool CSpreadSheet::writeAsTyped(long col, long row, const QString& text) {
  const std::optional<QString> value = typedValue(col, row, text);
  // False covers both a refused text and one the cell already shows, so true means that the cell
  // was written.
  if (!value || *value == cellText(col, row)) return false;
  return writeCell(col, row, *value);
}

bool CSpreadSheet::PasteClipboard() { return pasteText(clipboardText()); }

// Works in two phases: the text is first compared with the sheet and the changes are gathered,
// then they are written. A cancelled paste returns false with no cell touched; having nothing to
// paste counts as success.
bool CSpreadSheet::pasteText(const QString& text) {
  const Block area = clipboardArea();
  if (area.col < 1 || text.isEmpty()) return true;
  const platform::grid::PasteArea target{area.col, area.row, columnCount(), rowCount()};
  platform::grid::PastedCells pasted;
  // The same reading step serves both the direct and the background way; it fills pasted and
  // changes no cell.
  const auto read = [&](const platform::grid::PasteProgress& progress) {
    pasted = platform::grid::changedCells(text, target, progress,
                          [this](long col, long row, const QString& cell) -> std::optional<QString> {
                            std::optional<QString> value = typedValue(col, row, cell);
                            // An unchanged cell is reported like a refused one, so it is neither
                            // written nor announced.
                            if (value && *value == cellText(col, row)) return std::nullopt;
                            return value;
                          });
  };
  // The sheet is only read meanwhile: the user's input waits, and the window's thread only
  // serves its timers and painting.
  if (text.size() < platform::grid::kPasteOnWorkerFrom) {
    // The callback's result means "go on"; a short text is read in place and cannot be cancelled.
    read([](std::size_t, std::size_t) { return true; });
  } else if (!platform::ui::runInBackground(
                 this, window() != nullptr ? window()->windowTitle() : QString(),
                 QString::fromStdString(platform::ui::texts::pasting()),
                 QString::fromStdString(platform::ui::texts::cancel()), [&](platform::ui::WorkProgress& progress) {
                   read([&progress](std::size_t done, std::size_t total) {
                     progress.setTotal(total);
                     progress.setDone(done);
                     // Passes the user's cancel on to the reading, which is asked to stop by
                     // false.
                     return !progress.stopRequested();
                   });
                 })) {
    return false;
  }
  // Checked before the first write, or a stopped reading could leave half a paste in the sheet.
  if (pasted.stopped) return false;
  // Each cell names its piece of the shared values string by offset and length. Writing happens
  // here, after any background work has ended.
  for (const platform::grid::PastedCell& cell : pasted.cells)
    if (writeCell(cell.col, cell.row, pasted.values.mid(cell.offset, cell.length))) emit Change(cell.col, cell.row);
  return true;
}
