// Pages of the container views: a splitter view with a job tree as its side bar on the left
// and a tabbed view on the right, once with the side bar open and once collapsed.

#include "Nvx/Dll/views/NvxSplitterView.h"
#include "Nvx/Dll/views/NvxTabbedView.h"
#include "Nvx/Dll/views/NvxTreeView.h"
#include "tools/nvx-gallery/Gallery.h"

#include <QTreeView>

namespace gallery {

namespace {

class GalleryJobTree : public CNvxTreeView {
  DECLARE_DYNCREATE(GalleryJobTree)

 public:
  GalleryJobTree() {
    const HTREEITEM job = InsertExpandedNode("Rilievo 2026", 0, TVI_ROOT);
    InsertEntry("stations.tesk", 0, job);
    InsertEntry("codes.cde", 0, job);
    InsertEntry("format.frt", 0, job);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    CNvxTreeView::resizeEvent(event);
    GetTreeWidget()->setGeometry(0, 0, width(), height());
  }
};
IMPLEMENT_DYNCREATE(GalleryJobTree, CNvxTreeView)

class GalleryTabs : public CNvxTabbedView {
  DECLARE_DYNCREATE(GalleryTabs)

 public:
  GalleryTabs() {
    m_declaredTabs.emplace_back(RUNTIME_CLASS(GalleryJobTree), "Points", -1, nullptr, -1, -1, nullptr, -1, -1,
                                FALSE, 0);
    m_declaredTabs.emplace_back(RUNTIME_CLASS(CNvxView), "Codes", -1, nullptr, -1, -1, nullptr, -1, -1, FALSE, 0);
  }
};
IMPLEMENT_DYNCREATE(GalleryTabs, CNvxTabbedView)

// Keeps no sizes: the gallery leaves the user's INI file alone.
class GallerySplitter : public CNvxSplitterView {
 public:
  GallerySplitter() : CNvxSplitterView(TRUE, TRUE, TRUE, 60, RUNTIME_CLASS(CNvxSplitterViewWnd)) {}
  void CreateIniFileSection(QWidget*, UINT) override {}
};

class SplitterViewPage : public Page {
 public:
  explicit SplitterViewPage(bool collapsed) : frame_(new QWidget), view_(new GallerySplitter) {
    frame_->setWindowTitle(QStringLiteral("CNvxSplitterView"));
    frame_->resize(480, 300);
    view_->SetPane(0, 0, RUNTIME_CLASS(GalleryJobTree), 0);
    view_->SetPane(0, 1, RUNTIME_CLASS(GalleryTabs), 0);
    view_->SetInitialColWidth(0, 160, FALSE);
    view_->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 480, 300), frame_.get(), 1);
    view_->OnInitialUpdate();
    if (auto* tabs = dynamic_cast<CNvxTabbedView*>(view_->GetPane(0, 1))) tabs->OnInitialUpdate();
    if (collapsed) view_->SidebarviewCollapse();
  }
  QWidget* window() override { return frame_.get(); }

 private:
  std::unique_ptr<QWidget> frame_;
  GallerySplitter* view_;
};

}  // namespace

std::unique_ptr<Page> makeSplitterViewPage() { return std::make_unique<SplitterViewPage>(false); }
std::unique_ptr<Page> makeSplitterViewCollapsedPage() { return std::make_unique<SplitterViewPage>(true); }

}  // namespace gallery
