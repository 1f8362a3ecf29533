// Pages of the library's file dialogs: the file-name dialog opened on the user's Desktop
// with two file types and a typed name, and "Choose Location" at drive C:. Both keep the
// library profile in a temporary folder, so a picture never changes the user's settings.

#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/dialogs/NvxDialogBrowseCV.h"
#include "Nvx/Dll/shell/NvxSelectFilenameDlgCV.h"
#include "tools/nvx-gallery/Gallery.h"

#include <QApplication>
#include <QTemporaryDir>

namespace gallery {

namespace {

// The library profile in a folder of its own while the page lives.
class TemporaryProfile {
 public:
  TemporaryProfile() { NvxSetProfilePath(folder_.filePath(QStringLiteral("Nvx220.INI")).toStdString()); }
  ~TemporaryProfile() { NvxSetProfilePath(""); }

 private:
  QTemporaryDir folder_;
};

class SelectFilenameDialog : public CNvxSelectFilenameDlgCV {
 public:
  SelectFilenameDialog() { AutoDelete(FALSE); }
};

class SelectFilenameDlgPage : public Page {
 public:
  SelectFilenameDlgPage() {
    dialog_.m_aStyles.bOpen = TRUE;
    dialog_.m_aStyles.strFilename = "job.tesk";
    dialog_.SetFilter("Tesk files (*.tesk)|*.tesk|All files (*.*)|*.*||");
    dialog_.Create(nullptr, static_cast<QWidget*>(nullptr));
    QApplication::processEvents();
  }
  QWidget* window() override { return &dialog_; }

 private:
  TemporaryProfile profile_;
  SelectFilenameDialog dialog_;
};

class BrowseDialog : public CNvxDialogBrowseCV {
 public:
  BrowseDialog() { AutoDelete(FALSE); }
};

class DialogBrowsePage : public Page {
 public:
  DialogBrowsePage() {
    dialog_.SetInitialPath("C:\\");
    dialog_.SetInitialName("job.tesk");
    dialog_.Create(NvxGetNvxResourceHandle(), static_cast<QWidget*>(nullptr));
    CNvxDriveView* view = dialog_.GetDriveView();
    if (HTREEITEM first = view->Items().GetRootItem()) view->Expand(first, TVE_EXPAND);
    dialog_.show();
    QApplication::processEvents();
    view->GetTreeWidget()->doItemsLayout();
  }
  QWidget* window() override { return &dialog_; }

 private:
  TemporaryProfile profile_;
  BrowseDialog dialog_;
};

}  // namespace

std::unique_ptr<Page> makeSelectFilenameDlgPage() { return std::make_unique<SelectFilenameDlgPage>(); }
std::unique_ptr<Page> makeDialogBrowsePage() { return std::make_unique<DialogBrowsePage>(); }

}  // namespace gallery
