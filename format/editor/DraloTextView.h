#pragma once
// A read-only text pane in the editor's fixed-pitch font, without word wrap (long lines
// scroll sideways). Its whole text is set from outside.

#include "platform/ui/View.h"

class QPlainTextEdit;

class CDraloTextView : public platform::ui::View {
  Q_OBJECT

 public:
  explicit CDraloTextView(QWidget* parent = nullptr);
  // A pane over a text control of the caller's (made without parent; the pane takes it).
  CDraloTextView(QWidget* parent, QPlainTextEdit* control);

  void SetWindowText(const QString& text);
  QString GetWindowText() const;
  QPlainTextEdit& TextControl() const { return *m_pText; }

 protected:
  // The fixed-pitch font the panes show their text in.
  static QFont CharacterFormat();

 private:
  QPlainTextEdit* m_pText;
};
