// The grid view's printout: file and date, column titles, one line per point, page numbers.
#include "coordinate-editor/program/MirelDoc.h"
#include "coordinate-editor/program/MirelTexts.h"
#include "coordinate-editor/program/MirelIds.h"
#include "coordinate-editor/program/MirelView.h"
#include "coordinate-editor/program/PrintLayout.h"
#include "platform/fs/FileFromText.h"
#include "platform/process/Clock.h"
#include "platform/text/qt/QtText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <ctime>

namespace {

constexpr int kLeft = 20;

std::string text(unsigned id) { return mirel::programText(id); }

// Columns are lined up by padding with blanks, so glyphs must share one width; the TypeWriter hint
// asks Qt for a fixed-pitch substitute where the named family is absent. Measuring and drawing
// both take the font from here, otherwise the line height would not fit the drawn text.
QFont printFont() {
  QFont font(QStringLiteral("Monospace"), 9);
  font.setStyleHint(QFont::TypeWriter);
  return font;
}

// Local date with the month's name from the current locale: 5 March 2024 gives "March,05,2024" in
// the C locale.
std::string today() {
  const std::time_t now = std::chrono::system_clock::to_time_t(platform::process::clock().now());
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[64] = {};
  std::strftime(buffer, sizeof buffer, "%B,%d,%Y", &local);
  return buffer;
}

}  // namespace

// Fills the page measures that the other printing methods read. It has to run again whenever the
// device or the number of points changes, as OnPrint places lines from these stored values without
// measuring.
void CMirelView::PrintMetrics(QPainter* painter, QPrinter& printer) {
  const QFontMetrics metrics = painter ? QFontMetrics(printFont(), painter->device()) : QFontMetrics(printFont(), &printer);
  CMirelDoc* document = GetDocument();
  m_nPointCount = document ? static_cast<int>(document->GetPoints().size()) : 0;
  m_nLineHeight = metrics.height() + metrics.leading();
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  m_nPageHeight = page.height();
  m_nPageWidth = page.width();
  m_nLinesPerPage = mirel::LinesPerPage(m_nPageHeight, m_nLineHeight);
  m_nPages = mirel::PageCount(m_nPointCount, m_nLinesPerPage);
}

// No painter exists yet at this stage, so the font is measured against the printer itself, which
// is enough to give the page range.
bool CMirelView::OnPreparePrinting(platform::ui::PrintInfo& info) {
  if (info.m_pPrinter) {
    PrintMetrics(nullptr, *info.m_pPrinter);
    info.SetMaxPage(m_nPages);
  }
  return true;
}

// Measures again with the painter that will draw, and sets the last page anew because the line
// height, and so the page count, may differ from the first estimate.
void CMirelView::OnBeginPrinting(QPainter& painter, platform::ui::PrintInfo& info) {
  if (info.m_pPrinter) PrintMetrics(&painter, *info.m_pPrinter);
  info.SetMaxPage(m_nPages);
}

// The base version runs first, so that a stop set here is not overwritten by it. A page number
// beyond m_nPages ends the print loop.
void CMirelView::OnPrepareDC(QPainter& painter, platform::ui::PrintInfo* info) {
  View::OnPrepareDC(painter, info);
  if (info && info->m_nCurPage > m_nPages) info->m_bContinuePrinting = false;
}

void CMirelView::OnPrint(QPainter& painter, platform::ui::PrintInfo& info) {
  CMirelDoc* document = GetDocument();
  if (!document) return;
  painter.setFont(printFont());
  auto line = [&](int x, int lineNumber, const std::string& gbk) {
    painter.drawText(x, lineNumber * m_nLineHeight, platform::text::fromGbk(gbk));
  };
  auto utf8Line = [&](int x, int lineNumber, const std::string& utf8) {
    painter.drawText(x, lineNumber * m_nLineHeight, QString::fromStdString(utf8));
  };
  // The file as the user reads its path: its drive form, a folder in GBK bytes beside its UTF-8
  // twin marked.
  const std::string file =
      document->GetFileName().empty() ? std::string() : platform::fs::shownPathMarked(document->GetFileName());
  utf8Line(kLeft, 1, text(mirel::IDS_PRINT_FILE) + "  " + file);
  utf8Line(kLeft, 2, text(mirel::IDS_PRINT_DATE) + "  " + today());
  // The titles must stand in the order in which PointLine writes its columns: number, Y, X, H,
  // code.
  utf8Line(kLeft, 7,
           mirel::TitleLine({text(mirel::IDS_PRINT_POINT_NUMBER), text(mirel::IDS_PRINT_Y), text(mirel::IDS_PRINT_X),
                             text(mirel::IDS_PRINT_H), text(mirel::IDS_PRINT_CODE)}));
  utf8Line(kLeft, 8, mirel::kRuleLine);
  const std::vector<mirel::PointRecord>& points = document->GetPoints();
  // Pages count from 1. With 57 lines per page, page 2 covers indices 57 to 113, cut to the number
  // of points; an empty document leaves the loop without a pass and prints the header alone.
  const int first = (info.m_nCurPage - 1) * m_nLinesPerPage;
  const int last = std::min<int>(info.m_nCurPage * m_nLinesPerPage, static_cast<int>(points.size()));
  for (int i = first; i < last; ++i)
    line(kLeft, 10 + (i - first), mirel::PointLine(points[i], document->GetFileUnit(), document->GetUnitSettings()));
  const QString pageNumber = QString::fromStdString(mirel::PageNumberLine(info.m_nCurPage));
  painter.drawText(m_nPageWidth / 2, m_nPageHeight - 2 * m_nLineHeight, pageNumber);
}
