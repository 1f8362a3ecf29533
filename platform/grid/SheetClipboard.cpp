// The sheet's clipboard: tab-separated cells, each row ended by CR LF.

#include "platform/grid/CellValidators.h"
#include "platform/grid/SheetModel.h"
#include "platform/grid/SpreadSheet.h"
#include "platform/text/Numbers.h"
#include "platform/text/qt/QtText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

void CSpreadSheet::copyToClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

QString CSpreadSheet::clipboardText() { return QGuiApplication::clipboard()->text(); }

CSpreadSheet::Block CSpreadSheet::clipboardArea() const {
  const auto ranges = selectedRanges();
  if (ranges.isEmpty()) {
    if (currentRow() < 0 || currentColumn() < 0) return {};
    return {currentColumn() + 1L, currentColumn() + 1L, currentRow() + 1L, currentRow() + 1L};
  }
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
      if (c > area.col) text += '\t';
      text += cellText(c, r);
    }
    text += QStringLiteral("\r\n");
  }
  return text;
}

void CSpreadSheet::clearText(const Block& area) {
  for (long r = area.row; r <= area.row2; ++r)
    for (long c = area.col; c <= area.col2; ++c)
      if (isEditable(c, r) && model_->hasText(c, r) && writeCell(c, r, QString())) emit Change(c, r);
}

bool CSpreadSheet::writeAsTyped(long col, long row, const QString& text) {
  if (!isEditable(col, row)) return false;
  const auto& f = *FormatAt(col, row);
  QString value = text;
  if (f.type == platform::grid::TypeFloat || f.type == platform::grid::TypeInteger) {
    if (!value.trimmed().isEmpty()) {
      const auto number = platform::text::parseDouble(value.trimmed().toStdString());
      const double low = f.type == platform::grid::TypeFloat ? f.floatMin : f.intMin;
      const double high = f.type == platform::grid::TypeFloat ? f.floatMax : f.intMax;
      if (!number || *number < low || *number > high) return false;
      value = platform::grid::numberText(*number, f.type == platform::grid::TypeFloat ? f.decimals : 0);
    } else {
      value.clear();
    }
  } else if (f.type == platform::grid::TypeText && f.editLen >= 0) {
    // Cut at a whole character within the cell's bytes.
    while (platform::text::toGbk(value).size() > static_cast<std::size_t>(f.editLen)) value.chop(1);
  }
  if (value == cellText(col, row)) return false;
  return writeCell(col, row, value);
}

void CSpreadSheet::pasteText(const QString& text) {
  const Block area = clipboardArea();
  if (area.col < 1 || text.isEmpty()) return;
  QString body = text;
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (body.endsWith('\n')) body.chop(1);
  const QStringList lines = body.split('\n');
  for (int i = 0; i < lines.size(); ++i) {
    const long row = area.row + i;
    if (row > rowCount()) break;
    const QStringList cells = lines[i].split('\t');
    for (int j = 0; j < cells.size(); ++j) {
      const long col = area.col + j;
      if (col > columnCount()) break;
      if (writeAsTyped(col, row, cells[j])) emit Change(col, row);
    }
  }
}
