/*
 * Keeps a plain-text widget as a mere view of text that its owner holds. ShowText stores the
 * display text in m_display and puts a copy on screen in which Shown swaps each control character
 * for one visible mark, so positions in the two texts agree. Keys, committed input, pastes, double
 * clicks and right clicks go out through Owner. If the widget's text changes in another way,
 * textChanged leads to RestoreShownText, which shows m_display again.
 */
#include "format/editor/DraloEditControl.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

#include "format/editor/FormatStringText.h"

namespace {

using namespace dralo::tokens;

QTextCharFormat PlainFormat(const QFont& font) {
  QTextCharFormat format;
  format.setFont(font);
  format.setFontWeight(QFont::Normal);
  format.setForeground(QBrush());
  return format;
}

}  // namespace

CDraloEditControl::CDraloEditControl(Owner& owner) : m_owner(owner) {
  // The widget's own undo could bring back text the owner no longer holds.
  setUndoRedoEnabled(false);
  setAcceptDrops(false);
  setTabChangesFocus(false);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  viewport()->setAcceptDrops(false);
  connect(this, &QPlainTextEdit::textChanged, this, [this] { RestoreShownText(); });
}

void CDraloEditControl::RestoreShownText() {
  QString shown = m_display;
  for (QChar& c : shown) c = Shown(c);
  if (toPlainText() == shown) return;
  // The foreign change may have made the text longer: with five characters in m_display, a caret
  // at 7 goes back to 5.
  const int caret = std::min(textCursor().position(), static_cast<int>(m_display.size()));
  ShowText(m_display, caret, caret);
}

void CDraloEditControl::dragEnterEvent(QDragEnterEvent* event) { event->ignore(); }

void CDraloEditControl::dropEvent(QDropEvent* event) { event->ignore(); }

QChar CDraloEditControl::Shown(QChar c) {
  switch (c.unicode()) {
    case kTokenStart: return QChar(0x00AB);
    case kTokenEnd: return QChar(0x00BB);
    case kTab: return QChar(0x00AC);
    case kSpace: return QChar(0x00B7);
    default: return c;
  }
}

void CDraloEditControl::ShowText(const QString& text, int anchor, int position) {
  m_display = text;
  QString shown = text;
  for (QChar& c : shown) c = Shown(c);
  // Holds until the method ends, since setPlainText would otherwise emit textChanged and call
  // RestoreShownText in the middle of the work.
  const QSignalBlocker quiet(this);
  const bool modified = document()->isModified();
  setPlainText(shown);

  QTextCursor cursor(document());
  const QTextCharFormat plain = PlainFormat(font());
  QTextCharFormat name = plain;
  name.setFontWeight(QFont::Bold);
  name.setForeground(Qt::black);
  QTextCharFormat mark = plain;
  QFont markFont = font();
  markFont.setPointSize(8);
  mark.setFont(markFont);
  mark.setForeground(QColor(0, 128, 0));
  cursor.select(QTextCursor::Document);
  cursor.setCharFormat(plain);
  for (int n = 1, start = 0, end = 0; FindToken(text, n, start, end); ++n) {
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.setCharFormat(name);
  }
  // Runs after the token names, so that a mark inside a token's range ends up small and green
  // instead of bold. The range test relies on the four control characters having consecutive
  // codes.
  for (int i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c < kTokenStart || c > kSpace) continue;
    cursor.setPosition(i);
    cursor.setPosition(i + 1, QTextCursor::KeepAnchor);
    cursor.setCharFormat(mark);
  }
  QTextCursor selection(document());
  // Offsets outside the text are pulled in: with four characters, -1 becomes 0 and 9 becomes 4.
  selection.setPosition(std::clamp(anchor, 0, static_cast<int>(text.size())));
  selection.setPosition(std::clamp(position, 0, static_cast<int>(text.size())), QTextCursor::KeepAnchor);
  setTextCursor(selection);
  document()->setModified(modified);
}

void CDraloEditControl::keyPressEvent(QKeyEvent* event) {
  if (m_owner.OnKeyDown(*event)) return;
  // What the owner leaves may only move the caret, select or copy: no key of the
  // control's own may change the text behind the owner's back.
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      QPlainTextEdit::keyPressEvent(event);
      return;
    default:
      break;
  }
  if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll))
    QPlainTextEdit::keyPressEvent(event);
  else
    event->accept();
}

void CDraloEditControl::inputMethodEvent(QInputMethodEvent* event) {
  // Composed text arrives as typed characters once the input method commits it.
  for (QChar c : event->commitString()) m_owner.OnChar(c.unicode());
  event->accept();
}

bool CDraloEditControl::canInsertFromMimeData(const QMimeData* source) const { return source->hasText(); }

void CDraloEditControl::insertFromMimeData(const QMimeData*) { m_owner.OnEditPaste(); }

QMimeData* CDraloEditControl::createMimeDataFromSelection() const {
  // Copies the selected display text with its marks turned back into white space.
  const QTextCursor cursor = textCursor();
  // Selection offsets can index m_display directly because each character is shown as exactly one.
  // Token start and end characters stay in the copy unchanged.
  QString text = m_display.mid(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart());
  text.replace(QChar(kTab), QLatin1Char('\t'));
  text.replace(QChar(kSpace), QLatin1Char(' '));
  auto* data = new QMimeData;
  data->setText(text);
  return data;
}

void CDraloEditControl::mouseDoubleClickEvent(QMouseEvent* event) {
  // No word selection: only a token reacts.
  const QTextCursor at = cursorForPosition(event->position().toPoint());
  // OnDoubleClick carries no position, so the caret has to be at the clicked place before the
  // owner is called.
  QTextCursor caret = textCursor();
  caret.setPosition(at.position());
  setTextCursor(caret);
  m_owner.OnDoubleClick();
  event->accept();
}

void CDraloEditControl::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The base class does not see this press, so caret and selection are still as they were when
    // the owner is called.
    m_owner.OnRightButton(event->globalPosition().toPoint());
    event->accept();
    return;
  }
  // A press inside the selection would start dragging it: start a new selection instead.
  if (textCursor().hasSelection()) {
    QTextCursor caret = textCursor();
    caret.clearSelection();
    setTextCursor(caret);
  }
  QPlainTextEdit::mousePressEvent(event);
}

// Keeps the widget's standard menu, with its own editing commands, from opening; the right button
// is already served in mousePressEvent.
void CDraloEditControl::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }
