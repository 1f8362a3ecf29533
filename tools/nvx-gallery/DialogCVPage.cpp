// The page of CNvxDialogCV: a validating dialog whose second required field is empty, so
// OK is off; a click on the disabled OK has put "Field must not be empty" under that field.

#include "Nvx/Dll/dialogs/NvxDialogCV.h"
#include "tools/nvx-gallery/Gallery.h"
#include "tools/nvx-gallery/ValidationParts.h"

#include <QApplication>

#include <QPixmap>

#include <memory>

namespace gallery {

namespace {

constexpr UINT kStationSetup = 500;

class StationSetupDialog : public CNvxDialogCV {
 public:
  StationSetupDialog() : CNvxDialogCV(kStationSetup, nullptr) { AutoDelete(FALSE); }
  bool OnInitDialog() override {
    CNvxDialogCV::OnInitDialog();
    station_ = std::make_unique<RequiredText>(GetDlgItem(501));
    height_ = std::make_unique<RequiredText>(GetDlgItem(502));
    SetDlgItemText(501, QStringLiteral("ST-12"));
    return true;
  }

 private:
  std::unique_ptr<RequiredText> station_;
  std::unique_ptr<RequiredText> height_;
};

class DialogCVPage : public Page {
 public:
  DialogCVPage() {
    dialog_.Create(galleryDialogs(), nullptr);
    dialog_.move(40, 40);
    QApplication::processEvents();  // the post-init step: controls hooked, OK off
    const QPoint ok = dialog_.GetDlgItem(1)->geometry().center();
    platform::ui::SendMessage(dialog_.GetSafeHwnd(), WM_LBUTTONDOWN, 0, MAKELPARAM(ok.x(), ok.y()));
  }
  // The dialog itself: typing into the empty field turns OK on.
  QWidget* window() override { return &dialog_; }
  QPixmap picture() override { return pictureWithTooltip(&dialog_, dialog_.Tooltip().widget()); }

 private:
  StationSetupDialog dialog_;
};

}  // namespace

std::unique_ptr<Page> makeDialogCVPage() { return std::make_unique<DialogCVPage>(); }

}  // namespace gallery
