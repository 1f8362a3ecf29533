// The page of CNvxFormViewCV: a validating form view in a frame whose prism height is
// empty, so OK and Apply are off; a click on the disabled OK has put "Field must not be
// empty" under that field.

#include "Nvx/Dll/views/NvxFormViewCV.h"
#include "tools/nvx-gallery/Gallery.h"
#include "tools/nvx-gallery/ValidationParts.h"

#include <QApplication>
#include <QLineEdit>

#include <memory>

namespace gallery {

namespace {

constexpr UINT kTargetForm = 510;

class TargetForm : public CNvxFormViewCV {
 public:
  TargetForm() : CNvxFormViewCV(galleryDialogs(), kTargetForm) {}
  void Fill() {
    if (auto* target = qobject_cast<QLineEdit*>(GetDlgItem(511))) target->setText(QStringLiteral("P-104"));
    target_ = std::make_unique<RequiredText>(GetDlgItem(511));
    height_ = std::make_unique<RequiredText>(GetDlgItem(512));
  }

 private:
  std::unique_ptr<RequiredText> target_;
  std::unique_ptr<RequiredText> height_;
};

class FormViewCVPage : public Page {
 public:
  FormViewCVPage() : frame_(new QWidget), view_(new TargetForm) {
    frame_->setWindowTitle(QStringLiteral("CNvxFormViewCV"));
    frame_->resize(420, 150);
    frame_->move(40, 40);
    view_->Create(0, CRect(0, 0, 420, 150), frame_.get(), 1);
    view_->Fill();
    view_->OnInitialUpdate();
    frame_->show();
    QApplication::processEvents();  // the post-initial update: fields hooked, OK off
    const QPoint ok = view_->GetDlgItem(1)->geometry().center();
    platform::ui::SendMessage(platform::ui::windowHandle(view_), WM_LBUTTONDOWN, 0, MAKELPARAM(ok.x(), ok.y()));
  }
  // The frame itself: typing a height turns OK and Apply on.
  QWidget* window() override { return frame_.get(); }
  QPixmap picture() override { return pictureWithTooltip(frame_.get(), view_->ToolTip().widget()); }

 private:
  std::unique_ptr<QWidget> frame_;
  TargetForm* view_;
};

}  // namespace

std::unique_ptr<Page> makeFormViewCVPage() { return std::make_unique<FormViewCVPage>(); }

}  // namespace gallery
