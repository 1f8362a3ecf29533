#include "format/editor/DraloTextView.h"

#include <QPlainTextEdit>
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
