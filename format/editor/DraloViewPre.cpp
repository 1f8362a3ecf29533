#include "format/editor/DraloViewPre.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>

#include "platform/ui/Printing.h"

CDraloViewPre::CDraloViewPre(QWidget* parent) : CDraloTextView(parent) { platform::ui::addPrintCommands(*this); }

bool CDraloViewPre::OnPreparePrinting(platform::ui::PrintInfo& info) {
  m_pPrintDocument.reset(TextControl().document()->clone());
  // The pane shows plain text in its own layout; on paper the text is laid out anew on
  // the printer's pages with the pane's font.
  m_pPrintDocument->setDocumentLayout(nullptr);
  m_pPrintDocument->setDefaultFont(TextControl().font());
  if (info.m_pPrinter) {
    m_pPrintDocument->documentLayout()->setPaintDevice(info.m_pPrinter);
    const QRect page = info.m_pPrinter->pageLayout().paintRectPixels(info.m_pPrinter->resolution());
    m_pPrintDocument->setPageSize(page.size());
  }
  info.SetMaxPage(m_pPrintDocument->isEmpty() ? 0 : m_pPrintDocument->pageCount());
  return true;
}

void CDraloViewPre::OnPrepareDC(QPainter&, platform::ui::PrintInfo* info) {
  if (info) info->m_bContinuePrinting = m_pPrintDocument && info->m_nCurPage <= info->GetMaxPage();
}

void CDraloViewPre::OnPrint(QPainter& painter, platform::ui::PrintInfo& info) {
  if (!m_pPrintDocument) return;
  const QSizeF page = m_pPrintDocument->pageSize();
  const double top = (info.m_nCurPage - 1) * page.height();
  painter.translate(0, -top);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = QRectF(0, top, page.width(), page.height());
  painter.setClipRect(context.clip);
  m_pPrintDocument->documentLayout()->draw(&painter, context);
}

void CDraloViewPre::OnEndPrinting(QPainter&, platform::ui::PrintInfo&) { m_pPrintDocument.reset(); }
