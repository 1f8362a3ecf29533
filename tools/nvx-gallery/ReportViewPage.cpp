// The report view: surveyed points of a .tesk file as real items, sorted by code and then
// by height descending, the "Remark" column hidden, two points selected, one checked,
// one disabled. "--rows N" sets the number of points (50 without it).

#include "Nvx/Dll/views/NvxReportView.h"
#include "tools/nvx-gallery/Gallery.h"

#include <cstdio>
#include <string>

namespace gallery {

namespace {

// Indexed by point number modulo 4, so neighbouring points differ in code.
const char* const kCodes[] = {"MAST", "BAUM", "GRENZ", "HAUS"};

// A point that stores just its number and works out each cell when asked, which keeps large row
// counts cheap.
class PointItem : public CNvxReportViewItem {
 public:
  PointItem(CNvxReportView* view, int number) : CNvxReportViewItem(view), number_(number) {}
  // Point 7 gives P000007, HAUS, 4500131.991, 5600303.581 and 414.590. For "Remark", column 5, it
  // returns FALSE and leaves text untouched.
  BOOL OnGetItemText(UINT, UINT column, CString& text) override {
    char buffer[64];
    switch (column) {
      case 0: std::snprintf(buffer, sizeof buffer, "P%06d", number_); break;
      case 1: std::snprintf(buffer, sizeof buffer, "%s", kCodes[number_ % 4]); break;
      case 2: std::snprintf(buffer, sizeof buffer, "%.3f", 4500120.0 + number_ * 1.713); break;
      case 3: std::snprintf(buffer, sizeof buffer, "%.3f", 5600310.0 - number_ * 0.917); break;
      case 4: std::snprintf(buffer, sizeof buffer, "%.3f", Height()); break;
      default: return FALSE;
    }
    text = buffer;
    return TRUE;
  }
  int OnCompareItem(const CNvxReportViewItem* other, UINT column) const override {
    // The cast relies on the view holding nothing but PointItems, which is all this page adds.
    const auto* o = static_cast<const PointItem*>(other);
    if (column == 1) return Compare(kCodes[number_ % 4], kCodes[o->number_ % 4]);
    if (column == 4) return Compare(Height(), o->Height());
    return Compare(number_, o->number_);
  }

 private:
  // Runs from 412.00 to 421.99 and wraps: point 27 has 421.99, point 28 has 412.36. This scatters
  // the heights, so sorting by them visibly reorders the points.
  double Height() const { return 412.0 + (number_ * 37 % 1000) / 100.0; }
  int number_;
};

class ReportViewPage : public Page {
 public:
  ReportViewPage() : view_(new CNvxReportView) {
    view_->SerializeColWidthAndHidden(FALSE);
    view_->SerializeColOrder(FALSE);
    view_->SerializeSortState(FALSE);
    view_->resize(520, 260);
    view_->Create("CNvxReportView", WS_CHILD | WS_VISIBLE, RECT{0, 0, 520, 260}, nullptr, 1);
    view_->setWindowTitle(QStringLiteral("CNvxReportView"));
    view_->ShowCheckboxes(TRUE);
    view_->ShowGridlines(TRUE);
    view_->StaticHeader(TRUE, "stations.tesk", 0);
    view_->OnInitialUpdate();
    // Turned on ahead of the DisableRealItem call further down.
    view_->DisableRealItemsEnabled(TRUE);
    const std::vector<CString> labels{"Point", "Code", "Easting", "Northing", "Height", "Remark"};
    const std::vector<UINT> alignments{0, 0, 1, 1, 1, 0};
    const std::vector<UINT> widths{90, 60, 110, 110, 80, 80};
    const std::vector<int> hidden{0, 0, 0, 0, 0, 1};
    view_->AddRealCols(labels, &alignments, &widths, &hidden);
    // Read while the page is being built, so takeRowsOption() must have run by then.
    const int rows = requestedRows(50);
    for (int i = 0; i < rows; ++i) view_->AddRealItem(new PointItem(view_.get(), i));
    view_->DisplayRealItems(FALSE);
    // Code ascending, then height descending within a code. From here on rows are addressed by
    // screen position, which has a meaning only after the sort; ScreenItemToReal turns it into the
    // item's own index.
    view_->SortList(std::vector<CNvxReportView::SORT_STATE_REALCOL>{{1, TRUE}, {4, FALSE}});
    view_->SetRealItemSelection(std::vector<UINT>{view_->ScreenItemToReal(1), view_->ScreenItemToReal(2)}, FALSE);
    // With 50 points the BAUM group leads with 25, 49, 21, 45 and 17, so P000025 is checked,
    // P000049 and P000021 are selected, and P000017 is disabled.
    view_->CheckRealItem(view_->ScreenItemToReal(0), TRUE, FALSE);
    view_->DisableRealItem(view_->ScreenItemToReal(4), TRUE, FALSE);
    view_->FocusRealItem(view_->ScreenItemToReal(2), TRUE);
  }
  QWidget* window() override { return view_.get(); }

 private:
  std::unique_ptr<CNvxReportView> view_;
};

}  // namespace

std::unique_ptr<Page> makeReportViewPage() { return std::make_unique<ReportViewPage>(); }

}  // namespace gallery
