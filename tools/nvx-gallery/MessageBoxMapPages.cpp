// The pages of the message box and the map view: a yes/no box with the buttons that answer
// for all following cases, and a geo view showing a drawn plan placed in world coordinates,
// turned by 30 degrees, zoomed to its middle; the message box management with the boxes of
// a surveying program, two of them suppressed.

#include "Nvx/Dll/NvxMessageBox.h"
#include "Nvx/Dll/NvxMessageBoxDialog.h"
#include "Nvx/Dll/NvxProfileEntries.h"
#include "Nvx/Dll/views/NvxMessageBoxMngmtDialog.h"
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

// The profile in a folder of its own while the page lives: the boxes read it when registered.
class TemporaryProfile {
 public:
  TemporaryProfile() { NvxSetProfilePath(folder_.filePath(QStringLiteral("Nvx220.INI")).toStdString()); }
  ~TemporaryProfile() { NvxSetProfilePath(""); }

 private:
  QTemporaryDir folder_;
};

class MessageBoxMngmtPage : public Page {
 public:
  MessageBoxMngmtPage() {
    struct Box {
      const char* key;
      const char* text;
      UINT type;
      BOOL suppressed;
      int answer;
    };
    const Box boxes[] = {
        {"Survey/Import/Overwrite", "Point 1005 exists. Overwrite its coordinates?", 0x4, FALSE, 6},
        {"Survey/Import/Duplicate", "Duplicate point numbers were renumbered.", 0x0, TRUE, 1},
        {"Survey/Export/Old format", "The old format loses the codes. Continue?", 0x1, FALSE, 1},
        {"Survey/Station/Level", "The instrument is not level.", 0x0, TRUE, 1},
        {"Transfer/Serial/Baud rate", "The baud rate of the port was changed.", 0x0, FALSE, 1},
        {"Transfer/Serial/No answer", "The instrument does not answer. Retry?", 0x5, FALSE, 4},
    };
    for (const Box& box : boxes)
      CNvxMessageBox::AddMessage(box.key, box.text, box.type, box.suppressed, TRUE, box.answer, static_cast<UINT>(-1));
    CNvxMessageBox::SetSub1Text("Program");
    CNvxMessageBox::SetSub2Text("Group");
    CNvxMessageBox::SetSub3Text("Case");
    dialog_.AutoDelete(FALSE);
    dialog_.CreateModeless(FALSE);
  }
  ~MessageBoxMngmtPage() override {
    CNvxMessageBox::SetSub1Text("");
    CNvxMessageBox::SetSub2Text("");
    CNvxMessageBox::SetSub3Text("");
  }
  QWidget* window() override { return &dialog_; }

 private:
  TemporaryProfile profile_;
  CNvxMessageBoxMngmtDialog dialog_;
};

}  // namespace

std::unique_ptr<Page> makeMessageBoxMngmtPage() { return std::make_unique<MessageBoxMngmtPage>(); }
std::unique_ptr<Page> makeMessageBoxPage() { return std::make_unique<MessageBoxPage>(); }
std::unique_ptr<Page> makeMapViewPage() { return std::make_unique<MapViewPage>(); }

}  // namespace gallery
