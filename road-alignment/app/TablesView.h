#pragma once
// A view of Halvo that prints what it shows as tables (TablePages.h): File Print, print
// directly and print preview.

#include "platform/ui/View.h"
#include "road-alignment/app/TablePages.h"

#include <functional>
#include <memory>
#include <vector>

namespace halvo {

class TablesView : public platform::ui::View {
  Q_OBJECT

 public:
  explicit TablesView(QWidget* parent = nullptr);
  ~TablesView() override;

  bool OnPreparePrinting(platform::ui::PrintInfo& info) override;
  void OnPrint(QPainter& painter, platform::ui::PrintInfo& info) override;
  void OnEndPrinting(QPainter& painter, platform::ui::PrintInfo& info) override;

 protected:
  // The tables as the view shows them now, asking goOn every TablePages::kRowsPerAsk rows
  // and ending early once it answers false.
  virtual std::vector<PrintedTable> printedTables(const std::function<bool()>& goOn) const = 0;

 private:
  std::unique_ptr<TablePages> pages_;
};

}  // namespace halvo
