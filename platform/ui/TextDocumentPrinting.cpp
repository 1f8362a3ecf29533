/*
 * Prints a text document by laying out a clone for the printer as one tall column and painting a
 * page-high slice of it per sheet, while PrintJob decides whether to begin, go on and how it
 * ended.
 */
#include "platform/ui/TextDocumentPrinting.h"

#include "platform/ui/PrintJob.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>
#include <memory>

namespace platform::ui {

PrintResult printTextDocument(const QTextDocument& document, QPrinter& printer, bool preview,
                              PrintStatusDialog* status) {
  PrintJob job(printer, status, preview ? PrintJob::Kind::Preview : PrintJob::Kind::Print);
  QPainter painter;
  if (!job.begin(painter)) return job.result();
  // Laid out anew on the printer (fonts and pictures at its resolution), the page's size.
  const std::unique_ptr<QTextDocument> pages(document.clone());
  // Set before the page size and page count, since both line breaks and page breaks depend on the
  // device's font metrics.
  pages->documentLayout()->setPaintDevice(painter.device());
  const QSizeF page = printer.pageLayout().paintRectPixels(printer.resolution()).size();
  pages->setPageSize(page);
  int first = 1;
  int last = pages->pageCount();
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = std::max(first, printer.fromPage());
    last = std::min(last, printer.toPage());
  }
  for (int number = first; number <= last; ++number) {
    if (!job.goOn(number) || !job.startPage(number)) break;
    // With pages 1000 high, page 3 shows 2000 to 3000, so the painter moves up by 2000.
    const QRectF shown(QPointF(0, (number - 1) * page.height()), page);
    painter.save();
    painter.translate(0, -shown.top());
    painter.setClipRect(shown);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = shown;
    context.palette.setColor(QPalette::Text, Qt::black);
    pages->documentLayout()->draw(&painter, context);
    painter.restore();
  }
  return job.finish(painter);
}

}  // namespace platform::ui
