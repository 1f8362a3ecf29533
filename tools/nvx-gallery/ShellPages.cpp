// Pages of the shell browsing classes: the folder tree view with its caption header, and
// the folder drop-down shown dropped (the field, and below it a picture of its open popup),
// and the folder content view showing My Computer in details style.

#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/shell/NvxComboBoxFolder.h"
#include "Nvx/Dll/shell/NvxFolderContentView.h"
#include "Nvx/Dll/shell/NvxShellHelper.h"
#include "Nvx/Dll/shell/NvxTreeViewFolders.h"
#include "tools/nvx-gallery/Gallery.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace gallery {

namespace {

class TreeViewFoldersPage : public Page {
 public:
  TreeViewFoldersPage() : view_(new CNvxTreeViewFolders) {
    view_->setWindowTitle(QStringLiteral("CNvxTreeViewFolders"));
    view_->resize(280, 320);
    view_->ShowHeader(TRUE, "Folders", 0);
    view_->GetTreeCtrl().DisplayFolders();
    view_->GetTreeCtrl().Expand(view_->GetTreeCtrl().GetMyComputerItem(), TVE_EXPAND);
    view_->GetTreeCtrl().SelectItem(view_->GetTreeCtrl().GetMyComputerItem());
  }
  QWidget* window() override { return view_.get(); }

 private:
  std::unique_ptr<CNvxTreeViewFolders> view_;
};

class ComboBoxFolderPage : public Page {
 public:
  ComboBoxFolderPage() : frame_(new QWidget) {
    frame_->setWindowTitle(QStringLiteral("CNvxComboBoxFolder"));
    auto* layout = new QVBoxLayout(frame_.get());
    auto* combo = new CNvxComboBoxFolder(frame_.get());
    combo->setFixedSize(260, 24);
    layout->addWidget(combo);
    combo->EnsureTreeCtrlWindowCreated();
    CNvxTreeCtrlFolders* tree = combo->GetTreeCtrlFolders();
    tree->SelectItem(tree->GetMyComputerItem());
    tree->Expand(tree->GetMyComputerItem(), TVE_EXPAND);
    combo->Drop(TRUE);
    auto* popup = new QLabel(frame_.get());
    popup->setPixmap(combo->GetPopup()->grab());
    layout->addWidget(popup);
    combo->Drop(FALSE);
    frame_->resize(280, 60 + popup->pixmap().height());
  }
  QWidget* window() override { return frame_.get(); }

 private:
  std::unique_ptr<QWidget> frame_;
};

class FolderContentViewPage : public Page {
 public:
  FolderContentViewPage() {
    // The view stores its state when it goes: in a profile of the page's own, so neither the
    // picture nor the user's profile depends on the other.
    NvxSetProfilePath(profileFolder_.filePath(QStringLiteral("Nvx220.INI")).toStdString());
    frame_ = std::make_unique<QWidget>();
    view_ = new CNvxFolderContentView;
    frame_->setWindowTitle(QStringLiteral("CNvxFolderContentView"));
    frame_->resize(660, 300);
    view_->Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 660, 300), frame_.get(), 1);
    view_->OnInitialUpdate();
    view_->SetViewType(CNvxFolderContentView::eDetails);
    if (const auto computer = NvxShellItemOfPath(NvxShellHelper::kMyComputerParseName))
      view_->SetFolder(*computer, computer->strPath, TRUE, FALSE);
  }
  QWidget* window() override { return frame_.get(); }

 private:
  QTemporaryDir profileFolder_;
  std::unique_ptr<QWidget> frame_;
  CNvxFolderContentView* view_ = nullptr;
};

}  // namespace

std::unique_ptr<Page> makeFolderContentViewPage() { return std::make_unique<FolderContentViewPage>(); }
std::unique_ptr<Page> makeTreeViewFoldersPage() { return std::make_unique<TreeViewFoldersPage>(); }
std::unique_ptr<Page> makeComboBoxFolderPage() { return std::make_unique<ComboBoxFolderPage>(); }

}  // namespace gallery
