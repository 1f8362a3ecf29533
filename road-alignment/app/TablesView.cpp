#include "road-alignment/app/TablesView.h"

#include "platform/ui/PrintInfo.h"
#include "platform/ui/Printing.h"

#include <QPrinter>

namespace halvo {

TablesView::TablesView(QWidget* parent) : View(parent) { platform::ui::addPrintCommands(*this); }

TablesView::~TablesView() = default;

bool TablesView::OnPreparePrinting(platform::ui::PrintInfo& info) {
  QRect area = info.m_pPrinter->pageLayout().paintRectPixels(info.m_pPrinter->resolution());
  area.moveTo(0, 0);
  std::vector<PrintedTable> tables = printedTables(info.m_goOnPreparing);
  // The user may have stopped the tables' copy: then nothing is laid out or printed.
  if (!info.m_goOnPreparing()) return false;
  pages_ = std::make_unique<TablePages>(std::move(tables), info.m_pPrinter, area, info.m_goOnPreparing);
  // A layout the user stopped has no pages.
  if (pages_->pageCount() == 0) {
    pages_.reset();
    return false;
  }
  info.SetMaxPage(pages_->pageCount());
  return true;
}

void TablesView::OnPrint(QPainter& painter, platform::ui::PrintInfo& info) {
  if (pages_) pages_->draw(painter, info.m_nCurPage);
}

void TablesView::OnEndPrinting(QPainter&, platform::ui::PrintInfo&) { pages_.reset(); }

}  // namespace halvo
