// The list view: check boxes, grid lines and a caption line over a list of points sorted by
// their code and number, two rows selected, one disabled; and a list in the icon style.

#include "Nvx/Dll/views/NvxListView.h"
#include "tools/nvx-gallery/Gallery.h"

#include <algorithm>
#include <string>

namespace gallery {

namespace {

class ListViewPage : public Page {
 public:
  ListViewPage() : view_(new CNvxListView) {
    view_->resize(420, 240);
    view_->Create("CNvxListView", WS_CHILD | WS_VISIBLE, RECT{0, 0, 420, 240}, nullptr, 1);
    view_->setWindowTitle(QStringLiteral("CNvxListView"));
    view_->ShowCheckboxes(TRUE);
    view_->ShowGridlines(TRUE);
    view_->StaticHeader(TRUE, "stations.tesk", 0);
    CNvxListViewListCtrl& list = view_->GetListCtrl();
    list.InsertColumn(0, "Point", LVCFMT_LEFT, 90);
    list.InsertColumn(1, "Code", LVCFMT_LEFT, 70);
    list.InsertColumn(2, "Easting", 1, 110);
    list.InsertColumn(3, "Northing", 1, 110);
    for (UINT row = 0; row < 8; ++row) {
      view_->InsertItem(row, "P" + std::to_string(100 + row * 7 % 11), 0, static_cast<UINT>(-1));
      view_->SetItem(row, 1, row % 3 ? "MAST" : "BAUM", 0);
      view_->SetItem(row, 2, std::to_string(4500120 + row * 13) + ".215", 0);
      view_->SetItem(row, 3, std::to_string(5600310 - row * 5) + ".482", 0);
    }
    view_->OnInitialUpdate();
    view_->SortList({{1, TRUE}, {0, FALSE}});
    view_->CheckItems({0, 2, 3}, TRUE, FALSE);
    view_->SetItemDisabled(5, TRUE);
    view_->SetItemSelection(std::vector<UINT>{2, 3}, FALSE);
    view_->FocusItem(3, TRUE);
  }
  QWidget* window() override { return view_.get(); }

 private:
  std::unique_ptr<CNvxListView> view_;
};

// The same kind of list in the icon style: the built-in item pictures, two icons selected,
// one disabled, the focus framed.
class ListViewIconsPage : public Page {
 public:
  ListViewIconsPage() : view_(new CNvxListView) {
    view_->resize(420, 240);
    view_->Create("CNvxListView", WS_CHILD | WS_VISIBLE, RECT{0, 0, 420, 240}, nullptr, 1);
    view_->setWindowTitle(QStringLiteral("CNvxListView icons"));
    view_->SetItemImages(nullptr, 0);
    CNvxListViewListCtrl& list = view_->GetListCtrl();
    list.InsertColumn(0, "Point", LVCFMT_LEFT, 90);
    for (UINT row = 0; row < 14; ++row)
      view_->InsertItem(row, "P" + std::to_string(100 + row), row % std::max(view_->GetItemImageCount(), 1u), static_cast<UINT>(-1));
    view_->OnInitialUpdate();
    view_->SetViewType(LVS_ICON);
    view_->SetItemDisabled(5, TRUE);
    view_->SetItemSelection(std::vector<UINT>{2, 3}, FALSE);
    view_->FocusItem(3, TRUE);
  }
  QWidget* window() override { return view_.get(); }

 private:
  std::unique_ptr<CNvxListView> view_;
};

}  // namespace

std::unique_ptr<Page> makeListViewPage() { return std::make_unique<ListViewPage>(); }
std::unique_ptr<Page> makeListViewIconsPage() { return std::make_unique<ListViewIconsPage>(); }

}  // namespace gallery
