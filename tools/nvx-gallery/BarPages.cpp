// Pages of the navigation controls: a picture list with a scroll strip, and a shortcut bar
// whose bars hold picture lists.

#include "Nvx/Dll/NvxPictureListCtrl.h"
#include "Nvx/Dll/NvxShortcutCtrl.h"
#include "tools/nvx-gallery/Gallery.h"

#include <QImage>

namespace gallery {

namespace {

// Pictures in three colours, 32 x 32 each.
void fillImages(CImageList& images) {
  // The list starts empty; its pictures come from the bitmap added at the end, which is cut into
  // pieces 32 pixels wide, so the 96-pixel strip gives pictures 0, 1 and 2.
  images.Create(32, 32, ILC_COLOR32, 0, 0);
  QImage strip(96, 32, QImage::Format_RGB32);
  const QColor colours[] = {QColor(0xc6, 0x28, 0x28), QColor(0x2e, 0x7d, 0x32), QColor(0x15, 0x65, 0xc0)};
  // Picture i fills columns i * 32 to i * 32 + 31, so the blue one (i = 2) covers columns 64 to
  // 95.
  for (int i = 0; i < 3; ++i)
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) strip.setPixel(i * 32 + x, y, colours[i].rgb());
  CBitmap bitmap;
  bitmap.Attach(platform::ui::bitmapFromImage(strip));
  images.Add(&bitmap, nullptr);
}

// The image list is attached and selected before items that refer to pictures by index are added.
// The index wraps at three, the number of pictures made by fillImages: a fourth caption gets
// picture 0 again. The items are shown by one call after the loop.
void fillList(CNvxPictureListCtrl& list, CImageList& images, const std::vector<const char*>& captions) {
  list.AddImageList(&images);
  list.SetCurrentImageList(0, TRUE);
  UINT image = 0;
  for (const char* caption : captions) list.AddRealItem(new CNvxPictureListCtrlItem(&list, image++ % 3, caption));
  list.DisplayRealItems();
}

class PictureListPage : public Page {
 public:
  PictureListPage() : frame_(new QWidget) {
    frame_->setWindowTitle(QStringLiteral("CNvxPictureListCtrl"));
    frame_->resize(140, 200);
    // The frame's window handle is tied to parent_ first, because the list is created below as a
    // child of &parent_.
    parent_.SubclassWindow(platform::ui::windowHandle(frame_.get()));
    fillImages(images_);
    list_.Create(&parent_, 1, WS_VISIBLE, 0, nullptr, CRect(0, 0, 140, 200));
    fillList(list_, images_, {"Measured points", "Fixed points and stations of the network", "Code lists", "Formats"});
  }
  QWidget* window() override { return frame_.get(); }

 private:
  std::unique_ptr<QWidget> frame_;
  CWnd parent_;
  // The list is handed the address of images_, so images_ is declared before list_ and is
  // destroyed after it.
  CImageList images_;
  CNvxPictureListCtrl list_;
};

class ShortcutCtrlPage : public Page {
 public:
  ShortcutCtrlPage() : frame_(new QWidget) {
    frame_->setWindowTitle(QStringLiteral("CNvxShortcutCtrl"));
    frame_->resize(160, 260);
    parent_.SubclassWindow(platform::ui::windowHandle(frame_.get()));
    fillImages(images_);
    shortcut_.Create(&parent_, 1, CRect(0, 0, 160, 260), WS_VISIBLE);
    for (const char* label : {"Jobs", "Instruments", "Tools"}) shortcut_.AddBar(label, TRUE, FALSE);
    // Bar 0 is "Jobs", the first label added above, so the bars must exist before this lookup. If
    // it has no picture list, the page still opens, with bars but no items.
    if (CNvxPictureListCtrl* list = shortcut_.GetBar(0)->GetSafePictureListCtrl())
      fillList(*list, images_, {"Points", "Lines", "Areas"});
  }
  QWidget* window() override { return frame_.get(); }

 private:
  std::unique_ptr<QWidget> frame_;
  CWnd parent_;
  CImageList images_;
  CNvxShortcutCtrl shortcut_;
};

}  // namespace

std::unique_ptr<Page> makePictureListPage() { return std::make_unique<PictureListPage>(); }
std::unique_ptr<Page> makeShortcutCtrlPage() { return std::make_unique<ShortcutCtrlPage>(); }

}  // namespace gallery
