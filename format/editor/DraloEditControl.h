#pragma once
// The text control of the format-string editor. It shows the editor's display text with
// the token and white-space bytes drawn as marks, lets the user move the caret and select,
// and hands every keystroke, typed text, paste and drop to its owner, which changes the
// text itself: nothing the control does on its own can split a token.

#include <QPlainTextEdit>

class QKeyEvent;

class CDraloEditControl : public QPlainTextEdit {
  Q_OBJECT

 public:
  class Owner {
   public:
    virtual ~Owner() = default;
    // true when the owner took the key.
    virtual bool OnKeyDown(QKeyEvent& event) = 0;
    virtual void OnChar(char16_t c) = 0;
    virtual void OnEditPaste() = 0;
    virtual void OnDoubleClick() = 0;
    virtual void OnRightButton(const QPoint& screenPoint) = 0;
  };

  explicit CDraloEditControl(Owner& owner);

  // The shown character of a display character (marks for 0x01 to 0x04).
  static QChar Shown(QChar c);
  // Shows text (display form) with plain text, bold token names and green marks, and
  // puts the selection at anchor..position.
  void ShowText(const QString& text, int anchor, int position);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  QMimeData* createMimeDataFromSelection() const override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Text is never dragged out of or dropped into the control: a move would take text away
  // behind the owner's back.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Puts the owner's text back when anything else changed the control's.
  void RestoreShownText();

  Owner& m_owner;
  QString m_display;
};
