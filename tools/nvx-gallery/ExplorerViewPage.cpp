// The explorer view: a job tree on the left whose "Punti" node shows the job's points in a
// report view on the right, the points being the node's rows in the tree; once with the side
// bar open and once collapsed.

#include "Nvx/Dll/views/NvxExplorerSwitchedView.h"
#include "Nvx/Dll/views/NvxExplorerTreeView.h"
#include "Nvx/Dll/views/NvxExplorerView.h"
#include "Nvx/Dll/views/NvxReportView.h"
#include "tools/nvx-gallery/Gallery.h"

#include <QTreeView>

#include <cstdio>
#include <vector>

namespace gallery {

namespace {

// Indexed by number % 4, so the array length and that divisor must change together.
const char* const kPointCodes[] = {"MAST", "BAUM", "GRENZ", "HAUS"};

// A row that stores just its number and works out its texts when asked. Point 3 gives "P0003",
// "HAUS" (3 % 4 = 3), 4500120 + 5.139 = "4500125.139" and 5600310 - 2.751 = "5600307.249".
class ExplorerPoint : public CNvxReportViewItem {
 public:
  ExplorerPoint(CNvxReportView* view, int number) : CNvxReportViewItem(view), number_(number) {}
  BOOL OnGetItemText(UINT, UINT column, CString& text) override {
    char buffer[64];
    // The column numbers follow the order of the labels passed to AddRealCols in ExplorerViewPage;
    // moving a column means changing both places.
    switch (column) {
      case 0: std::snprintf(buffer, sizeof buffer, "P%04d", number_); break;
      case 1: std::snprintf(buffer, sizeof buffer, "%s", kPointCodes[number_ % 4]); break;
      case 2: std::snprintf(buffer, sizeof buffer, "%.3f", 4500120.0 + number_ * 1.713); break;
      case 3: std::snprintf(buffer, sizeof buffer, "%.3f", 5600310.0 - number_ * 0.917); break;
      // An unknown column is refused and the caller's text is left as it was.
      default: return FALSE;
    }
    text = buffer;
    return TRUE;
  }
  // The main text is that of column 0, so a point goes by the same name, such as "P0003", wherever
  // the main text is used.
  BOOL OnGetMainItemText(UINT, CString& text) override { return OnGetItemText(0, 0, text); }

 private:
  int number_;
};

// Keeps no column settings: the gallery leaves the user's INI file alone.
class GalleryPointsView : public CNvxReportView {
  // The class is handed over as a RUNTIME_CLASS and created from it, which needs this macro pair
  // and a constructor without arguments; the same holds for the switched view and the tree below.
  DECLARE_DYNCREATE(GalleryPointsView)

 public:
  GalleryPointsView() {
    SerializeColWidthAndHidden(FALSE);
    SerializeColOrder(FALSE);
    SerializeSortState(FALSE);
  }
};
IMPLEMENT_DYNCREATE(GalleryPointsView, CNvxReportView)

class GalleryExplorerSwitched : public CNvxExplorerSwitchedView {
  DECLARE_DYNCREATE(GalleryExplorerSwitched)

 public:
  GalleryExplorerSwitched() { AddView(RUNTIME_CLASS(GalleryPointsView), FALSE); }
};
IMPLEMENT_DYNCREATE(GalleryExplorerSwitched, CNvxExplorerSwitchedView)

class GalleryExplorerTree : public CNvxExplorerTreeView {
  DECLARE_DYNCREATE(GalleryExplorerTree)

 protected:
  // The base class lays out first, then the tree widget is stretched over the whole view; in the
  // reverse order the base could undo the stretching.
  void resizeEvent(QResizeEvent* event) override {
    CNvxExplorerTreeView::resizeEvent(event);
    GetTreeWidget()->setGeometry(0, 0, width(), height());
  }
};
IMPLEMENT_DYNCREATE(GalleryExplorerTree, CNvxExplorerTreeView)

// Keeps no sizes either.
class GalleryExplorer : public CNvxExplorerView {
 public:
  GalleryExplorer()
      : CNvxExplorerView(RUNTIME_CLASS(GalleryExplorerTree), RUNTIME_CLASS(GalleryExplorerSwitched), 35, TRUE, 60) {}
  void CreateIniFileSection(QWidget*, UINT) override {}
};

// Builds the explorer from the outside in: the frame and its views, then the columns and points of
// the report view, then the tree nodes, one of which is linked to that report view.
class ExplorerViewPage : public Page {
 public:
  explicit ExplorerViewPage(bool collapsed) : frame_(new QWidget), view_(new GalleryExplorer) {
    frame_->setWindowTitle(QStringLiteral("CNvxExplorerView"));
    frame_->resize(560, 300);
    view_->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 560, 300), frame_.get(), 1);
    view_->OnInitialUpdate();
    CNvxExplorerTreeView* tree = view_->GetTreeView();
    auto* points = dynamic_cast<CNvxReportView*>(view_->GetSwitchedView()->GetView(1));
    // Without the tree or the report view the page stays unfilled, and the collapse at the end is
    // skipped too.
    if (!tree || !points) return;
    points->OnInitialUpdate();
    // The three vectors run in parallel, one entry per column: "Easting" is entry 2, with
    // alignment 1 and width 90.
    const std::vector<CString> labels{"Point", "Code", "Easting", "Northing"};
    const std::vector<UINT> alignments{0, 0, 1, 1};
    const std::vector<UINT> widths{60, 60, 90, 90};
    points->AddRealCols(labels, &alignments, &widths);
    // Numbers start at 1, so the twelve rows are P0001 to P0012. They are added first and
    // displayed by one call after the loop.
    for (int i = 1; i <= 12; ++i) points->AddRealItem(new ExplorerPoint(points, i));
    points->DisplayRealItems(FALSE);

    using Item = CNvxExplorerTreeViewItem;
    // The job node goes in first, because the other nodes need both the item job and its handle
    // hJob as their parent.
    auto* job = new Item(tree, nullptr, "Rilievo 2026", 1);
    const HTREEITEM hJob = tree->InsertExpandedNode(job, FALSE, nullptr, TVI_LAST, 0);
    // Unlike the file nodes, this one is given the report view, which ties "Punti" to the points
    // already added above.
    auto* pointsNode = new Item(tree, job, points, "Punti", 2, TRUE, FALSE);
    const HTREEITEM hPoints = tree->InsertExpandedNode(pointsNode, FALSE, hJob, TVI_LAST, 0);
    tree->InsertEntry(new Item(tree, job, "codes.cde", 3), FALSE, hJob, TVI_LAST, 0);
    tree->InsertEntry(new Item(tree, job, "format.frt", 3), FALSE, hJob, TVI_LAST, 0);
    // Selecting the node comes after all insertions, and the row is selected and focused after
    // that, with the same index 2 for both.
    tree->SelectItem(hPoints);
    points->SetRealItemSelection(2, FALSE);
    points->FocusRealItem(2, TRUE);
    // Collapsing comes last, so both variants of the page go through the same building steps and
    // differ in the side bar alone.
    if (collapsed) view_->SidebarviewCollapse();
  }
  QWidget* window() override { return frame_.get(); }

 private:
  std::unique_ptr<QWidget> frame_;
  // A plain pointer that the page does not delete; frame_ is passed as the view's parent in
  // Create.
  GalleryExplorer* view_;
};

}  // namespace

std::unique_ptr<Page> makeExplorerViewPage() { return std::make_unique<ExplorerViewPage>(false); }
std::unique_ptr<Page> makeExplorerViewCollapsedPage() { return std::make_unique<ExplorerViewPage>(true); }

}  // namespace gallery
