#pragma once
// The export preview window's view: the sample export text, read-only, and its printout
// in pages of 50 rows with a header (title and time) and a footer (document and page).
// Positions are in twips from the top left of the printable area.

#include <QFont>

#include "format/editor/DraloTextView.h"
#include "format/editor/PreviewPageLayout.h"

class CDraloViewFormatPreview : public CDraloTextView {
  Q_OBJECT

 public:
  static constexpr int kLeftMargin = 720;
  static constexpr int kTopMargin = 1440;
  static constexpr int kPageWidth = 11520;
  static constexpr int kFooterLine = 14400;
  static constexpr int kPageNumberRight = 10000;
  static constexpr int kHeaderPosition = 10;
  static constexpr int kFontHeight = 200;

  explicit CDraloViewFormatPreview(QWidget* parent = nullptr);

  bool OnPreparePrinting(platform::ui::PrintInfo& info) override;
  void OnPrepareDC(QPainter& painter, platform::ui::PrintInfo* info) override;
  void OnPrint(QPainter& painter, platform::ui::PrintInfo& info) override;
  int PageCount() const { return m_layout.PageCount(); }

 private:
  QFont PrintFont(bool italic) const;
  void PrintHeader(QPainter& painter) const;
  void PrintFooter(QPainter& painter) const;

  dralo::PreviewPageLayout m_layout;
  unsigned m_nCurrentPage = 0;
};
