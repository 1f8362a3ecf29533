// The pages of the standard dialogs: CNvxDialogAbout (the gallery's own version values and
// icon, all three optional buttons), CNvxDialogProgress in style 2 (a child dialog above the
// bar, the Abort button) and CNvxDialogCustomFile showing aliases ("Station n" for the
// point files of a folder of its own), photographed inside its modal run.

#include "Nvx/Dll/dialogs/NvxDialogAbout.h"
#include "Nvx/Dll/dialogs/NvxDialogCustomFile.h"
#include "Nvx/Dll/dialogs/NvxDialogProgress.h"
#include "platform/process/Event.h"
#include "tools/nvx-gallery/Gallery.h"
#include "tools/nvx-gallery/ValidationParts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

namespace gallery {

namespace {

// The gallery program as the module shown: its version section, and an icon added here.
HINSTANCE galleryProgram() {
  HINSTANCE module = platform::ui::resourceModule("NvxGalleryProgram", QCoreApplication::applicationFilePath().toStdString());
  if (!module->findResource(platform::ui::ResourceType::Icon, 1)) {
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(230, 200, 40));
    painter.drawRoundedRect(QRect(4, 6, 24, 18), 4, 4);
    painter.setBrush(QColor(30, 30, 30));
    painter.drawEllipse(QRect(11, 10, 10, 10));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    module->addResource(platform::ui::ResourceType::Icon, 1, {png.begin(), png.end()});
  }
  return module;
}

class DialogAboutPage : public Page {
 public:
  DialogAboutPage() : about_(galleryProgram()) {
    about_.AutoDelete(FALSE);
    about_.ShowVersionInfoButton(TRUE);
    about_.ShowSupportButton(TRUE);
    about_.Create(NvxGetNvxResourceHandle(), nullptr);
  }
  QWidget* window() override { return &about_; }

 private:
  CNvxDialogAbout about_;
};

class DialogProgressPage : public Page {
 public:
  DialogProgressPage() : abort_(true) {
    progress_.ProgressStyle(CNvxDialogProgress::eMediumChild);
    progress_.AddChildDialog(galleryDialogs(), 520, TRUE);
    progress_.View(10, nullptr, CString("Reading from the instrument"), &abort_);
    for (int step = 0; step < 4; ++step) progress_.StepIt();
    progress_.Comment(CString("Point 0004 of 0010"));
  }
  ~DialogProgressPage() override { progress_.Destroy(); }
  QWidget* window() override { return &progress_; }

 private:
  platform::process::Event abort_;
  CNvxDialogProgress progress_;
};

// "Station n" for the point files 000n.dat.
class StationDialog : public CNvxDialogCustomFile {
 public:
  StationDialog() : CNvxDialogCustomFile(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "Points|*.dat||") {}

 protected:
  BOOL BuildAliasFilename(const CString&, const CString& name, CString& alias, int&) override {
    if (name.size() == 8 && name.substr(4) == ".dat") alias = "Station " + std::to_string(std::stoi(name.substr(0, 4)));
    return TRUE;
  }
};

class DialogCustomFilePage : public Page {
 public:
  DialogCustomFilePage() {
    for (const char* name : {"0001.dat", "0002.dat", "0003.dat"}) {
      QFile file(folder_.filePath(QString::fromLatin1(name)));
      if (file.open(QIODevice::WriteOnly)) file.write("0\r\n");
    }
    dialog_ = std::make_unique<StationDialog>();
    dialog_->SetInitialFolder(CNvxDialogCustomFile::DrivePathOf(folder_.path().toStdString()) + "\\");
  }
  QWidget* window() override { return dialog_.get(); }
  void whileShown(const std::function<bool()>& show) override {
    QTimer::singleShot(0, [this, show] {
      // The file dialog reads the folder on a thread of its own: rounds of events until the
      // aliases show (bounded, not a measure of time).
      QListWidget* list = dialog_->FileDialog() ? dialog_->FileDialog()->list() : nullptr;
      for (int round = 0; list && round < 400 && !showsStation(list); ++round) {
        QCoreApplication::processEvents();
        if (!showsStation(list)) QThread::msleep(5);
      }
      if (QLineEdit* name = dialog_->FileNameEdit()) name->clearFocus();
      if (list && list->count() > 0) list->setCurrentRow(0);
      if (show()) dialog_->EndDialog(2);
    });
    dialog_->DoModal();
  }

 private:
  static bool showsStation(QListWidget* list) {
    for (int row = 0; row < list->count(); ++row)
      if (list->item(row)->text().startsWith(QLatin1String("Station"))) return true;
    return false;
  }

  QTemporaryDir folder_;
  std::unique_ptr<StationDialog> dialog_;
};

}  // namespace

std::unique_ptr<Page> makeDialogAboutPage() { return std::make_unique<DialogAboutPage>(); }
std::unique_ptr<Page> makeDialogProgressPage() { return std::make_unique<DialogProgressPage>(); }
std::unique_ptr<Page> makeDialogCustomFilePage() { return std::make_unique<DialogCustomFilePage>(); }

}  // namespace gallery
