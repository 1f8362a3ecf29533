// Pages of the views: a tree view with check boxes that propagate, a drive view of the
// fixed drives and a form view made from the library's reference dialog template.

#include "Nvx/Dll/NvxResource.h"
#include "Nvx/Dll/views/NvxDriveView.h"
#include "Nvx/Dll/views/NvxFormView.h"
#include "Nvx/Dll/views/NvxTreeView.h"
#include "tools/nvx-gallery/Gallery.h"

#include <QTreeView>

namespace gallery {

namespace {

class TreeViewPage : public Page {
 public:
  TreeViewPage() : view_(new CNvxTreeView) {
    view_->setWindowTitle(QStringLiteral("CNvxTreeView"));
    view_->resize(240, 220);
    view_->ShowCheckboxes(TRUE);
    view_->AutoAdjustCheckboxes(TRUE);
    // Each handle returned is the parent of the inserts after it: job holds Points and two files,
    // points the other two.
    const HTREEITEM job = view_->InsertExpandedNode("Rilievo 2026", 0, TVI_ROOT);
    const HTREEITEM points = view_->InsertExpandedNode("Points", 0, job);
    view_->InsertEntry("stations.tesk", 0, points);
    view_->InsertEntry("fixpoints.tesk", 0, points);
    view_->InsertEntry("codes.cde", 0, job);
    view_->InsertEntry("format.frt", 0, job);
    view_->SetSuppressAllNotifications(FALSE);
    // Comes after the entries and after AutoAdjustCheckboxes, so that checking Points has two
    // children below it and a parent above it to propagate to.
    view_->ToggleCheckByUser(points);
    view_->OnInitialUpdate();
    // Repeats the size given to resize above; the two must change together for the tree to fill
    // the view.
    view_->GetTreeWidget()->setGeometry(0, 0, 240, 220);
  }
  QWidget* window() override { return view_.get(); }

 private:
  std::unique_ptr<CNvxTreeView> view_;
};

class DriveViewPage : public Page {
 public:
  DriveViewPage() : view_(new CNvxDriveView(0)) {
    view_->setWindowTitle(QStringLiteral("CNvxDriveView"));
    view_->resize(260, 240);
    view_->OnInitialUpdate();
    view_->GetTreeWidget()->setGeometry(0, 0, 260, 240);
    // Opens the first root item alone; when the view lists nothing the handle is null and the step
    // is skipped.
    if (HTREEITEM first = view_->Items().GetRootItem()) view_->Expand(first, TVE_EXPAND);
  }
  QWidget* window() override { return view_.get(); }

 private:
  std::unique_ptr<CNvxDriveView> view_;
};

class FormViewPage : public Page {
 public:
  FormViewPage() : frame_(new QWidget), view_(new CNvxFormView(NvxGetNvxResourceHandle(), 26249)) {
    frame_->setWindowTitle(QStringLiteral("CNvxFormView"));
    frame_->resize(480, 400);
    // The frame goes in as the parent. The page keeps the view as a plain pointer and does not
    // delete it, while frame_ is owned and is what window() hands out. The rectangle repeats the
    // frame's 480 by 400.
    view_->Create(0, CRect(0, 0, 480, 400), frame_.get(), 1);
    view_->OnInitialUpdate();
  }
  QWidget* window() override { return frame_.get(); }

 private:
  std::unique_ptr<QWidget> frame_;
  CNvxFormView* view_;
};

}  // namespace

std::unique_ptr<Page> makeFormViewPage() { return std::make_unique<FormViewPage>(); }
std::unique_ptr<Page> makeTreeViewPage() { return std::make_unique<TreeViewPage>(); }
std::unique_ptr<Page> makeDriveViewPage() { return std::make_unique<DriveViewPage>(); }

}  // namespace gallery
