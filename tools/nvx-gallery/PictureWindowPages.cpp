// Pages of the library's pictures and small windows: a DIB composed in memory (filled
// bands, a blended band, a mark turned by 30 degrees), the same picture as a splash window,
// the tooltip window with a Chinese message under a field, and the menu slider's slides.

#include "Nvx/Dll/NvxDib.h"
#include "Nvx/Dll/NvxMenuSlider.h"
#include "Nvx/Dll/NvxWndSplash.h"
#include "Nvx/Dll/NvxWndToolTip.h"
#include "platform/text/qt/QtText.h"
#include "tools/nvx-gallery/Gallery.h"
#include "tools/nvx-gallery/LabelledText.h"
#include "tools/nvx-gallery/ValidationParts.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <memory>

namespace gallery {

namespace {

// 320 x 160 (rows counted from the bottom, as in a DIB): ground and sky, a half-transparent
// band of haze between them, and a survey mark (a red square with a white cross) turned by
// 30 degrees in the sky.
void ComposeDib(CNvxDib& picture) {
  picture.Create(320, 160);
  picture.Fill(RGB(70, 130, 200));
  picture.FillRect(0, 0, 320, 60, RGB(90, 150, 70));
  picture.FillBlendRect(0, 50, 320, 30, RGB(255, 255, 255), 110);
  CNvxDib mark;
  mark.Create(40, 40);
  mark.Fill(RGB(200, 30, 30));
  mark.FillRect(18, 4, 4, 32, RGB(255, 255, 255));
  mark.FillRect(4, 18, 32, 4, RGB(255, 255, 255));
  CNvxDib turned;
  turned.Create(60, 60);
  turned.CopyFromDibStretch(&mark, 0.5236f, 1.0f, TRUE, TRUE, RGB(70, 130, 200), nullptr);
  picture.CopyFromDib(&turned, 130, 88);
}

// The DIB drawn into a window through a device context, at its size and stretched.
class DibView : public QWidget {
 public:
  DibView() {
    ComposeDib(picture_);
    setWindowTitle(QStringLiteral("CNvxDib"));
    resize(660, 200);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    CDC dc(&painter);
    picture_.CopyToDCStretch(&dc, CRect(10, 20, 330, 180), SRCCOPY);
    picture_.CopyToDCStretch(&dc, CRect(340, 50, 500, 130), SRCCOPY);
    painter.setPen(Qt::black);
    painter.drawText(10, 14, QString::fromUtf8("原图 320 × 160"));
    painter.drawText(340, 44, QString::fromUtf8("缩小一半"));
  }

 private:
  CNvxDib picture_;
};

class DibPage : public Page {
 public:
  QWidget* window() override { return &view_; }

 private:
  DibView view_;
};

// The composed picture as a start-up window that stays until it is closed.
class SplashPage : public Page {
 public:
  SplashPage() {
    ComposeDib(picture_);
    splash_ = std::make_unique<CNvxWndSplash>(&picture_, FALSE, CNvxWndSplash::kNever, FALSE);
    splash_->SetTaskbarTitle(Gbk("测量办公软件"));
    splash_->Create(nullptr, 0, 0, FALSE);
  }
  QWidget* window() override { return splash_->widget(); }

 private:
  CNvxDib picture_;
  std::unique_ptr<CNvxWndSplash> splash_;
};

// A field and the tooltip window under it with a Chinese message.
class ToolTipPage : public Page {
 public:
  ToolTipPage() : frame_(new QWidget) {
    frame_->setWindowTitle(QStringLiteral("CNvxWndToolTip"));
    frame_->resize(360, 90);
    frame_->move(60, 60);
    host_.SubclassWindow(platform::ui::windowHandle(frame_.get()));
    Label(frame_.get(), "点号:", 12, 18);
    auto* field = new QLineEdit(QStringLiteral("P100"), frame_.get());
    field->setGeometry(80, 12, 180, 24);
    frame_->show();
    tip_.CreatePopUp(&host_);
    const QPoint under = field->mapToGlobal(QPoint(0, field->height() + 2));
    tip_.ShowLeftTop(Gbk("点号 P100 已存在，请另选一个"), under.x(), under.y());
  }
  ~ToolTipPage() override { host_.UnsubclassWindow(); }
  QWidget* window() override { return frame_.get(); }
  QPixmap picture() override { return pictureWithTooltip(frame_.get(), tip_.widget()); }

 private:
  std::unique_ptr<QWidget> frame_;
  CWnd host_;
  CNvxWndToolTip tip_;
};

// The slides of a menu slider as its menu draws them, the third one selected.
class MenuSliderPage : public Page {
 public:
  MenuSliderPage() : frame_(new QWidget) {
    frame_->setWindowTitle(QStringLiteral("CNvxMenuSlider"));
    frame_->resize(260, 150);
    Label(frame_.get(), "精度等级", 12, 10);
    CNvxMenuSlider slider;
    slider.SetCountSlides(6);
    slider.SetItemSize(120, 16);
    slider.SetShape(CNvxMenuSlider::eShapeGrowing);
    slider.SetStyleSelection(CNvxMenuSlider::eStyleSelectionUpToSelected);
    slider.SetSelectedSlide(2);
    QImage image(120, 16 * 6, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      for (int i = 0; i < 6; ++i) {
        DRAWITEMSTRUCT draw;
        draw.CtlType = ODT_MENU;
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = i == 2 ? ODS_SELECTED : 0;
        draw.hDC = platform::ui::dcOfPainter(&painter);
        draw.rcItem = RECT{0, 16 * i, 120, 16 * i + 16};
        draw.itemData = static_cast<std::uintptr_t>(i);
        slider.DrawItem(&draw);
      }
    }
    auto* slides = new QLabel(frame_.get());
    slides->setPixmap(QPixmap::fromImage(image));
    slides->setGeometry(100, 10, 120, 16 * 6);
  }
  QWidget* window() override { return frame_.get(); }

 private:
  std::unique_ptr<QWidget> frame_;
};

}  // namespace

std::unique_ptr<Page> makeDibPage() { return std::make_unique<DibPage>(); }
std::unique_ptr<Page> makeSplashPage() { return std::make_unique<SplashPage>(); }
std::unique_ptr<Page> makeToolTipPage() { return std::make_unique<ToolTipPage>(); }
std::unique_ptr<Page> makeMenuSliderPage() { return std::make_unique<MenuSliderPage>(); }

}  // namespace gallery
