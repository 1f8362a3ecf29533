// The pages of the message box and the map view: a yes/no box with the buttons that answer
// for all following cases, and a geo view showing a drawn plan placed in world coordinates,
// turned by 30 degrees, zoomed to its middle.

#include "Nvx/Dll/NvxMessageBoxDialog.h"
#include "Nvx/Dll/views/NvxMapView.h"
#include "platform/text/qt/QtText.h"
#include "tools/nvx-gallery/Gallery.h"

#include <QPainter>
#include <QTemporaryDir>

#include <cmath>

namespace gallery {

namespace {

class MessageBoxPage : public Page {
 public:
  MessageBoxPage()
      : dialog_(nullptr,
                platform::text::toGbk(QStringLiteral("Il punto 1005 esiste già nel lavoro. Sovrascrivere le coordinate?")),
                "Mirel",
                0x4 | 0x20 | 0x10000000, 6, TRUE) {
    dialog_.CreateModeless();
  }
  QWidget* window() override { return &dialog_; }

 private:
  CNvxMessageBoxDialog dialog_;
};

// A small plan: parcels, a road and a north arrow on paper colour.
QImage plan() {
  QImage image(320, 200, QImage::Format_RGB32);
  image.fill(QColor(250, 246, 232));
  QPainter painter(&image);
  painter.setPen(QPen(QColor(90, 90, 90), 2));
  for (int x = 20; x < 300; x += 70) painter.drawRect(x, 20, 60, 70);
  painter.fillRect(0, 110, 320, 24, QColor(200, 200, 200));
  painter.setPen(QPen(QColor(30, 90, 160), 3));
  painter.drawLine(10, 180, 310, 150);
  painter.setPen(QPen(Qt::black, 2));
  painter.drawLine(290, 190, 290, 150);
  painter.drawLine(290, 150, 284, 162);
  painter.drawLine(290, 150, 296, 162);
  return image;
}

class MapViewPage : public Page {
 public:
  MapViewPage() {
    view_.resize(480, 360);
    const QString file = folder_.filePath(QStringLiteral("plan.png"));
    plan().save(file, "PNG");
    view_.SetColorBackground(RGB(255, 255, 255), FALSE);
    view_.SetMap(file.toLocal8Bit().constData());
    const double a = 3.14159265358979323846 / 6;
    const CNvxPointD plain[4] = {{0, 200}, {320, 200}, {0, 0}, {320, 0}};
    CNvxPointD corners[4];
    for (int i = 0; i < 4; ++i)
      corners[i] = {plain[i].x * std::cos(a) - plain[i].y * std::sin(a) + 5000,
                    plain[i].x * std::sin(a) + plain[i].y * std::cos(a) + 2000};
    view_.SetMapExt(corners, TRUE, TRUE);
    view_.SetTotalExt(view_.GetMapExt());
    CNvxRectD middle = view_.GetMapExt();
    middle.Deflate(middle.Width() * 0.15, middle.Height() * 0.15);
    view_.DoZoomInLP(middle);
  }
  QWidget* window() override { return &view_; }

 private:
  QTemporaryDir folder_;
  CNvxGeoView view_;
};

}  // namespace

std::unique_ptr<Page> makeMessageBoxPage() { return std::make_unique<MessageBoxPage>(); }
std::unique_ptr<Page> makeMapViewPage() { return std::make_unique<MapViewPage>(); }

}  // namespace gallery
