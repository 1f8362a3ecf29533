// Vexa: a file of the PC pane shown in the viewer with a double click, named in the viewer's
// caption. Vexa speaks English.

#include "tests/what-the-user-reads/ShownTextRow.h"

#include "data-exchange/application/program/VexaView.h"
#include "data-exchange/application/viewer/Viewer.h"
#include "platform/fs/DriveMap.h"
#include "platform/ui/Document.h"

#include <QApplication>
#include <QTreeWidget>

#include <fstream>
#include <memory>

namespace userreads {
namespace {

// The pane as the main frame hosts it; its desktop opens nothing, so every file shows in the
// program's own viewer.
class PaneView : public CVEXAView {
 public:
  using CVEXAView::CVEXAView;

 protected:
  bool OpenWithDesktop(const std::string&) override { return false; }
};

// The node of the file, every folder on its way opened as the user opens it, found by the
// names' bytes below the drive's node.
QTreeWidgetItem* nodeOf(CDriveViewEx& view, const std::string& drivePath) {
  QTreeWidgetItem* node = nullptr;
  for (int i = 0; i < view.Tree()->topLevelItemCount(); ++i)
    if (view.NodeName(view.Tree()->topLevelItem(i)) == drivePath.substr(0, 3)) node = view.Tree()->topLevelItem(i);
  for (std::size_t start = 3; node != nullptr && start < drivePath.size();) {
    const std::size_t end = std::min(drivePath.find('\\', start), drivePath.size());
    view.ExpandItem(node, 2);
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < node->childCount() && found == nullptr; ++i)
      if (view.NodeName(node->child(i)) == drivePath.substr(start, end - start)) found = node->child(i);
    node = found;
    start = end + 1;
  }
  return node;
}

std::string viewerCaption(const std::string& file, const std::string&) {
  std::ofstream(file, std::ios::binary) << "11+0000000000000021\r\n";
  // The document goes before its pane, as the main frame's does.
  auto pane = std::make_unique<PaneView>(DV_FIXED | DV_FILES);
  platform::ui::Document document;
  document.AddView(pane.get());
  pane->OnInitialUpdate();
  pane->resize(600, 400);
  pane->show();
  QApplication::processEvents();
  std::string caption = "no node for the file";
  if (QTreeWidgetItem* node = nodeOf(*pane, platform::fs::nativeToDrive(file))) {
    pane->Tree()->setCurrentItem(node);
    pane->OnLButtonDblClk();
    caption = "no viewer";
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* viewer = qobject_cast<CViewer*>(widget); viewer != nullptr && viewer->isVisible()) {
        caption = viewer->windowTitle().toStdString();
        viewer->close();
      }
  }
  return caption;
}

}  // namespace

std::vector<Row> rowsUnderTest() {
  return {Row{.program = "Vexa",
              .place = "the viewer's caption of a PC file opened with a double click",
              .language = Language::English,
              .fileName = "job.tesk",
              .run = viewerCaption}};
}

}  // namespace userreads
