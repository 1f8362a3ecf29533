// The list view's "Find" dialog, modeless over a list of points: a whole-word search for a
// code in all columns, the check buttons shown since the list has check boxes.

#include "Nvx/Dll/views/NvxListView.h"
#include "Nvx/Dll/views/NvxListViewFindDialog.h"
#include "tools/nvx-gallery/Gallery.h"

#include <QCheckBox>
#include <QLineEdit>

#include <string>

namespace gallery {

namespace {

class ListViewFindPage : public Page {
 public:
  ListViewFindPage() : view_(new CNvxListView) {
    view_->ShowCheckboxes(TRUE);
    view_->Create("CNvxListView", WS_CHILD | WS_VISIBLE, RECT{0, 0, 420, 240}, nullptr, 1);
    CNvxListViewListCtrl& list = view_->GetListCtrl();
    list.InsertColumn(0, "Point", LVCFMT_LEFT, 90);
    list.InsertColumn(1, "Code", LVCFMT_LEFT, 70);
    for (UINT row = 0; row < 6; ++row) {
      view_->InsertItem(row, "P" + std::to_string(200 + row), 0, static_cast<UINT>(-1));
      view_->SetItem(row, 1, row % 2 ? "MAST 2" : "BAUM", 0);
    }
    view_->OnInitialUpdate();
    view_->ShowFindDialog(static_cast<UINT>(-1));
    // The dialog starts from the stored criteria; the page types its own search.
    CNvxListViewFindDialog* dialog = view_->GetFind()->FindDialog();
    if (auto* edit = qobject_cast<QLineEdit*>(dialog->GetDlgItem(CNvxListViewFindDialog::IDC_SEARCH)))
      edit->setText(QStringLiteral("MAST"));
    if (auto* word = qobject_cast<QCheckBox*>(dialog->GetDlgItem(CNvxListViewFindDialog::IDC_MATCH_WORD)))
      word->click();
    dialog->ColumnCombo().SetLong(CNvxListViewFindDialog::kAllColumns);
  }
  QWidget* window() override { return view_->GetFind()->FindDialog(); }

 private:
  std::unique_ptr<CNvxListView> view_;
};

}  // namespace

std::unique_ptr<Page> makeListViewFindPage() { return std::make_unique<ListViewFindPage>(); }

}  // namespace gallery
