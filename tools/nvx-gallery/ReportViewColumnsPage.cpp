// The report views' column chooser "Colonne" over a report view of surveyed points: the
// "Code" column dragged behind "Easting", "Remark" hidden, the "Height" row selected.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/views/NvxReportViewColumnsDlg.h"
#include "tools/nvx-gallery/Gallery.h"

#include <memory>
#include <vector>

namespace gallery {

namespace {

class ReportViewColumnsPage : public Page {
 public:
  ReportViewColumnsPage() : view_(new CNvxReportView) {
    // Switched off before the window is created, so that the layout comes from the values below.
    view_->SerializeColWidthAndHidden(FALSE);
    view_->SerializeColOrder(FALSE);
    view_->SerializeSortState(FALSE);
    view_->Create("CNvxReportView", WS_CHILD | WS_VISIBLE, RECT{0, 0, 520, 260}, nullptr, 1);
    view_->OnInitialUpdate();
    // The three vectors run in parallel: entry n describes column n, and the 1 in hidden belongs
    // to "Remark".
    const std::vector<CString> labels{"Point", "Code", "Easting", "Northing", "Height", "Remark"};
    const std::vector<UINT> widths{90, 60, 110, 110, 80, 80};
    const std::vector<int> hidden{0, 0, 0, 0, 0, 1};
    view_->AddRealCols(labels, nullptr, &widths, &hidden);
    view_->DisplayRealItems(FALSE);
    // Moves column 1, "Code", to position 2, giving Point, Easting, Code, Northing, Height. This
    // comes before the dialog is created, so the dialog meets the changed order.
    view_->GetListCtrl().SetColumnOrder(1, 2);
    dialog_ = std::make_unique<CNvxReportViewColumnsDlg>(nullptr, view_.get(), CNvxReportView::ColumnsDlgStyleNormal);
    // The unique_ptr owns the dialog; if it also deleted itself on closing, it would be freed
    // twice.
    dialog_->AutoDelete(FALSE);
    dialog_->Create(NvxGetNvxResourceHandle(), nullptr);
    // Row 4 is "Height", counted from 0 as in labels.
    if (CNvxReportViewColumnsDlgReport* list = dialog_->ColumnList()) list->SetRealItemSelection(4, TRUE);
  }
  ~ReportViewColumnsPage() override { dialog_.reset(); }
  QWidget* window() override { return dialog_.get(); }

 private:
  // Must outlive dialog_, which was given a plain pointer to it.
  std::unique_ptr<CNvxReportView> view_;
  std::unique_ptr<CNvxReportViewColumnsDlg> dialog_;
};

}  // namespace

std::unique_ptr<Page> makeReportViewColumnsPage() { return std::make_unique<ReportViewColumnsPage>(); }

}  // namespace gallery
