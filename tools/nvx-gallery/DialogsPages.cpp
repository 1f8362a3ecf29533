// The pages of the dialog framework: CNvxDialogMetrics (the reference template made into
// widgets by the template builder, with the measured values beside it) and CNvxDlgToolBar
// (a dialog with a toolbar in its top-left corner and a tooltip for its first button).

#include "Nvx/Dll/dialogs/NvxDialogMetrics.h"
#include "Nvx/Dll/dialogs/NvxDlgTemplateWidgets.h"
#include "Nvx/Dll/dialogs/NvxDlgToolBar.h"
#include "platform/ui/Dialog.h"
#include "tools/nvx-gallery/Gallery.h"

#include <QBuffer>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>

namespace gallery {

namespace {

// Puts the controls built from a dialog template next to the values that CNvxDialogMetrics
// reports, so the two can be compared by eye.
class DialogMetricsPage : public Page {
 public:
  DialogMetricsPage() {
    window_.setWindowTitle(QStringLiteral("CNvxDialogMetrics"));
    auto* layout = new QHBoxLayout(&window_);
    auto* reference = new QWidget;
    HINSTANCE module = NvxGetNvxResourceHandle();
    // If the template is not found, the left half stays empty and the measured values are still
    // shown.
    if (const auto* bytes = module->findResource(platform::ui::ResourceType::Dialog, 26249))
      NvxCreateDlgTemplateControls(reinterpret_cast<const DLGTEMPLATE*>(bytes->data()),
                                   static_cast<DWORD>(bytes->size()), reference, controls_);
    // Until this call reference has no parent; adding it to the layout of window_ makes it a child
    // that window_ deletes.
    layout->addWidget(reference);
    auto size = [](CSize s) { return QStringLiteral("%1 x %2").arg(s.cx).arg(s.cy); };
    // The arg calls fill the lowest-numbered markers left, so their order matters: the margin
    // takes %1, the four sizes take %2 to %5 in one call, and the three heights take %6 to %8.
    auto* values = new QLabel(QStringLiteral("Margin %1\nStatic %2\nEdit %3\nCheck box %4\nCombo box %5\n"
                                             "List header %6\nList row %7, with check and icon %8")
                                  .arg(CNvxDialogMetrics::Margin())
                                  .arg(size(CNvxDialogMetrics::Static()), size(CNvxDialogMetrics::Edit()),
                                       size(CNvxDialogMetrics::Checkbox()), size(CNvxDialogMetrics::Combobox()))
                                  .arg(CNvxDialogMetrics::ListCtrlHeaderHeight())
                                  .arg(CNvxDialogMetrics::ListCtrlRVItemHeight())
                                  .arg(CNvxDialogMetrics::ListCtrlRVItemHeightCheckAndIcon()));
    values->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    layout->addWidget(values);
  }
  QWidget* window() override { return &window_; }

 private:
  QWidget window_;
  platform::ui::ControlMap controls_;
};

// A toolbar resource {10, 0, 11} with a strip of two 16 x 15 pictures, and string 10.
HINSTANCE toolbarModule() {
  // The module is looked up by name and the toolbar resource serves as the sign that it is already
  // filled, so opening the page again does not add the resources twice.
  HINSTANCE module = platform::ui::resourceModule("NvxGalleryToolbar");
  if (!module->findResource(platform::ui::ResourceType::Toolbar, 400)) {
    module->addResource(platform::ui::ResourceType::Toolbar, 400, {1, 0, 16, 0, 15, 0, 3, 0, 10, 0, 0, 0, 11, 0});
    // Two pictures side by side: the second starts at x = 16, so its blue bar at x = 18 is inset
    // by 2 pixels, like the red one in the first.
    QImage strip(32, 15, QImage::Format_RGB32);
    strip.fill(QColor(192, 192, 192));
    QPainter painter(&strip);
    painter.fillRect(QRect(2, 2, 12, 11), QColor(200, 40, 40));
    painter.fillRect(QRect(18, 4, 12, 7), QColor(40, 60, 200));
    // Painting is ended explicitly because the image is read by save below, while the painter
    // itself lives until the end of the block.
    painter.end();
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    strip.save(&buffer, "BMP");
    module->addResource(platform::ui::ResourceType::Bitmap, 400, {bmp.begin(), bmp.end()});
  }
  return module;
}

// Builds the toolbar from the resources that toolbarModule registers; that call is an argument of
// Create, so they exist before Create runs.
class DlgToolBarPage : public Page {
 public:
  DlgToolBarPage() : toolbar_(&dialog_) {
    dialog_.setWindowTitle(QStringLiteral("CNvxDlgToolBar"));
    dialog_.resize(320, 160);
    toolbar_.Create(toolbarModule(), 400, 900, CNvxDlgToolBar::AlignTop | CNvxDlgToolBar::AlignLeft);
    // The tooltip is set after Create, when the toolbar's actions exist; front() needs at least
    // one. Without a toolbar control the step is skipped.
    if (QToolBar* bar = toolbar_.GetToolbarCtrl()) bar->actions().front()->setToolTip(QStringLiteral("New job"));
  }
  QWidget* window() override { return &dialog_; }

 private:
  // The toolbar is constructed with &dialog_, so the dialog must stay declared first.
  platform::ui::Dialog dialog_;
  CNvxDlgToolBar toolbar_;
};

}  // namespace

std::unique_ptr<Page> makeDialogMetricsPage() { return std::make_unique<DialogMetricsPage>(); }
std::unique_ptr<Page> makeDlgToolBarPage() { return std::make_unique<DlgToolBarPage>(); }

}  // namespace gallery
