// The value edits: a latitude in degrees, minutes and seconds with its hemisphere letter
// (south), and a longitude in gon with centesimal minutes and seconds (east).

#include "Nvx/Dll/controls/NvxEditLatLon.h"
#include "maker/qv32220/Qv32Angles.h"
#include "tools/nvx-gallery/Gallery.h"

#include <QLabel>

namespace gallery {

namespace {

class EditLatitudePage : public Page {
 public:
  EditLatitudePage() : frame_(new QWidget) {
    frame_->setWindowTitle(QStringLiteral("CNvxEditLatitude"));
    frame_->resize(380, 96);
    host_.SubclassWindow(platform::ui::windowHandle(frame_.get()));
    label("Latitude", 12);
    label("Longitude", 52);
    latitude_.SetUnit(12);
    latitude_.Create(WS_CHILD | WS_VISIBLE, RECT{110, 10, 330, 36}, &host_, 1001);
    latitude_.SetValue(Qv32DMS2Rad(-47.2210512));
    longitude_.SetUnit(15);
    longitude_.Create(WS_CHILD | WS_VISIBLE, RECT{110, 50, 330, 76}, &host_, 1002);
    longitude_.SetValue(Qv32GCCC2Rad(9.4512345));
  }
  QWidget* window() override { return frame_.get(); }

 private:
  void label(const char* text, int y) { (new QLabel(QString::fromUtf8(text), frame_.get()))->move(12, y + 4); }

  std::unique_ptr<QWidget> frame_;
  CWnd host_;
  CNvxEditLatitude latitude_;
  CNvxEditLongitude longitude_;
};

}  // namespace

std::unique_ptr<Page> makeEditLatitudePage() { return std::make_unique<EditLatitudePage>(); }

}  // namespace gallery
