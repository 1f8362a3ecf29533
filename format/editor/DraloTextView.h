#pragma once
// A read-only text pane in the editor's fixed-pitch font, without word wrap (long lines
// scroll sideways). Its whole text is set from outside. Printed, it puts its text on the
// printer's pages as the text control lays it out, page after page; the panes that print
// give themselves the print commands (platform/ui addPrintCommands).

#include "platform/ui/View.h"

#include <QTextDocument>
#include <memory>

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

  bool OnPreparePrinting(platform::ui::PrintInfo& info) override;
  void OnPrepareDC(QPainter& painter, platform::ui::PrintInfo* info) override;
  void OnPrint(QPainter& painter, platform::ui::PrintInfo& info) override;
  void OnEndPrinting(QPainter& painter, platform::ui::PrintInfo& info) override;

 protected:
  // The fixed-pitch font the panes show their text in.
  static QFont CharacterFormat();

 private:
  QPlainTextEdit* m_pText;
  // The pane's text laid out on the printer's pages for the running print job.
  std::unique_ptr<QTextDocument> m_pPrintDocument;
};
