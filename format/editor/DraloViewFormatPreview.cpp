/*
 * Prints the sample text of the export preview window, page by page. A print job runs in order:
 * OnPreparePrinting splits the text into rows and pages, OnPrepareDC decides for each page whether
 * printing goes on and notes the page number, and OnPrint draws header, rows and footer. The
 * layout and the page number are the state carried between those steps. The rows are offsets into
 * the window text, so that text must stay unchanged until the job is done.
 */
#include "format/editor/DraloViewFormatPreview.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <cmath>

#include "format/editor/DraloTexts.h"
#include "platform/process/Clock.h"
#include "platform/text/qt/QtText.h"
#include "platform/ui/Document.h"
#include "platform/ui/Printing.h"

namespace {

// Twips are 1/1440 inch, so at 600 dpi the scale is 600 / 1440 and the left margin of 720 twips
// lands at 300 device pixels.
constexpr double kTwipsPerInch = 1440.0;

// The clock's count is taken as milliseconds since 1970 UTC and shown in local time.
QString PrintTime() {
  const auto now = platform::process::clock().now();
  const auto msecs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const QDateTime time = QDateTime::fromMSecsSinceEpoch(msecs);
  // Day and month names in English, as the C run-time's "%A, %B %d, %Y / %H:%M:%S" gave them.
  return QLocale::c().toString(time, QStringLiteral("dddd, MMMM dd, yyyy / HH:mm:ss"));
}

}  // namespace

CDraloViewFormatPreview::CDraloViewFormatPreview(QWidget* parent) : CDraloTextView(parent) {
  platform::ui::addPrintCommands(*this);
}

// The pixel size is given in twips, because OnPrint scales the painter so that one unit is one
// twip: 200 is 10 points.
QFont CDraloViewFormatPreview::PrintFont(bool italic) const {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPixelSize(kFontHeight);
  font.setWeight(QFont::Normal);
  font.setItalic(italic);
  return font;
}

bool CDraloViewFormatPreview::OnPreparePrinting(platform::ui::PrintInfo& info) {
  m_nCurrentPage = 0;
  const QFont font = PrintFont(false);
  const QFontMetricsF metrics = info.m_pPrinter ? QFontMetricsF(font, info.m_pPrinter) : QFontMetricsF(font);
  // A font that reports no width falls back to 0.6 of its height: 200 * 0.6 = 120, which gives
  // 11520 / 120 = 96 characters a row.
  const double advance = metrics.averageCharWidth() > 0 ? metrics.averageCharWidth() : kFontHeight * 0.6;
  const int charsPerRow = static_cast<int>(std::ceil(kPageWidth / advance));
  m_layout = dralo::PreviewPageLayout(GetWindowText(), charsPerRow);
  info.SetMaxPage(m_layout.PageCount());
  return true;
}

void CDraloViewFormatPreview::OnPrepareDC(QPainter& painter, platform::ui::PrintInfo* info) {
  if (!info) return;
  // A page number past the last page ends the job.
  info->m_bContinuePrinting = info->m_nCurPage <= m_layout.PageCount();
  m_nCurrentPage = static_cast<unsigned>(info->m_nCurPage);
}

void CDraloViewFormatPreview::OnPrint(QPainter& painter, platform::ui::PrintInfo& info) {
  const QString text = GetWindowText();
  if (text.isEmpty()) return;
  const double scale = painter.device()->logicalDpiX() / kTwipsPerInch;
  painter.scale(scale, painter.device()->logicalDpiY() / kTwipsPerInch);
  const QFont font = PrintFont(false);
  painter.setFont(font);
  PrintHeader(painter);

  // PrintHeader leaves its italic font on the painter.
  painter.setFont(font);
  const QFontMetricsF metrics(font, painter.device());
  const double lineHeight = metrics.height() + metrics.leading();
  const double advance = metrics.averageCharWidth() > 0 ? metrics.averageCharWidth() : kFontHeight * 0.6;
  double top = kTopMargin;
  for (const dralo::PreviewRow& row : m_layout.RowsOfPage(info.m_nCurPage)) {
    // Added before drawing, so the first row starts one line below the top margin.
    top += lineHeight;
    double x = kLeftMargin;
    // Each character in its own cell, so the columns line up whatever the font.
    for (int i = 0; i < row.length; ++i, x += advance)
      painter.drawText(QPointF(x, top + metrics.ascent()), QString(text[row.start + i]));
  }
  PrintFooter(painter);
}

void CDraloViewFormatPreview::PrintHeader(QPainter& painter) const {
  const QFont font = PrintFont(true);
  painter.setFont(font);
  QString title = dralo::uiText(23);
  if (title.isEmpty()) title = QStringLiteral("Preview");
  const QFontMetricsF metrics(font, painter.device());
  painter.drawText(QPointF(kHeaderPosition, kHeaderPosition + metrics.ascent()), title + PrintTime());
}

void CDraloViewFormatPreview::PrintFooter(QPainter& painter) const {
  const QFont font = PrintFont(true);
  painter.setFont(font);
  const QFontMetricsF metrics(font, painter.device());
  const double baseline = kFooterLine + metrics.ascent();
  QString document = dralo::uiText(24);
  if (GetDocument()) document += platform::text::shownFileName(GetDocument()->GetPathName());
  painter.drawText(QPointF(0, baseline), document);
  const QString page = dralo::uiText(25) + QString::number(m_nCurrentPage);
  // Right-aligned: a text 1200 wide starts at 8800 and ends at 10000.
  painter.drawText(QPointF(kPageNumberRight - metrics.horizontalAdvance(page), baseline), page);
}
