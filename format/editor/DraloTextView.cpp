#include "format/editor/DraloTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QVBoxLayout>

CDraloTextView::CDraloTextView(QWidget* parent) : CDraloTextView(parent, new QPlainTextEdit) {
  m_pText->setReadOnly(true);
}

CDraloTextView::CDraloTextView(QWidget* parent, QPlainTextEdit* control) : View(parent), m_pText(control) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_pText);
  m_pText->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_pText->setFont(CharacterFormat());
  m_pText->setUndoRedoEnabled(false);
}

QFont CDraloTextView::CharacterFormat() {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setPointSize(10);
  return font;
}

void CDraloTextView::SetWindowText(const QString& text) {
  m_pText->setPlainText(text);
  m_pText->document()->setModified(false);
}

QString CDraloTextView::GetWindowText() const { return m_pText->toPlainText(); }

bool CDraloTextView::OnPreparePrinting(platform::ui::PrintInfo& info) {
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

void CDraloTextView::OnPrepareDC(QPainter&, platform::ui::PrintInfo* info) {
  if (info) info->m_bContinuePrinting = m_pPrintDocument && info->m_nCurPage <= info->GetMaxPage();
}

void CDraloTextView::OnPrint(QPainter& painter, platform::ui::PrintInfo& info) {
  if (!m_pPrintDocument) return;
  const QSizeF page = m_pPrintDocument->pageSize();
  const double top = (info.m_nCurPage - 1) * page.height();
  painter.translate(0, -top);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = QRectF(0, top, page.width(), page.height());
  painter.setClipRect(context.clip);
  m_pPrintDocument->documentLayout()->draw(&painter, context);
}

void CDraloTextView::OnEndPrinting(QPainter&, platform::ui::PrintInfo&) { m_pPrintDocument.reset(); }
