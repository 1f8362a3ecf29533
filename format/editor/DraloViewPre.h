#pragma once
// The live sample pane of an edit window: what the format makes of the string being
// edited, set by the editor pane. It prints its text as the text control lays it out,
// page after page.

#include <QTextDocument>
#include <memory>

#include "format/editor/DraloTextView.h"

class CDraloViewPre : public CDraloTextView {
 public:
  explicit CDraloViewPre(QWidget* parent = nullptr);
  void SetText(const QString& text) { SetWindowText(text); }

  bool OnPreparePrinting(platform::ui::PrintInfo& info) override;
  void OnPrepareDC(QPainter& painter, platform::ui::PrintInfo* info) override;
  void OnPrint(QPainter& painter, platform::ui::PrintInfo& info) override;
  void OnEndPrinting(QPainter& painter, platform::ui::PrintInfo& info) override;

 private:
  // The pane's text laid out on the printer's pages for the running print job.
  std::unique_ptr<QTextDocument> m_pPrintDocument;
};
